/*
 * Ends the program for several causes, each in a child process so that the test run survives, and
 * checks the message and status 0. Bounded copying is tested beside it.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "toolkit/ProgramState.h"

TEST(KillProgram, EveryCauseExitsWithStatusZero) {
  EXPECT_EXIT(KillProgram(KillFatalError), testing::ExitedWithCode(0), "Plexo: Fatal error in program...");
  EXPECT_EXIT(KillProgram(SIGTERM), testing::ExitedWithCode(0), "Program killed by user");
  EXPECT_EXIT(KillProgram(SIGSEGV), testing::ExitedWithCode(0), "Segmentation violation");
  EXPECT_EXIT(KillProgram(99), testing::ExitedWithCode(0), "Unknown signal 99");
}

TEST(CopyBounded, CutsWhatDoesNotFit) {
  char buffer[4];
  EXPECT_EQ(CopyBounded(buffer, "abc", sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, "abc");
  // One byte is kept for the ending zero, so four bytes hold three characters; the 0 reports the
  // cut.
  EXPECT_EQ(CopyBounded(buffer, "abcd", sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "abc");
}
