// Helpers of the toolkit's tests, and of every test on the test display: a window to put gadgets
// in, the pointer at a window position, and bounded event passes.
#pragma once

// X's own Window is not the toolkit's: it is XWindowId here.
#define Window XWindowId
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef Window
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/Menus.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

namespace shelltest {

inline Window *OpenTestWindow(int width, int height, int flags = 0) {
  prefsize(width, height);
  Window *w = OpenWindow("test", flags, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  int device;
  short value;
  while (KeepQueueHappy(&device, &value) > 0) {
  }
  // The pointer may be anywhere (other tests move it): the new window is
  // the current one all the same.
  SetWindow(w);
  return w;
}

// Puts the pointer over (x, y) of the current window, where the gadgets'
// tracking loops read it too.
inline void PointAt(int x, int y) {
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  setvaluator(MOUSEX, short(ox + x), 0, short(hres));
  setvaluator(MOUSEY, short(oy + y), 0, short(vres));
  MouseX = x;
  MouseY = y;
}

// Queues a release of the left button at (x, y) of the screen: a button
// event carries the pointer in the two events after it. Other tests move the
// pointer on the shared display, and each qenter first takes in what the
// server has sent: their crossings, exposures and motion are kept out of
// the three.
inline void QueueLeftRelease(int x, int y) {
  const Device stray[] = {INPUTCHANGE, REDRAW, MOUSEX, MOUSEY};
  bool queued[4];
  for (int i = 0; i < 4; i++) {
    queued[i] = isqueued(stray[i]);
    unqdevice(stray[i]);
  }
  qenter(LEFTMOUSE, 0);
  qenter(MOUSEX, short(x));
  qenter(MOUSEY, short(y));
  for (int i = 0; i < 4; i++)
    if (queued[i]) qdevice(stray[i]);
}

// A drag of the real pointer with a posted button, as the program's drag
// loops see one: the platform's poll hook runs the script one step per look
// at the input. The press is posted when the queue is empty, so it is the
// next event read and every later step falls inside its handler; then the
// pointer moves through the points (screen positions, y up), resting at each
// for more looks than one pass of a drag loop takes, and the release is
// posted where it ended.
class ScriptedDrag {
 public:
  static void Start(Window *target, Device button, std::vector<std::pair<int, int>> points) {
    Script &s = script();
    s = Script{target, button, std::move(points)};
    setpollhook(Step);
  }
  static bool Done() { return script().released; }
  // Runs event passes until the release was read, then ends the script.
  static void Run(Window *target, Device button, std::vector<std::pair<int, int>> points) {
    Start(target, button, std::move(points));
    // Event passes until the release is read: the handler ends with it.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Done() && std::chrono::steady_clock::now() < end)
      if (CheckEvents() == -1) break;
    CheckEvents();
    setpollhook(nullptr);
  }

 private:
  struct Script {
    Window *target = nullptr;
    Device button = 0;
    std::vector<std::pair<int, int>> points;
    size_t at = 0;
    int rest = Looks;
    bool pressed = false, released = false;
  };
  static const int Looks = 12;
  static Script &script() {
    static Script s;
    return s;
  }
  static void Warp(const std::pair<int, int> &p) {
    setvaluator(MOUSEX, short(p.first), 0, short(hres));
    setvaluator(MOUSEY, short(p.second), 0, short(vres));
  }
  // The button event and the pointer it carries, with nothing between.
  static void Post(Device button, short value, const std::pair<int, int> &p) {
    const Device stray[] = {INPUTCHANGE, REDRAW, MOUSEX, MOUSEY};
    bool queued[4];
    for (int i = 0; i < 4; i++) {
      queued[i] = isqueued(stray[i]);
      unqdevice(stray[i]);
    }
    qenter(button, value);
    qenter(MOUSEX, short(p.first));
    qenter(MOUSEY, short(p.second));
    for (int i = 0; i < 4; i++)
      if (queued[i]) qdevice(stray[i]);
  }
  static void Step() {
    Script &s = script();
    if (s.points.empty() || s.released) return;
    if (!s.pressed) {
      if (qtest() != 0) return;
      Warp(s.points[0]);
      SetWindow(s.target);
      Post(s.button, 1, s.points[0]);
      s.pressed = true;
    } else if (s.rest > 0) {
      --s.rest;
    } else if (s.at + 1 < s.points.size()) {
      Warp(s.points[++s.at]);
      s.rest = Looks;
    } else {
      Post(s.button, 0, s.points.back());
      s.released = true;
    }
  }
};

// The width a menu panel takes (its title row aside, rows as built).
inline int MenuPanelWidth(MenuItemRec *items) {
  int titleWidth = items->kind == MenuTitle ? items->textWidth + 20 : 0;
  int ticks = 0, widest = 0, hints = 0, headings = 0, submenus = 0;
  for (MenuItemRec *r = items->kind == MenuTitle ? items->next : items; r; r = r->next) {
    if (r->check && (r->check() & MenuHasTick)) ticks = 1;
    if (r->textWidth + r->keyWidth > widest) widest = r->textWidth + r->keyWidth;
    if (r->keyText) hints = 1;
    if (r->kind == MenuHeading) headings = 1;
    if (r->submenu) submenus = 1;
  }
  int width = (ticks ? 28 : 8) + widest + (headings ? 12 : 0) + (hints ? 40 : 0) + (submenus ? 8 : 0) + 12;
  return width < titleWidth ? titleWidth : width;
}

// The screen points that lead to a row of a pop-up menu opened at MouseX,
// MouseY of the current window: over the row of each level in turn (rows
// counted as shown, below the title), the submenus opening to the right.
// With ScriptedDrag of the right button, the release at the last point
// chooses that row.
inline std::vector<std::pair<int, int>> PopupRowPoints(const MenuEntry *menu, std::vector<int> path) {
  MenuItemRec *items = BuildMenuItems(menu);
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  int x = MouseX - 20, y = MouseY - 8;
  std::vector<std::pair<int, int>> points;
  MenuItemRec *level = items;
  for (int index : path) {
    MenuItemRec *r = level->kind == MenuTitle ? level->next : level;
    int rowY = r && r->kind == MenuHeading ? y - 23 : y - 25;
    for (int i = 0; i < index && r; ++i, r = r->next) rowY -= 23 + (r->kind == MenuItemThenLine ? 3 : 0);
    if (!r) break;
    points.push_back({ox + x + 10, oy + rowY + 11});
    x += MenuPanelWidth(level) + 8;
    y = rowY + 25;
    level = r->submenu;
    if (!level) break;
  }
  FreeMenuItems(items);
  return points;
}

// Runs event passes until done() holds or the program would end, at most
// five seconds.
template <class Condition>
int SettleUntil(Condition done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int result = 0;
  while (!done() && result != -1 && std::chrono::steady_clock::now() < end) result = CheckEvents();
  return result;
}

// The top-level X window of this process with the title (0 when none), as
// another client sees it.
inline unsigned long XWindowTitled(Display *d, const char *title) {
  XWindowId root, parent, *children = nullptr, found = 0;
  unsigned count = 0;
  XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && !found; ++i) {
    char *name = nullptr;
    bool named = XFetchName(d, children[i], &name) && name && std::string(name) == title;
    if (name) XFree(name);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    if (named && XGetWindowProperty(d, children[i], XInternAtom(d, "_NET_WM_PID", False), 0, 1,
                                    False, XA_CARDINAL, &type, &format, &items, &after,
                                    &data) == Success && data) {
      if (items == 1 && *reinterpret_cast<long *>(data) == getpid()) found = children[i];
      XFree(data);
    }
  }
  if (children) XFree(children);
  return found;
}

inline void Settle();

// Puts the pointer beside the window and takes the program's input away from
// it, as the window the pointer passes over next would (another client's
// window may lie there, and the pointer may never have entered this one).
inline void LeaveWindow(Window *w) {
  int32_t x = 0, y = 0;
  PushToWindow(w);
  getorigin(&x, &y);
  PopWindow();
  setvaluator(MOUSEX, short(x > 40 ? x - 30 : x + w->width + 30), 0, short(hres));
  setvaluator(MOUSEY, short(y + w->height / 2), 0, short(vres));
  Settle();
  if (CurrentWindow == w) SetWindow(nullptr);
}

// Sends key presses and releases of the key symbols to the X window, as a
// window manager's focus or a typing tool delivers them: to that window,
// wherever the pointer is.
inline void SendKeys(Display *d, unsigned long window, const std::string &keys) {
  for (char c : keys) {
    KeySym sym = c == '\b' ? XK_BackSpace : c == '\r' ? XK_Return : c == '.' ? XK_period
                 : c == '\x1b' ? XK_Escape : KeySym(c);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = window;
    key.xkey.root = DefaultRootWindow(d);
    key.xkey.keycode = XKeysymToKeycode(d, sym);
    key.xkey.same_screen = True;
    XSendEvent(d, window, False, KeyPressMask, &key);
    key.xkey.type = KeyRelease;
    XSendEvent(d, window, False, KeyReleaseMask, &key);
  }
  XSync(d, False);
}

// Our top-level X window of that title, once the server shows it (0 when it
// does not within ten seconds); the program's events are read meanwhile.
// Other tests' windows come and go while the tree is walked: their errors
// are no fault of ours.
inline int IgnoreXErrors(Display *, XErrorEvent *) { return 0; }

inline unsigned long XWindowOnceShown(Display *d, const char *title) {
  unsigned long x = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    XSync(d, False);
    XErrorHandler kept = XSetErrorHandler(IgnoreXErrors);
    x = XWindowTitled(d, title);
    XSync(d, False);
    XSetErrorHandler(kept);
    if (x || std::chrono::steady_clock::now() >= end) break;
    CheckEvents();
  }
  return x;
}

// Closes our window of that title as a window manager does: a
// WM_DELETE_WINDOW client message from another client. False when there was
// no such window to close.
inline bool CloseThroughTheWindowManager(const char *title) {
  Display *d = XOpenDisplay(nullptr);
  if (!d) return false;
  unsigned long x = XWindowOnceShown(d, title);
  if (x) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = x;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, x, False, NoEventMask, &close);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return x != 0;
}

inline void Settle() {
  for (int i = 0; i < 5; ++i)
    if (CheckEvents() == -1) break;
}

}  // namespace shelltest
