// A private X server for the benchmarks when no display is given; ended by
// EndPrivateDisplay.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Starts Xvfb as a child process when DISPLAY is unset or empty and points DISPLAY at it; the
// child's process id kept here lets EndPrivateDisplay stop and reap it.
pid_t xvfb = 0;

void EnsureDisplay() {
  if (getenv("DISPLAY") && *getenv("DISPLAY")) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  xvfb = fork();
  if (xvfb == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
           "-nolisten", "tcp", "+extension", "GLX", static_cast<char *>(nullptr));
    _exit(127);
  }
  // With the parent's copy closed, a child that exits without writing ends the read with zero
  // bytes instead of hanging it.
  close(fds[1]);
  char number[16] = {0};
  ssize_t n = read(fds[0], number, sizeof number - 1);
  close(fds[0]);
  if (n > 0) {
    std::string display = ":" + std::string(number, strcspn(number, "\n"));
    setenv("DISPLAY", display.c_str(), 1);
  }
}

void EndPrivateDisplay() {
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
}

}  // namespace
