// The installer program's command line: the usage line, and the start inside
// a terminal with every argument passed whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

TEST(InstallerProgram, AnOptionWithoutItsLocationPrintsTheUsage) {
  for (const char* option : {"-icons", "-subsystems"}) {
    tvtest::ProgramResult result = tvtest::runStaged("bin/Tarvo_install", {"-noShell", option});
    EXPECT_EQ(result.status, 1) << option;
    EXPECT_EQ(result.err.rfind("Usage " + tvtest::stagePath("bin/Tarvo_install") + " ", 0), 0u)
        << result.err;
    EXPECT_THAT(result.err, HasSubstr("-icons location"));
    EXPECT_EQ(result.out, "");
  }
}

TEST(InstallerProgram, HelpPrintsTheUsageAndUnknownOptionsAreRefused) {
  const std::string usage = "Usage " + tvtest::stagePath("bin/Tarvo_install") + " [-cdrom | -ftp]";
  for (const char* option : {"-h", "--help"}) {
    tvtest::ProgramResult help = tvtest::runStaged("bin/Tarvo_install", {option});
    EXPECT_EQ(help.status, 0) << option;
    EXPECT_EQ(help.out.rfind(usage, 0), 0u) << help.out;
  }
  tvtest::ProgramResult unknown = tvtest::runStaged("bin/Tarvo_install", {"-cdorm"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_THAT(unknown.err, HasSubstr("unknown option -cdorm\n" + usage));
}

TEST(InstallerProgram, RunsItselfInATerminalWithEachArgumentQuoted) {
  tvtest::ScratchDir dir;
  // A terminal that records its arguments, then runs its text.
  dir.write("xwsh",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
            "for last; do :; done\nexec /bin/sh -c \"$last\"\n");
  chmod(dir.file("xwsh").c_str(), 0755);
  tvtest::ProgramRun run;
  run.program = tvtest::stagePath("bin/Tarvo_install");
  run.args = {"-cdrom", "-icons", "a b;touch x", "-subsystems", "it's"};
  run.cwd = dir.path();
  run.env["PATH"] = dir.path() + ":/usr/bin:/bin";
  run.env["DISPLAY"] = std::nullopt;
  tvtest::ProgramResult result = tvtest::run(run);
  // The second copy found no display: a failure, which the first reports.
  EXPECT_EQ(result.status, 1) << result.err;
  std::string program = tvtest::stagePath("bin/Tarvo_install");
  EXPECT_EQ(tvtest::readFile(dir.file("xwsh.args")),
            "-bg\nblack\n-fg\ncyan\n-geom\n80x20+100+100\n-cursorfg\ncyan\n-cursorbg\ncyan\n"
            "-title\nTarvo Installation \n-n\nTarvo install\n-e\n/bin/csh\n-c\necho; echo; '" +
                program + "' -noShell '-cdrom' '-icons' 'a b;touch x' '-subsystems' 'it'\\''s'\n");
  // The second copy ran with the arguments whole, found no display and said
  // so before anything else.
  EXPECT_THAT(result.out, Not(HasSubstr("Ok. Running Tarvo installation...")));
  EXPECT_THAT(result.err, HasSubstr("cannot open display"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
}

// The copy in the terminal is the installer's own file, found through the
// file system: not a planted file that its start path names as text, nor a
// link that led to it (whose folder is not the distribution).
TEST(InstallerProgram, RunsItsOwnFileWhateverPathStartedIt) {
  tvtest::ScratchDir dir;
  dir.write("xwsh",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
            "for last; do :; done\nexec /bin/sh -c \"$last\"\n");
  dir.write("Tarvo_install", "#!/bin/sh\ntouch \"$0.ran\"\n");
  for (const char* script : {"xwsh", "Tarvo_install"}) chmod(dir.file(script).c_str(), 0755);
  const std::string program = tvtest::stagePath("bin/Tarvo_install");
  fs::create_directories(dir.file("sub/inner"));
  fs::create_directory_symlink(dir.file("sub/inner"), dir.file("L"));
  fs::create_symlink(program, dir.file("sub/Tarvo_install"));
  fs::create_symlink(program, dir.file("link"));
  for (const char* started : {"./L/../Tarvo_install", "./link"}) {
    SCOPED_TRACE(started);
    tvtest::ProgramRun run;
    run.program = started;
    run.args = {"-cdrom"};
    run.cwd = dir.path();
    run.env["PATH"] = dir.path() + ":/usr/bin:/bin";
    run.env["DISPLAY"] = std::nullopt;
    tvtest::ProgramResult result = tvtest::run(run);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_THAT(tvtest::readFile(dir.file("xwsh.args")),
                HasSubstr("\n-c\necho; echo; '" + fs::canonical(program).string() + "' -noShell '-cdrom'\n"));
    EXPECT_THAT(result.err, HasSubstr("cannot open display"));
    EXPECT_FALSE(fs::exists(dir.file("Tarvo_install.ran")));
  }
}

}  // namespace
