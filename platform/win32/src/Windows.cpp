// Windows made from widgets or without a display, their rectangles and
// device contexts, and the X pointer events that feed the mouse hooks.
#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

#include <map>

#include "Internal.h"
#include "win32/tvwin.h"

namespace {

// Ties HWND records to Xt widgets and turns X pointer events into mouse messages. windowOf makes a
// record the first time a widget is asked for and finds the same one later through
// windowsOfWidgets; its event handler then feeds sendMouseMessage, and its destroy callback
// unlinks the record. Headless records have no widget and carry their own size and position, so
// the rectangle functions branch on the widget pointer. setAppContext has to run before appContext
// and topShell give anything but null.
XtAppContext theApp = nullptr;
Widget theTop = nullptr;
std::map<Widget, HWND> windowsOfWidgets;

// Runs when Xt destroys the widget. The record is unlinked but not deleted, so an HWND still held
// elsewhere gets null from widgetOf and is measured by its stored width and height.
void forgetWidget(Widget widget, XtPointer, XtPointer) {
  auto found = windowsOfWidgets.find(widget);
  if (found == windowsOfWidgets.end()) return;
  found->second->widget = nullptr;
  windowsOfWidgets.erase(found);
}

void pointerEvent(Widget widget, XtPointer data, XEvent* event, Boolean*) {
  HWND hwnd = static_cast<HWND>(data);
  UINT message = 0;
  POINT point{0, 0};
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease: {
      bool down = event->type == ButtonPress;
      switch (event->xbutton.button) {
        case Button1: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case Button2: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        case Button3: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        // Buttons beyond the third, which X also uses for wheel steps, send no message.
        default: return;
      }
      // Root coordinates are relative to the screen, not to the widget.
      point = {event->xbutton.x_root, event->xbutton.y_root};
      break;
    }
    case MotionNotify:
      message = WM_MOUSEMOVE;
      point = {event->xmotion.x_root, event->xmotion.y_root};
      break;
    default:
      return;
  }
  (void)widget;
  tvwin::sendMouseMessage(message, hwnd, point);
}

}  // namespace

namespace tvwin {

void setAppContext(XtAppContext app, Widget topShell) {
  // Both values are stored first, so appContext already answers while startPendingTimers runs.
  theApp = app;
  theTop = topShell;
  startPendingTimers();
}
XtAppContext appContext() { return theApp; }
Widget topShell() { return theTop; }

HWND windowOf(Widget widget) {
  if (!widget) return nullptr;
  auto found = windowsOfWidgets.find(widget);
  if (found != windowsOfWidgets.end()) return found->second;
  HWND hwnd = new tvWindow;
  hwnd->widget = widget;
  windowsOfWidgets[widget] = hwnd;
  XtAddCallback(widget, XtNdestroyCallback, forgetWidget, nullptr);
  XtAddEventHandler(widget, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, False,
                    pointerEvent, hwnd);
  return hwnd;
}

Widget widgetOf(HWND hwnd) { return hwnd ? hwnd->widget : nullptr; }

HWND headlessWindow(int width, int height, int x, int y) {
  HWND hwnd = new tvWindow;
  hwnd->width = width;
  hwnd->height = height;
  hwnd->x = x;
  hwnd->y = y;
  return hwnd;
}

void resizeHeadless(HWND hwnd, int width, int height) {
  hwnd->width = width;
  hwnd->height = height;
}

void destroyWindow(HWND hwnd) {
  if (!hwnd) return;
  if (hwnd->widget) {
    windowsOfWidgets.erase(hwnd->widget);
    XtRemoveCallback(hwnd->widget, XtNdestroyCallback, forgetWidget, nullptr);
  }
  delete hwnd;
}

Display* displayOf(HDC dc) { return dc ? dc->display : nullptr; }
Window drawableOf(HDC dc) { return dc ? dc->drawable : 0; }
HWND windowOfDC(HDC dc) { return dc ? dc->hwnd : nullptr; }

}  // namespace tvwin

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!hwnd || !rect) return FALSE;
  *rect = {0, 0, 0, 0};
  if (hwnd->widget) {
    Dimension width = 0, height = 0;
    XtVaGetValues(hwnd->widget, XtNwidth, &width, XtNheight, &height, nullptr);
    rect->right = width;
    rect->bottom = height;
  } else {
    rect->right = hwnd->width;
    rect->bottom = hwnd->height;
  }
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  // Starts from the client rectangle at 0,0 and shifts it: a headless 640 by 480 window at 10,20
  // gives left 10, top 20, right 650, bottom 500. An unrealized widget stays at 0,0.
  if (!GetClientRect(hwnd, rect)) return FALSE;
  LONG x = hwnd->x, y = hwnd->y;
  if (hwnd->widget) {
    Position rootX = 0, rootY = 0;
    if (XtIsRealized(hwnd->widget)) XtTranslateCoords(hwnd->widget, 0, 0, &rootX, &rootY);
    x = rootX;
    y = rootY;
  }
  rect->left += x;
  rect->right += x;
  rect->top += y;
  rect->bottom += y;
  return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
  if (!hwnd) return FALSE;
  if (!hwnd->widget) return TRUE;
  // An unrealized widget has no X window to ask about. IsViewable also requires the ancestors to
  // be mapped.
  if (!XtIsRealized(hwnd->widget)) return FALSE;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(XtDisplay(hwnd->widget), XtWindow(hwnd->widget), &attributes))
    return FALSE;
  return attributes.map_state == IsViewable;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return nullptr;
  HDC dc = new tvDeviceContext;
  dc->hwnd = hwnd;
  // Without a realized widget no display or drawable is filled in. The caller owns the context and
  // gives it back through ReleaseDC.
  if (hwnd->widget && XtIsRealized(hwnd->widget)) {
    dc->display = XtDisplay(hwnd->widget);
    dc->drawable = XtWindow(hwnd->widget);
  }
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  delete dc;
  return 1;
}
