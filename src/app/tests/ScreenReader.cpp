/*
 * Reads what is on an X display from outside the program that draws it: windows by title, their
 * visible leaves, pixels, popup menu entries and the primary selection. The searches walk the
 * window tree afresh on each call, and windows that are not viewable are passed over. Two of the
 * calls poll, because the other program answers in its own time.
 */
#include "ScreenReader.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>

// Windows of another program can vanish between being listed and being queried. Xlib's default
// handler would end the process on such an error, so errors are ignored and show up as failed
// calls instead.
ScreenReader::ScreenReader()
    : d(XOpenDisplay(nullptr)), previous(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}

ScreenReader::~ScreenReader() {
  if (d) XCloseDisplay(d);
  // The handler is process-wide, so the earlier one is put back, after the close so that late
  // errors are still ignored.
  XSetErrorHandler(previous);
}

bool ScreenReader::viewable(Window w) {
  XWindowAttributes a;
  return w && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

std::vector<Window> ScreenReader::children(Window w) {
  Window root, parent, *list = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (XQueryTree(d, w, &root, &parent, &list, &count)) found.assign(list, list + count);
  if (list) XFree(list);
  return found;
}

Window ScreenReader::titled(const std::string& prefix, const std::vector<Window>& skipped) {
  for (Window w : topLevels()) {
    if (std::find(skipped.begin(), skipped.end(), w) != skipped.end()) continue;
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (title(w).rfind(prefix, 0) == 0 && viewable(w)) return w;
  }
  return 0;
}

std::string ScreenReader::title(Window w) {
  char* name = nullptr;
  std::string text = XFetchName(d, w, &name) && name ? name : "";
  if (name) XFree(name);
  return text;
}

std::string ScreenReader::titles() {
  std::string all;
  for (Window w : topLevels())
    if (viewable(w)) all += "\"" + title(w) + "\" ";
  return all;
}

// Leaves -1 in area when w has no viewable child, which tells the caller one level up that w is
// itself a leaf. A 300 x 200 child without children thus counts as 60000. On equal areas the first
// one found wins.
Window ScreenReader::largestLeaf(Window w, long* area) {
  long own;
  if (!area) area = &own;
  Window best = 0;
  *area = -1;
  for (Window child : children(w)) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, child, &a) || a.map_state != IsViewable) continue;
    long inner;
    Window leaf = largestLeaf(child, &inner);
    if (inner < 0) {
      leaf = child;
      inner = (long)a.width * a.height;
    }
    if (inner > *area) {
      best = leaf;
      *area = inner;
    }
  }
  return best;
}

// An empty result means that w has no viewable child, and the caller then takes w itself as the
// leaf.
std::vector<Window> ScreenReader::leaves(Window w) {
  std::vector<Window> found;
  for (Window child : children(w)) {
    if (!viewable(child)) continue;
    std::vector<Window> inner = leaves(child);
    if (inner.empty())
      found.push_back(child);
    else
      found.insert(found.end(), inner.begin(), inner.end());
  }
  return found;
}

Picture ScreenReader::picture(Window w) {
  XWindowAttributes a;
  Picture shown;
  if (!w || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return shown;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return shown;
  shown.width = a.width;
  shown.height = a.height;
  shown.pixels.reserve((size_t)a.width * a.height);
  // Stored row by row, with only the low 24 bits of each pixel, so padding bits cannot make equal
  // colours differ.
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++) shown.pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
  XDestroyImage(image);
  return shown;
}

Window ScreenReader::viewOf(const std::string& prefix) {
  Window w = 0;
  // Waits up to 1200 times 50 ms, one minute, for the window to appear, and then gives 0.
  for (int i = 0; i < 1200 && !(w = titled(prefix)); i++) usleep(50 * 1000);
  return w ? largestLeaf(w) : 0;
}

std::pair<int, int> ScreenReader::centre(Window w) {
  XWindowAttributes a;
  XGetWindowAttributes(d, w, &a);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), a.width / 2, a.height / 2, &x, &y, &child);
  return {x, y};
}

std::vector<Window> ScreenReader::menuEntries() {
  for (Window w : topLevels()) {
    XWindowAttributes a;
    // Popup menus bypass the window manager, which override_redirect shows.
    if (!XGetWindowAttributes(d, w, &a) || !a.override_redirect || a.map_state != IsViewable) continue;
    for (Window pane : children(w)) {
      std::vector<std::pair<int, Window>> entries;
      for (Window entry : children(pane)) {
        XWindowAttributes e;
        if (XGetWindowAttributes(d, entry, &e) && e.map_state == IsViewable) entries.push_back({e.y, entry});
      }
      // Panes with fewer than four visible entries are not taken for a menu.
      if (entries.size() < 4) continue;
      // Sorts by y, so the entries come from top to bottom whatever their stacking order.
      std::sort(entries.begin(), entries.end());
      std::vector<Window> sorted;
      for (auto& entry : entries) sorted.push_back(entry.second);
      return sorted;
    }
  }
  return {};
}

std::string ScreenReader::primarySelection() {
  // Never mapped; it only serves as the address for the selection's owner to deliver to.
  Window me = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  Atom property = XInternAtom(d, "TV_PASTED", False);
  XConvertSelection(d, XA_PRIMARY, XA_STRING, property, me, CurrentTime);
  std::string text;
  XEvent event;
  // Waits at most 200 times 50 ms, ten seconds; without an answer the text stays empty.
  for (int i = 0; i < 200; i++) {
    if (XCheckTypedWindowEvent(d, me, SelectionNotify, &event)) {
      Atom type;
      int format;
      unsigned long count, left;
      unsigned char* data = nullptr;
      // None means that the owner refused or there is none, which also gives an empty text.
      if (event.xselection.property != None &&
          XGetWindowProperty(d, me, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &left,
                             &data) == Success &&
          data)
        text.assign((const char*)data, count);
      if (data) XFree(data);
      break;
    }
    usleep(50 * 1000);
  }
  XDestroyWindow(d, me);
  return text;
}
