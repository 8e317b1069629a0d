// Tracing an edge list into points: "B-spline" (smooth beads are uniform
// cubic B-spline control points, corner beads are passed through) and
// "M-spline" (each smooth bead rounds its corner with a near-circular arc),
// both flattened to the smoothness angle.
#include <cmath>

#include "solids/Sweeper.h"

namespace {

// Degrees, indexed by a list's Smoothness: a higher value gives a smaller angle and more points.
const double SmoothnessAngles[3] = {20, 10, 5};
// Halving stops here even when float rounding keeps a piece from flattening.
const int MaxSplits = 40;

void Sub(const float *a, const float *b, float *out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

// Returns false and leaves the vector as it was when its length is zero, since it then has no
// direction.
bool UnitF(float *v) {
  float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l == 0) return false;
  for (int i = 0; i < 3; ++i) v[i] /= l;
  return true;
}

float DotF(const float *a, const float *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Emit(const float *p, EmitFunction emit, void *data) {
  double d[3] = {p[0], p[1], p[2]};
  emit(d, data);
}

// Emits only the start point of each flat piece, because the end is the start of the next piece.
// The last point of the whole curve is therefore left to the caller. The first half is handled
// before the second, which keeps the points in order.
void Flatten(const float *c0, const float *c1, const float *c2, const float *c3, double cosine, int depth,
             EmitFunction emit, void *data) {
  float chord[3], start[3], end[3];
  Sub(c3, c0, chord);
  Sub(c1, c0, start);
  Sub(c3, c2, end);
  if (!UnitF(chord) || !UnitF(start) || !UnitF(end)) return;
  // A piece is flat when both end tangents lie within the angle of the chord. A smaller angle has
  // a larger cosine, so a dot product at or below the limit means another split.
  if (depth < MaxSplits && (DotF(chord, start) <= cosine || DotF(chord, end) <= cosine)) {
    float a1[3], a2[3], m[3], b1[3], b2[3];
    // Halves the cubic at its middle. For one coordinate with controls 0, 0, 8, 8 the halves are
    // 0, 0, 2, 4 and 4, 6, 8, 8, sharing m = 4.
    for (int i = 0; i < 3; ++i) {
      a1[i] = (c0[i] + c1[i]) / 2;
      a2[i] = (c0[i] + 2 * c1[i] + c2[i]) / 4;
      m[i] = (c0[i] + 3 * c1[i] + 3 * c2[i] + c3[i]) / 8;
      b1[i] = (c1[i] + 2 * c2[i] + c3[i]) / 4;
      b2[i] = (c2[i] + c3[i]) / 2;
    }
    Flatten(c0, a1, a2, m, cosine, depth + 1, emit, data);
    Flatten(m, b1, b2, c3, cosine, depth + 1, emit, data);
    return;
  }
  Emit(c0, emit, data);
}

// The links do not wrap round, so on a closed list the first bead's predecessor is found by
// walking to the last bead.
const Ebead *PrevOf(const Elist *list, const Ebead *b) {
  if (b->Prev) return b->Prev;
  return list->Closed ? LastElistBead(list) : nullptr;
}

const Ebead *NextOf(const Elist *list, const Ebead *b) {
  if (b->Next) return b->Next;
  return list->Closed ? list->First : nullptr;
}

void TraceBSpline(const Elist *list, EmitFunction emit, void *data) {
  for (const Ebead *bi = list->First; bi; bi = bi->Next) {
    const Ebead *bj = NextOf(list, bi);
    if (!bj) {
      // The end of an open list: the spans emit only their start points, so the last bead is added
      // here. A closed list never gets here and does not repeat its first point.
      emit(bi->Point, data);
      continue;
    }
    double q[4][3];
    const Ebead *before = PrevOf(list, bi), *after = NextOf(list, bj);
    for (int k = 0; k < 3; ++k) {
      q[1][k] = bi->Point[k];
      q[2][k] = bj->Point[k];
      // A corner bead, or an end without a neighbour, gets a mirrored one that makes the span pass
      // through the bead. With bi at 0 and bj at 6, q[0] is -6 and c[0] is (-6 + 0 + 6) / 6 = 0.
      q[0][k] = bi->CurvePoint && before ? before->Point[k] : 2 * bi->Point[k] - bj->Point[k];
      q[3][k] = bj->CurvePoint && after ? after->Point[k] : 2 * bj->Point[k] - bi->Point[k];
    }
    float c[4][3];
    // Turns the B-spline span into Bezier controls. Beads at 0, 6, 12, 18 give 6, 8, 10, 12, the
    // stretch between the middle two.
    for (int k = 0; k < 3; ++k) {
      c[0][k] = float((q[0][k] + 4 * q[1][k] + q[2][k]) / 6);
      c[1][k] = float((2 * q[1][k] + q[2][k]) / 3);
      c[2][k] = float((q[1][k] + 2 * q[2][k]) / 3);
      c[3][k] = float((q[1][k] + 4 * q[2][k] + q[3][k]) / 6);
    }
    FlattenBezier(c[0], c[1], c[2], c[3], list->Smoothness, emit, data);
  }
}

// The end beads of an open list lack a neighbour and count as corners even when marked as curve
// points.
bool Rounded(const Elist *list, const Ebead *b) {
  return b && b->CurvePoint && PrevOf(list, b) && NextOf(list, b);
}

void TraceMSpline(const Elist *list, EmitFunction emit, void *data) {
  for (const Ebead *b = list->First; b; b = b->Next) {
    const Ebead *p = PrevOf(list, b), *n = NextOf(list, b);
    if (!Rounded(list, b)) {
      // A corner just before a rounded bead is skipped, because that bead's arc starts exactly on
      // it and emits it.
      if (!(n && Rounded(list, n))) emit(b->Point, data);
      continue;
    }
    // Between two rounded beads the arcs meet halfway along the leg, otherwise the arc starts at
    // the neighbour itself. The handle goes 0.552 of the remaining way to the bead, the usual
    // fraction for a near-circular quarter, so from halfway it is 0.5 + 0.552 * 0.5 = 0.776. With
    // p at 0 and b at 10 the arc starts at 5 with its handle at 7.76.
    double a = Rounded(list, p) ? 0.5 : 0.0, c = Rounded(list, p) ? 0.776 : 0.552;
    double a2 = Rounded(list, n) ? 0.5 : 0.0, c2 = Rounded(list, n) ? 0.776 : 0.552;
    float k[4][3];
    bool legP = false, legN = false;
    for (int i = 0; i < 3; ++i) {
      double fromP = b->Point[i] - p->Point[i], fromN = b->Point[i] - n->Point[i];
      legP = legP || fromP != 0;
      legN = legN || fromN != 0;
      k[0][i] = float(p->Point[i] + a * fromP);
      k[1][i] = float(p->Point[i] + c * fromP);
      k[2][i] = float(n->Point[i] + c2 * fromN);
      k[3][i] = float(n->Point[i] + a2 * fromN);
    }
    // A bead lying exactly on a neighbour has a leg of no length and so no corner to round.
    if (legP && legN) FlattenBezier(k[0], k[1], k[2], k[3], list->Smoothness, emit, data);
  }
}

}  // namespace

void FlattenBezier(const float c0[3], const float c1[3], const float c2[3], const float c3[3], int smoothness,
                   EmitFunction emit, void *data) {
  // A value outside the table is treated as the middle setting, which keeps the index in range.
  if (smoothness < 0 || smoothness > 2) smoothness = 1;
  Flatten(c0, c1, c2, c3, std::cos(SmoothnessAngles[smoothness] * M_PI / 180), 0, emit, data);
}

void TraceElistCurve(const Elist *list, EmitFunction emit, void *data) {
  // A single bead makes no curve, so nothing is emitted.
  if (!list->First || !list->First->Next) return;
  if (list->Basis == BSpline) {
    TraceBSpline(list, emit, data);
  } else {
    TraceMSpline(list, emit, data);
  }
}
