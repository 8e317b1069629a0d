// The one way our programs start another program: an argument vector (never a
// shell), optional redirected descriptors and working folder, an exec failure
// reported to the caller, waiting with EINTR retried, and an optional time-out
// after which the child is killed.
#pragma once

#include <sys/types.h>

namespace tvproc {

// How a child is started. Descriptors of -1 keep the parent's own; a null
// folder keeps the parent's working folder; a null environment keeps environ.
struct Spawn {
  int stdinFd = -1;
  int stdoutFd = -1;
  int stderrFd = -1;
  const char* folder = nullptr;
  char* const* environment = nullptr;
  bool searchPath = true;   // argv[0] looked up on PATH when it has no "/"
  bool newSession = false;  // the child leads its own session (detached)
};

// What became of a child.
struct Outcome {
  int startError = 0;     // errno of a start that failed (the program never ran)
  bool exited = false;    // ended through exit(); exitStatus holds the status
  int exitStatus = 0;
  int signal = 0;         // the signal that killed it, or 0
  bool timedOut = false;  // killed by us because the time-out passed

  bool started() const { return startError == 0; }
  bool succeeded() const { return started() && exited && exitStatus == 0 && !timedOut; }
  // The shell's convention: the exit status, 128 + signal, 127 when not started.
  int shellStatus() const;
};

// Starts argv (ending with a null entry). Returns 0 and the pid, or the errno
// of the failed start (ENOENT for a program that is not there, EACCES for one
// that cannot be run, ...). The child starts with the default signal mask and
// dispositions.
int start(const char* const argv[], const Spawn& how, pid_t* pid);

// Starts argv detached from us: a short-lived middle process starts it and
// ends at once, so the program is nobody's child of ours, leaves no zombie
// and is never waited for. Returns 0 or the errno of the failed start.
int startDetached(const char* const argv[], const Spawn& how);

// Waits for the child. A time-out below 0 waits for ever; otherwise after
// timeoutMs milliseconds the child gets SIGTERM, then SIGKILL a second later,
// and the outcome says timedOut.
Outcome wait(pid_t pid, int timeoutMs = -1);

// Polls once without blocking: true and the outcome when the child has ended.
bool poll(pid_t pid, Outcome* outcome);

// start() then wait().
Outcome run(const char* const argv[], const Spawn& how = Spawn(), int timeoutMs = -1);

// Runs argv with its standard output captured into text (and standard error
// too when withErrors is set).
Outcome capture(const char* const argv[], char** text, size_t* length, const Spawn& how = Spawn(),
                int timeoutMs = -1, bool withErrors = false);

}  // namespace tvproc
