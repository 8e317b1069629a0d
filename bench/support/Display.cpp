#include "tvbench/Display.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tv_process.h"

namespace tvbench {
namespace {

pid_t xvfb = 0;

}  // namespace

bool ensureDisplay() {
  const char* given = std::getenv("DISPLAY");
  if (given && *given) return true;
  int fds[2];
  if (pipe(fds) != 0) return false;
  const char* argv[] = {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                        "+extension", "GLX", nullptr};
  tvproc::Spawn how;
  how.stdoutFd = fds[1];
  int error = tvproc::start(argv, how, &xvfb);
  close(fds[1]);
  if (error) {
    close(fds[0]);
    xvfb = 0;
    return false;
  }
  char number[16] = {0};
  ssize_t n = read(fds[0], number, sizeof number - 1);
  close(fds[0]);
  if (n <= 0) return false;
  std::string display = ":" + std::string(number, strcspn(number, "\n"));
  setenv("DISPLAY", display.c_str(), 1);
  return true;
}

void stopDisplay() {
  if (xvfb <= 0) return;
  kill(xvfb, SIGTERM);
  tvproc::wait(xvfb, 5000);
  xvfb = 0;
}

}  // namespace tvbench
