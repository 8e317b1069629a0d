/*
 * Starts an Xvfb server that lives as long as the object, and points DISPLAY at it for X
 * connections opened afterwards.
 */
#include "PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

PrivateDisplay::PrivateDisplay() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  server = fork();
  if (server == 0) {
    // The server ends with the test, even when the test dies, and holds none
    // of the test's output streams.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    close(pipeFds[0]);
    // The descriptor survives exec, and Xvfb writes its display number there once it is ready:
    // "99" and a newline become ":99".
    std::string fd = std::to_string(pipeFds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
           "-nolisten", "tcp", "-noreset", "+extension", "GLX", (char*)nullptr);
    _exit(127);
  }
  // With this copy closed, a server that dies early ends the read at once instead of after the 30
  // second timeout.
  close(pipeFds[1]);
  std::string number;
  struct pollfd p = {pipeFds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 30000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  if (number.empty()) return;
  name = ":" + number;
  setenv("DISPLAY", name.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
  if (server <= 0) return;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
}
