// bin/imageFormat.yq from the staged installation: SGI and PPM images into
// one-channel SGI images, the source kept or removed, failures without a
// target.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "YquImageUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// The cases here ask for "bw". The program compares the last argument with exactly "TRUE", so
// "FALSE" or other text keeps the source.
tvtest::ProgramResult convert(const std::string& source, const std::string& target, const char* remove) {
  return tvtest::runStaged("bin/imageFormat.yq", {source, "bw", target, remove});
}

// lstat does not follow links, so even a dangling symbolic link at the path counts as existing.
bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

TEST(ImageFormat, SgiAndPpmBecomeOneChannelSgiImages) {
  tvtest::ScratchDir dir;
  std::string sgi = dir.file("hopper.rgb");
  ASSERT_EQ(system(("cp " + tvtest::fixturePath("sgi/hopper.rgb") + " " + sgi).c_str()), 0);
  // Each pixel is built with an explicit length of 3, because a plain C string ends at its first
  // zero byte: "\x00\xff\x00" would add nothing. The header's 2 by 2 needs four pixels, 12 bytes.
  std::string ppm = dir.write("red.ppm", std::string("P6\n2 2\n255\n") + std::string("\xff\x00\x00", 3) +
                                             std::string("\xff\x00\x00", 3) + std::string("\x00\xff\x00", 3) +
                                             std::string("\x00\x00\xff", 3));
  for (const std::string& source : {sgi, ppm}) {
    SCOPED_TRACE(source);
    std::string target = source + ".bw";
    tvtest::ProgramResult run = convert(source, target, "FALSE");
    EXPECT_EQ(run.status, 0) << run.err;
    int w = 0, h = 0, c = 0;
    ASSERT_TRUE(YquImageUtil::getImageSize(target.c_str(), w, h, c));
    EXPECT_EQ(c, 1);
    EXPECT_GT(w, 0);
    EXPECT_TRUE(exists(source)) << "FALSE keeps the source";
  }
  // The PPM is still there because the loop ran with "FALSE". The program unlinks the source only
  // after the finished file has been renamed onto the target.
  tvtest::ProgramResult moved = convert(ppm, dir.file("moved.bw"), "TRUE");
  EXPECT_EQ(moved.status, 0) << moved.err;
  EXPECT_FALSE(exists(ppm)) << "TRUE removes the source";
}

TEST(ImageFormat, AMissingOrUnreadableSourceFailsWithoutATarget) {
  tvtest::ScratchDir dir;
  std::string text = dir.write("notes.txt", "no image\n");
  // The missing file is stopped by the program's readability check; the text file passes that
  // check and has to fail as an image.
  for (const std::string& source : {dir.file("missing.rgb"), text}) {
    std::string target = dir.file("out.bw");
    tvtest::ProgramResult run = convert(source, target, "FALSE");
    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(exists(target));
  }
  // Two arguments make argc 3 instead of 5, which ends in the usage message and status 2.
  EXPECT_NE(tvtest::runStaged("bin/imageFormat.yq", {"only", "two"}).status, 0);
  // Nothing is left half-written in the target's folder.
  int entries = 0;
  if (DIR* folder = opendir(dir.path().c_str())) {
    while (struct dirent* e = readdir(folder)) entries += e->d_name[0] != '.';
    closedir(folder);
  }
  EXPECT_EQ(entries, 1);
}

// A target that cannot be written is named with the reason.
TEST(ImageFormat, AnUnwritableTargetIsNamedWithTheReason) {
  tvtest::ScratchDir dir;
  // The source must be a valid image, since a bad one would end earlier with "not an image" and
  // never reach the target.
  std::string ppm = dir.write("grey.ppm", std::string("P6\n1 1\n255\n") + std::string("\x80\x80\x80", 3));
  tvtest::ProgramRun run;
  run.program = tvtest::stagePath("bin/imageFormat.yq");
  // The folder /proc/x does not exist, so creating the temporary file beside the target fails and
  // errno supplies the reason.
  run.args = {ppm, "bw", "/proc/x/y", "FALSE"};
  run.env = {{"PATH", "/usr/bin:/bin"}, {"HOME", dir.path()}, {"TMPDIR", dir.path()},
             {"VADADEVIZ", tvtest::stageDir()}};
  tvtest::ProgramResult result = tvtest::run(run);
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(result.err, "imageFormat.yq: could not write /proc/x/y: No such file or directory\n");
}

}  // namespace
