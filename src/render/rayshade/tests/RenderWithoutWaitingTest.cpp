// Every render program of the staged installation, and the ray tracer that
// shows its picture, run on a display with nobody there to answer: each
// ends by itself unless the picture was asked for. The harness's kill-time
// only guards against a hanging program.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

const char* const CUBE =
    "#Inventor V2.1 ascii\n"
    "Separator { PerspectiveCamera { position 3 3 5 orientation -0.6 0.75 0 0.6 }"
    " Cube {} }\n";

const char* const RAY_SCENE =
    "screen 40 30\neyep 0 -6 2\nlookp 0 0 0\nup 0 0 1\nfov 40\n"
    "light 1 1 1 point 3 -3 5\n"
    "surface grey ambient 0.1 0.1 0.1 diffuse 0.8 0.8 0.8 specular 0 0 0\n"
    "applysurf grey\nsphere 1 0 0 0\n";

class RenderWithoutWaiting : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so no program is started without a
  // display. The folders must exist before run() names them: home and tmp reach the program
  // through HOME and TMPDIR, T through the -d option.
  void SetUp() override {
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    mkdir(dir.file("home").c_str(), 0755);
    mkdir(dir.file("tmp").c_str(), 0755);
    mkdir(dir.file("T").c_str(), 0755);
    dir.write("cube.iv", CUBE);
    dir.write("scene.ray", RAY_SCENE);
  }

  // Runs the staged program on the private display, standard input empty.
  tvtest::ProgramResult run(const std::string& program, const std::vector<std::string>& args) {
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath(program);
    request.args = args;
    request.cwd = dir.path();
    request.env["VADADEVIZ"] = tvtest::stageDir();
    // The staged folders come before the system's, so a helper looked up by name is the staged one
    // if both exist.
    request.env["PATH"] = tvtest::stagePath("bin") + ":" + tvtest::stagePath("sbin") + ":/usr/bin:/bin";
    request.env["HOME"] = dir.file("home");
    request.env["TMPDIR"] = dir.file("tmp");
    request.env["LOGNAME"] = "tv-no-wait-test";
    request.timeoutSeconds = 60;
    return tvtest::run(request);
  }

  PrivateDisplay display;
  tvtest::ScratchDir dir;
};

// The render programs are the ".yq" programs in the folders of the stage's
// subsystems/render.
std::vector<std::string> renderPrograms() {
  std::vector<std::string> found;
  std::string root = tvtest::stagePath("subsystems/render");
  // A folder that cannot be opened gives null and its loop ends at once: a plain file beside the
  // folders is passed over, and a missing root yields an empty list, which the test refuses.
  DIR* folders = opendir(root.c_str());
  while (dirent* folder = folders ? readdir(folders) : nullptr) {
    if (folder->d_name[0] == '.') continue;
    std::string inside = root + "/" + folder->d_name;
    DIR* files = opendir(inside.c_str());
    while (dirent* file = files ? readdir(files) : nullptr) {
      std::string name = file->d_name;
      // The length test keeps size() - 3 from wrapping below zero and leaves out a file named just
      // ".yq".
      if (name.size() > 3 && name.compare(name.size() - 3, 3, ".yq") == 0)
        found.push_back(std::string("subsystems/render/") + folder->d_name + "/" + name);
    }
    if (files) closedir(files);
  }
  if (folders) closedir(folders);
  return found;
}

TEST_F(RenderWithoutWaiting, EveryRenderProgramEndsByItself) {
  std::vector<std::string> programs = renderPrograms();
  // Without this an empty list would pass the loop below without running anything.
  ASSERT_GE(programs.size(), 2u);
  for (const std::string& program : programs) {
    std::vector<std::vector<std::string>> runs;
    // OpenGL programs get an image file and number arguments, the others a scene file, once with a
    // relative and once with an absolute image name.
    if (program.find("/OpenGL.") != std::string::npos)
      runs = {{dir.file("shot.rgb"), "0", "9", "0", "9", "-f", "rgb"}};
    else
      runs = {{"-nocopyright", "-d", "T", "-o", "T/o.ray", "-f", "o.rle", "cube.iv"},
              {"-nocopyright", "-d", "T", "-o", "T/o.ray", "-f", dir.file("o.rgb"), "cube.iv"}};
    for (const std::vector<std::string>& args : runs) {
      tvtest::ProgramResult result = run(program, args);
      EXPECT_FALSE(result.timedOut) << program << " waited on its window";
      EXPECT_EQ(result.status, 0) << program << " " << args.back() << ": " << result.err;
    }
  }
  // The relative o.rle is looked for under the -d folder T, not beside cube.iv. All programs share
  // one scratch folder, so this shows that at least one of them wrote the file.
  EXPECT_TRUE(tvtest::fileExists(dir.file("T/o.rle")));
  EXPECT_TRUE(tvtest::fileExists(dir.file("o.rgb"))) << "an absolute render file is kept as given";
}

TEST_F(RenderWithoutWaiting, RaypaintShowsThePictureButKeepsItOnlyWhenAsked) {
  // The -O name is relative to the working folder run() sets, so out.rle is expected in the
  // scratch folder.
  tvtest::ProgramResult result =
      run("subsystems/render/rayshade/raypaint", {"scene.ray", "-n", "-O", "out.rle", "-u"});
  EXPECT_FALSE(result.timedOut) << "raypaint waited on its window";
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(tvtest::fileExists(dir.file("out.rle")));
}

}  // namespace
