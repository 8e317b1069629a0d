#include "WindowClose.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

Window find(Display* d, Window w, const std::string& prefix) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool match = strncmp(name, prefix.c_str(), prefix.size()) == 0;
    XFree(name);
    XWindowAttributes attributes;
    if (match && XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable)
      return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; i++) found = find(d, children[i], prefix);
  if (children) XFree(children);
  return found;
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
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  Window w = 0;
  while (!(w = find(d, DefaultRootWindow(d), prefix)) && std::chrono::steady_clock::now() < end)
    usleep(50 * 1000);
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
    XFlush(d);
  }
  XCloseDisplay(d);
  return w != 0;
}
