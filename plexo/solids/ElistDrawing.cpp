// Drawing edge lists: in the model views (markers facing the viewer) and in
// a square profile view, with the profile view's mouse mapping and grid.
#include <cmath>

#include "irisgl/gl.h"
#include "toolkit/WindowManager.h"
#include "solids/Sweeper.h"
#include "views/EyeLine.h"
#include "views/Overlays.h"

// With the default zoom, half the window's width spans 1 / (2/9) = 4.5 profile units.
float ProfileZoom = 2.0f / 9;
float ProfilePan[2] = {0, 0};

namespace {

void Vertex(const double p[3], void *) {
  float f[3] = {float(p[0]), float(p[1]), float(p[2])};
  v3f(f);
}

void Line(float x1, float y1, float x2, float y2) {
  bgnline();
  float a[2] = {x1, y1}, b[2] = {x2, y2};
  v2f(a);
  v2f(b);
  endline();
}

// The callback sends only vertices, so it must run between the begin and end calls; the closed
// pair also joins the last vertex to the first.
void Polyline(const Elist *list, void (*traced)(const Elist *)) {
  list->Closed ? bgnclosedline() : bgnline();
  traced(list);
  list->Closed ? endclosedline() : endline();
}

void ControlPoints(const Elist *list) {
  for (Ebead *b = list->First; b; b = b->Next) Vertex(b->Point, nullptr);
}

void Curve(const Elist *list) { TraceElistCurve(list, Vertex, nullptr); }

// The arms cross at the origin, so the caller must already have moved the origin to the bead. Line
// width persists in GL, which is why it goes back to 1.
void Cross(double s) {
  cpack(0xffffff);
  linewidth(2);
  Line(float(8 * s), float(8 * s), float(-8 * s), float(-8 * s));
  Line(float(8 * s), float(-8 * s), float(-8 * s), float(8 * s));
  linewidth(1);
}

void CurrentCross(double s) {
  Cross(s);
  cpack(0xff);
  linewidth(2);
  circ(0, 0, float(12 * s));
  linewidth(1);
}

}  // namespace

void DrawElist(View *view, const Elist *list) {
  // One bead makes no line, so it gets its marker only.
  if (list->First && list->First->Next) {
    cpack(0xffffff);
    Polyline(list, ControlPoints);
    Polyline(list, Curve);
  }
  for (Ebead *b = list->First; b; b = b->Next)
    DrawDeRotated(view, b->Point, b == list->Current ? CurrentCross : Cross);
}

// Pan is subtracted after the division by zoom, so it is in profile units. In a view 400 wide at
// left 0 with zoom 2/9 and no pan, a mouse x of 400 gives 200 / (200 * 2/9) = 4.5. Width, height
// and zoom must not be zero.
void ProfileMouseToCoord(int left, int bottom, int width, int height, float zoom, const float pan[2],
                         double out[3]) {
  out[0] = (MouseX - (left + width / 2.0)) / ((width / 2.0) * zoom) - pan[0];
  out[1] = (MouseY - (bottom + height / 2.0)) / ((height / 2.0) * zoom) - pan[1];
  out[2] = 0;
}

double ProfilePixelSize() {
  int width = CurrentWindow ? CurrentWindow->width : 2;
  return 1 / (ProfileZoom * (width / 2.0));
}

void DrawProfileGrid(float zoom, const float pan[2]) {
  cpack(0xffffff);
  // The casts cut toward zero: the default limits of -4.5 and 4.5 give -4 to 4.
  int x0 = int(-1 / zoom - pan[0]), x1 = int(1 / zoom - pan[0]);
  int y0 = int(-1 / zoom - pan[1]), y1 = int(1 / zoom - pan[1]);
  float s = float(ProfilePixelSize());
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      // Only a remainder of zero is tested, so negative coordinates work as well.
      if (x % 5 == 0 || y % 5 == 0) {
        Line(x - s, float(y), x + s, float(y));
        Line(float(x), y - s, float(x), y + s);
      } else {
        pnt2(float(x), float(y));
      }
    }
  Line(-0.5f, 0, 0.5f, 0);
  Line(0, -0.5f, 0, 0.5f);
}

// Here m is a cross's half size in profile units. The grey control polygon goes first so that the
// curve lies over it.
void DrawProfileCurve(const Elist *list, double m) {
  if (list->First && list->First->Next) {
    cpack(0x808080);
    Polyline(list, ControlPoints);
    cpack(0xffffff);
    Polyline(list, Curve);
  }
  for (Ebead *b = list->First; b; b = b->Next) {
    float x = float(b->Point[0]), y = float(b->Point[1]), h = float(m);
    cpack(0xffffff);
    Line(x - h, y - h, x + h, y + h);
    Line(x - h, y + h, x + h, y - h);
    if (b == list->Current) {
      cpack(0xff);
      linewidth(2);
      // A cross's tips are m times the square root of 2 from its centre, so the circle passes
      // through them.
      circ(x, y, float(1.414 * m));
      linewidth(1);
    }
  }
}
