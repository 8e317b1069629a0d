// Windows and subwindows: opening, placement and constraints, the current
// window, buffering and full-screen drawing.
#include "State.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace irisgl {

// Keeps one record per window, found by its gid or its X window, and makes X and OpenGL follow it.
// Positions in the records count from the lower left of the screen and are turned over for X. Size
// and position preferences gather in the shared state until openWindow or winconstraints uses them
// and clears them. Most other calls act on the current window and do nothing when there is none.
// Without a display the records are still kept, and the X and OpenGL steps are skipped.
WindowRec* findXWindow(::Window xwin) {
  for (auto& entry : state().windows)
    if (entry.second->xwin == xwin) return entry.second.get();
  return nullptr;
}

// Preferences serve one use only. The preferred coordinates and sizes may stay behind, as they are
// read only while their flags are set.
static void resetPreferences() {
  State& s = state();
  s.prefPosition = s.prefSize = false;
  s.minW = s.minH = s.maxW = s.maxH = 0;
  s.aspectX = s.aspectY = s.stepX = s.stepY = s.fudgeX = s.fudgeY = 0;
}

// Top of the X window (X counts rows from the top of the screen or parent).
static int xTop(int y, int height, int containerHeight) { return containerHeight - y - height; }

static void applySizeHints(WindowRec* w) {
  State& s = state();
  // Window managers read these hints from top-level windows, so subwindows get none.
  if (!s.display || w->parent) return;
  XSizeHints hints;
  std::memset(&hints, 0, sizeof hints);
  hints.flags = PPosition | PSize;
  if (s.prefPosition) hints.flags |= USPosition | USSize;
  hints.x = w->x;
  hints.y = xTop(w->y, w->height, s.screenHeight);
  hints.width = w->width;
  hints.height = w->height;
  // Equal minimum and maximum fix the size: a window with a preferred size or position is not for
  // the user to resize, and the other constraints are passed over.
  if (s.prefPosition || s.prefSize) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = w->width;
    hints.min_height = hints.max_height = w->height;
  } else {
    if (s.minW > 0 || s.minH > 0) {
      hints.flags |= PMinSize;
      hints.min_width = s.minW;
      hints.min_height = s.minH;
    }
    if (s.maxW > 0 || s.maxH > 0) {
      hints.flags |= PMaxSize;
      // The flag covers both directions, so a maximum given for one alone takes the screen's size
      // for the other.
      hints.max_width = s.maxW > 0 ? s.maxW : s.screenWidth;
      hints.max_height = s.maxH > 0 ? s.maxH : s.screenHeight;
    }
    if (s.aspectX > 0 && s.aspectY > 0) {
      hints.flags |= PAspect;
      hints.min_aspect.x = hints.max_aspect.x = s.aspectX;
      hints.min_aspect.y = hints.max_aspect.y = s.aspectY;
    }
    if (s.stepX > 0 || s.stepY > 0) {
      hints.flags |= PResizeInc;
      // A step given in one direction only leaves the other free: stepunit(8, 0) gives increments
      // of 8 and 1.
      hints.width_inc = std::max(1, s.stepX);
      hints.height_inc = std::max(1, s.stepY);
    }
    if (s.fudgeX > 0 || s.fudgeY > 0) {
      // Steps count from the base size: a fudge of 10 with a step of 50 allows widths 10, 60, 110
      // and so on.
      hints.flags |= PBaseSize;
      hints.base_width = s.fudgeX;
      hints.base_height = s.fudgeY;
    }
  }
  XSetWMNormalHints(s.display, w->xwin, &hints);
}

// Test for XIfEvent, which takes out the matching event and leaves the others queued in their
// order.
static Bool isMapNotify(Display*, XEvent* event, XPointer window) {
  return event->type == MapNotify && event->xmap.window == *reinterpret_cast<::Window*>(window);
}

// Returns the new gid, or -1 when the parent is unknown or no display can be had; both are checked
// before a record exists. A parentGid of 0 asks for a top-level window. Opening a subwindow also
// uses up the pending preferences.
static int openWindow(const char* title, int parentGid) {
  State& s = state();
  WindowRec* parent = parentGid ? findWindow(parentGid) : nullptr;
  if (parentGid && !parent) return -1;
  if (!s.noDisplay && !haveDisplay()) return -1;
  // Every program gets redraw and input-change events without asking.
  s.queued[REDRAW] = s.queued[INPUTCHANGE] = true;
  auto rec = std::make_unique<WindowRec>();
  WindowRec* w = rec.get();
  w->gid = s.nextGid++;
  w->parent = parentGid;
  w->title = title ? title : "";
  // A subwindow starts out covering its parent. Its x and y are screen positions too, hence the
  // copy of the parent's.
  if (parent) {
    w->width = parent->width;
    w->height = parent->height;
    w->x = parent->x;
    w->y = parent->y;
  } else if (s.prefPosition) {
    w->x = std::min(s.prefX1, s.prefX2);
    w->y = std::min(s.prefY1, s.prefY2);
    // The corners may come in either order and both belong to the window: 100 to 499 is 400
    // pixels.
    w->width = std::abs(s.prefX2 - s.prefX1) + 1;
    w->height = std::abs(s.prefY2 - s.prefY1) + 1;
  } else {
    // Without a preferred size the minimum size serves, and failing that 400 by 300, centred on
    // the screen.
    w->width = s.prefSize ? s.prefW : (s.minW > 0 ? s.minW : 400);
    w->height = s.prefSize ? s.prefH : (s.minH > 0 ? s.minH : 300);
    w->x = std::max(0, (s.screenWidth - w->width) / 2);
    w->y = std::max(0, (s.screenHeight - w->height) / 2);
  }
  // X refuses windows of zero width or height.
  w->width = std::max(1, w->width);
  w->height = std::max(1, w->height);
  w->view = {0, w->width - 1, 0, w->height - 1};
  w->mask = w->view;
  // The map takes over the record, but the object does not move, so w stays valid.
  s.windows[w->gid] = std::move(rec);

  if (s.display) {
    XSetWindowAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    // X needs a colormap and a border pixel of our own when the visual differs from the parent's;
    // inheriting them would fail with BadMatch.
    attributes.colormap = s.colormap;
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask;
    ::Window container = parent ? parent->xwin : RootWindow(s.display, s.screen);
    int x = parent ? 0 : w->x;
    // With y 100, height 300 and a screen of 1024 rows, the top is row 1024 - 100 - 300 = 624.
    int y = parent ? 0 : xTop(w->y, w->height, s.screenHeight);
    w->xwin = XCreateWindow(s.display, container, x, y, w->width, w->height, 0, s.visual->depth,
                            InputOutput, s.visual->visual,
                            CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
    if (!parent) {
      XStoreName(s.display, w->xwin, w->title.c_str());
      // Xlib reads format 32 data as an array of long, even where long has 64 bits.
      long pid = long(getpid());  // lets tools find the program's windows
      XChangeProperty(s.display, w->xwin, XInternAtom(s.display, "_NET_WM_PID", False),
                      XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
      XSetWMProtocols(s.display, w->xwin, &s.deleteAtom, 1);
      // The hints must be in place before the window is mapped, which is when the window manager
      // looks at them.
      applySizeHints(w);
    }
    XMapWindow(s.display, w->xwin);
    XEvent event;
    // Waits here until the window is mapped. This relies on StructureNotifyMask in the event mask
    // above; without it the event would not arrive and the call would hang.
    XIfEvent(s.display, &event, isMapNotify, reinterpret_cast<XPointer>(&w->xwin));
    // Sharing with s.shareContext lets textures made in one window be used in the others.
    w->context = glXCreateContext(s.display, s.visual, s.shareContext, True);
    screenOrigin(w);
    ensureFramebuffer(w);
  } else if (s.queued[REDRAW]) {
    // No X server will report an exposure here, so the first redraw is queued by hand.
    s.queue.push_back({REDRAW, short(w->gid)});
  }
  s.current = w->gid;
  resetDrawingState(w);
  resetPreferences();
  return w->gid;
}

static void closeWindow(int gid) {
  State& s = state();
  WindowRec* w = findWindow(gid);
  if (!w) return;
  // The gids are gathered first, because closing a child erases its entry from the map this loop
  // walks.
  std::vector<int> children;
  for (auto& entry : s.windows)
    if (entry.second->parent == gid) children.push_back(entry.first);
  for (int child : children) closeWindow(child);
  if (s.display) {
    releaseWindowGL(w);
    XDestroyWindow(s.display, w->xwin);
    XFlush(s.display);
  }
  // No other window takes over as current; the program has to choose one with winset.
  if (s.current == gid) s.current = 0;
  if (s.lastInput == gid) s.lastInput = -1;
  s.windows.erase(gid);
}

}  // namespace irisgl

using namespace irisgl;

int32_t winopen(const char* title) { return openWindow(title, 0); }

int32_t swinopen(int32_t parent) { return openWindow("", parent); }

void winclose(int32_t gid) { closeWindow(gid); }

// Returns the gid that was current before, or 0 for none. An unknown gid changes nothing. The
// cueing flag lives outside the record and has to follow the window.
int32_t winset(int32_t gid) {
  State& s = state();
  int previous = s.current;
  if (WindowRec* w = findWindow(gid)) {
    s.current = gid;
    cueing = w->depthCue;
    makeCurrent(w);
  }
  return previous;
}

int32_t winget() { return state().current; }

void winpop() {
  WindowRec* w = currentWindow();
  if (w && state().display) XRaiseWindow(state().display, w->xwin);
}

void winpush() {
  WindowRec* w = currentWindow();
  if (w && state().display) XLowerWindow(state().display, w->xwin);
}

void wintitle(const char* title) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->title = title ? title : "";
  if (state().display && !w->parent) XStoreName(state().display, w->xwin, w->title.c_str());
}

// Takes the lower left corner, relative to the parent for a subwindow and to the screen otherwise,
// and stores it as a screen position.
static void placeWindow(WindowRec* w, int x, int y, int width, int height) {
  State& s = state();
  width = std::max(1, width);
  height = std::max(1, height);
  WindowRec* parent = w->parent ? findWindow(w->parent) : nullptr;
  if (parent) {  // subwindow coordinates are the parent's
    w->x = parent->x + x;
    w->y = parent->y + y;
  } else {
    w->x = x;
    w->y = y;
  }
  // Compared before the record is overwritten, since only a new size calls for a new framebuffer.
  bool resized = width != w->width || height != w->height;
  w->width = width;
  w->height = height;
  if (s.display) {
    int top = parent ? xTop(y, height, parent->height) : xTop(y, height, s.screenHeight);
    XMoveResizeWindow(s.display, w->xwin, parent ? x : x, top, width, height);
    if (resized) {
      WindowRec* keep = currentWindow();
      refreshDrawable(w);
      ensureFramebuffer(w);
      if (keep) makeCurrent(keep);
    }
    // X carries subwindows along with their parent, so their recorded screen positions have to be
    // brought up to date.
    for (auto& entry : s.windows)
      if (entry.second->parent == w->gid) screenOrigin(entry.second.get());
  }
}

void winposition(Icoord x1, Icoord x2, Icoord y1, Icoord y2) {
  if (WindowRec* w = currentWindow())
    placeWindow(w, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1,
                std::abs(y2 - y1) + 1);
}

void winmove(Icoord x, Icoord y) {
  WindowRec* w = currentWindow();
  if (!w) return;
  WindowRec* parent = w->parent ? findWindow(w->parent) : nullptr;
  (void)parent;
  placeWindow(w, x, y, w->width, w->height);
}

// Takes effect at the next opening or winconstraints call, and there goes before prefsize when
// both are set.
void prefposition(Icoord x1, Icoord x2, Icoord y1, Icoord y2) {
  State& s = state();
  s.prefPosition = true;
  s.prefX1 = x1;
  s.prefX2 = x2;
  s.prefY1 = y1;
  s.prefY2 = y2;
}

void prefsize(Icoord width, Icoord height) {
  State& s = state();
  s.prefSize = true;
  s.prefW = width;
  s.prefH = height;
}

void minsize(Icoord width, Icoord height) {
  state().minW = width;
  state().minH = height;
}

void maxsize(Icoord width, Icoord height) {
  state().maxW = width;
  state().maxH = height;
}

void keepaspect(int32_t x, int32_t y) {
  state().aspectX = x;
  state().aspectY = y;
}

void stepunit(int32_t x, int32_t y) {
  state().stepX = x;
  state().stepY = y;
}

void fudge(int32_t x, int32_t y) {
  state().fudgeX = x;
  state().fudgeY = y;
}

void winconstraints() {
  State& s = state();
  WindowRec* w = currentWindow();
  if (!w) return;
  if (s.prefPosition) {
    placeWindow(w, std::min(s.prefX1, s.prefX2), std::min(s.prefY1, s.prefY2),
                std::abs(s.prefX2 - s.prefX1) + 1, std::abs(s.prefY2 - s.prefY1) + 1);
  } else if (s.prefSize) {
    // Keeps the top edge of a top-level window in place: with y 100, height 300 and a new height
    // of 200, y becomes 200 and the top stays at 400.
    placeWindow(w, w->x, w->y + w->height - s.prefH, s.prefW, s.prefH);
  }
  // Comes after the placing, as the hints copy the window's size, and before the reset, as they
  // read the preferences. With no preferences set, this lifts earlier limits.
  if (s.display) applySizeHints(w);
  resetPreferences();
}

// Asks for the position afresh, because the user or window manager may have moved the window.
// Either pointer may be null; with no window both results are 0.
void getorigin(int32_t* x, int32_t* y) {
  WindowRec* w = currentWindow();
  if (w) screenOrigin(w);
  if (x) *x = w ? w->x : 0;
  if (y) *y = w ? w->y : 0;
}

void getsize(int32_t* width, int32_t* height) {
  WindowRec* w = currentWindow();
  if (width) *width = w ? w->width : 0;
  if (height) *height = w ? w->height : 0;
}

// The process stays attached to its terminal in any case.
void foreground() {}

void fullscrn() {
  WindowRec* w = currentWindow();
  if (!w) return;
  State& s = state();
  screenOrigin(w);
  w->fullScreen = true;
  w->view = {0, s.screenWidth - 1, 0, s.screenHeight - 1};
  w->mask = w->view;
  if (w->context) applyViewport(w);
  // The half-pixel margins put whole coordinates on pixel centres: 1280 columns span -0.5 to
  // 1279.5.
  ortho2(-0.5f, s.screenWidth - 0.5f, -0.5f, s.screenHeight - 0.5f);
}

// Goes back to the whole window, not to the viewport or projection in force before fullscrn.
void endfullscrn() {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->fullScreen = false;
  w->view = {0, w->width - 1, 0, w->height - 1};
  w->mask = w->view;
  if (w->context) applyViewport(w);
  ortho2(-0.5f, w->width - 0.5f, -0.5f, w->height - 0.5f);
}

// Every window draws in RGB mode.
void RGBmode() {}

// Only notes the wish; gconfig puts it into effect.
void doublebuffer() {
  if (WindowRec* w = currentWindow()) w->wantDouble = true;
}

void singlebuffer() {
  if (WindowRec* w = currentWindow()) w->wantDouble = false;
}

// Also undoes earlier frontbuffer and backbuffer choices: drawing goes to the back buffer in
// double-buffer mode and to the front one otherwise.
void gconfig() {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->doubleBuffered = w->wantDouble;
  w->front = 0;
  w->drawFront = !w->doubleBuffered;
  w->drawBack = w->doubleBuffered;
  if (w->context) bindDrawTarget(w);
}

int32_t getdisplaymode() {
  WindowRec* w = currentWindow();
  return w && w->doubleBuffered ? DMRGBDOUBLE : DMRGB;
}

// The profile has no multisample buffer; the stencil buffer is always there.
void mssize(int32_t, int32_t, int32_t) {}
void stensize(int32_t) {}
void multisample(Boolean) {}
void msalpha(int32_t) {}

void swapbuffers() {
  WindowRec* w = currentWindow();
  if (!w || !w->doubleBuffered) return;
  // The two buffers trade places by index, 0 to 1 and back, so the drawing target must be bound
  // again before the picture is shown.
  w->front = 1 - w->front;
  if (w->context) {
    bindDrawTarget(w);
    presentWindow(w);
  }
}

void frontbuffer(Boolean on) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->drawFront = on != 0;
  if (w->context) bindDrawTarget(w);
}

void backbuffer(Boolean on) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->drawBack = on != 0;
  if (w->context) bindDrawTarget(w);
}

// Bit 1 stands for the back buffer and bit 2 for the front, so drawing to both gives 3. A
// single-buffered window reports 2 whatever was chosen.
Boolean getbuffer() {
  WindowRec* w = currentWindow();
  if (!w) return 0;
  if (!w->doubleBuffered) return 2;
  return (w->drawBack ? 1 : 0) | (w->drawFront ? 2 : 0);
}

void readsource(int32_t source) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->readSource = source;
  if (w->context) bindDrawTarget(w);
}

void gflush() {
  presentPending();
  if (state().display) XFlush(state().display);
}

void finish() {
  if (WindowRec* w = currentWindow())
    if (w->context) glFinish();
  presentPending();
  // Waits until the server has handled every request; False keeps the events that have arrived.
  if (state().display) XSync(state().display, False);
}
