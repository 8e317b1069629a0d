// Immediate-mode primitives: points, lines, polygons, triangle meshes and
// quad strips from vertex calls, and the 2D figures (moves and draws,
// rectangles, circles and arcs). Lines and filled rectangles include their
// end and edge pixels, as the graphics library draws them.
#include "State.h"

#include <cmath>

namespace irisgl {

bool cueing = false;

// Depth cueing: the colour of a vertex follows its z between the cue range.
static void cueColour(const float* v, int n) {
  // Finds the depth the vertex will get and mixes the two cue colours by it. With the default
  // ranges, a vertex in the middle of the clip volume has depth01 0.5, so f is about 0.5 and the
  // colour is mid grey.
  WindowRec* w = currentWindow();
  if (!w) return;
  Mat t = currentTransform(w);
  float p[4] = {v[0], v[1], n > 2 ? v[2] : 0.0f, n > 3 ? v[3] : 1.0f};
  float clip[4];
  for (int j = 0; j < 4; ++j)
    clip[j] = p[0] * t.m[j] + p[1] * t.m[4 + j] + p[2] * t.m[8 + j] + p[3] * t.m[12 + j];
  // No depth can be worked out for a clip w of zero, so the vertex keeps the colour already set.
  if (clip[3] == 0) return;
  float depth01 = (clip[2] / clip[3] + 1) / 2;
  float z = w->depthNear + depth01 * float(w->depthFar - w->depthNear);
  float span = float(w->cueFar - w->cueNear);
  // An empty cue range would divide by zero; it takes the cueMin colour instead. Depths outside
  // the range are clamped to its nearer end.
  float f = span == 0 ? 0 : (z - w->cueNear) / span;
  f = f < 0 ? 0 : f > 1 ? 1 : f;
  glColor3f(w->cueMin[0] + f * (w->cueMax[0] - w->cueMin[0]),
            w->cueMin[1] + f * (w->cueMax[1] - w->cueMin[1]),
            w->cueMin[2] + f * (w->cueMax[2] - w->cueMin[2]));
}

// The last vertex of a line strip, so that the line ends on its end pixel.
static float lastVertex[3];
static bool haveLastVertex = false;
static GLenum primitive = 0;
static bool skipping = false;  // a fill through an empty pattern: no vertices

// The same test as in begin(): callers that issue glEnd themselves check it first, so that glEnd
// is never called without its glBegin.
static bool drawing() {
  WindowRec* w = currentWindow();
  return w && w->context;
}

static bool isFill(GLenum mode) {
  return mode == GL_POLYGON || mode == GL_QUADS || mode == GL_TRIANGLE_STRIP ||
         mode == GL_QUAD_STRIP || mode == GL_TRIANGLES;
}

// Under an empty pattern a fill opens no glBegin and sets skipping, which stays set until end()
// clears it. Every fill that may come here with an empty pattern must therefore finish through
// end().
static void begin(GLenum mode) {
  WindowRec* w = currentWindow();
  if (!w || !w->context) return;
  if (w->emptyPattern && isFill(mode)) {
    primitive = 0;
    skipping = true;
    return;
  }
  // Done before glBegin, because OpenGL accepts very few calls between glBegin and glEnd.
  markChanged(w);
  glBegin(mode);
}


static void noteVertex(float x, float y, float z) {
  lastVertex[0] = x;
  lastVertex[1] = y;
  lastVertex[2] = z;
  haveLastVertex = true;
}

static void endPixel() {
  WindowRec* w = currentWindow();
  // OpenGL leaves out the last pixel of a line, so a point is added there. A styled line gets
  // none, since its end may fall in a gap of the style.
  if (!haveLastVertex || !w || w->lineStyle) return;
  glBegin(GL_POINTS);
  glVertex3fv(lastVertex);
  glEnd();
}

static void vertex(float x, float y, float z) {
  if (skipping) return;
  if (gathering()) {
    gatherVertex(x, y, z, 1);
    return;
  }
  if (primitive == GL_LINE_STRIP) noteVertex(x, y, z);
  // The colour has to be set before glVertex3f, which takes the current colour with the vertex.
  if (cueing) {
    float v[3] = {x, y, z};
    cueColour(v, 3);
  }
  glVertex3f(x, y, z);
}

// Half a pixel in object units when the transformation is a plain 2D scale,
// so that a filled rectangle covers its edge pixels too.
static void halfPixel(float& hx, float& hy) {
  // Both stay zero under rotation, shear or perspective, and the rectangle is then not widened.
  // Translation does not alter a width, and m[8] and m[9] do not matter because rectangles are
  // drawn at z = 0.
  hx = hy = 0;
  WindowRec* w = currentWindow();
  if (!w) return;
  Mat t = currentTransform(w);
  const float* m = t.m;
  if (m[1] != 0 || m[2] != 0 || m[4] != 0 || m[6] != 0 || m[3] != 0 || m[7] != 0 ||
      m[11] != 0 || m[15] != 1 || m[0] == 0 || m[5] == 0)
    return;
  // Pixels per object unit. A view from 0 to 399 with m[0] = 2 gives 200 * 2 = 400, so hx is
  // 0.00125. The absolute value keeps the margin positive on a mirrored axis.
  float pixelsX = (w->view[1] - w->view[0] + 1) / 2.0f * std::fabs(m[0]);
  float pixelsY = (w->view[3] - w->view[2] + 1) / 2.0f * std::fabs(m[5]);
  hx = 0.5f / pixelsX;
  hy = 0.5f / pixelsY;
}

static void filledRect(float x1, float y1, float x2, float y2) {
  if (!drawing()) return;
  // Must return before begin(), which would set skipping; this function ends with a plain glEnd,
  // so later vertices would be dropped.
  if (currentWindow()->emptyPattern) return;
  // With the corners in order, the half pixels below always push the edges outwards.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  float hx, hy;
  halfPixel(hx, hy);
  begin(GL_QUADS);
  glVertex2f(x1 - hx, y1 - hy);
  glVertex2f(x2 + hx, y1 - hy);
  glVertex2f(x2 + hx, y2 + hy);
  glVertex2f(x1 - hx, y2 + hy);
  glEnd();
}

static void outlineRect(float x1, float y1, float x2, float y2) {
  if (!drawing()) return;
  begin(GL_LINE_LOOP);
  glVertex2f(x1, y1);
  glVertex2f(x2, y1);
  glVertex2f(x2, y2);
  glVertex2f(x1, y2);
  glEnd();
}

static void circle(float x, float y, float radius, float from, float to, bool filled) {
  if (!drawing() || (filled && currentWindow()->emptyPattern)) return;
  const int steps = 64;
  float sweep = to - from;
  while (sweep <= 0) sweep += 360;
  bool whole = sweep >= 360;
  begin(filled ? GL_POLYGON : whole ? GL_LINE_LOOP : GL_LINE_STRIP);
  // A filled part of a circle starts at the centre, which makes it a wedge.
  if (filled && !whole) glVertex2f(x, y);
  // Segments in proportion to the sweep, at least two: 20 degrees gives int(3.55) + 1 = 4, hence
  // five vertices.
  int n = whole ? steps : std::max(2, int(steps * sweep / 360) + 1);
  for (int i = 0; i <= n; ++i) {
    // A whole circle closes itself, so the first point is not repeated.
    if (whole && i == n) break;
    double a = (from + sweep * i / (whole ? steps : n)) * M_PI / 180.0;
    glVertex2f(x + radius * float(std::cos(a)), y + radius * float(std::sin(a)));
  }
  glEnd();
}

// The pen is shared by all windows and kept in object coordinates, so the matrix in force at the
// draw applies to both ends of the line.
static float penX = 0, penY = 0, penZ = 0;

static void lineTo(float x, float y, float z) {
  if (!drawing()) return;
  begin(GL_LINES);
  glVertex3f(penX, penY, penZ);
  glVertex3f(x, y, z);
  glEnd();
  noteVertex(x, y, z);
  endPixel();
  penX = x;
  penY = y;
  penZ = z;
}

// Closes whichever way the primitive was opened: skipped fills and gathered polygons have no
// glBegin open, so they must be told apart before glEnd is reached.
static void end() {
  if (skipping) {
    skipping = false;
  } else if (gathering()) {
    sendGatheredPolygon();
  } else if (drawing()) {
    glEnd();
  }
  primitive = 0;
}

}  // namespace irisgl

using namespace irisgl;

// The mode is stored before begin() runs, since begin() resets it to 0 for a skipped fill.
void bgnpoint() { begin(primitive = GL_POINTS); }
void endpoint() { end(); }
void bgnline() {
  // Otherwise a line without vertices would draw the end point of an earlier line.
  haveLastVertex = false;
  begin(primitive = GL_LINE_STRIP);
}
void endline() {
  if (!drawing() || skipping) return;
  glEnd();
  primitive = 0;
  // Comes after glEnd because it opens a glBegin of its own.
  endPixel();
}
void bgnclosedline() { begin(primitive = GL_LINE_LOOP); }
void endclosedline() { end(); }
// Polygons are gathered and sent as triangles, except under depth cueing,
// which colours each vertex as it comes.
void bgnpolygon() {
  WindowRec* w = findWindow(state().current);  // keeps the polygons before
  if (cueing || !w || !w->context || w->emptyPattern) {
    begin(primitive = GL_POLYGON);
    return;
  }
  markChanged(w);
  primitive = GL_POLYGON;
  gatherPolygon();
}
void endpolygon() { end(); }
void bgntmesh() { begin(primitive = GL_TRIANGLE_STRIP); }
void endtmesh() { end(); }
void bgnqstrip() { begin(primitive = GL_QUAD_STRIP); }
void endqstrip() { end(); }

void v3f(const float v[3]) {
  if (!live || skipping) return;
  if (gathering()) {
    gatherVertex(v[0], v[1], v[2], 1);
  } else if (cueing || primitive == GL_LINE_STRIP) {
    // Only cueing and line strips need work per vertex; the rest go straight to OpenGL.
    vertex(v[0], v[1], v[2]);
  } else {
    glVertex3fv(v);
  }
}
void v2f(const float v[2]) { if (live) vertex(v[0], v[1], 0); }
void v4f(const float v[4]) {
  if (!live || skipping) return;
  if (gathering()) {
    gatherVertex(v[0], v[1], v[2], v[3]);
  } else if (v[3] != 0 && (cueing || primitive == GL_LINE_STRIP)) {
    vertex(v[0] / v[3], v[1] / v[3], v[2] / v[3]);
  } else {
    glVertex4fv(v);
  }
}
void v2i(const int32_t v[2]) { if (live) vertex(float(v[0]), float(v[1]), 0); }
void v3i(const int32_t v[3]) { if (live) vertex(float(v[0]), float(v[1]), float(v[2])); }
void v2s(const short v[2]) { if (live) vertex(v[0], v[1], 0); }
void v3s(const short v[3]) { if (live) vertex(v[0], v[1], v[2]); }
void v2d(const double v[2]) { if (live) vertex(float(v[0]), float(v[1]), 0); }
void v3d(const double v[3]) { if (live) vertex(float(v[0]), float(v[1]), float(v[2])); }
// Given between polygons, a normal or texture coordinate holds for the
// polygons after it only: those before it are drawn first.
void n3f(const float n[3]) {
  if (!live || gatherNormal(n)) return;
  flushPolygonBatch();
  glNormal3fv(n);
}
void t2f(const float t[2]) {
  if (!live || gatherTexCoord(t)) return;
  flushPolygonBatch();
  glTexCoord2fv(t);
}

void move2(Coord x, Coord y) { move(x, y, 0); }
void draw2(Coord x, Coord y) { lineTo(x, y, 0); }
void move2i(Icoord x, Icoord y) { move(float(x), float(y), 0); }
void draw2i(Icoord x, Icoord y) { lineTo(float(x), float(y), 0); }
void move(Coord x, Coord y, Coord z) {
  penX = x;
  penY = y;
  penZ = z;
}
void draw(Coord x, Coord y, Coord z) { lineTo(x, y, z); }

void pnt2(Coord x, Coord y) {
  if (!drawing()) return;
  begin(GL_POINTS);
  glVertex2f(x, y);
  glEnd();
}
void pnt2i(Icoord x, Icoord y) { pnt2(float(x), float(y)); }

void rect(Coord x1, Coord y1, Coord x2, Coord y2) { outlineRect(x1, y1, x2, y2); }
void recti(Icoord x1, Icoord y1, Icoord x2, Icoord y2) {
  outlineRect(float(x1), float(y1), float(x2), float(y2));
}
void rectf(Coord x1, Coord y1, Coord x2, Coord y2) { filledRect(x1, y1, x2, y2); }
void rectfi(Icoord x1, Icoord y1, Icoord x2, Icoord y2) {
  filledRect(float(x1), float(y1), float(x2), float(y2));
}
void sboxf(Coord x1, Coord y1, Coord x2, Coord y2) { filledRect(x1, y1, x2, y2); }
void sboxfi(Icoord x1, Icoord y1, Icoord x2, Icoord y2) {
  filledRect(float(x1), float(y1), float(x2), float(y2));
}

void circ(Coord x, Coord y, Coord radius) { circle(x, y, radius, 0, 360, false); }
void circf(Coord x, Coord y, Coord radius) { circle(x, y, radius, 0, 360, true); }
void circi(Icoord x, Icoord y, Icoord radius) {
  circle(float(x), float(y), float(radius), 0, 360, false);
}
void circfi(Icoord x, Icoord y, Icoord radius) {
  circle(float(x), float(y), float(radius), 0, 360, true);
}
// Angles are in tenths of a degree: 900 is 90 degrees. The arc runs from start towards increasing
// angles, so 3500 to 100 covers 20 degrees across zero.
void arc(Coord x, Coord y, Coord radius, Angle start, Angle end) {
  circle(x, y, radius, start / 10.0f, end / 10.0f, false);
}
void arcf(Coord x, Coord y, Coord radius, Angle start, Angle end) {
  circle(x, y, radius, start / 10.0f, end / 10.0f, true);
}
