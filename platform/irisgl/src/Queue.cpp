// The device queue: one queue in which the X server's input and window
// events, turned into device events, and the events the program posts with
// qenter stand in the order they happened. Before a posted event is added,
// everything the server has already sent is taken in, so a posted event
// never overtakes an earlier X event.
#include "State.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <errno.h>
#include <poll.h>

namespace irisgl {

static void enqueue(int device, int value) {
  State& s = state();
  if (device > 0 && device < 1024 && s.queued[device]) s.queue.push_back({device, short(value)});
}

static int screenY(int rootY) { return state().screenHeight - 1 - rootY; }

static void setPointer(int rootX, int rootY) {
  State& s = state();
  s.valuator[MOUSEX] = rootX;
  s.valuator[MOUSEY] = screenY(rootY);
}

// A button event, followed by the valuators tied to it.
static void buttonEvent(int device, int value, bool sent) {
  State& s = state();
  s.buttonDown[device] = value != 0;
  if (sent) s.syntheticDown[device] = value != 0;
  if (!s.queued[device]) return;
  s.queue.push_back({device, short(value)});
  auto tie = s.ties.find(device);
  if (tie == s.ties.end()) return;
  for (int valuator : {tie->second.first, tie->second.second})
    if (valuator > 0 && valuator < 512) s.queue.push_back({valuator, short(s.valuator[valuator])});
}

void bitPadButton(int device, int value) { buttonEvent(device, value, false); }

static int keyDevice(KeySym sym) {
  switch (sym) {
    case XK_Control_L: return LEFTCTRLKEY;
    case XK_Control_R: return RIGHTCTRLKEY;
    case XK_Shift_L: return LEFTSHIFTKEY;
    case XK_Shift_R: return RIGHTSHIFTKEY;
    case XK_Alt_L: case XK_Meta_L: return LEFTALTKEY;
    case XK_Alt_R: case XK_Meta_R: case XK_ISO_Level3_Shift: return RIGHTALTKEY;
    case XK_Escape: return ESCKEY;
    case XK_Left: return LEFTARROWKEY;
    case XK_Down: return DOWNARROWKEY;
    case XK_Right: return RIGHTARROWKEY;
    case XK_Up: return UPARROWKEY;
    case XK_Insert: return INSERTKEY;
    case XK_Home: return HOMEKEY;
    case XK_Prior: return PAGEUPKEY;
    case XK_End: return ENDKEY;
    case XK_Next: return PAGEDOWNKEY;
    default: break;
  }
  if (sym >= XK_F1 && sym <= XK_F12) return F1KEY + int(sym - XK_F1);
  return 0;
}

// A key or a button press belongs to the window the server gave it to: with
// a window manager's focus, or keys sent to one window, that need not be the
// window the pointer entered last. It becomes the input window first.
static void claimInput(WindowRec* w) {
  State& s = state();
  if (!w || s.lastInput == w->gid) return;
  s.lastInput = w->gid;
  enqueue(INPUTCHANGE, w->gid);
}

static bool enterComesNext() {
  Display* d = state().display;
  if (!XPending(d)) return false;
  XEvent next;
  XPeekEvent(d, &next);
  return next.type == EnterNotify && findXWindow(next.xcrossing.window);
}

static void translate(XEvent& event) {
  State& s = state();
  WindowRec* w = findXWindow(event.xany.window);
  switch (event.type) {
    case KeyPress:
    case KeyRelease: {
      char text[8];
      KeySym sym = 0;
      int length = XLookupString(&event.xkey, text, sizeof text, &sym, nullptr);
      setPointer(event.xkey.x_root, event.xkey.y_root);
      bool press = event.type == KeyPress;
      if (press) claimInput(w);
      if (int device = keyDevice(sym)) {
        s.buttonDown[device] = press;
        enqueue(device, press ? 1 : 0);
      }
      if (press && length == 1) enqueue(KEYBD, static_cast<unsigned char>(text[0]));
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      static const int devices[] = {0, LEFTMOUSE, MIDDLEMOUSE, RIGHTMOUSE};
      unsigned button = event.xbutton.button;
      if (button < 1 || button > 3) break;
      setPointer(event.xbutton.x_root, event.xbutton.y_root);
      if (event.type == ButtonPress) claimInput(w);
      buttonEvent(devices[button], event.type == ButtonPress ? 1 : 0, event.xbutton.send_event);
      break;
    }
    case MotionNotify: {
      int oldX = s.valuator[MOUSEX], oldY = s.valuator[MOUSEY];
      setPointer(event.xmotion.x_root, event.xmotion.y_root);
      if (s.valuator[MOUSEX] != oldX) enqueue(MOUSEX, s.valuator[MOUSEX]);
      if (s.valuator[MOUSEY] != oldY) enqueue(MOUSEY, s.valuator[MOUSEY]);
      break;
    }
    case EnterNotify:
      if (!w) break;
      setPointer(event.xcrossing.x_root, event.xcrossing.y_root);
      if (s.lastInput != w->gid) {
        s.lastInput = w->gid;
        enqueue(INPUTCHANGE, w->gid);
      }
      break;
    case LeaveNotify:
      // Moving into a subwindow or straight into another of our windows is
      // no loss of input.
      if (!w || event.xcrossing.detail == NotifyInferior || enterComesNext()) break;
      setPointer(event.xcrossing.x_root, event.xcrossing.y_root);
      if (s.lastInput == w->gid) {
        s.lastInput = 0;
        enqueue(INPUTCHANGE, 0);
      }
      break;
    case Expose:
      if (!w) break;
      w->needsPresent = true;
      if (event.xexpose.count == 0) enqueue(REDRAW, w->gid);
      break;
    case ConfigureNotify:
      if (!w) break;
      if (event.xconfigure.width != w->width || event.xconfigure.height != w->height) {
        w->width = event.xconfigure.width;
        w->height = event.xconfigure.height;
        WindowRec* keep = currentWindow();
        refreshDrawable(w);
        ensureFramebuffer(w);
        if (keep) makeCurrent(keep);
        w->needsPresent = true;
      }
      for (auto& entry : s.windows) screenOrigin(entry.second.get());
      break;
    case ClientMessage:
      if (w && static_cast<Atom>(event.xclient.data.l[0]) == s.deleteAtom)
        enqueue(s.queued[WINSHUT] ? WINSHUT : WINQUIT, w->gid);
      break;
    default:
      break;
  }
}

void pumpXEvents(bool wait) {
  Display* d = state().display;
  if (!d) {
    pumpBitPad();
    return;
  }
  XEvent event;
  if (wait && bitPadFd() >= 0 && !XPending(d)) {
    // Whichever speaks first: the server or the tablet.
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {bitPadFd(), POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
  } else if (wait) {
    XNextEvent(d, &event);
    translate(event);
  }
  while (XPending(d)) {
    XNextEvent(d, &event);
    translate(event);
  }
  pumpBitPad();
}

// A test's pointer script moves the pointer or posts button events here,
// between two looks of a drag loop at the input.
static void runPollHook() {
  State& s = state();
  if (!s.pollHook || s.inPollHook) return;
  s.inPollHook = true;
  s.pollHook();
  s.inPollHook = false;
}

}  // namespace irisgl

using namespace irisgl;

void setpollhook(void (*hook)()) { state().pollHook = hook; }

static bool isBitPadButton(Device dev) { return dev >= BPAD0 && dev <= BPAD3; }

void qdevice(Device dev) {
  if (dev < 1024) state().queued[dev] = true;
  if (isBitPadButton(dev)) openBitPad();
}

void unqdevice(Device dev) {
  State& s = state();
  if (dev < 1024) s.queued[dev] = false;
  if (isBitPadButton(dev) && !s.queued[BPAD0] && !s.queued[BPAD1] && !s.queued[BPAD2] && !s.queued[BPAD3])
    closeBitPad();
}

Boolean isqueued(Device dev) { return dev < 1024 && state().queued[dev] ? TRUE : FALSE; }

void tie(Device button, Device val1, Device val2) {
  if (val1 == 0 && val2 == 0) {
    state().ties.erase(button);
  } else {
    state().ties[button] = {val1, val2};
  }
}

int32_t qread(short* value) {
  State& s = state();
  presentPending();
  pumpXEvents(false);
  while (s.queue.empty()) {
    if (!s.display) return 0;
    pumpXEvents(true);
  }
  Event event = s.queue.front();
  s.queue.pop_front();
  if (value) *value = event.value;
  return event.device;
}

int32_t qtest() {
  State& s = state();
  runPollHook();
  presentPending();
  pumpXEvents(false);
  return s.queue.empty() ? 0 : s.queue.front().device;
}

void qenter(Device dev, short value) {
  State& s = state();
  // Whatever the server has sent before this point goes first.
  if (s.display) XSync(s.display, False);
  pumpXEvents(false);
  if (s.noDisplay && dev < 256) s.buttonDown[dev] = value != 0;
  // A posted button event holds or frees the button as a sent one does.
  if (dev == LEFTMOUSE || dev == MIDDLEMOUSE || dev == RIGHTMOUSE) s.syntheticDown[dev] = value != 0;
  if (s.noDisplay && (dev == MOUSEX || dev == MOUSEY)) s.valuator[dev] = value;
  s.queue.push_back({dev, value});
}

void qreset() {
  pumpXEvents(false);
  state().queue.clear();
}

int32_t getvaluator(Device dev) {
  State& s = state();
  runPollHook();
  if (dev >= 512) return 0;
  if (s.display && (dev == MOUSEX || dev == MOUSEY)) {
    presentPending();
    ::Window root, child;
    int rx, ry, wx, wy;
    unsigned mask;
    if (XQueryPointer(s.display, RootWindow(s.display, s.screen), &root, &child, &rx, &ry, &wx,
                      &wy, &mask))
      setPointer(rx, ry);
  }
  return s.valuator[dev];
}

void setvaluator(Device dev, short value, short, short) {
  State& s = state();
  if (dev >= 512) return;
  s.valuator[dev] = value;
  if (s.display && (dev == MOUSEX || dev == MOUSEY)) {
    int x = s.valuator[MOUSEX], y = screenY(s.valuator[MOUSEY]);
    XWarpPointer(s.display, None, RootWindow(s.display, s.screen), 0, 0, 0, 0, x, y);
    XFlush(s.display);
  }
}

Boolean getbutton(Device dev) {
  State& s = state();
  runPollHook();
  if (dev >= 256) return FALSE;
  if (!s.display) return s.buttonDown[dev] ? TRUE : FALSE;
  presentPending();
  if (dev == LEFTMOUSE || dev == MIDDLEMOUSE || dev == RIGHTMOUSE) {
    ::Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(s.display, RootWindow(s.display, s.screen), &root, &child, &rx, &ry, &wx, &wy,
                  &mask);
    unsigned bit = dev == LEFTMOUSE ? Button1Mask : dev == MIDDLEMOUSE ? Button2Mask : Button3Mask;
    // Events sent to our windows press no real button: what they said holds
    // until a release comes.
    if (s.syntheticDown[dev]) pumpXEvents(false);
    return (mask & bit) || s.syntheticDown[dev] ? TRUE : FALSE;
  }
  // Keys: what the queue reader saw last.
  pumpXEvents(false);
  return s.buttonDown[dev] ? TRUE : FALSE;
}
