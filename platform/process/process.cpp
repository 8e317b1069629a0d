/*
 * Starts programs through posix_spawn and turns the status that waitpid gives into an Outcome. A
 * plain run is a start followed by a wait; a capture reads a pipe in between, until its end or the
 * deadline. A detached start forks a middle process, which does the start and hands the errno back
 * as its exit status. Waiting with a time-out is repeated polling, and the call that first sees
 * the end also reaps the child, so a pid must not be waited for again after that.
 */
#include "tv_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace tvproc {
namespace {

// A child killed by a signal leaves exitStatus at 0, so a 0 there means success only together with
// exited.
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

// The monotonic clock keeps deadlines right when the system's time of day is changed.
long long nowMs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Waits up to ms milliseconds (polling with short naps); true when it ended.
bool waitUntil(pid_t pid, long long deadline, Outcome* outcome) {
  // Naps grow 1, 2, 4, 8, 16, 32 ms and stay at 32: a short child is noticed quickly, a long one
  // costs few wake-ups.
  long nap = 1;
  for (;;) {
    // Polled before the deadline is checked, so even a time-out of 0 looks at the child once.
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
  // posix_spawn reports a failed exec as its result, and does not copy the
  // parent's memory: starting from a large program stays cheap.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int fds[3] = {how.stdinFd, how.stdoutFd, how.stderrFd};
  for (int target = 0; target < 3; ++target) {
    if (fds[target] < 0) continue;
    if (fds[target] == target) {
      // dup2 onto itself would keep close-on-exec: go through a spare copy.
      posix_spawn_file_actions_adddup2(&actions, target, 100 + target);
      posix_spawn_file_actions_adddup2(&actions, 100 + target, target);
      posix_spawn_file_actions_addclose(&actions, 100 + target);
    } else {
      // The copy made by dup2 has no close-on-exec flag, so the child keeps it even when the
      // original, such as the pipe end in capture(), is closed by the exec.
      posix_spawn_file_actions_adddup2(&actions, fds[target], target);
    }
  }
  if (how.folder) posix_spawn_file_actions_addchdir_np(&actions, how.folder);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Blocked and ignored signals would otherwise pass through exec to the child, SIGXFSZ for one,
  // which OutputFile::open ignores.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (how.newSession) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attributes, flags);
  char* const* env = how.environment ? how.environment : environ;
  char* const* args = const_cast<char* const*>(argv);
  int error = how.searchPath ? posix_spawnp(pid, argv[0], &actions, &attributes, args, env)
                             : posix_spawn(pid, argv[0], &actions, &attributes, args, env);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

int startDetached(const char* const argv[], const Spawn& how) {
  pid_t middle = fork();
  if (middle < 0) return errno;
  if (middle == 0) {
    pid_t pid;
    int error = start(argv, how, &pid);
    // An exit status holds 8 bits, so an errno from 1 to 255 passes as it is (ENOENT as 2) and any
    // other becomes EIO. _exit leaves the stdio buffers copied from the parent unflushed, so their
    // text is not written twice.
    _exit(error > 0 && error < 256 ? error : (error ? EIO : 0));
  }
  Outcome o = wait(middle);
  return o.exited ? o.exitStatus : EIO;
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
    // Reported as ended with 127, so that a caller polling in a loop stops.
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
    // SIGKILL cannot be caught or ignored, so this wait needs no limit of its own.
    o = wait(pid, -1);
  }
  // Set even when the child answered SIGTERM with exit status 0, which keeps succeeded() false.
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
  // The parent's write end must go before the reading starts: while it is open, read() would never
  // report the end of the output.
  close(out[1]);
  if (o.startError != 0) {
    close(out[0]);
    return o;
  }
  size_t size = 0, room = 4096;
  // The extra byte is for the closing zero, which must fit even when size equals room.
  char* buffer = static_cast<char*>(malloc(room + 1));
  long long deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  bool late = false;
  for (;;) {
    if (deadline >= 0) {
      long long left = deadline - nowMs();
      struct pollfd p = {out[0], POLLIN, 0};
      // The global poll() on the pipe, not the poll() of this namespace, which looks at a child.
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
  // When late, a time-out of 0 looks at the child once and then goes straight to SIGTERM.
  o = wait(pid, late ? 0 : -1);
  buffer[size] = 0;
  *text = buffer;
  *length = size;
  return o;
}

}  // namespace tvproc
