// The lp stand-in passes its files to lpr, each name one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

using tvtest::ScratchDir;

tvtest::ProgramResult lp(const ScratchDir& bin, const ScratchDir& cwd,
                         std::vector<std::string> args) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/lp");
  request.args = std::move(args);
  request.cwd = cwd.path();
  request.env["PATH"] = bin.path() + ":/usr/bin:/bin";
  return tvtest::run(request);
}

TEST(LpStandIn, HandsTheFilesToLpr) {
  ScratchDir bin, work;
  std::string fake = bin.write("lpr", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n");
  chmod(fake.c_str(), 0755);
  work.write("my log", "entries\n");
  work.write("-dash", "entries\n");
  auto result = lp(bin, work, {"-d", "office", "-n", "2", "my log", "-dash"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(tvtest::readFile(bin.file("args")), "-Poffice\n-#2\nmy log\n./-dash\n");

  result = lp(bin, work, {"missing"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot read missing"), std::string::npos);
  result = lp(bin, work, {"-n", "two", "my log"});
  EXPECT_EQ(result.status, 1);
}

TEST(LpStandIn, WithoutAPrintServiceNothingIsPrinted) {
  if (tvtest::fileExists("/usr/bin/lpr") || tvtest::fileExists("/bin/lpr"))
    GTEST_SKIP() << "this machine has lpr";
  ScratchDir bin, work;
  work.write("log", "entries\n");
  auto result = lp(bin, work, {"log"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("no print service"), std::string::npos);
}

}  // namespace
