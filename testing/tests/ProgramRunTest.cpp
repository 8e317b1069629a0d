/*
 * Runs small shell commands through run and runStaged and checks what comes back: both output
 * streams, exit status, signal, timeout, and the folder and environment given to the child. The
 * ScratchDir test checks that the folder exists only as long as its object.
 */
#include <gtest/gtest.h>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

using namespace tvtest;

TEST(ProgramRun, CapturesOutputErrorStatusAndInput) {
  ProgramRun r;
  r.program = "/bin/sh";
  r.args = {"-c", "cat; echo oops >&2; exit 3"};
  r.input = std::string(200000, 'x');  // more than a pipe holds
  ProgramResult res = run(r);
  EXPECT_TRUE(res.started);
  EXPECT_EQ(res.out, r.input);
  EXPECT_EQ(res.err, "oops\n");
  EXPECT_EQ(res.status, 3);
}

TEST(ProgramRun, SetsEnvironmentFolderAndStage) {
  ScratchDir dir;
  ProgramRun r;
  r.program = "sh";
  r.args = {"-c", "pwd; echo \"$VADADEVIZ|$TV_A|${HOME-unset}\""};
  r.cwd = dir.path();
  r.env = {{"TV_A", "a b"}, {"HOME", std::nullopt}};
  ProgramResult res = run(r);
  EXPECT_EQ(res.out, dir.path() + "\n" + stageDir() + "|a b|unset\n");
  EXPECT_EQ(res.status, 0);
}

TEST(ProgramRun, ReportsSignalsTimeoutsAndMissingPrograms) {
  ProgramRun r;
  r.program = "/bin/sh";
  r.args = {"-c", "kill -SEGV $$"};
  ProgramResult res = run(r);
  EXPECT_EQ(res.signal, SIGSEGV);
  EXPECT_EQ(res.status, -1);

  r.args = {"-c", "exec sleep 30"};
  // The sleep outlasts this limit by far, so only the timeout can end the run early.
  r.timeoutSeconds = 1;
  res = run(r);
  EXPECT_TRUE(res.timedOut);

  res = runStaged("bin/no-such-program");
  EXPECT_EQ(res.status, 127);
}

TEST(ScratchDir, WritesReadsAndCleansUp) {
  std::string kept;
  {
    ScratchDir dir;
    kept = dir.path();
    // The explicit length 7 keeps the zero byte; built from the literal alone, the string would
    // stop at "bin".
    std::string f = dir.write("a.txt", std::string("bin\0ary", 7));
    EXPECT_EQ(readFile(f), std::string("bin\0ary", 7));
    EXPECT_TRUE(fileExists(f));
  }
  EXPECT_FALSE(fileExists(kept));
}
