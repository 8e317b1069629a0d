#include "WindowClose.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "tvtest/ProgramRun.h"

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

// The largest viewable window below w that has no viewable window inside it
// (a 3D view is such a leaf); w itself when it has none.
Window largestInner(Display* d, Window w, long* area = nullptr) {
  Window best = w, root, parent, *children = nullptr;
  long bestArea = -1;
  unsigned count = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; i++) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
      long leafArea = -1;
      Window leaf = largestInner(d, children[i], &leafArea);
      if (leafArea < 0) {  // the child is a leaf itself
        leaf = children[i];
        leafArea = (long)a.width * a.height;
      }
      if (leafArea > bestArea) {
        best = leaf;
        bestArea = leafArea;
      }
    }
  }
  if (children) XFree(children);
  if (area) *area = bestArea;
  return best;
}

// Reads a window's pixels for the picture check. Through a shared memory
// segment where the server offers one: a copy of a large view over the
// socket takes the X server some 3 to 4 ms (a 900 x 500 view), and the
// program being watched waits for its own requests meanwhile, longer the
// larger its window; the shared copy takes a tenth of that.
class PixelReader {
 public:
  explicit PixelReader(Display* d) : display(d) {}
  ~PixelReader() { drop(); }
  PixelReader(const PixelReader&) = delete;
  PixelReader& operator=(const PixelReader&) = delete;

  // The window's image, or null; it stays valid until the next read.
  XImage* read(Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a) || a.width < 2 || a.height < 2) return nullptr;
    if (!shared(a)) {
      if (image) XDestroyImage(image);
      image = XGetImage(display, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
      return image;
    }
    return XShmGetImage(display, w, image, 0, 0, AllPlanes) ? image : nullptr;
  }

 private:
  // True when `image` is a shared segment of the window's size and depth,
  // made anew when the window changed; false when the server has none.
  bool shared(const XWindowAttributes& a) {
    if (unusable) return false;
    if (segment.shmaddr && image->width == a.width && image->height == a.height &&
        image->depth == a.depth)
      return true;
    drop();
    if (!XShmQueryExtension(display)) {
      unusable = true;
      return false;
    }
    image = XShmCreateImage(display, a.visual, a.depth, ZPixmap, nullptr, &segment, a.width, a.height);
    if (image) segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * image->height,
                                      IPC_CREAT | 0600);
    void* at = image && segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : (void*)-1;
    if (at == (void*)-1) {
      if (image && segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
      segment.shmaddr = nullptr;
      unusable = true;
      return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(at);
    segment.readOnly = False;
    // A server on another machine refuses the segment.
    refused = false;
    XErrorHandler previous = XSetErrorHandler(noteRefusal);
    XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    shmctl(segment.shmid, IPC_RMID, nullptr);  // goes once both sides let go
    attached = !refused;
    if (refused) {
      drop();
      unusable = true;
    }
    return attached;
  }

  void drop() {
    if (segment.shmaddr) {
      if (attached) XShmDetach(display, &segment);
      XSync(display, False);
      shmdt(segment.shmaddr);
      segment.shmaddr = nullptr;
      image->data = nullptr;
    }
    if (image) XDestroyImage(image);
    image = nullptr;
    attached = false;
  }

  static int noteRefusal(Display*, XErrorEvent*) {
    refused = true;
    return 0;
  }

  Display* display;
  XImage* image = nullptr;
  XShmSegmentInfo segment = {};
  bool attached = false, unusable = false;
  static bool refused;
};

bool PixelReader::refused = false;

// True when a pixel that `shows` accepts is among 32 x 32 samples of the
// window.
bool showsAPicture(PixelReader& pixels, Window w, bool (*shows)(unsigned long)) {
  XImage* image = pixels.read(w);
  if (!image) return false;
  bool found = false;
  for (int i = 0; i < 32 && !found; i++)
    for (int j = 0; j < 32 && !found; j++)
      found = shows(XGetPixel(image, image->width * (2 * i + 1) / 64, image->height * (2 * j + 1) / 64) &
                    0xffffff);
  return found;
}

// True while `view`, found by largestInner, is still the 3D view: a viewable
// window without viewable windows inside it that covers at least a quarter
// of the window. Three requests, where finding it again walks the whole tree
// at two requests a window.
bool stillTheView(Display* d, Window w, Window view) {
  XWindowAttributes whole, a;
  if (!XGetWindowAttributes(d, w, &whole) || !XGetWindowAttributes(d, view, &a) ||
      a.map_state != IsViewable || (long)a.width * a.height * 4 < (long)whole.width * whole.height)
    return false;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, view, &root, &parent, &children, &count)) return false;
  bool leaf = true;
  for (unsigned i = 0; i < count && leaf; i++)
    leaf = !(XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable);
  if (children) XFree(children);
  return leaf;
}

// Waits up to the deadline for the window's 3D view, a leaf covering at least
// a quarter of the window, to show a picture. The view is looked for in the
// whole tree until one qualifies, then only checked between looks at its
// pixels: a walk of a program with many widgets takes the X server long
// enough to delay both the program and the moment its picture is seen.
bool waitForPicture(Display* d, Window w, bool (*shows)(unsigned long),
                    std::chrono::steady_clock::time_point end) {
  Window view = 0;
  PixelReader pixels(d);
  for (;;) {
    if (!view || !stillTheView(d, w, view)) {
      view = 0;
      XWindowAttributes whole;
      long area = 0;
      Window leaf = largestInner(d, w, &area);
      if (XGetWindowAttributes(d, w, &whole) && area * 4 >= (long)whole.width * whole.height)
        view = leaf;
    }
    if (view && showsAPicture(pixels, view, shows)) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    timeval nap = {0, 2000};
    select(0, nullptr, nullptr, nullptr, &nap);
  }
}

// The first viewable window below w placed as `part` says.
Window findPart(Display* d, Window w, const WindowPart& part) {
  Window root, parent, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if ((part.x < 0 || a.x == part.x) && (part.y < 0 || a.y == part.y) &&
        (part.width < 0 || a.width == part.width) && (part.height < 0 || a.height == part.height))
      found = children[i];
    else
      found = findPart(d, children[i], part);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

namespace {

// The middle of the titled window's part on the screen, the window raised
// (and focused when asked); false when either was not found in time.
// `pointerThere` tells whether the pointer is on that middle already: a
// synchronous move of xdotool's to where the pointer is waits for motion
// that never comes (for some seconds).
bool partOnScreen(const std::string& prefix, const WindowPart& part, int seconds, bool focus,
                  int& x, int& y, bool* pointerThere = nullptr) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XErrorHandler previous = XSetErrorHandler(ignoreErrors);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  Window w = waitFor(d, prefix, seconds), target = 0;
  while (w && !(target = findPart(d, w, part)) && std::chrono::steady_clock::now() < end) {
    timeval nap = {0, 20000};
    select(0, nullptr, nullptr, nullptr, &nap);
  }
  if (target) {
    XWindowAttributes a;
    Window child;
    XGetWindowAttributes(d, target, &a);
    XRaiseWindow(d, w);
    if (focus) XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XTranslateCoordinates(d, target, DefaultRootWindow(d), a.width / 2, a.height / 2, &x, &y, &child);
    Window rootReturn, inside;
    int px = -1, py = -1, wx, wy;
    unsigned buttons;
    if (pointerThere)
      *pointerThere = XQueryPointer(d, DefaultRootWindow(d), &rootReturn, &inside, &px, &py, &wx, &wy, &buttons) &&
                      px == x && py == y;
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  XCloseDisplay(d);
  return target != 0;
}

}  // namespace

bool clickPartOfWindowTitled(const std::string& prefix, WindowPart part, int seconds) {
  int x = 0, y = 0;
  bool there = false;
  if (!partOnScreen(prefix, part, seconds, false, x, y, &there)) return false;
  tvtest::ProgramRun click;
  click.program = "xdotool";
  click.args = {"click", "1"};
  if (!there) click.args = {"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"};
  click.timeoutSeconds = 30;
  return tvtest::run(click).status == 0;
}

bool keysToWindowTitled(const std::string& prefix, WindowPart over, const std::string& keys,
                        int seconds) {
  int x = 0, y = 0;
  bool there = false;
  if (!partOnScreen(prefix, over, seconds, true, x, y, &there)) return false;
  tvtest::ProgramRun press;
  press.program = "xdotool";
  press.args = {"key", keys};
  if (!there) press.args = {"mousemove", "--sync", std::to_string(x), std::to_string(y), "key", keys};
  press.timeoutSeconds = 30;
  return tvtest::run(press).status == 0;
}

bool windowTitledExists(const std::string& prefix) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  bool found = find(d, DefaultRootWindow(d), prefix) != 0;
  XCloseDisplay(d);
  return found;
}

bool closeWindowTitled(const std::string& prefix, int seconds, bool (*shows)(unsigned long)) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  // A window that goes while it is looked at is not an error of ours.
  XErrorHandler previous = XSetErrorHandler(ignoreErrors);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  Window w = waitFor(d, prefix, seconds);
  if (w && shows && !waitForPicture(d, w, shows, end)) w = 0;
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
