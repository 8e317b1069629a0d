// Exit hook, fatal errors and signal traps, each in a child process.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <string>

#include "YquExit.h"
#include "YquUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

// Just one of the two numbers is filled in: a normal exit leaves signal at 0, and a death by
// signal leaves status at -1.
struct ChildResult {
  int status = -1;   // exit status, or -1 when a signal ended it
  int signal = 0;
  std::string err;
};

// Runs body in a child process with its error stream captured.
ChildResult inChild(const std::function<void()>& body) {
  tvtest::ScratchDir dir;
  std::string errPath = dir.file("stderr");
  // Text still buffered would be copied by the fork and could then be written by both processes.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // 99 differs from the 0, 3 and 255 the tests expect, so a failed redirection can't pass for a
    // result.
    if (!freopen(errPath.c_str(), "w", stderr)) _exit(99);
    // Without a buffer, text reaches the file even if the child ends by a signal or by _exit.
    setvbuf(stderr, nullptr, _IONBF, 0);
    body();
    // Reached when body returns, so status 0 means nothing in it ended the process. _exit skips
    // the exit handlers and the stream flushing inherited from the test program.
    _exit(0);
  }
  int status = 0;
  // Waiting comes before reading, so the error file is complete.
  waitpid(pid, &status, 0);
  ChildResult result;
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.err = tvtest::readFile(errPath);
  return result;
}

// The modeller's hook in small: its farewell texts, then the exit.
void hook(void*, int exitType, int code) {
  if (exitType == 2)
    fprintf(stderr, "\nSorry, Fatal error in %s. Please report this problem.\n", YquUtil::_productName);
  else if (exitType == 3)
    fprintf(stderr, "%s aborted, exiting gracefully...\n", YquUtil::_productName);
  else
    fprintf(stderr, "exit type %d\n", exitType);
  // The parent sees the low eight bits of the code: -1 would arrive as 255.
  exit(code);
}

// The product comes first because the hook prints its name. Called inside the children, so neither
// the hook nor the traps reach the test process.
void setUp() {
  YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", "notice", "Tarvo2rc");
  YquExit::initClass(nullptr, hook);
}

TEST(Exit, CrashSignalsRunTheHookWithTypeTwo) {
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGFPE, SIGQUIT}) {
    SCOPED_TRACE(sig);
    ChildResult r = inChild([sig] {
      setUp();
      raise(sig);
    });
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "\nSorry, Fatal error in Tarvo. Please report this problem.\n");
  }
}

TEST(Exit, RealSegmentationFault) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers catch the null write first";
#endif
  ChildResult r = inChild([] {
    setUp();
    // volatile keeps the compiler from dropping or rewriting the write through null. Unlike raise,
    // this is a fault of the instruction itself, which would happen again if the handler simply
    // returned.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  });
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("Sorry, Fatal error in Tarvo. "), std::string::npos);
}

TEST(Exit, KillingSignalsRunTheHookWithTypeThree) {
  for (int sig : {SIGHUP, SIGABRT, SIGPWR}) {
    SCOPED_TRACE(sig);
    ChildResult r = inChild([sig] {
      setUp();
      raise(sig);
    });
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Tarvo aborted, exiting gracefully...\n");
  }
}

TEST(Exit, InterruptAndTerminationKeepTheirDefault) {
  for (int sig : {SIGINT, SIGTERM}) {
    ChildResult r = inChild([sig] {
      setUp();
      raise(sig);
    });
    // The child dies of the signal itself and the hook stays silent, so these two are not trapped.
    EXPECT_EQ(r.signal, sig);
    EXPECT_EQ(r.err, "");
  }
}

TEST(Exit, FatalErrorDuringFatalErrorEndsAtOnce) {
  ChildResult r = inChild([] {
    YquUtil::initClass("Tarvo", "", "2.0", " ", "", nullptr);
    YquExit::initClass(nullptr, [](void*, int, int) {
      fputs("hook\n", stderr);
      // The nested fatal error must not call the hook again: "hook" appears once, the line after
      // raise is not printed, and the status is still 255.
      raise(SIGSEGV);   // a crash inside the hook
      fputs("not reached\n", stderr);
    });
    YquExit::fatalError("first ", "error\n");
  });
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "first error\nhook\n");
}

TEST(Exit, OutOfMemoryReportsTheProduct) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the program itself";
#endif
  ChildResult r = inChild([] {
    setUp();
    std::set_new_handler([] { YquExit::fatalError(YquUtil::_productName, ": Ran out of memory!!\n"); });
    // 2^62 bytes are beyond any address space in use, so the allocation fails and the new handler
    // runs. volatile hides the constant from the compiler.
    volatile size_t huge = size_t(1) << 62;
    void* p = ::operator new(huge);
    fprintf(stderr, "%p", p);   // keeps the allocation
  });
  EXPECT_EQ(r.status, 255);
  // The message has 27 characters; the 28th is the newline that opens the hook's text for type 2,
  // which shows that the hook ran after the message.
  EXPECT_EQ(r.err.substr(0, 28), "Tarvo: Ran out of memory!!\n\n");
}

TEST(Exit, WithoutHookTheCodeEndsTheProcess) {
  // A null among the parts is skipped, so "a" and "b" join.
  ChildResult r = inChild([] { YquExit::fatalError("a", nullptr, "b", "\n"); });
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "ab\n");
  r = inChild([] { YquExit::exit(3); });
  EXPECT_EQ(r.status, 3);
  // A hook that returns hands control back to the caller.
  r = inChild([] {
    YquExit::initClass(nullptr, [](void*, int type, int code) { fprintf(stderr, "%d %d\n", type, code); });
    YquExit::exit(4);
    fputs("back\n", stderr);
  });
  EXPECT_EQ(r.status, 0);
  // A plain exit has type 0. Since the hook returns, the child goes on and ends through the
  // _exit(0) of inChild.
  EXPECT_EQ(r.err, "0 4\nback\n");
}

TEST(Exit, ProductIdentity) {
  YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", "(c)", nullptr);
  // The version is joined from two arguments, here "2.0" and a blank.
  EXPECT_STREQ(YquUtil::_productVersion, "2.0 ");
  // Without a resource name the product name takes its place.
  EXPECT_STREQ(YquUtil::_productResourceName, "Tarvo");
  YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", "(c)", "Tarvo2rc");
  EXPECT_STREQ(YquUtil::_productResourceName, "Tarvo2rc");
  EXPECT_STREQ(YquUtil::_productCopyright, "(c)");
}

}  // namespace
