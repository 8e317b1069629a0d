#include "TestWindows.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <chrono>
#include <thread>


namespace installtest {

std::string uniqueTitle(const std::string& base) {
  static int counter = 0;
  return base + " " + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

namespace {

// One connection for the whole test program, never closed: the test server
// resets itself whenever its last client leaves, and a connection tried
// during that reset fails, so it is tried again for a while. Errors about
// windows that went away are expected.
Display* display() {
  static Display* shared = [] {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* opened = nullptr;
    for (int attempt = 0; attempt < 250 && !opened; attempt++) {
      opened = XOpenDisplay(nullptr);
      if (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return opened;
  }();
  return shared;
}

bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) &&
         attributes.map_state == IsViewable;
}

// The first window on view with the title, searching `depth` levels down.
Window findTitled(Display* display, Window parent, const std::string& title, int depth) {
  Window root, parentOut, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; i++) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name && isViewable(display, children[i])) found = children[i];
      XFree(name);
    }
    if (!found && depth > 0) found = findTitled(display, children[i], title, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

bool holdDisplay() { return display() != nullptr; }

Window waitForWindow(const std::string& title) {
  Display* display = installtest::display();
  if (!display) return 0;
  Window found = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!found && std::chrono::steady_clock::now() < until) {
    found = findTitled(display, DefaultRootWindow(display), title, 1);
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return found;
}

// The box's form is the shell window's only child; the buttons are gadgets
// drawn in it. The press and release are sent to it directly, so neither
// the pointer nor other tests' windows on the display are in the way.
bool clickAt(Window window, int x, int y) {
  Display* display = installtest::display();
  if (!display) return false;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window form = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && count > 0)
    form = children[0];
  if (children) XFree(children);
  int rootX = 0, rootY = 0;
  Window child;
  if (form && !XTranslateCoordinates(display, form, root, x, y, &rootX, &rootY, &child)) form = 0;
  if (form) {
    // Motif checks the root position of a release against the button.
    XEvent event = {};
    event.xbutton.type = ButtonPress;
    event.xbutton.display = display;
    event.xbutton.window = form;
    event.xbutton.root = root;
    event.xbutton.subwindow = None;
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.x_root = rootX;
    event.xbutton.y_root = rootY;
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    XSendEvent(display, form, True, ButtonPressMask, &event);
    event.xbutton.type = ButtonRelease;
    event.xbutton.state = Button1Mask;
    XSendEvent(display, form, True, ButtonReleaseMask, &event);
  }
  XFlush(display);
  return form != 0;
}

bool waitForClose(Window window, int seconds) {
  Display* display = installtest::display();
  if (!display) return false;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool gone = false;
  while (!gone && std::chrono::steady_clock::now() < until) {
    gone = !isViewable(display, window);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return gone;
}

void sendDelete(Window window) {
  Display* display = installtest::display();
  if (!display) return;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace installtest
