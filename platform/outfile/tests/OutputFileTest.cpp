// Outputs written whole or not at all: a new file, a replaced file, a
// failed write that leaves the old file alone, a device written in place.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tv_outfile.h"
#include "tvtest/ScratchDir.h"

namespace {

bool write(const std::string& target, const std::string& text, std::string* error) {
  tvout::OutputFile out;
  if (!out.open(target, error)) return false;
  std::fputs(text.c_str(), out.stream());
  return out.commit(error);
}

TEST(OutputFile, ReplacesARegularFileOnlyWhenAllWasWritten) {
  tvtest::ScratchDir dir;
  std::string target = dir.write("model.iv", "old");
  chmod(target.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(write(target, "new", &error)) << error;
  EXPECT_EQ(tvtest::readFile(target), "new");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's mode

  // A file-size limit (as a full disk) fails the write: the old file stays.
  struct rlimit saved, limit;
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  limit.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limit);
  bool written = write(target, std::string(100000, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(tvtest::readFile(target), "new");
  EXPECT_FALSE(write(dir.file("none/model.iv"), "x", &error));
  EXPECT_FALSE(tvtest::fileExists(dir.file("none")));
  EXPECT_EQ(error, "No such file or directory");
  // Nothing is left beside it.
  EXPECT_EQ(system(("test $(ls -A " + dir.path() + " | wc -l) -eq 1").c_str()), 0);
}

TEST(OutputFile, WritesDevicesInPlaceAndRefusesFolders) {
  tvtest::ScratchDir dir;
  std::string error;
  EXPECT_FALSE(write("/dev/full", "x", &error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_TRUE(tvtest::fileExists("/dev/full"));
  EXPECT_TRUE(write("/dev/null", "x", &error)) << error;
  EXPECT_FALSE(write(dir.path(), "x", &error));
  EXPECT_EQ(error, "Is a directory");
}

// A link is followed, also when the file it names is not there yet (a link
// that leads to another, relative or absolute); the links stay.
TEST(OutputFile, WritesWhereALinkLeadsEvenToAFileNotThereYet) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("real").c_str(), 0755);
  ASSERT_EQ(symlink("real/new.wrl", dir.file("dangling").c_str()), 0);
  ASSERT_EQ(symlink(dir.file("dangling").c_str(), dir.file("via").c_str()), 0);
  ASSERT_EQ(symlink("real/old.wrl", dir.file("present").c_str()), 0);
  dir.write("real/old.wrl", "old");
  std::string error;
  for (const char* link : {"via", "present"}) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(write(dir.file(link), link, &error)) << error;
    struct stat st;
    ASSERT_EQ(lstat(dir.file(link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
  EXPECT_EQ(tvtest::readFile(dir.file("real/new.wrl")), "via");
  EXPECT_EQ(tvtest::readFile(dir.file("real/old.wrl")), "present");
  struct stat st;
  ASSERT_EQ(lstat(dir.file("dangling").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
