// The VRML export translator run as the modeller runs it ("-o OUT IN"):
// what it cannot write faithfully it refuses, naming the node, and a deep
// scene's text grows with its depth alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

using testing::HasSubstr;

const std::string kHeader = "#Inventor V2.1 ascii\n\n";

tvtest::ProgramResult exportScene(const tvtest::ScratchDir& dir, const std::string& scene, const std::string& out) {
  tvtest::ProgramRun run;
  run.program = tvtest::stagePath("subsystems/translators/VRML.wrl/VRML.wrl.trn");
  run.args = {"-o", out, dir.write("in.iv", kHeader + scene)};
  run.env = {{"HOME", dir.path()}, {"TMPDIR", dir.path()}, {"PATH", "/usr/bin:/bin"}};
  return tvtest::run(run);
}

// Inventor wrote sides below zero as unsigned numbers and kept of more than
// four components what an int holds; the world converter refused both.
TEST(VrmlExport, AnImageVrmlCannotHoldIsRefusedNamingItsNode) {
  struct Case {
    const char* image;
    const char* said;
  } cases[] = {
      {"-2 -2 3", "(-2 x -2 pixels of 3 components)"},
      {"-1 -3 1 0xff 0xff 0xff", "(-1 x -3 pixels of 1 components)"},
      {"1 1 5 0x0102030405", "(1 x 1 pixels of 5 components)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    tvtest::ScratchDir dir;
    const std::string out = dir.file("out.wrl");
    tvtest::ProgramResult result =
        exportScene(dir, std::string("Separator { DEF Wall Texture2 { image ") + c.image + " } Cube {} }\n", out);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "VRML.wrl.trn: " + dir.file("in.iv") + ": the image of Texture2 node \"Wall\" " + c.said +
                              " cannot be written as VRML 1.0\n");
    EXPECT_FALSE(tvtest::fileExists(out));
  }
  // One VRML holds goes through as it was, and the world converter reads it.
  tvtest::ScratchDir dir;
  const std::string out = dir.file("out.wrl");
  tvtest::ProgramResult result =
      exportScene(dir, "Separator { Texture2 { image 2 1 3 0xff0000 0x00ff00 } Cube {} }\n", out);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = tvtest::readFile(out);
  EXPECT_THAT(text, HasSubstr("image\t2 1 3 0xff0000 0xff00"));
  tvtest::ProgramRun world;
  world.program = tvtest::stagePath("bin/kaz_fromvrml");
  world.args = {"base"};
  world.input = text;
  world.cwd = dir.path();
  EXPECT_EQ(tvtest::run(world).status, 0);
}

// Past forty blanks a line keeps its indentation: before, 5,000 levels
// wrote some 12 MB of tabs. Blanks inside a string stay.
TEST(VrmlExport, ADeepSceneGrowsWithItsDepthAlone) {
  tvtest::ScratchDir dir;
  const int depth = 5000;
  const std::string quoted = "\"a\n" + std::string(60, '\t') + "b\"";
  std::string scene;
  for (int i = 0; i < depth; i++) scene += "Separator {\n";
  scene += "Info { string " + quoted + " }\n";
  for (int i = 0; i < depth; i++) scene += "}\n";
  const std::string out = dir.file("deep.wrl");
  tvtest::ProgramResult result = exportScene(dir, scene, out);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = tvtest::readFile(out);
  EXPECT_LT(text.size(), 20 * scene.size());
  EXPECT_THAT(text, HasSubstr(std::string(40, '\t') + "Info {\n" + std::string(40, '\t') + "string\t" + quoted));
  // Shallow lines are indented as Inventor indents them.
  EXPECT_EQ(text.rfind("#VRML V1.0 ascii\n\nSeparator {\n    Separator {\n\tSeparator {\n", 0), 0u) << text.substr(0, 60);
}

// A texture's file name of 20,000 letters was refused as a name too long
// for Inventor's reader.
TEST(VrmlExport, ALongTextureNameIsWrittenWhole) {
  tvtest::ScratchDir dir;
  const std::string name = std::string(20000, 't') + ".rgb";
  const std::string out = dir.file("out.wrl");
  tvtest::ProgramResult result =
      exportScene(dir, "Separator { Texture2 { filename \"" + name + "\" } Cube {} }\n", out);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(tvtest::readFile(out), HasSubstr("filename\t\"" + name + "\""));
}

}  // namespace
