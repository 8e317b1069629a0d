#include "WindowClose.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

bool titled(Display* d, Window w, const std::string& prefix) {
  char* name = nullptr;
  if (!XFetchName(d, w, &name) || !name) return false;
  bool match = strncmp(name, prefix.c_str(), prefix.size()) == 0;
  XFree(name);
  XWindowAttributes attributes;
  return match && XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

// The whole tree, for windows a window manager has put into frames.
Window find(Display* d, Window w, const std::string& prefix) {
  if (titled(d, w, prefix)) return w;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; i++) found = find(d, children[i], prefix);
  if (children) XFree(children);
  return found;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Waits for the window by events, not by walking the tree again and again:
// a walk costs the server two requests per window of every client, which
// slows a program with many widgets more than one with few. Top-level windows
// are watched for mapping and for new titles; the tree is walked at the start
// and, for windows in frames, once a second.
Window waitFor(Display* d, const std::string& prefix, int seconds) {
  using Clock = std::chrono::steady_clock;
  auto end = Clock::now() + std::chrono::seconds(seconds);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, root, &rootReturn, &parent, &children, &count))
    for (unsigned i = 0; i < count; i++) XSelectInput(d, children[i], PropertyChangeMask);
  if (children) XFree(children);
  Window w = find(d, root, prefix);
  auto nextWalk = Clock::now() + std::chrono::seconds(1);
  while (!w && Clock::now() < end) {
    while (!w && XPending(d)) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
        XSelectInput(d, event.xcreatewindow.window, PropertyChangeMask);
        if (titled(d, event.xcreatewindow.window, prefix)) w = event.xcreatewindow.window;
      } else if (event.type == MapNotify && event.xmap.event == root) {
        if (titled(d, event.xmap.window, prefix)) w = event.xmap.window;
      } else if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NAME) {
        if (titled(d, event.xproperty.window, prefix)) w = event.xproperty.window;
      }
    }
    if (w) break;
    auto now = Clock::now();
    if (now >= nextWalk) {
      w = find(d, root, prefix);
      nextWalk = now + std::chrono::seconds(1);
      continue;
    }
    auto wait = std::min(end, nextWalk) - now;
    timeval timeout;
    long micros = (long)std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
    timeout.tv_sec = micros / 1000000;
    timeout.tv_usec = micros % 1000000;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(d), &readable);
    select(ConnectionNumber(d) + 1, &readable, nullptr, nullptr, &timeout);
  }
  return w;
}

}  // namespace

bool windowTitledExists(const std::string& prefix) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  bool found = find(d, DefaultRootWindow(d), prefix) != 0;
  XCloseDisplay(d);
  return found;
}

bool closeWindowTitled(const std::string& prefix, int seconds) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  // A window that goes while it is looked at is not an error of ours.
  XErrorHandler previous = XSetErrorHandler(ignoreErrors);
  Window w = waitFor(d, prefix, seconds);
  if (w) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &event);
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  XCloseDisplay(d);
  return w != 0;
}
