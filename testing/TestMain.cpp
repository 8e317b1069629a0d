// The main of every test program. Tests must not depend on the user's
// environment: with the staged tree on PATH and VADADEVIZ set as the README
// tells a user, a question a test asks would start the real confirm box and
// wait for a click. Each program starts with a PATH of the system's own
// folders, no VADADEVIZ, and HOME, TMPDIR and the current folder in a
// private folder removed at the end (a new Tarvo project, for one, goes into
// the current folder); tests that need more set it themselves.
//
// Tests that move the pointer (TV_OWN_DISPLAY set) get an X server of their
// own, so that they can run beside each other.
//
// The tests run in a child process. Some of our programs end through an exit
// routine that exits with status 0 whatever the cause; a test reaching one
// would otherwise pass unseen. The child says when its tests are through,
// and a child that ends before that fails the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "PrivateDisplay.h"

namespace {

// Listing the tests and gtest's own death-test children run as they are:
// their exit is theirs to give.
bool RunsInPlace(int argc, char** argv) {
  for (int i = 1; i < argc; i++)
    if (strncmp(argv[i], "--gtest_list_tests", 18) == 0 ||
        strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0)
      return true;
  return false;
}

int RunTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Runs the tests in a child; its status, or a failure when it ended early.
int RunTestsInChild(int argc, char** argv) {
  int through[2];
  if (pipe2(through, O_CLOEXEC) != 0) return RunTests(argc, argv);
  fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return RunTests(argc, argv);
  if (child == 0) {
    close(through[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int result = RunTests(argc, argv);
    fflush(nullptr);
    if (write(through[1], "", 1) != 1) _exit(1);
    _exit(result);
  }
  close(through[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  fcntl(through[0], F_SETFL, O_NONBLOCK);
  char byte;
  bool finished = read(through[0], &byte, 1) == 1;
  close(through[0]);
  if (WIFSIGNALED(status)) {
    fprintf(stderr, "The test program was ended by signal %d.\n", WTERMSIG(status));
    return 128 + WTERMSIG(status);
  }
  if (!finished) {
    fprintf(stderr, "The test program ended before its tests finished (exit status %d).\n",
            WEXITSTATUS(status));
    return 1;
  }
  return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tvtest-env.XXXXXX";
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  std::string own;
  if (mkdtemp(folder.data())) {
    own = folder.data();
    std::filesystem::create_directory(own + "/home");
    std::filesystem::create_directory(own + "/tmp");
    setenv("HOME", (own + "/home").c_str(), 1);
    setenv("TMPDIR", (own + "/tmp").c_str(), 1);
    std::filesystem::create_directory(own + "/work");
    if (chdir((own + "/work").c_str()) != 0) perror("the test's own current folder");
  }
  setenv("PATH", "/usr/bin:/bin:/usr/sbin:/sbin", 1);
  unsetenv("VADADEVIZ");
  std::unique_ptr<PrivateDisplay> display;
  bool inPlace = RunsInPlace(argc, argv);
  if (!inPlace && getenv("TV_OWN_DISPLAY")) {
    display = std::make_unique<PrivateDisplay>();
    if (!display->ok()) fprintf(stderr, "Xvfb could not be started for the test's own display.\n");
  }
  int result = inPlace ? RunTests(argc, argv) : RunTestsInChild(argc, argv);
  display.reset();
  if (!own.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(own, ignored);
  }
  return result;
}
