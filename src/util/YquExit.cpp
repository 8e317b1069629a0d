/*
 * Ends the program by one route: fatal errors and trapped signals record an exit type in static
 * state, then YquExit::exit calls the registered hook or, without one, ends the process. A hook
 * may return, and control then goes back to the caller.
 */
#include "YquExit.h"

#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int YquExit::_exitType = 0;
int YquExit::_inFatalError = 0;
YquExitCB YquExit::_exitCB = nullptr;
void* YquExit::_userData = nullptr;

namespace {

void trap(int signalNumber, void (*handler)(int)) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A crash inside the hook must reach the handler again, which then ends
  // the process at once.
  action.sa_flags = SA_NODEFER;
  sigaction(signalNumber, &action, nullptr);
}

void writeError(const char* text) {
  if (!text) return;
  size_t length = strlen(text);
  while (length > 0) {
    // write may accept only part of the text, so the loop goes on from the first unwritten byte
    // and gives up on an error.
    ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= size_t(written);
  }
}

}  // namespace

void YquExit::initClass(void* userData, YquExitCB exitCB) {
  _userData = userData;
  _exitCB = exitCB;
  signalSetup();
}

void YquExit::signalSetup() {
  trap(SIGSEGV, YquExitCoreDump);
  trap(SIGBUS, YquExitCoreDump);
  trap(SIGILL, YquExitCoreDump);
  trap(SIGTRAP, YquExitCoreDump);
  trap(SIGFPE, YquExitCoreDump);
  trap(SIGQUIT, YquExitCoreDump);
  trap(SIGABRT, YquExitKilled);
  trap(SIGHUP, YquExitKilled);
  trap(SIGPWR, YquExitKilled);
  // KILL and STOP can't be trapped; INT and TERM keep their default action.
}

void YquExit::exit(int code) {
  if (_exitCB) {
    _exitCB(_userData, _exitType, code);
    return;
  }
  ::exit(code);
}

void YquExit::fatalError(const char* text1, const char* text2, const char* text3,
                         const char* text4) {
  // A hook that crashes or fails again arrives here a second time. _exit skips the hook and the
  // atexit handlers, which breaks the loop.
  if (_inFatalError) _exit(-1);
  _inFatalError = 1;
  _exitType = 2;
  writeError(text1);
  writeError(text2);
  writeError(text3);
  writeError(text4);
  YquExit::exit(-1);
}

void YquExitCoreDump(int) {
  YquExit::fatalError();
}

void YquExitKilled(int) {
  YquExit::_exitType = 3;
  YquExit::exit(-1);
}
