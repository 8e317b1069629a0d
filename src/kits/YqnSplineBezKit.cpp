/*
 * Turns the stretch between two neighbouring control points into a Bezier segment of `order` net
 * points and samples it into the tessellated points. The base's tessellate calls tessellateSpline,
 * which sizes the net, lets the virtual computeBezier fill it and samples the segments
 * pieceIsAffected names. evalPoint reads the same net later, so it shows the curve as last
 * tessellated. The binomial table is shared by all instances and filled on first use.
 */
#include "YqnSplineBezKit.h"

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>

SO_KIT_SOURCE(YqnSplineBezKit);

namespace {
float binom[YqnSplineBezKit::MAX_ORDER][YqnSplineBezKit::MAX_ORDER];
bool binomReady = false;

// Orders outside 3 ... 6 tessellate as straight segments.
bool isCurved(int order) { return order >= 3 && order <= YqnSplineBezKit::MAX_ORDER; }
}  // namespace

void YqnSplineBezKit::initClass() {
  SO_KIT_INIT_CLASS(YqnSplineBezKit, YqnSplineKit, "YqnSplineKit");
}

YqnSplineBezKit::YqnSplineBezKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineBezKit);
  SO_KIT_ADD_FIELD(order, (2));
  SO_KIT_ADD_CATALOG_ENTRY(bezierCoordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_INIT_INSTANCE();
  computeBinom();
}

YqnSplineBezKit::~YqnSplineBezKit() {}

void YqnSplineBezKit::computeBinom() {
  if (binomReady) return;
  binomReady = true;
  for (int n = 0; n < MAX_ORDER; n++) {
    binom[n][0] = 1.0f;
    // Each entry comes from the one to its left: row 4 runs 1, 1*4/1 = 4, 4*3/2 = 6, 6*2/3 = 4,
    // and then 1.
    for (int k = 1; k < n; k++) binom[n][k] = binom[n][k - 1] * (n - k + 1) / k;
    binom[n][n] = 1.0f;
  }
}

const float* YqnSplineBezKit::getBinomRow(int n) {
  // Lets the static evaluators work before any kit has been constructed.
  computeBinom();
  return n >= 0 && n < MAX_ORDER ? binom[n] : nullptr;
}

int YqnSplineBezKit::getNumTessSteps() {
  int n = numCtrlPts.getValue();
  // Must agree with what tessellateSpline writes: 5 control points at 4 steps give 16 intervals
  // when curved, 4 when straight.
  lastSteps = n >= 3 && isCurved(order.getValue()) ? (n - 1) * numTessSteps.getValue() : n - 1;
  return lastSteps;
}

int YqnSplineBezKit::isSimilarType(YqnSplineKit* other) {
  // The base check comes first: it establishes that both are of the same class, which the cast
  // relies on.
  return YqnSplineKit::isSimilarType(other) &&
                 ((YqnSplineBezKit*)other)->order.getValue() == order.getValue()
             ? 1
             : 0;
}

int YqnSplineBezKit::pieceIsAffected(int, SoMFInt32*) { return 1; }

void YqnSplineBezKit::computeBezier(int, const SbVec3f*, SoMFInt32*, int, SbVec3f*) {}

int YqnSplineBezKit::tessellateSpline(int numCtrl, int startCtrl, SoMFVec3f& ctrl,
                                      SoMFInt32* changed, int numSteps, int startTess,
                                      SoMFVec3f& tess) {
  int n = order.getValue();
  if (numCtrl < 3 || !isCurved(n))
    return YqnSplineKit::tessellateSpline(numCtrl, startCtrl, ctrl, changed, numSteps, startTess,
                                          tess);
  int segs = numCtrl - 1;
  // The window needs segs * numSteps + 1 places: 4 control points at 5 steps fill 16.
  if (startCtrl < 0 || startTess < 0 || numSteps < 1 || startCtrl + numCtrl > ctrl.getNum() ||
      startTess + segs * numSteps + 1 > tess.getNum())
    return 0;
  SoMFVec3f& netField = ((SoCoordinate3*)getPart("bezierCoordinate3", TRUE))->point;
  // Equals segs * (n - 1) + 1, as neighbouring segments share a net point: 4 control points of
  // order 4 give 4 + 3 * 2 = 10.
  int numNet = numCtrl + segs * (n - 2);
  netField.setNum(numNet);
  SbVec3f* net = netField.startEditing();
  computeBezier(numCtrl, ctrl.getValues(startCtrl), changed, numNet, net);
  netField.finishEditing();
  SbVec3f* out = tess.startEditing();
  // A segment's last point is also the next one's first; both write the same net point there.
  for (int s = 0; s < segs; s++)
    if (pieceIsAffected(s, changed))
      tessellateBezier(n, net + s * (n - 1), numSteps, out + startTess + s * numSteps);
  tess.finishEditing();
  return 1;
}

void YqnSplineBezKit::tessellateBezier(int n, const SbVec3f* net, int steps, SbVec3f* out) {
  tessellateHornBez(n, net, steps, out);
}

void YqnSplineBezKit::tessellateHornBez(int n, const SbVec3f* net, int steps, SbVec3f* out) {
  float dt = yqnNearZero(steps) ? 0.0f : 1.0f / steps;
  out[0] = net[0];
  float t = dt;
  for (int j = 1; j < steps; j++, t += dt) evalHornBez(n, net, t, out[j]);
  // The ends are copied from the net, so rounding in the summed t cannot open a gap between
  // segments.
  out[steps] = net[n - 1];
}

void YqnSplineBezKit::evalHornBez(int n, const SbVec3f* net, float t, SbVec3f& out) {
  if (yqnNearZero(t)) {
    out = net[0];
    return;
  }
  if (yqnNearZero(t - 1.0f)) {
    out = net[n - 1];
    return;
  }
  // n may be at most MAX_ORDER; beyond it the row is null.
  const float* c = getBinomRow(n - 1);
  float u = 1.0f - t, power = 1.0f;
  SbVec3f r = net[0] * u;
  // Horner's scheme: multiplying by u on each pass builds up the powers of 1 - t. For n = 4 and t
  // = 0.5 the weights come out as 1/8, 3/8, 3/8 and 1/8.
  for (int i = 1; i <= n - 2; i++) {
    power *= t;
    r = (r + net[i] * (power * c[i])) * u;
  }
  out = r + net[n - 1] * (power * t);
}

void YqnSplineBezKit::computeDeriv(int n, const SbVec3f* net, SbVec3f* out) {
  for (int k = 0; k + 1 < n; k++) out[k] = net[k + 1] - net[k];
}

void YqnSplineBezKit::evalPoint(int i, float t, SbVec3f* point, SbVec3f* tangent) {
  int n = order.getValue();
  SoCoordinate3* netNode = (SoCoordinate3*)getPart("bezierCoordinate3", FALSE);
  int s = i - startCtrlPts.getValue();
  // Falls back to the straight segment in the cases where tessellate draws one, and where the net
  // does not reach this segment.
  if (numCtrlPts.getValue() < 3 || !isCurved(n) || numTessSteps.getValue() < 2 || !netNode ||
      s < 0 || s * (n - 1) + n > netNode->point.getNum()) {
    YqnSplineKit::evalPoint(i, t, point, tangent);
    return;
  }
  const SbVec3f* net = netNode->point.getValues(s * (n - 1));
  if (point) evalHornBez(n, net, t, *point);
  if (tangent) {
    SbVec3f deriv[MAX_ORDER];
    // The derivative is a Bezier curve with one net point fewer; the missing degree factor drops
    // out when the tangent is normalized.
    computeDeriv(n, net, deriv);
    evalHornBez(n - 1, deriv, t, *tangent);
    tangent->normalize();
  }
}
