/*
 * Paints a horizontal bar that runs from black to full brightness at one hue and saturation, with
 * a marker at the current value, and lets mouse button 1 choose that value. The setters and the
 * mouse both change hsv and then call draw, which repaints from it. Only the mouse path goes on to
 * run the callback, so setting a colour from inside that callback starts no loop. Nothing is
 * painted before the widget is realized; the first expose shows whatever was set until then.
 */
#include "sgwidgets/SgColorSlider.h"

#include <Inventor/SbColor.h>
#include <Xm/DrawingA.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cmath>

namespace {

const int kInset = 3;  // the bar's margin inside the widget

unsigned long pixelOf(Widget w, const SbColor& c) {
  Display* d = XtDisplay(w);
  XColor colour;
  colour.red = (unsigned short)std::lround(std::clamp(c[0], 0.0f, 1.0f) * 65535);
  colour.green = (unsigned short)std::lround(std::clamp(c[1], 0.0f, 1.0f) * 65535);
  colour.blue = (unsigned short)std::lround(std::clamp(c[2], 0.0f, 1.0f) * 65535);
  colour.flags = DoRed | DoGreen | DoBlue;
  Colormap map = DefaultColormapOfScreen(XtScreen(w));
  return XAllocColor(d, map, &colour) ? colour.pixel : BlackPixelOfScreen(XtScreen(w));
}

}  // namespace

SgColorSlider::SgColorSlider(Widget parent, const char* name, int width, int height)
    : area(nullptr), hsv{0, 0, 1}, gc(nullptr), cb(nullptr), data(nullptr) {
  area = XtVaCreateManagedWidget(name, xmDrawingAreaWidgetClass, parent, XmNwidth, width, XmNheight,
                                 height, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  XtAddCallback(area, XmNexposeCallback, exposeCB, this);
  XtAddCallback(area, XmNresizeCallback, exposeCB, this);
  XtAddCallback(area, XmNdestroyCallback, destroyCB, this);
  XtAddEventHandler(area, ButtonPressMask | Button1MotionMask, False, eventHandler, this);
}

// The widget is left alive, so everything registered on it with this pointer has to come off;
// destroyCB is then called by hand to release the GC. If the widget went first, destroyCB has
// already cleared area and nothing is left to undo.
SgColorSlider::~SgColorSlider() {
  if (!area) return;
  XtRemoveCallback(area, XmNexposeCallback, exposeCB, this);
  XtRemoveCallback(area, XmNresizeCallback, exposeCB, this);
  XtRemoveCallback(area, XmNdestroyCallback, destroyCB, this);
  XtRemoveEventHandler(area, ButtonPressMask | Button1MotionMask, False, eventHandler, this);
  destroyCB(area, this, nullptr);
}

void SgColorSlider::destroyCB(Widget w, XtPointer self, XtPointer) {
  SgColorSlider* slider = (SgColorSlider*)self;
  if (slider->gc) XtReleaseGC(w, slider->gc);
  slider->gc = nullptr;
  slider->area = nullptr;
}

void SgColorSlider::setBaseColor(const float c[3]) {
  std::copy(c, c + 3, hsv);
  draw();
}

void SgColorSlider::setValue(float value) {
  hsv[2] = std::clamp(value, 0.0f, 1.0f);
  draw();
}

void SgColorSlider::setValueChangedCallback(Callback callback, void* userData) {
  cb = callback;
  data = userData;
}

// Inverse of the marker position in draw: at width 107 the span is 100, so x 3 gives 0, x 53 gives
// 0.5 and x 103 gives 1. Positions past either end are clamped, so a drag may leave the bar.
float SgColorSlider::valueAt(int x) const {
  Dimension w = 0;
  if (area) XtVaGetValues(area, XmNwidth, &w, nullptr);
  int span = int(w) - 2 * kInset - 1;
  if (span <= 0) return 0;
  return std::clamp(float(x - kInset) / float(span), 0.0f, 1.0f);
}

void SgColorSlider::draw() {
  if (!area || !XtIsRealized(area)) return;
  Display* d = XtDisplay(area);
  Window window = XtWindow(area);
  if (!gc) gc = XtGetGC(area, 0, nullptr);
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  int span = int(w) - 2 * kInset;
  // The ramp divides by span - 1, which a span of 1 would make zero.
  if (span <= 1 || h <= 2 * kInset) return;
  // Bands of eight pixels keep the colour allocations few.
  for (int x = 0; x < span; x += 8) {
    SbColor c;
    c.setHSVValue(hsv[0], hsv[1], float(x) / float(span - 1));
    XSetForeground(d, gc, pixelOf(area, c));
    // The last band is cut to fit: a span of 101 ends with one 5 pixels wide.
    XFillRectangle(d, window, gc, kInset + x, kInset, std::min(8, span - x), h - 2 * kInset);
  }
  int mark = kInset + int(std::lround(hsv[2] * (span - 1)));
  XSetForeground(d, gc, WhitePixelOfScreen(XtScreen(area)));
  XDrawRectangle(d, window, gc, mark - 2, 1, 4, h - 3);
  XSetForeground(d, gc, BlackPixelOfScreen(XtScreen(area)));
  XDrawRectangle(d, window, gc, mark - 1, 2, 2, h - 5);
}

void SgColorSlider::exposeCB(Widget, XtPointer self, XtPointer) { ((SgColorSlider*)self)->draw(); }

void SgColorSlider::eventHandler(Widget w, XtPointer self, XEvent* event, Boolean*) {
  SgColorSlider* slider = (SgColorSlider*)self;
  if (!XtIsSensitive(w)) return;
  int x;
  if (event->type == ButtonPress && event->xbutton.button == Button1)
    x = event->xbutton.x;
  else if (event->type == MotionNotify)
    x = event->xmotion.x;
  else
    return;
  slider->hsv[2] = slider->valueAt(x);
  slider->draw();
  if (slider->cb) slider->cb(slider->data, slider->hsv[2]);
}
