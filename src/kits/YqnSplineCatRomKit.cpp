/*
 * Runs a smooth curve through the control points by working out a Bezier net for them. The
 * inherited tessellateSpline calls computeBezier, which places the control points at the segment
 * joints and, for order 4, derives the inner points from chord lengths. The joints must be in
 * place first, since lengths and tangents are read from them. The static helpers keep no state and
 * work on the net they are given.
 */
#include "YqnSplineCatRomKit.h"

#include <Inventor/fields/SoMFInt32.h>

#include <vector>

SO_KIT_SOURCE(YqnSplineCatRomKit);

void YqnSplineCatRomKit::initClass() {
  SO_KIT_INIT_CLASS(YqnSplineCatRomKit, YqnSplineBezKit, "YqnSplineBezKit");
}

YqnSplineCatRomKit::YqnSplineCatRomKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineCatRomKit);
  SO_KIT_INIT_INSTANCE();
  // Replaces the base's default of 2, which would draw straight segments.
  order = 4;
}

YqnSplineCatRomKit::~YqnSplineCatRomKit() {}

// Once a spline is affected at all, all its segments are recomputed: the
// first segment of a closed curve depends on its last points.
int YqnSplineCatRomKit::pieceIsAffected(int, SoMFInt32* changed) {
  // Null stands for all points moved, an empty list for none.
  return !changed || changed->getNum() > 0 ? 1 : 0;
}

void YqnSplineCatRomKit::computeBezier(int numCtrl, const SbVec3f* ctrl, SoMFInt32*, int numNet,
                                       SbVec3f* net) {
  computeBez(order.getValue(), numCtrl, ctrl, numNet, net);
}

void YqnSplineCatRomKit::computeBez(int order, int numCtrl, const SbVec3f* ctrl, int numNet,
                                    SbVec3f* net) {
  // For order 4, control point 2 lands on net point 6. With other orders the points between the
  // joints keep what they held.
  for (int i = 0; i < numCtrl && i * (order - 1) < numNet; i++) net[i * (order - 1)] = ctrl[i];
  if (order == 4) computeBezInterior(4, numNet, net);
}

void YqnSplineCatRomKit::computeParam(int n, const SbVec3f* net, float* lengths) {
  for (int i = 0; i + 1 < n; i++) lengths[i] = (net[3 * (i + 1)] - net[3 * i]).length();
}

namespace {
// Weights of the end chord (length a) and its neighbour (length b): a = b = 1 gives 3/6 = 0.5 and
// -1/6. Coincident points give 0 instead of a division by zero.
void endCoefficients(float a, float b, float& c0, float& c1) {
  double d0 = 3.0 * a * (a + b), d1 = 3.0 * b * (a + b);
  c0 = yqnNearZero(d0) ? 0.0f : float((2.0 * a + b) / d0);
  c1 = yqnNearZero(d1) ? 0.0f : float(-a / d1);
}
}  // namespace

// Needs at least three curve points, as it reads net[6] and lengths[1]. The far end mirrors the
// start, with both tangents pointing along the curve.
void YqnSplineCatRomKit::computeEndTangents(int n, const SbVec3f* net, const float* lengths,
                                            SbVec3f& start, SbVec3f& end) {
  float c0, c1;
  endCoefficients(lengths[0], lengths[1], c0, c1);
  start = (net[3] - net[0]) * c0 + (net[6] - net[3]) * c1;
  endCoefficients(lengths[n - 2], lengths[n - 3], c0, c1);
  const SbVec3f* q = net + 3 * (n - 1);
  end = (q[0] - q[-3]) * c0 + (q[-3] - q[-6]) * c1;
}

void YqnSplineCatRomKit::computeBezInterior(int order, int numNet, SbVec3f* net) {
  if (order != 4 || numNet < 4) return;
  int segs = (numNet - 1) / 3;
  std::vector<float> length(segs);
  computeParam(segs + 1, net, length.data());
  for (int j = 1; j < segs; j++) {
    // The tangent at a joint follows the chord between its two neighbours, and both handles lie on
    // it in proportion to their own segment's length. Curve points at x = 0, 1 and 4 have lengths
    // 1 and 3, so d = 12, t = 4/12, and the handles fall at 1 - 1/3 and 1 + 1.
    double d = 3.0 * ((double)length[j - 1] + length[j]);
    SbVec3f t = yqnNearZero(d) ? SbVec3f(0, 0, 0)
                               : (net[3 * (j + 1)] - net[3 * (j - 1)]) * float(1.0 / d);
    net[3 * j - 1] = net[3 * j] - t * length[j - 1];
    net[3 * j + 1] = net[3 * j] + t * length[j];
  }
  const SbVec3f &first = net[0], &last = net[3 * segs];
  bool closed = yqnNearZero(first[0] - last[0]) && yqnNearZero(first[1] - last[1]) &&
                yqnNearZero(first[2] - last[2]);
  if (closed) {
    // The joint is treated like an inner one, with the last segment before it and the first after
    // it.
    double d = 3.0 * ((double)length[segs - 1] + length[0]);
    SbVec3f t = yqnNearZero(d) ? SbVec3f(0, 0, 0)
                               : (net[3] - net[3 * (segs - 1)]) * float(1.0 / d);
    net[3 * segs - 1] = net[0] - t * length[segs - 1];
    net[1] = net[0] + t * length[0];
  } else if (segs >= 2) {
    SbVec3f t0, t1;
    computeEndTangents(segs + 1, net, length.data(), t0, t1);
    net[1] = net[0] + t0 * (length[0] / 3.0f);
    net[3 * segs - 1] = net[3 * segs] - t1 * (length[segs - 1] / 3.0f);
  } else {
    // A single segment: straight handles at a third of the chord.
    net[1] = net[0] + (net[3] - net[0]) / 3.0f;
    net[2] = net[3] - (net[3] - net[0]) / 3.0f;
  }
}
