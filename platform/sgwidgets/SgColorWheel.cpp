/*
 * Lets the user pick hue and saturation on a disc, with a small ring marking the current choice.
 * The disc is costly to compute, so it is kept in a pixmap and rebuilt only when the size or the
 * shade changes; draw copies it to the window and puts the ring on top. A press or drag goes
 * through pick into hsv, then draw, then the callback, while setColor redraws without reporting.
 * The value in hsv is never changed by the mouse.
 */
#include "sgwidgets/SgColorWheel.h"

#include <Inventor/SbColor.h>
#include <Xm/DrawingA.h>
#include <Xm/Xm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The pixel of an RGB colour on a true-colour visual.
unsigned long truePixel(const Visual* v, const SbColor& c) {
  // Shifts the mask down to its lowest set bit, which gives both the channel's position and its
  // largest value. Mask 0xf800 becomes 0x1f with shift 11, so 0.5 scales to 15.5, rounds to 16 and
  // lands as 0x8000. An empty mask must return early, or the loop would never end.
  auto channel = [](unsigned long mask, float f) {
    if (!mask) return 0ul;
    int shift = 0;
    while (!(mask & 1ul)) {
      mask >>= 1;
      shift++;
    }
    return (unsigned long)std::lround(std::clamp(f, 0.0f, 1.0f) * mask) << shift;
  };
  return channel(v->red_mask, c[0]) | channel(v->green_mask, c[1]) |
         channel(v->blue_mask, c[2]);
}

}  // namespace

SgColorWheel::SgColorWheel(Widget parent, const char* name)
    : area(nullptr), hsv{0, 0, 1}, shade(1), disc(None), discShade(-1), discSize(0),
      gc(nullptr), cb(nullptr), data(nullptr) {
  area = XtVaCreateManagedWidget(name, xmDrawingAreaWidgetClass, parent, XmNwidth, 100,
                                 XmNheight, 100, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  XtAddCallback(area, XmNexposeCallback, exposeCB, this);
  XtAddCallback(area, XmNresizeCallback, exposeCB, this);
  XtAddCallback(area, XmNdestroyCallback, destroyCB, this);
  XtAddEventHandler(area, ButtonPressMask | Button1MotionMask, False, eventHandler, this);
}

SgColorWheel::~SgColorWheel() {
  if (!area) return;  // the widget stays with its parent; this object leaves it
  XtRemoveCallback(area, XmNexposeCallback, exposeCB, this);
  XtRemoveCallback(area, XmNresizeCallback, exposeCB, this);
  XtRemoveCallback(area, XmNdestroyCallback, destroyCB, this);
  XtRemoveEventHandler(area, ButtonPressMask | Button1MotionMask, False, eventHandler, this);
  destroyCB(area, this, nullptr);
}

// Runs either from the widget's destruction or from the destructor. Clearing area is what turns
// later draw calls into no-ops and makes the destructor return at once.
void SgColorWheel::destroyCB(Widget w, XtPointer self, XtPointer) {
  SgColorWheel* wheel = (SgColorWheel*)self;
  if (wheel->disc) XFreePixmap(XtDisplay(w), wheel->disc);
  if (wheel->gc) XtReleaseGC(w, wheel->gc);
  wheel->disc = None;
  wheel->gc = nullptr;
  wheel->area = nullptr;
}

void SgColorWheel::setColor(const float c[3], bool shadeByValue) {
  std::copy(c, c + 3, hsv);
  // With shadeByValue the disc darkens along with the colour's value, so each new value costs a
  // full rebuild of the pixmap; otherwise it stays at full brightness.
  shade = shadeByValue ? c[2] : 1.0f;
  draw();
}

void SgColorWheel::setCallback(Callback callback, void* userData) {
  cb = callback;
  data = userData;
}

void SgColorWheel::geometry(int& cx, int& cy, int& radius) const {
  Dimension w = 0, h = 0;
  if (area) XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  cx = w / 2;
  cy = h / 2;
  // A 100 by 100 widget gives centre 50, 50 and radius 47. Below 8 pixels the radius is zero or
  // negative, which pick and makeDisc test for.
  radius = std::min(w, h) / 2 - 3;
}

// Hue goes counter-clockwise from red at the right; saturation outwards.
bool SgColorWheel::pick(int x, int y, float& hue, float& saturation) const {
  int cx, cy, radius;
  geometry(cx, cy, radius);
  if (radius <= 0) return false;
  // Window y grows downwards, so dy is flipped to make the angle counter-clockwise. With centre
  // 50, 50 and radius 47, the point 50, 3 gives a quarter turn: hue 0.25, saturation 1.
  double dx = x - cx, dy = cy - y;
  double turn = std::atan2(dy, dx) / (2 * M_PI);
  hue = float(turn < 0 ? turn + 1 : turn);
  // A tiny negative turn plus 1 can round to exactly 1 as a float; hue stays below 1.
  if (hue >= 1.0f) hue = 0.0f;
  // Points outside the disc count as its rim, so a drag that leaves it still steers the hue.
  saturation = float(std::min(1.0, std::hypot(dx, dy) / radius));
  return true;
}

// Drawn pixel by pixel on true-colour displays; elsewhere the disc is a plain
// outline and the marker alone shows the choice.
void SgColorWheel::makeDisc(int width, int height) {
  // Needs a realized widget and an existing gc, both of which draw sees to before calling.
  Display* d = XtDisplay(area);
  if (disc) XFreePixmap(d, disc);
  int depth = DefaultDepthOfScreen(XtScreen(area));
  disc = XCreatePixmap(d, XtWindow(area), width, height, depth);
  Pixel background = 0;
  XtVaGetValues(area, XmNbackground, &background, nullptr);
  XSetForeground(d, gc, background);
  XFillRectangle(d, disc, gc, 0, 0, width, height);
  int cx, cy, radius;
  geometry(cx, cy, radius);
  Visual* visual = DefaultVisualOfScreen(XtScreen(area));
  if (visual->c_class == TrueColor && radius > 0) {
    // The image is read back after the background fill, so pixels outside the circle, skipped
    // below, keep the background colour.
    XImage* image = XGetImage(d, disc, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image) {
      for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
          float h, s;
          if (std::hypot(double(x - cx), double(cy - y)) > radius || !pick(x, y, h, s))
            continue;
          SbColor c;
          c.setHSVValue(std::min(h, 0.9999f), s, shade);
          XPutPixel(image, x, y, truePixel(visual, c));
        }
      }
      XPutImage(d, disc, gc, image, 0, 0, 0, 0, width, height);
      XDestroyImage(image);
    }
  }
  XSetForeground(d, gc, BlackPixelOfScreen(XtScreen(area)));
  if (radius > 0) XDrawArc(d, disc, gc, cx - radius, cy - radius, 2 * radius, 2 * radius, 0, 360 * 64);
  discShade = shade;
  // Width and height packed into one number, which draw must build the same way to compare: 100 by
  // 100 is 6553700.
  discSize = width << 16 | height;
}

void SgColorWheel::draw() {
  if (!area || !XtIsRealized(area)) return;
  Display* d = XtDisplay(area);
  Window window = XtWindow(area);
  if (!gc) gc = XtGetGC(area, 0, nullptr);
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  if (!w || !h) return;
  if (!disc || discShade != shade || discSize != (w << 16 | h)) makeDisc(w, h);
  // Copying the whole disc also wipes the ring left by the previous draw.
  XCopyArea(d, disc, window, gc, 0, 0, w, h, 0, 0);
  int cx, cy, radius;
  geometry(cx, cy, radius);
  double angle = hsv[0] * 2 * M_PI;
  int x = cx + int(std::lround(std::cos(angle) * hsv[1] * radius));
  int y = cy - int(std::lround(std::sin(angle) * hsv[1] * radius));
  XSetForeground(d, gc, BlackPixelOfScreen(XtScreen(area)));
  // A black ring around a white one stays visible on both light and dark parts of the disc.
  XDrawArc(d, window, gc, x - 4, y - 4, 8, 8, 0, 360 * 64);
  XSetForeground(d, gc, WhitePixelOfScreen(XtScreen(area)));
  XDrawArc(d, window, gc, x - 3, y - 3, 6, 6, 0, 360 * 64);
}

void SgColorWheel::exposeCB(Widget, XtPointer self, XtPointer) { ((SgColorWheel*)self)->draw(); }

void SgColorWheel::eventHandler(Widget w, XtPointer self, XEvent* event, Boolean*) {
  SgColorWheel* wheel = (SgColorWheel*)self;
  if (!XtIsSensitive(w)) return;
  int x, y;
  if (event->type == ButtonPress && event->xbutton.button == Button1) {
    x = event->xbutton.x;
    y = event->xbutton.y;
  } else if (event->type == MotionNotify) {
    x = event->xmotion.x;
    y = event->xmotion.y;
  } else {
    return;
  }
  float hue, saturation;
  if (!wheel->pick(x, y, hue, saturation)) return;
  wheel->hsv[0] = hue;
  wheel->hsv[1] = saturation;
  wheel->draw();
  if (wheel->cb) wheel->cb(wheel->data, hue, saturation);
}
