// The remote shell and copy stand-ins reach this machine and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

std::string hostName() {
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

TEST(RemoteShell, RunsTheCommandHereFromItsWords) {
  for (const std::string& host : {std::string("localhost"), hostName()}) {
    tvtest::ProgramResult result =
        tvtest::runStaged("bin/rsh", {host, "printf", "%s|", "two words", "a;b"});
    EXPECT_EQ(result.status, 0) << host;
    EXPECT_EQ(result.out, "two words|a;b|");
  }
  tvtest::ProgramResult status = tvtest::runStaged("bin/rsh", {"localhost", "false"});
  EXPECT_EQ(status.status, 1);
  tvtest::ProgramResult elsewhere = tvtest::runStaged("bin/rsh", {"elsewhere.invalid", "true"});
  EXPECT_EQ(elsewhere.status, 1);
  EXPECT_NE(elsewhere.err.find("elsewhere.invalid: only this machine"), std::string::npos);
}

TEST(RemoteCopy, CopiesFilesAndFoldersHere) {
  tvtest::ScratchDir dir;
  dir.write("a.txt", "alpha");
  mkdir(dir.file("tree").c_str(), 0755);
  dir.write("tree/b.txt", "beta");
  mkdir(dir.file("to").c_str(), 0755);
  EXPECT_EQ(tvtest::runStaged("bin/rcp", {"localhost:" + dir.file("a.txt"), dir.file("to")}).status,
            0);
  EXPECT_EQ(tvtest::readFile(dir.file("to/a.txt")), "alpha");
  EXPECT_EQ(tvtest::runStaged("bin/rcp", {"-r", dir.file("tree"), "localhost:" + dir.file("to")})
                .status,
            0);
  EXPECT_EQ(tvtest::readFile(dir.file("to/tree/b.txt")), "beta");

  tvtest::ProgramResult elsewhere =
      tvtest::runStaged("bin/rcp", {dir.file("a.txt"), "elsewhere.invalid:/tmp"});
  EXPECT_EQ(elsewhere.status, 1);
  EXPECT_NE(elsewhere.err.find("only this machine"), std::string::npos);
}

}  // namespace
