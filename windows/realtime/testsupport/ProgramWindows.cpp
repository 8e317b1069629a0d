/*
 * Starts a program as a separate process, finds its window by title and asks it to close through
 * the window manager protocol. closeByWindowManager repeats the search with findTitled until the
 * window comes, the program ends or 20 seconds pass. It then sends the message and waits up to 20
 * seconds more for the exit status. When no window was found, the process is killed and collected
 * before -1 is returned.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

#include "DemoTesting.h"
#include "tv_process.h"
#include "tvtest/ProgramRun.h"

namespace demotest {
namespace {

// The window itself is tested before its children, depth first. A window that has gone makes
// XQueryTree fail and counts as not found.
Window findTitled(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    bool same = title == name;
    XFree(name);
    if (same) return window;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = findTitled(display, children[i], title);
  if (children) XFree(children);
  return found;
}

// Windows of other programs may go while the tree is walked.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

long nowMs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000;
}

}  // namespace

int closeByWindowManager(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& title) {
  std::string path = tvtest::stagePath(program);
  std::vector<const char*> argv = {path.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  // envp points into env, so it is filled only after the added variables are in place.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  tvproc::Spawn how;
  how.environment = envp.data();
  pid_t pid = 0;
  if (tvproc::start(argv.data(), how, &pid) != 0) return -1;

  Display* display = XOpenDisplay(nullptr);
  Window window = 0;
  // Xlib's default handler ends the process on a protocol error, which a window vanishing during
  // the search would raise.
  XErrorHandler previous = XSetErrorHandler(ignoreErrors);
  if (display) XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  for (long until = nowMs() + 20000; display && !window && nowMs() < until;) {
    window = findTitled(display, DefaultRootWindow(display), title);
    tvproc::Outcome early;
    if (window || tvproc::poll(pid, &early)) break;
    // Wait for windows to come or change, at most a tenth of a second.
    while (XPending(display)) {
      // The events only serve to wake the wait; the next search reads the tree afresh.
      XEvent event;
      XNextEvent(display, &event);
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(display), &readable);
    struct timeval tenth = {0, 100000};
    select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &tenth);
  }
  if (!window) {
    if (display) XCloseDisplay(display);
    XSetErrorHandler(previous);
    kill(pid, SIGKILL);
    tvproc::wait(pid);
    return -1;
  }
  XEvent message;
  memset(&message, 0, sizeof message);
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &message);
  XFlush(display);
  XCloseDisplay(display);
  XSetErrorHandler(previous);
  tvproc::Outcome outcome = tvproc::wait(pid, 20000);
  return outcome.exited && !outcome.timedOut ? outcome.exitStatus : -1;
}

}  // namespace demotest
