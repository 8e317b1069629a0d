/*
 * Runs small real programs, mostly sh scripts, through the process calls and checks the outcome
 * each one leaves. The cases go from exit statuses and failed starts over arguments, descriptors,
 * folder and environment to time-outs, interrupted waits and detached programs. They depend on
 * each other in one point: the detached case expects this process to have no children at all, so
 * each test before it must have reaped its own.
 */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tv_process.h"

namespace {

// Takes over the buffer that capture() allocates and frees it; text is null when the pipe or the
// start failed.
std::string captured(const char* const argv[], tvproc::Outcome* outcome = nullptr,
                     int timeoutMs = -1, bool withErrors = false) {
  char* text;
  size_t length;
  tvproc::Outcome o = tvproc::capture(argv, &text, &length, tvproc::Spawn(), timeoutMs, withErrors);
  std::string result = text ? std::string(text, length) : std::string();
  free(text);
  if (outcome) *outcome = o;
  return result;
}

TEST(Process, ExitStatusesAndSignalsAreReported) {
  struct Case {
    const char* script;
    bool exited;
    int status;
    int signal;
    int shell;
  } cases[] = {
      {"exit 0", true, 0, 0, 0},
      {"exit 3", true, 3, 0, 3},
      {"kill -TERM $$", false, 0, SIGTERM, 128 + SIGTERM},
  };
  // In the last script $$ is the shell's own pid, so the shell itself dies of the signal: 128 + 15
  // gives 143.
  for (const Case& c : cases) {
    const char* argv[] = {"sh", "-c", c.script, nullptr};
    tvproc::Outcome o = tvproc::run(argv);
    EXPECT_TRUE(o.started()) << c.script;
    EXPECT_EQ(o.exited, c.exited) << c.script;
    EXPECT_EQ(o.exitStatus, c.status) << c.script;
    EXPECT_EQ(o.signal, c.signal) << c.script;
    EXPECT_EQ(o.shellStatus(), c.shell) << c.script;
    EXPECT_EQ(o.succeeded(), c.shell == 0) << c.script;
  }
}

TEST(Process, AProgramThatCannotStartIsAFailureWithItsReason) {
  const char* missing[] = {"/nonexistent/program", nullptr};
  tvproc::Outcome o = tvproc::run(missing);
  EXPECT_FALSE(o.started());
  EXPECT_EQ(o.startError, ENOENT);
  EXPECT_FALSE(o.succeeded());
  EXPECT_EQ(o.shellStatus(), 127);

  const char* notOnPath[] = {"tv-no-such-program-anywhere", nullptr};
  EXPECT_EQ(tvproc::run(notOnPath).startError, ENOENT);

  tvproc::Spawn how;
  // The program exists here, only the folder does not: ENOENT alone does not tell which of the two
  // was missing.
  how.folder = "/nonexistent/folder";
  const char* truePrg[] = {"true", nullptr};
  EXPECT_EQ(tvproc::run(truePrg, how).startError, ENOENT);

  // Refused by start() itself, before anything is spawned.
  const char* empty[] = {nullptr};
  EXPECT_EQ(tvproc::run(empty).startError, EINVAL);
}

TEST(Process, ArgumentsReachTheProgramAsSingleWords) {
  // printf uses its format again for each argument left, so three arguments give three bars. A
  // shell would have split at the ";" and run $(id).
  const char* argv[] = {"printf", "%s|", "a b;touch x", "$(id)", "'\"", nullptr};
  tvproc::Outcome o;
  EXPECT_EQ(captured(argv, &o), "a b;touch x|$(id)|'\"|");
  EXPECT_TRUE(o.succeeded());
}

TEST(Process, DescriptorsFolderAndEnvironmentAreHandedOver) {
  char path[] = "/tmp/tvprocXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The file lives on through the descriptor and vanishes when that is closed, even if a check
  // fails.
  unlink(path);
  tvproc::Spawn how;
  how.stdoutFd = fd;
  how.folder = "/";
  char variable[] = "TVPROC_WORD=hello";
  char* env[] = {variable, nullptr};
  how.environment = env;
  const char* argv[] = {"/bin/sh", "-c", "pwd; echo $TVPROC_WORD", nullptr};
  how.searchPath = false;
  EXPECT_TRUE(tvproc::run(argv, how).succeeded());
  char text[64] = {};
  // Read from offset 0 explicitly: the child shares the file position and has moved it past its
  // own text. The last byte of the zeroed buffer is left as the terminator.
  EXPECT_GT(pread(fd, text, sizeof text - 1, 0), 0);
  EXPECT_STREQ(text, "/\nhello\n");
  close(fd);

  const char* both[] = {"sh", "-c", "echo out; echo err >&2", nullptr};
  // Both streams go into one pipe, so the text comes in the order it was written.
  EXPECT_EQ(captured(both, nullptr, -1, true), "out\nerr\n");
}

TEST(Process, ATimeOutKillsTheChild) {
  const char* argv[] = {"sleep", "30", nullptr};
  auto begin = std::chrono::steady_clock::now();
  tvproc::Outcome o = tvproc::run(argv, tvproc::Spawn(), 100);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_TRUE(o.timedOut);
  EXPECT_FALSE(o.succeeded());
  // sleep does not handle SIGTERM, so it ends at the first signal, without the SIGKILL stage.
  EXPECT_EQ(o.signal, SIGTERM);
  EXPECT_LT(seconds, 10.0);

  // A child that ignores SIGTERM is killed a second later.
  const char* stubborn[] = {"sh", "-c", "trap '' TERM; sleep 30", nullptr};
  o = tvproc::run(stubborn, tvproc::Spawn(), 50);
  EXPECT_TRUE(o.timedOut);

  // A capture that takes too long keeps what arrived.
  const char* slow[] = {"sh", "-c", "echo early; exec sleep 30", nullptr};
  // With exec, sleep takes over the shell's pid, so the signal ends sleep itself instead of
  // leaving it running.
  EXPECT_EQ(captured(slow, &o, 300), "early\n");
  EXPECT_TRUE(o.timedOut);
}

TEST(Process, WaitingSurvivesInterruptions) {
  struct sigaction action = {};
  // A handler that does nothing is needed, as an ignored signal would not interrupt waitpid.
  // Without SA_RESTART the call returns EINTR.
  action.sa_handler = [](int) {};
  sigaction(SIGALRM, &action, nullptr);
  const char* argv[] = {"sh", "-c", "sleep 0.3; exit 4", nullptr};
  pid_t pid;
  ASSERT_EQ(tvproc::start(argv, tvproc::Spawn(), &pid), 0);
  // An alarm every 50 ms gives about six interruptions during the 0.3 s sleep.
  ualarm(50000, 50000);
  tvproc::Outcome o = tvproc::wait(pid);
  // The alarm is switched off before the default action comes back, which would end the test
  // program.
  ualarm(0, 0);
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.exitStatus, 4);
  signal(SIGALRM, SIG_DFL);
}

TEST(Process, PollingSeesTheEnd) {
  const char* argv[] = {"true", nullptr};
  pid_t pid;
  ASSERT_EQ(tvproc::start(argv, tvproc::Spawn(), &pid), 0);
  tvproc::Outcome o;
  while (!tvproc::poll(pid, &o)) usleep(1000);
  EXPECT_TRUE(o.succeeded());
}

TEST(Process, ADetachedProgramRunsAndIsNoChildOfOurs) {
  std::string mark = testing::TempDir() + "tv_detached_mark";
  unlink(mark.c_str());
  // Written under another name and then renamed, so the mark appears only with its content
  // complete.
  std::string script = "echo $PPID > '" + mark + ".part' && mv '" + mark + ".part' '" + mark + "'";
  const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
  ASSERT_EQ(tvproc::startDetached(argv, tvproc::Spawn()), 0);
  // Nothing is left for us to wait for: the middle process has been reaped.
  int status;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  // The program cannot be waited for, so its mark is looked for, with up to 5000 naps of 1 ms.
  for (int i = 0; i < 5000 && access(mark.c_str(), F_OK) != 0; ++i) usleep(1000);
  FILE* f = fopen(mark.c_str(), "r");
  ASSERT_NE(f, nullptr);
  long parent = 0;
  EXPECT_EQ(fscanf(f, "%ld", &parent), 1);
  fclose(f);
  unlink(mark.c_str());
  // The parent is the middle process or whichever process adopted the program after it, but not
  // this one.
  EXPECT_NE(parent, long(getpid()));

  const char* missing[] = {"tv-no-such-program", nullptr};
  EXPECT_EQ(tvproc::startDetached(missing, tvproc::Spawn()), ENOENT);
}

}  // namespace
