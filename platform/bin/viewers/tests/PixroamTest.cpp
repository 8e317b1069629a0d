// The image browser stand-in hands the viewer only the images of the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Runs the staged program twice with the same environment: first on a mixed folder, then on one
// without images.
TEST(Pixroam, ShowsOnlyTheImagesOfTheFolder) {
  tvtest::ScratchDir dir;
  // Parents come before children, since mkdir makes one level only. The sub.rgb entry is a folder
  // with an image suffix, so the name alone must not get it listed.
  for (const char* folder : {"bin", "tmp", "pictures", "pictures/sub.rgb", "notes"}) mkdir(dir.file(folder).c_str(), 0755);
  // The viewer records the files it was given.
  std::string display = dir.write("bin/display", "#!/bin/sh\nshift 3\nprintf '%s\\n' \"$@\" > \"$0.files\"\n");
  chmod(display.c_str(), 0755);
  for (const char* file : {"pictures/a.rgb", "pictures/B.JPG", "pictures/c.ppm", "pictures/readme.txt",
                           "pictures/scene.iv", "pictures/noextension", "notes/plan.txt"})
    dir.write(file, "x");
  tvtest::ProgramRun run;
  run.program = tvtest::stagePath("bin/pixroam");
  // The scratch bin comes first in PATH, so the recording script is found ahead of an installed
  // display.
  run.env = {{"PATH", dir.file("bin") + ":/usr/bin:/bin"}, {"HOME", dir.path()}, {"TMPDIR", dir.file("tmp")},
             {"VADADEVIZ", tvtest::stageDir()}};
  run.args = {"-n", dir.file("pictures")};
  tvtest::ProgramResult shown = tvtest::run(run);
  EXPECT_EQ(shown.status, 0) << shown.err;
  // B.JPG precedes a.rgb because capitals sort before small letters in byte order.
  EXPECT_EQ(tvtest::readFile(display + ".files"),
            dir.file("pictures/B.JPG") + "\n" + dir.file("pictures/a.rgb") + "\n" + dir.file("pictures/c.ppm") + "\n");

  run.args = {"-n", dir.file("notes")};
  tvtest::ProgramResult none = tvtest::run(run);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "pixroam: " + dir.file("notes") + ": no images\n");
}

}  // namespace
