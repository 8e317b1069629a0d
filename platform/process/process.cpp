#include "tv_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace tvproc {
namespace {

void writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= size_t(n);
  }
}

// In the child after fork: only async-signal-safe calls.
[[noreturn]] void becomeChild(const char* const argv[], const Spawn& how, int reportFd) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int s = 1; s < NSIG; ++s) {
    if (s == SIGKILL || s == SIGSTOP) continue;
    struct sigaction current;
    if (sigaction(s, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
        current.sa_handler != SIG_IGN) {
      signal(s, SIG_DFL);
    }
  }
  if (how.newSession) setsid();
  int error = 0;
  const int fds[3] = {how.stdinFd, how.stdoutFd, how.stderrFd};
  for (int target = 0; target < 3 && error == 0; ++target) {
    int fd = fds[target];
    if (fd < 0) continue;
    if (fd == target) {
      int flags = fcntl(fd, F_GETFD);
      if (flags >= 0) fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
    } else if (dup2(fd, target) < 0) {
      error = errno;
    }
  }
  if (error == 0 && how.folder && chdir(how.folder) != 0) error = errno;
  if (error == 0) {
    char* const* env = how.environment ? how.environment : environ;
    char* const* args = const_cast<char* const*>(argv);
    if (how.searchPath) {
      execvpe(argv[0], args, env);
    } else {
      execve(argv[0], args, env);
    }
    error = errno;
  }
  writeAll(reportFd, &error, sizeof error);
  _exit(127);
}

Outcome fromStatus(int status) {
  Outcome o;
  if (WIFEXITED(status)) {
    o.exited = true;
    o.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    o.signal = WTERMSIG(status);
  }
  return o;
}

long long nowMs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Waits up to ms milliseconds (polling with short naps); true when it ended.
bool waitUntil(pid_t pid, long long deadline, Outcome* outcome) {
  long nap = 1;
  for (;;) {
    if (poll(pid, outcome)) return true;
    long long left = deadline - nowMs();
    if (left <= 0) return false;
    struct timespec t = {0, (left < nap ? left : nap) * 1000000L};
    nanosleep(&t, nullptr);
    if (nap < 20) nap *= 2;
  }
}

}  // namespace

int Outcome::shellStatus() const {
  if (!started()) return 127;
  if (exited) return exitStatus;
  return 128 + signal;
}

int start(const char* const argv[], const Spawn& how, pid_t* pid) {
  if (!argv || !argv[0] || !argv[0][0]) return EINVAL;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  pid_t child = fork();
  if (child < 0) {
    int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  if (child == 0) becomeChild(argv, how, report[1]);
  close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == ssize_t(sizeof error) && error != 0) {
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return error;
  }
  *pid = child;
  return 0;
}

bool poll(pid_t pid, Outcome* outcome) {
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid, &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == pid) {
    *outcome = fromStatus(status);
    return true;
  }
  if (got < 0) {  // not our child any more (reaped elsewhere)
    *outcome = Outcome();
    outcome->exited = true;
    outcome->exitStatus = 127;
    return true;
  }
  return false;
}

Outcome wait(pid_t pid, int timeoutMs) {
  Outcome o;
  if (timeoutMs < 0) {
    int status = 0;
    pid_t got;
    do {
      got = waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got != pid) {
      o.exited = true;
      o.exitStatus = 127;
      return o;
    }
    return fromStatus(status);
  }
  if (waitUntil(pid, nowMs() + timeoutMs, &o)) return o;
  kill(pid, SIGTERM);
  if (!waitUntil(pid, nowMs() + 1000, &o)) {
    kill(pid, SIGKILL);
    o = wait(pid, -1);
  }
  o.timedOut = true;
  return o;
}

Outcome run(const char* const argv[], const Spawn& how, int timeoutMs) {
  pid_t pid;
  Outcome o;
  o.startError = start(argv, how, &pid);
  if (o.startError != 0) return o;
  return wait(pid, timeoutMs);
}

Outcome capture(const char* const argv[], char** text, size_t* length, const Spawn& how,
                int timeoutMs, bool withErrors) {
  *text = nullptr;
  *length = 0;
  Outcome o;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    o.startError = errno;
    return o;
  }
  Spawn piped = how;
  piped.stdoutFd = out[1];
  if (withErrors) piped.stderrFd = out[1];
  pid_t pid;
  o.startError = start(argv, piped, &pid);
  close(out[1]);
  if (o.startError != 0) {
    close(out[0]);
    return o;
  }
  size_t size = 0, room = 4096;
  char* buffer = static_cast<char*>(malloc(room + 1));
  long long deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  bool late = false;
  for (;;) {
    if (deadline >= 0) {
      long long left = deadline - nowMs();
      struct pollfd p = {out[0], POLLIN, 0};
      int ready = left > 0 ? ::poll(&p, 1, int(left)) : 0;
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        late = true;
        break;
      }
    }
    if (size == room) {
      room *= 2;
      buffer = static_cast<char*>(realloc(buffer, room + 1));
    }
    ssize_t got = read(out[0], buffer + size, room - size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += size_t(got);
  }
  close(out[0]);
  o = wait(pid, late ? 0 : -1);
  buffer[size] = 0;
  *text = buffer;
  *length = size;
  return o;
}

}  // namespace tvproc
