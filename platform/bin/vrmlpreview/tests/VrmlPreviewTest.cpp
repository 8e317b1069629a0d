// The VRML previewer stand-in: a scene it cannot show is a failure that
// names the file and the reason, and starts no viewer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

TEST(VrmlPreview, WithoutADisplayItFailsNamingTheSceneAndStartsNoViewer) {
  tvtest::ScratchDir dir;
  std::string scene = dir.write("scene.wrl", "#VRML V1.0 ascii\nSeparator { Cube {} }\n");
  mkdir(dir.file("bin").c_str(), 0755);
  mkdir(dir.file("tmp").c_str(), 0755);
  std::string viewer = dir.write("bin/viewer", "#!/bin/sh\n: > \"$0.ran\"\n");
  chmod(viewer.c_str(), 0755);
  tvtest::ProgramRun run;
  run.program = tvtest::stagePath("bin/vrmlpreview");
  run.args = {scene};
  run.env = {{"PATH", dir.file("bin") + ":/usr/bin:/bin"}, {"HOME", dir.path()}, {"TMPDIR", dir.file("tmp")},
             {"VADADEVIZ", tvtest::stageDir()}, {"TARVO_VRML_VIEWER", "viewer"}, {"DISPLAY", std::nullopt}};
  tvtest::ProgramResult result = tvtest::run(run);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(scene), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("DISPLAY"), std::string::npos) << result.err;
  EXPECT_FALSE(tvtest::fileExists(viewer + ".ran"));
}

}  // namespace
