/*
 * Breaks lines, solids, arcs and circles into segments and small polygons, and hands text on as it
 * is. The Draw functions work in the entity's own coordinates. What they produce goes through
 * agr_line3 or agr_polygon3, which apply the current ECS matrix, narrow the numbers to float and
 * pass the result to the builder under the layer's name. The global drawingState must therefore
 * hold a builder and the entity's matrix before a shape is drawn.
 */
#include "EntityPrimitives.h"

#include <cmath>

#include "DrawingWalk.h"
#include "IVBack.h"

namespace {

typedef double Point[3];

// Thickness is added along the entity's own z axis, since the ECS matrix is applied later, when
// the polygon is emitted.
void raised(Point r, const double p[3], double t) { r[0] = p[0], r[1] = p[1], r[2] = p[2] + t; }

void face4(DmLayerDef* layer, const double* a, const double* b, const double* c, const double* d) {
  const double pts[4][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}, {d[0], d[1], d[2]}};
  agr_polygon3(layer, 4, pts);
}

void face3(DmLayerDef* layer, const double* a, const double* b, const double* c) {
  const double pts[3][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}};
  agr_polygon3(layer, 3, pts);
}

void onArc(Point r, const double centre[3], double angle, double radius) {
  r[0] = centre[0] + radius * std::cos(angle);
  r[1] = centre[1] + radius * std::sin(angle);
  r[2] = centre[2];
}

// The points at half the width on the left and right of the line p-q at P.
void sides(const double p[3], const double q[3], const double P[3], double w, Point left, Point right) {
  // The offset is the direction p-q turned a quarter to the left and scaled to w / 2. From (0,0)
  // to (10,0) with w = 2 it is (0,1), so at p the left point is (0,1) and the right one (0,-1).
  // When p and q coincide in x and y there is no direction, the offset stays zero and both points
  // fall on P.
  double dx = q[0] - p[0], dy = q[1] - p[1];
  double length = std::sqrt(dx * dx + dy * dy);
  double ox = 0, oy = 0;
  if (length != 0) ox = -dy * w / (2 * length), oy = dx * w / (2 * length);
  left[0] = P[0] + ox, left[1] = P[1] + oy, left[2] = P[2];
  right[0] = P[0] - ox, right[1] = P[1] - oy, right[2] = P[2];
}

}  // namespace

void agr_line3(DmLayerDef* layer, const double p[3], const double q[3]) {
  double a[3], b[3];
  dm_vtx_matmul(a, drawingState->ecsMatrix, p);
  dm_vtx_matmul(b, drawingState->ecsMatrix, q);
  drawingState->iv->addLine(layer->name, (float)a[0], (float)a[1], (float)a[2], (float)b[0], (float)b[1], (float)b[2]);
}

void agr_polygon3(DmLayerDef* layer, int count, const double (*points)[3]) {
  // The arrays below have a fixed size, so points past AGR_MAX_POLYGON are dropped.
  if (count > AGR_MAX_POLYGON) count = AGR_MAX_POLYGON;
  float x[AGR_MAX_POLYGON], y[AGR_MAX_POLYGON], z[AGR_MAX_POLYGON];
  for (int i = 0; i < count; i++) {
    double r[3];
    dm_vtx_matmul(r, drawingState->ecsMatrix, points[i]);
    x[i] = (float)r[0], y[i] = (float)r[1], z[i] = (float)r[2];
  }
  storePolygon(layer, count, x, y, z, nullptr);
}

void agr_polynorm(DmLayerDef* layer, int count, const double (*points)[3]) { agr_polygon3(layer, count, points); }

void storePolygon(DmLayerDef* layer, int count, const float* x, const float* y, const float* z, const float*) {
  drawingState->iv->addPolygon(layer->name, count, x, y, z);
}

void Draw_Face(DmLayerDef* layer, const double p1[3], const double p2[3], const double p3[3], const double p4[3]) {
  // A face whose last two corners coincide is a triangle, and goes out with three points instead
  // of a repeated corner.
  if (dm_compvec(p3, p4))
    face3(layer, p1, p2, p3);
  else
    face4(layer, p1, p2, p3, p4);
}

void Draw_3dLine(DmLayerDef* layer, const double p[3], const double q[3], double thickness, const double extrusion[3]) {
  if (thickness == 0) {
    agr_line3(layer, p, q);
    return;
  }
  // The extrusion gives just the direction; it is brought to unit length so that the thickness
  // alone sets the height.
  double unit[3], v[3];
  dm_univec(unit, extrusion);
  dm_scal(v, thickness, unit);
  Point pv, qv;
  dm_addvec(pv, p, v);
  dm_addvec(qv, q, v);
  face4(layer, p, pv, qv, q);
}

// Four shapes come from two choices: without width a segment, or an upright face when there is
// thickness; with width a flat band, or a closed box of six faces. One nonzero width is enough for
// a band: w0 = 2 and w1 = 0 taper to a point at q.
void Draw_Line(DmLayerDef* layer, const double p[3], const double q[3], double t, double w0, double w1) {
  bool wide = w0 != 0 || w1 != 0;
  if (!wide) {
    if (t == 0) {
      agr_line3(layer, p, q);
    } else {
      Point pt, qt;
      raised(pt, p, t), raised(qt, q, t);
      face4(layer, p, pt, qt, q);
    }
    return;
  }
  Point l0, r0, l1, r1;
  sides(p, q, p, w0, l0, r0);
  sides(p, q, q, w1, l1, r1);
  if (t == 0) {
    face4(layer, l0, r0, r1, l1);
    return;
  }
  Point l0t, r0t, l1t, r1t;
  raised(l0t, l0, t), raised(r0t, r0, t), raised(l1t, l1, t), raised(r1t, r1, t);
  face4(layer, l0t, r0t, r1t, l1t);  // top
  face4(layer, l0, r0, r1, l1);      // bottom
  face4(layer, r0, r1, r1t, r0t);    // right side
  face4(layer, l0t, l1t, l1, l0);    // left side
  face4(layer, l0t, r0t, r0, l0);    // start cap
  face4(layer, r1t, l1t, l1, r1);    // end cap
}

void Draw_Solid(DmLayerDef* layer, const double a[3], const double b[3], const double c[3], const double d[3],
                double t) {
  Draw_Face(layer, a, b, c, d);
  if (t == 0) return;
  Point at, bt, ct, dt;
  raised(at, a, t), raised(bt, b, t), raised(ct, c, t), raised(dt, d, t);
  // As in Draw_Face, equal c and d mean a triangle: the prism then has three sides, and the side
  // between c and d, which would have no area, is left out.
  if (dm_compvec(c, d)) {
    face3(layer, at, bt, ct);
    face4(layer, a, b, bt, at);
    face4(layer, a, at, ct, c);
    face4(layer, b, c, ct, bt);
  } else {
    face4(layer, at, bt, ct, dt);
    face4(layer, a, b, bt, at);
    face4(layer, d, dt, ct, c);
    face4(layer, a, at, dt, d);
    face4(layer, b, c, ct, bt);
  }
}

void Draw_Arc(DmLayerDef* layer, const double centre[3], double radius, double start, double end, double t,
              double width) {
  // Arcs run counterclockwise, so an end below the start lies past the zero angle. From 270 to 90
  // degrees the difference is -180, and the added turn makes it 180.
  double sweep = end - start;
  if (end < start) sweep += DM_TWO_PI;
  if (!std::isfinite(sweep) || !std::isfinite(start)) return;
  // An end more than a turn before the start leaves a backward sweep, which
  // draws nothing (and would not fit a segment count).
  if (sweep < 0) return;
  Point first;
  // Equal angles give a single point and not a full circle. With both ends equal Draw_Line finds
  // no direction for the width, so the width has no effect here.
  if (start == end) {
    onArc(first, centre, start, radius);
    Draw_Line(layer, first, first, t, width, width);
    return;
  }
  // A full turn has 30 segments, and a shorter sweep gets the next whole number above its share. A
  // quarter turn gives 7.5, hence 8 segments of 11.25 degrees; the step is the sweep divided by
  // that count, so the last segment ends exactly on the end angle up to rounding.
  double quotient = sweep * 30 / DM_TWO_PI;
  // A sweep of more than a full turn covers the circle once.
  int n = quotient >= 30 ? 30 : (int)std::floor(quotient) + 1;
  double step = quotient >= 30 ? DM_TWO_PI / 30 : sweep / n;
  if (width <= 0) {
    for (int k = 1; k <= n; k++) {
      Point a, b;
      onArc(a, centre, start + (k - 1) * step, radius);
      onArc(b, centre, start + k * step, radius);
      Draw_Line(layer, a, b, t, 0, 0);
    }
    return;
  }
  // The width is centred on the radius: radius 10 and width 2 make a band from 9 to 11. Each
  // segment is one flat face, and thickness adds the outer wall, the inner wall and the top. The
  // two ends of the band get no caps.
  double inner = radius - width / 2, outer = radius + width / 2;
  for (int k = 1; k <= n; k++) {
    double a = start + (k - 1) * step, b = start + k * step;
    Point I, O, I2, O2;
    onArc(I, centre, a, inner), onArc(O, centre, a, outer);
    onArc(I2, centre, b, inner), onArc(O2, centre, b, outer);
    face4(layer, I, O, O2, I2);
    if (t != 0) {
      Point It, Ot, I2t, O2t;
      raised(It, I, t), raised(Ot, O, t), raised(I2t, I2, t), raised(O2t, O2, t);
      face4(layer, O, Ot, O2t, O2);
      face4(layer, I, It, I2t, I2);
      face4(layer, It, Ot, O2t, I2t);
    }
  }
}

// Thirty of these steps make 2 pi, so the 31st point comes back to the first up to rounding and
// the outline is closed. The 31 points just fit AGR_MAX_POLYGON. A circle without thickness is a
// filled disc, not a ring of lines.
void Draw_Circle(DmLayerDef* layer, const double centre[3], double radius, double t) {
  double bottom[31][3], top[31][3];
  const double step = 0.20943951023931953;
  double angle = 0;
  for (int i = 0; i < 31; i++) {
    onArc(bottom[i], centre, angle, radius);
    raised(top[i], bottom[i], t);
    angle += step;
  }
  agr_polygon3(layer, 31, bottom);
  if (t == 0) return;
  agr_polygon3(layer, 31, top);
  // The walls use the 30 distinct points, and the last one joins point 29 to point 0 instead of
  // the rounded copy at 30.
  for (int i = 0; i < 30; i++) {
    int j = (i + 1) % 30;
    face4(layer, bottom[i], bottom[j], top[j], top[i]);
  }
}

// The bulge is the tangent of a quarter of the included angle, and must not be zero because it is
// divided by. For bulge 1 from (0,0) to (2,0), k is 0, the centre (1,0), the included angle pi and
// the radius 1. A positive bulge makes p2 the end of the arc. A negative one makes p2 the start,
// since Draw_Arc runs counterclockwise; subtracting the negative included angle then moves the end
// forward to p1.
void Calc_Arc(double bulge, const double p1[3], const double p2[3], double centre[3], double* start, double* end,
              double* radius) {
  double k = (1 / bulge - bulge) / 2;
  centre[0] = (p1[0] + p2[0] - (p2[1] - p1[1]) * k) / 2;
  centre[1] = ((p2[0] - p1[0]) * k + p1[1] + p2[1]) / 2;
  centre[2] = p1[2];
  double included = 4 * std::atan(bulge);
  if (bulge > 0) {
    double a = dm_fixangle(M_PI / 2 + dm_angle(centre, p2));
    *end = dm_fixangle(a - M_PI / 2);
    *start = dm_fixangle(a - M_PI / 2 - included);
  } else {
    double a = dm_fixangle(-M_PI / 2 + dm_angle(centre, p2));
    *start = dm_fixangle(a + M_PI / 2);
    *end = dm_fixangle(a + M_PI / 2 - included);
  }
  *radius = dm_dist(centre, p1);
}

void Draw_IVText(DmLayerDef* layer, const DxfEntity* entity) {
  const DxfTextData& text = entity->data.text;
  double size[3] = {text.height * text.xScale, text.height, entity->thickness};
  double oblique = text.oblique * M_PI / 180;
  // A mirrored axis is passed on as a negative size. Each mirroring also turns the slant round, so
  // with both flags set the oblique angle has its first sign again.
  if (text.generationFlags & 2) size[0] = -size[0], oblique = -oblique;
  if (text.generationFlags & 4) size[1] = -size[1], oblique = -oblique;
  DmMat matrix;
  dm_ecs2wcs(matrix, entity->extrusion);
  drawingState->iv->addText(layer->name, text.text, text.style, text.insertion, text.rotation * M_PI / 180, size, oblique, matrix);
}
