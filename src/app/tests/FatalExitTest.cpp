// The modeller's way out after a fatal error or a killing signal: it says
// farewell and ends even when the signal came while a lock of the error
// stream (or the heap) was held.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "YqmMain.h"
#include "YquExit.h"
#include "YquUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

pthread_mutex_t held = PTHREAD_MUTEX_INITIALIZER;

// Holds the error stream's lock until the process ends.
void* holdTheErrorStream(void*) {
  flockfile(stderr);
  pthread_mutex_unlock(&held);
  for (;;) pause();
  return nullptr;
}

TEST(FatalExit, ASignalWhileTheErrorStreamIsLockedStillEndsTheProcess) {
  for (int sig : {SIGABRT, SIGSEGV}) {
    SCOPED_TRACE(sig);
    tvtest::ScratchDir dir;
    std::string errPath = dir.file("stderr");
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      if (!freopen(errPath.c_str(), "w", stderr)) _exit(99);
      YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", "(c)", "Tarvo2rc");
      YqmMain::_isInit = 1;
      YquExit::initClass(nullptr, YqmMain::exit);
      pthread_mutex_lock(&held);
      pthread_t holder;
      pthread_create(&holder, nullptr, holdTheErrorStream, nullptr);
      pthread_mutex_lock(&held);  // the other thread has the lock now
      raise(sig);
      _exit(98);
    }
    // A bound for a loaded machine: a process that waits on the lock never ends.
    int status = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
      timespec nap = {0, 10 * 1000 * 1000};
      nanosleep(&nap, nullptr);
    }
    if (done == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the process waited on the lock";
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    std::string err = tvtest::readFile(errPath);
    EXPECT_NE(err.find(sig == SIGABRT ? "Tarvo aborted, exiting gracefully...\n" : "Sorry, Fatal error in Tarvo. "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Thank you for using Tarvo."), std::string::npos) << err;
  }
}

}  // namespace
