/*
 * Draws pixel-sized marks by working in eye coordinates: points are transformed on the CPU, the GL
 * matrix is set to identity or a bare translation, and sizes come from the length of one pixel.
 * Vertex markers pass through MarkerPass, which decides whether a vertex is shown and where, then
 * Marker draws the square. Text and the 2D arrows are drawn in window pixels instead, so the
 * routines that switch projection or viewport must put it back or be followed by one that sets its
 * own. DrawVertices and DrawPickedPoints do nothing during a select pass.
 */
#include "views/Overlays.h"

#include <cmath>
#include <cstdio>

#include "irisgl/gl.h"
#include "toolkit/Settings.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/Records.h"
#include "store/Clipping.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/GLBridge.h"
#include "views/GridServices.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"
#include "store/ViewRecord.h"
#include "views/WorkArea.h"
#include "views/ToolSlots.h"

Vertex *NewVertices = nullptr;
int LabelLastNewVertex = 0;
int LabelSelectedVertices = 0;

namespace {

const uint32_t Plain = 0xffffff, Red = 255, Black = 0;

int Width() { return CurrentWindow ? CurrentWindow->width : 1; }
int Height() { return CurrentWindow ? CurrentWindow->height : 1; }

// The length of one pixel in eye units (2D), or at unit distance (3D).
double PixelSize(double p00) { return 1.0 / (p00 * (Width() / 2)); }

// Model (or eye, for picked points) to the eye, nudged towards the viewer.
void MarkerMatrix(View *view, const float *base, float *m) {
  // Scaling about the eye by 0.99 brings a point 1% nearer without moving it on the screen, since
  // x/z and y/z stay the same. The marker then wins the depth test against the surface it lies on.
  if (view->threeDee) {
    MultMatrixf(base, ScaleMatrixf(0.99, 0.99, 0.99), m);
  } else {
    // Without perspective a shift along z leaves the screen position alone, so a hundredth of the
    // view radius does the same job.
    MultMatrixf(base, TranslationMatrixf(0, 0, 0.01 * view->viewRadius), m);
  }
}

void Marker(View *view, const float q[3], double s, uint32_t colour) {
  // Half the side, 1.5 pixels. In 3D the pixel length grows with distance, which is -z in eye
  // space: s = 0.0025 at z = -10 gives h = 0.0375.
  float h = float(view->threeDee ? -1.5 * s * q[2] : 1.5 * s);
  float c[4][3] = {{q[0] - h, q[1] + h, q[2]},
                   {q[0] - h, q[1] - h, q[2]},
                   {q[0] + h, q[1] - h, q[2]},
                   {q[0] + h, q[1] + h, q[2]}};
  cpack(Black);
  // The black fill leaves no depth behind, so the outline drawn next at the same depth is tested
  // against the model and not against its own fill.
  zwritemask(0);
  bgnpolygon();
  for (auto &corner : c) v3f(corner);
  endpolygon();
  zwritemask(0xffffffff);
  cpack(colour);
  bgnclosedline();
  for (auto &corner : c) v3f(corner);
  endclosedline();
}

// One drawing pass of DrawVertices.
struct MarkerPass {
  View *view;
  float M[16];
  double s;
  bool hiding;
  double plane[4];
  // Signed distance from the grid plane of the point at viewRadius on the eye's z axis; Place uses
  // just its sign.
  double eyeSide;

  // Where a model vertex is drawn, or false when it is skipped.
  bool Place(const Vertex *v, float q[3]) const {
    float p[3] = {float(v->Coordinate[0]), float(v->Coordinate[1]), float(v->Coordinate[2])};
    // The work area is tested in scene coordinates, while M takes the untransformed model point,
    // so both versions are kept.
    float scene[3] = {p[0], p[1], p[2]};
    if (DoObjectTransform) Transform3df(p, ObjectTransformation, scene);
    if (WorkAreaGizmo && !PointInsideWorkArea(scene)) return false;
    Transform3df(p, M, q);
    if (hiding) {
      double e[3] = {q[0], q[1], q[2]};
      double d = DistanceFromPointToPlane(e, plane);
      // A vertex stays when it is on the viewer's side of the plane. The 0.001 tolerance keeps
      // those lying in the grid itself: with eyeSide 5, d = -0.0005 is drawn and d = -0.2 is
      // skipped.
      if (!((eyeSide >= 0 && d > -0.001) || (eyeSide < 0 && d < 0.001))) return false;
    }
    return true;
  }

  void Draw(const Vertex *v, uint32_t colour) const {
    float q[3];
    if (Place(v, q)) Marker(view, q, s, colour);
  }
};

// Selected vertices stand out in red just while an object is isolated; otherwise they get the same
// white as the rest.
uint32_t Flagged() { return ObjectIsolated ? 0xff0000ff : Plain; }

bool UsedVisibly(const Vertex *v) {
  // A vertex no polygon uses has no sub-object that could hide it, so it is shown. Any other needs
  // at least one polygon in a sub-object flagged Visible.
  if (v->UseCount == 0) return true;
  for (PolygonBead *b = v->FirstUse; b; b = b->NextUse)
    if (b->Owner && b->Owner->SubObject && b->Owner->SubObject->Visible) return true;
  return false;
}

}  // namespace

const char *VertexLabelText(const double c[3]) {
  // The buffer is shared by all calls, so the text must be used before the next one. Its size cuts
  // off huge values: 1e300 printed with %.2f would run to over 300 digits.
  static char text[96];
  snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", c[0], c[1], c[2]);
  return text;
}

void DrawVertices(View *view, Lod *lod) {
  if (DoingSelect || !lod) return;
  if (!(ShowVertices || FirstSelectedVertex() || FirstLooseVertex() || NewVertices)) return;
  lmbind(MATERIAL, 0);
  pushmatrix();
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // Place already returns eye coordinates, so the viewing matrix must add nothing.
  loadmatrix(identity);
  zbuffer(SelectionsOnTop ? FALSE : TRUE);
  MarkerPass pass{view, {}, PixelSize(CurrentProjection[0]), false, {0, 0, 0, 0}, 0};
  MarkerMatrix(view, BackfaceMatrix, pass.M);
  pass.hiding = HidingVertices && view->threeDee && GridVisible;
  if (pass.hiding) {
    CalcEyePlane(view, pass.plane);
    double eye[3] = {0, 0, view->viewRadius};
    pass.eyeSide = DistanceFromPointToPlane(eye, pass.plane);
  }
  if (!ShowVertices) {
    // With vertex display off, selected and loose vertices are still marked, but just in an
    // isolated object.
    if (ObjectIsolated) {
      for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain) pass.Draw(v, Red);
      for (Vertex *v = FirstLooseVertex(); v; v = v->Chain)
        pass.Draw(v, v->Selected ? Flagged() : Plain);
    }
  } else {
    FlagVisibleSubObjects();
    for (Vertex *v = *FirstVertex(); v; v = v->Next)
      if (UsedVisibly(v)) pass.Draw(v, v->Selected ? Flagged() : Plain);
  }
  for (Vertex *v = NewVertices; v; v = v->Next) {
    uint32_t colour = v->Selected ? Flagged() : Plain;
    float q[3];
    if (!pass.Place(v, q)) continue;
    // The head of the list is the newest vertex. It and its label ignore depth so they can't be
    // hidden by the model; the depth setting is then restored for the older ones.
    if (v == NewVertices) {
      zbuffer(FALSE);
      Marker(view, q, pass.s, colour);
      if (LabelLastNewVertex) DrawVertexLabel(view, q, VertexLabelText(v->Coordinate));
      zbuffer(SelectionsOnTop ? FALSE : TRUE);
    } else {
      Marker(view, q, pass.s, colour);
    }
  }
  if (LabelSelectedVertices && ObjectIsolated) {
    zbuffer(FALSE);
    for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain) {
      float q[3];
      if (pass.Place(v, q)) DrawVertexLabel(view, q, VertexLabelText(v->Coordinate));
    }
  }
  popmatrix();
}

void DrawVertexLabel(View *view, const float eyePoint[3], const char *text) {
  double e[4] = {eyePoint[0], eyePoint[1], eyePoint[2], 1}, c[4];
  Transform4dCoordinate(e, view->projectMatrix, c);
  // A negative w means the point is behind the eye, where the division would mirror it onto the
  // window.
  if (c[3] < 0) return;
  int W = Width(), H = Height();
  // The text starts 6 pixels right of the point and 4 below it. In a window 800 wide, a projected
  // x of 0.5 gives 200 + 400 + 6 = 606.
  double X = c[0] / c[3] * (W / 2) + (W / 2) + 6, Y = c[1] / c[3] * (H / 2) + (H / 2) - 4;
  // The negated comparison also rejects NaN and infinity, which a w of 0 produces, before the
  // conversion to int, which is undefined for values out of range.
  if (X < 0 || Y < 0 || !(X < 1e6 && Y < 1e6)) return;
  int x = int(X), y = int(Y);
  font(NormalFont);
  int descender = getdescender(), height = getheight(), width = StringWidth(text);
  mmode(MPROJECTION);
  ortho2(-0.5f, W - 1.5f, -0.5f, H - 1.5f);
  mmode(MVIEWING);
  pushmatrix();
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  loadmatrix(identity);
  setpattern(1);
  Window *w = CurrentWindow;
  cpack(w && w->background ? w->background : DefaultWindowBackground);
  // The box spans the font's full height around the baseline with a margin of 2: y = 100, height
  // 15 and descender 4 fill from 94 to 113.
  rectfi(x - 2, y - descender - 2, x + width + 2, y + height - descender + 2);
  setpattern(0);
  DrawText(x, y, text, 0xffffff);
  popmatrix();
  // ortho2 overwrote the projection, and only the viewing matrix was pushed, so the view's
  // projection is loaded again. Callers can then go on drawing markers between labels.
  mmode(MPROJECTION);
  Matrix p;
  for (int i = 0; i < 16; ++i) p[i / 4][i % 4] = float(view->projectMatrix[i]);
  loadmatrix(p);
  mmode(MVIEWING);
}

void DrawPickedPoints(View *view) {
  if (DoingSelect || (!GridAlignIndex && !OffsetVertexIndex)) return;
  lmbind(MATERIAL, 0);
  pushmatrix();
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  loadmatrix(identity);
  float M[16];
  // The points go through the view transform alone, without the object matrix that BackfaceMatrix
  // supplies for vertices.
  MarkerMatrix(view, CurrentViewTransform, M);
  double s = PixelSize(CurrentProjection[0]);
  auto mark = [&](const double *point) {
    float p[3] = {float(point[0]), float(point[1]), float(point[2])}, q[3];
    Transform3df(p, M, q);
    Marker(view, q, s, Red);
  };
  // The second bound stops at three points even if the index has gone further.
  for (int i = 0; i < GridAlignIndex && i < 3; ++i) mark(GridAlign[i]);
  if (OffsetVertexIndex) mark(OffsetVertex);
  popmatrix();
}

void DrawDeRotated(View *view, const double point[3], void (*draw)(double size)) {
  double s = PixelSize(view->projectMatrix[0]);
  pushmatrix();
  double e[3];
  TransformCoordinate(point, ViewMat(view), e);
  // Loading a pure translation drops the view's rotation, so what draw() outputs lies parallel to
  // the screen, centred on the point.
  LoadGLMatrix(TranslationMatrix(e[0], e[1], e[2]));
  draw(view->threeDee ? -e[2] * s : s);
  popmatrix();
}

namespace {

struct AxisLabel {
  int message;
  int xSense;
  const char *xLetter;
  int ySense;
  const char *yLetter;
};
// Indexed by view->axis. Row 2, for example, uses message 15 and has Y growing to the left and Z
// upwards.
const AxisLabel AxisLabels[6] = {{13, 1, "X", 1, "Y"},  {14, 1, "X", -1, "Y"},
                                 {15, -1, "Y", 1, "Z"}, {16, 1, "Y", 1, "Z"},
                                 {17, 1, "X", 1, "Z"},  {18, -1, "X", 1, "Z"}};

void Segment(float x1, float y1, float z1, float x2, float y2, float z2) {
  float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
  bgnline();
  v3f(a);
  v3f(b);
  endline();
}

void Line2(int x1, int y1, int x2, int y2) { Segment(float(x1), float(y1), 0, float(x2), float(y2), 0); }

int Sign(int v) { return v < 0 ? -1 : 1; }

// "name direction" (the direction's message; a damaged file's direction
// outside the six has none: the name alone).
void LabelText(View *view, const char *name, char *text, size_t size) {
  const char *label = view->threeDee ? msg(12)
                      : view->axis >= 0 && view->axis < 6 ? msg(AxisLabels[view->axis].message)
                                                          : nullptr;
  // Without a label the format has one %s and the surplus argument is ignored, so the null is
  // never read.
  snprintf(text, size, label ? "%s %s" : "%s", name ? name : "", label);
}

}  // namespace

void LabelWindow(View *view, unsigned colour, const char *name) {
  if (!WindowLabels) return;
  lmbind(MATERIAL, 0);
  zbuffer(FALSE);
  backface(FALSE);
  if (view->threeDee) {
    Window *w = CurrentWindow;
    // The tripod is drawn just when the label has the window's background colour; a label in
    // another colour leaves it out.
    if (w && colour == (w->background ? w->background : DefaultWindowBackground))
      Draw3dAxis(view);
  } else if (view->axis >= 0 && view->axis < 6) {
    // A damaged file's direction outside the six has no label or arrows:
    // the view shows its name alone.
    const AxisLabel &a = AxisLabels[view->axis];
    Draw2dAxis(a.xSense, a.xLetter, a.ySense, a.yLetter);
  }
  // Draw3dAxis leaves its own viewport and perspective in force, so pixel coordinates are set up
  // again for the label.
  VanillaView();
  char text[160];
  LabelText(view, name, text, sizeof text);
  int H = Height(), w = StringWidth(text);
  cpack(colour);
  // The right edge must agree with WindowLabelRight, which returns the same width + 16.
  rectfi(4, H - 34, w + 16, H);
  DrawText(8, H - 26, text, 0xffffff);
}

int WindowLabelRight(View *view, const char *name) {
  if (!WindowLabels) return 0;
  char text[160];
  LabelText(view, name, text, sizeof text);
  return StringWidth(text) + 16;
}

void Draw2dAxis(int xSense, const char *xLetter, int ySense, const char *yLetter) {
  VanillaView();
  font(NormalFont);
  int h = (getheight() - getdescender()) / 2;
  // The arrows are drawn over the model: no square clears the corner for them.
  int x1 = xSense > 0 ? 16 : 44, x2 = xSense > 0 ? 44 : 16, x0 = x1;
  // Index 1 is the tail and 2 the tip: sense 1 runs from 16 to 44, sense -1 from 44 to 16. The
  // arrows meet at (x0, y0), their common tail.
  int y1 = ySense > 0 ? 16 : 44, y2 = ySense > 0 ? 44 : 16, y0 = y1;
  cpack(0xffffff);
  // k carries the direction, 28 / 6 = 4 or -4, so the same formulas turn the arrowhead and put the
  // letter beyond the tip for both senses.
  int k = (x2 - x1) / 6;
  Line2(x1, y0, x2, y0);
  Line2(x2 - k, y0 + k, x2, y0);
  Line2(x2, y0, x2 - k, y0 - k);
  int e = xSense < 0 ? 1 : 0;
  DrawText(x2 + 8 * Sign(k) + e - StringWidth(xLetter) / 2, y0 - h + 2, xLetter, 0xffffff);
  k = (y2 - y1) / 6;
  Line2(x0, y1, x0, y2);
  Line2(x0 - k, y2 - k, x0, y2);
  Line2(x0, y2, x0 + k, y2 - k);
  e = ySense > 0 ? 1 : 0;
  DrawText(x0 - (StringWidth(yLetter) / 2) / 2 - 1, y2 + 8 * Sign(k) + e - h + 1, yLetter,
           0xffffff);
}

void Draw3dAxis(View *view) {
  // The tripod shrinks as the view's vertical projection scale grows: a scale of 2 gives L = 32.5,
  // with the letters between b = 39 and c = 52.
  float L = float(65 / view->projectMatrix[5]);
  float a = 0.3f * L, b = 1.2f * L, c = 1.6f * L, m = (b + c) / 2;
  viewport(0, 99, 0, 99);
  zbuffer(FALSE);
  backface(FALSE);
  // The tripod is drawn over the model: no disc clears the corner for it.
  perspective(400, 1.0f, 60.0f, 200.0f);
  double turn[16];
  MultMatrix(view->viewMatrix, PitchMatrix(-90), turn);
  // Just the view's rotation is wanted. The tripod's origin is fixed 130 in front of the eye,
  // between the clip planes at 60 and 200.
  turn[12] = turn[13] = 0;
  turn[14] = -130;
  turn[15] = 1;
  LoadGLMatrix(turn);
  cpack(0xffffff);
  glcompat(GLC_ZRANGEMAP, 0);
  // With the range mapping off, depths are in the buffer's own units, so its limits are asked for,
  // from the multisample buffer when there is one.
  int ms = getgconfig(GC_MS_SAMPLES) > 0;
  int zmin = getgconfig(ms ? GC_MS_ZMIN : GC_ZMIN), zmax = getgconfig(ms ? GC_MS_ZMAX : GC_ZMAX);
  lsetdepth(zmin, zmax);
  // Line colour runs from grey 100 at a quarter of zmax to white at zmax, so brightness shows
  // depth.
  lRGBrange(100, 100, 100, 255, 255, 255, zmax / 4, zmax);
  depthcue(TRUE);
  Segment(0, 0, 0, L, 0, 0);
  Segment(b, 0, -a, c, 0, a);
  Segment(b, 0, a, c, 0, -a);
  Segment(0, 0, 0, 0, L, 0);
  Segment(0, m, 0, 0, m, -a);
  Segment(0, b, a, 0, m, 0);
  Segment(0, m, 0, 0, c, a);
  Segment(0, 0, 0, 0, 0, L);
  // X and Y read the same when mirrored but Z does not, so its left and right ends are swapped
  // when the view's x axis is turned round.
  float p = view->viewMatrix[0] >= 0 ? b : c, q = view->viewMatrix[0] >= 0 ? c : b;
  Segment(p - m, 0, m + a, q - m, 0, m + a);
  Segment(q - m, 0, m + a, p - m, 0, m - a);
  Segment(p - m, 0, m - a, q - m, 0, m - a);
  depthcue(FALSE);
}
