// The paint programs of the installation and of the user, and starting the
// current one on an image.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "YqlPaintOptions.h"
#include "YqmError.h"
#include "tvtest/ScratchDir.h"

namespace {

// Builds a small installation in a scratch folder and runs the paint tool against it. SetUp makes
// the folders and a confirm program, then points VADADEVIZ there, so a test writes its .pnt files
// before it constructs the tool that reads them. One test follows the program list through
// reading, adding and choosing again. The other lets a shell script stand in for the paint program
// and reads back the argument it logged.
class PaintOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    root = scratch.file("root");
    // Parents come before children because mkdir makes one level at a time; the empty entry makes
    // the root itself.
    for (const char* folder : {"", "/bin", "/subsystems", "/subsystems/paint",
                               "/subsystems/paint/works", "/subsystems/paint/broken"})
      mkdir((root + folder).c_str(), 0755);
    // Questions and errors go to a confirm program that answers at once.
    program("YqConfirm", "echo Ok");
    setenv("VADADEVIZ", root.c_str(), 1);
    setenv("TMPDIR", scratch.path().c_str(), 1);
  }
  void program(const char* name, const std::string& body) {
    std::string path = root + "/bin/" + name;
    tvtest::writeFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
  }
  tvtest::ScratchDir scratch;
  std::string root;
};

TEST_F(PaintOptions, ReadsTheInstalledProgramsAndAddsTheUsersOwn) {
  // The comment, the blank line and the three-word line are passed over. The first line of two
  // words counts, with the quotes holding "Image Works" together as one.
  tvtest::writeFile(root + "/subsystems/paint/works/works.pnt",
                    "# the paint program\n\nthree words here\n\"Image Works\" /opt/works\n"
                    "\"Later\" /never/used\n");
  tvtest::writeFile(root + "/subsystems/paint/broken/broken.pnt", "# nothing usable\n");
  YqlPaintOptions tool(nullptr);
  ASSERT_EQ(tool.programs().size(), 1u) << "a file without a two-word line adds nothing";
  EXPECT_STREQ(tool.getProgramTitle("works"), "Image Works");
  EXPECT_STREQ(tool.getProgramPath("works"), "/opt/works");
  ASSERT_NE(tool.getCurrentProgram(), nullptr);
  EXPECT_EQ(tool.getCurrentProgram()->name, "works");

  char name[1024];
  EXPECT_EQ(tool.setProgram("Image Tool (new)", "/opt/tool", name), 1);
  // The blank and both brackets each become an underscore, so " (" gives two in a row.
  EXPECT_STREQ(name, "Image_Tool__new_");
  EXPECT_EQ(tool.getCurrentProgram()->name, "Image_Tool__new_");
  EXPECT_TRUE(tool.isAProgramTitle("Image Tool (new)"));
  EXPECT_TRUE(tool.isAProgramPath("/opt/tool"));
  // A known title and path: chosen again, nothing added.
  EXPECT_EQ(tool.setProgram("Image Works", "/opt/works", name), 0);
  EXPECT_EQ(tool.programs().size(), 2u);
  EXPECT_EQ(tool.getCurrentProgram()->name, "works");
}

TEST_F(PaintOptions, PaintsTheImageOrTheInstallationsPicture) {
  std::string log = scratch.file("painted");
  program("painter", "printf '%s\\n' \"$1\" >> " + log);
  tvtest::writeFile(root + "/subsystems/paint/works/works.pnt", "Painter painter\n");
  YqlPaintOptions tool(nullptr);
  // The blank and the semicolon would split this name into two commands if a shell read it
  // unquoted, and the second would create pwned.rgb.
  std::string image = scratch.file("a picture; touch pwned.rgb");
  EXPECT_EQ(tool.paint(image.c_str()), 1);
  EXPECT_EQ(tool.paint(nullptr), 1);
  // A null image stands for the installation's picture, hence the second line.
  EXPECT_EQ(tvtest::readFile(log), image + "\n" + root + "/resources/Tarvo.rgb\n");
  EXPECT_FALSE(tvtest::fileExists(scratch.file("pwned.rgb")));
}

}  // namespace
