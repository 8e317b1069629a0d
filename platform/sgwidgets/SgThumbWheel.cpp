/*
 * Shows a ridged wheel, horizontal or vertical, that the user turns by dragging with mouse button
 * 1, and keeps its angle in radians without limits. A drag runs the start callbacks on press, the
 * changed ones on each move and the finish ones on release; turnBy goes through the same sequence
 * in one call, while setValue only redraws. The widget is created unmanaged, so it appears only
 * after show. This object owns the widget and destroys it, unless the widget's parent did so
 * first.
 */
#include "sgwidgets/SgThumbWheel.h"

#include <Xm/DrawingA.h>
#include <Xm/Xm.h>

#include <cmath>

SgThumbWheel::SgThumbWheel(Widget parent, const char* name, bool isHorizontal)
    : area(nullptr), horizontal(isHorizontal), value(0), dragging(false), lastPosition(0),
      gc(nullptr) {
  area = XtVaCreateWidget(name, xmDrawingAreaWidgetClass, parent, XmNwidth, 100, XmNheight, 20,
                          XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE,
                          nullptr);
  XtAddCallback(area, XmNexposeCallback, exposeCB, this);
  XtAddCallback(area, XmNdestroyCallback, destroyCB, this);
  XtAddEventHandler(area, ButtonPressMask | ButtonReleaseMask | Button1MotionMask, False,
                    eventHandler, this);
}

SgThumbWheel::~SgThumbWheel() {
  if (!area) return;
  // XtDestroyWidget may put off the actual destruction until after this object is gone, so
  // destroyCB must not stay registered with its pointer.
  XtRemoveCallback(area, XmNdestroyCallback, destroyCB, this);
  if (gc) XtReleaseGC(area, gc);
  XtDestroyWidget(area);
}

void SgThumbWheel::destroyCB(Widget, XtPointer self, XtPointer) {
  SgThumbWheel* wheel = (SgThumbWheel*)self;
  if (wheel->gc) XtReleaseGC(wheel->area, wheel->gc);
  wheel->gc = nullptr;
  wheel->area = nullptr;  // destroyed with its dialog
}

void SgThumbWheel::setSize(int width, int height) {
  if (area) XtVaSetValues(area, XmNwidth, width, XmNheight, height, nullptr);
}

void SgThumbWheel::setValue(float radians) {
  value = radians;
  draw();
}

void SgThumbWheel::addValueChangedCallback(Callback cb, void* data) { changed.push_back({cb, data}); }
void SgThumbWheel::addStartCallback(Callback cb, void* data) { started.push_back({cb, data}); }
void SgThumbWheel::addFinishCallback(Callback cb, void* data) { finished.push_back({cb, data}); }

void SgThumbWheel::show() {
  if (area) XtManageChild(area);
}

void SgThumbWheel::hide() {
  if (area) XtUnmanageChild(area);
}

// Half a turn of the wheel shows across its length.
float SgThumbWheel::radiansPerPixel() const {
  Dimension w = 100, h = 20;
  if (area) XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  int length = horizontal ? w : h;
  // At a length of 100 one pixel is about 0.031 radians, so dragging 50 pixels adds a quarter
  // turn, about 1.57. A length of zero falls back to 100 to avoid dividing by zero.
  return float(M_PI) / float(length > 0 ? length : 100);
}

void SgThumbWheel::run(const std::vector<Entry>& list) {
  std::vector<Entry> copy = list;  // a callback may destroy the wheel's dialog
  // Callbacks run in the order they were added; one added during the run waits for the next.
  for (const Entry& e : copy) e.cb(e.data, value);
}

void SgThumbWheel::turnBy(float radians) {
  run(started);
  value += radians;
  draw();
  run(changed);
  run(finished);
}

void SgThumbWheel::press(int position) {
  dragging = true;
  lastPosition = position;
  run(started);
}

void SgThumbWheel::motion(int position) {
  // Motion without an accepted press is ignored, and so is an event that leaves the position
  // unchanged, which keeps the changed callbacks from running for nothing.
  if (!dragging || position == lastPosition) return;
  // Adds only the step since the last event, so the wheel never jumps to the pointer when pressed.
  value += (position - lastPosition) * radiansPerPixel();
  lastPosition = position;
  draw();
  run(changed);
}

void SgThumbWheel::release() {
  // Finish callbacks run only after a matching press.
  if (!dragging) return;
  dragging = false;
  run(finished);
}

void SgThumbWheel::eventHandler(Widget w, XtPointer self, XEvent* event, Boolean*) {
  SgThumbWheel* wheel = (SgThumbWheel*)self;
  if (!XtIsSensitive(w)) return;
  switch (event->type) {
    case ButtonPress:
      if (event->xbutton.button == Button1)
        wheel->press(wheel->horizontal ? event->xbutton.x : -event->xbutton.y);
      break;
    case MotionNotify:
      wheel->motion(wheel->horizontal ? event->xmotion.x : -event->xmotion.y);
      break;
    case ButtonRelease:
      if (event->xbutton.button == Button1) wheel->release();
      break;
    default:
      break;
  }
}

void SgThumbWheel::exposeCB(Widget, XtPointer self, XtPointer) { ((SgThumbWheel*)self)->draw(); }

// Ridges on a cylinder seen from the side: their spacing shrinks toward the
// ends, and they move with the value.
void SgThumbWheel::draw() {
  if (!area || !XtIsRealized(area)) return;
  Display* display = XtDisplay(area);
  Window window = XtWindow(area);
  if (!gc) gc = XtGetGC(area, 0, nullptr);
  Dimension w = 0, h = 0;
  Pixel background = 0, foreground = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, XmNbackground, &background, XmNforeground,
                &foreground, nullptr);
  XSetForeground(display, gc, background);
  XFillRectangle(display, window, gc, 0, 0, w, h);
  XSetForeground(display, gc, XtIsSensitive(area) ? BlackPixelOfScreen(XtScreen(area))
                                                  : foreground);
  // XDrawRectangle covers one pixel more than the size given, hence the minus one; the tests keep
  // a zero size from going negative.
  XDrawRectangle(display, window, gc, 0, 0, w > 0 ? w - 1 : 0, h > 0 ? h - 1 : 0);
  int length = horizontal ? w : h, across = horizontal ? h : w;
  const double step = M_PI / 12;
  double phase = std::fmod(double(value), step);
  // fmod keeps the sign of the value, so -0.1 gives -0.1 and becomes about 0.162 here. Ridges
  // repeat every step, so the phase alone fixes the picture.
  if (phase < 0) phase += step;
  for (double a = phase; a < M_PI; a += step) {
    // Projects the angle onto the length: at length 100 the angles 0, 15, 90 and 105 degrees land
    // at 0, 1, 50 and 62, narrow at the end and wide in the middle.
    int at = int((1.0 - std::cos(a)) / 2.0 * length);
    if (horizontal)
      XDrawLine(display, window, gc, at, 2, at, across - 3);
    else
      XDrawLine(display, window, gc, 2, at, across - 3, at);
  }
}
