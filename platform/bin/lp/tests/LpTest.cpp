// The lp stand-in passes its files to lpr, each name one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

using tvtest::ScratchDir;

// The folder bin is searched first for lpr, and cwd is where relative file names are looked up.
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
  // The fake records each argument on its own line, so a name with a space can be seen to arrive
  // in one piece.
  std::string fake = bin.write("lpr", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n");
  chmod(fake.c_str(), 0755);
  work.write("my log", "entries\n");
  // A file name that starts with a dash must be passed as ./-dash, or lpr would take it for an
  // option.
  work.write("-dash", "entries\n");
  // The options are translated for lpr: -d office becomes -Poffice and -n 2 becomes -#2.
  auto result = lp(bin, work, {"-d", "office", "-n", "2", "my log", "-dash"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(tvtest::readFile(bin.file("args")), "-Poffice\n-#2\nmy log\n./-dash\n");

  result = lp(bin, work, {"missing"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot read missing"), std::string::npos);
  // The file exists, so it is the count, which is not a number, that causes the refusal.
  result = lp(bin, work, {"-n", "two", "my log"});
  EXPECT_EQ(result.status, 1);
}

TEST(LpStandIn, WithoutAPrintServiceNothingIsPrinted) {
  // The PATH set by lp() includes these two folders, so a real lpr there would be found and would
  // print.
  if (tvtest::fileExists("/usr/bin/lpr") || tvtest::fileExists("/bin/lpr"))
    GTEST_SKIP() << "this machine has lpr";
  ScratchDir bin, work;
  work.write("log", "entries\n");
  auto result = lp(bin, work, {"log"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("no print service"), std::string::npos);
}

}  // namespace

namespace {

// The print dialog asks "lpstat -d -a" for its printer list.
TEST(LpstatStandIn, NamesTheDefaultPrinterOfLprOrNone) {
  ScratchDir bin, none, work;
  // This lpr does nothing; the expected lines depend on its being found and on PRINTER, with lp as
  // the name when that has no value.
  std::string fake = bin.write("lpr", "#!/bin/sh\nexit 0\n");
  chmod(fake.c_str(), 0755);
  struct Case {
    // Kept as a pointer so that the loop can recognise the folder without lpr by its address.
    const ScratchDir* path;
    std::map<std::string, std::optional<std::string>> env;
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {&bin, {{"PRINTER", std::nullopt}}, {"-d", "-a"},
       "system default destination: lp\nlp accepting requests since Jan 01 00:00\n"},
      {&bin, {{"PRINTER", "office"}}, {"-d"}, "system default destination: office\n"},
      {&bin, {{"PRINTER", "office"}}, {"-a"}, "office accepting requests since Jan 01 00:00\n"},
      {&none, {}, {"-d", "-a"}, "no system default destination\n"},
  };
  for (const Case& c : cases) {
    // Only this case depends on lpr being absent, so it is passed over while the others still run.
    if (c.path == &none && (tvtest::fileExists("/usr/bin/lpr") || tvtest::fileExists("/bin/lpr"))) continue;
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath("bin/lpstat");
    request.args = c.args;
    request.cwd = work.path();
    request.env = c.env;
    // PATH is set after the case's variables are assigned, since that assignment replaces the
    // whole map.
    request.env["PATH"] = c.path->path() + ":/usr/bin:/bin";
    auto result = tvtest::run(request);
    // Having no printer is an answer and not an error, so the status is 0 in that case too.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
  tvtest::ProgramRun wrong;
  wrong.program = tvtest::stagePath("bin/lpstat");
  wrong.args = {"-x"};
  auto result = tvtest::run(wrong);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("usage: lpstat"), std::string::npos);
}

}  // namespace
