/*
 * Makes points follow an axis curve. computeCache ties each point to the place on the axis where
 * its offset is perpendicular to the curve, or to an end when it lies beyond one. compute then
 * rebuilds the points from the edited axis and these cached values. The cache must be filled
 * before the axis is edited: compute fills an empty one from the axis as it then is.
 */
#include "YqnBendKit.h"

#include <Inventor/nodes/SoCoordinate3.h>

#include <algorithm>
#include <cmath>

#include "YqnSplineSetKit.h"
#include "YqnUtil.h"

YqnBendKit::YqnBendKit(SoMFVec3f* pts, YqnSplineSetKit* curve)
    : axis(curve ? curve : computeAxis(*pts)), points(pts), valid(0) {
  // Keeps the curve alive as long as this object, whether it was passed in or built here.
  axis->ref();
}

YqnBendKit::~YqnBendKit() { axis->unref(); }

YqnSplineSetKit* YqnBendKit::computeAxis(SoCoordinate3* coords) {
  return computeAxis(coords->point);
}

YqnSplineSetKit* YqnBendKit::computeAxis(SoMFVec3f& pts) {
  SbBox3f box;
  YqnUtil::computeBBoxCoords(pts, box);
  SbVec3f centre = box.getCenter();
  SoCoordinate3* ends = new SoCoordinate3;
  SbVec3f both[2] = {SbVec3f(centre[0], box.getMax()[1], centre[2]),
                     SbVec3f(centre[0], box.getMin()[1], centre[2])};
  ends->point.setValues(0, 2, both);
  return new YqnSplineSetKit(ends, 1, 0);
}

int YqnBendKit::computeCacheCoord(YqnSplineSetKit* axis, const SbVec3f& point, float& param,
                                  SbVec3f& direction, SbVec3f& offset) {
  SoMFVec3f& ctrl = axis->getCtrl();
  const std::vector<float>* cparams;
  const std::vector<SbVec3f>* tangents;
  axis->getCacheParam(cparams, tangents);
  int n = std::min({ctrl.getNum(), (int)cparams->size(), (int)tangents->size()});
  if (n == 0) {
    param = 0;
    direction.setValue(0, -1, 0);
    offset = point;
    return 0;
  }
  std::vector<float> d(n);
  int k = 0;
  for (; k < n; k++) {
    // Signed distance of the point past the plane through this control point, along the tangent.
    // The first plane the point has not passed closes the bracket from k - 1 to k.
    d[k] = (*tangents)[k].dot(point - ctrl[k]);
    if (k == 0 ? d[k] < -1e-6f : d[k] < 1e-6f) break;
  }
  if (k == 0 || k == n) {
    int at = k == 0 ? 0 : n - 1;
    param = k == 0 ? 0.0f : 1.0f;
    direction = (*tangents)[at];
    offset = point - ctrl[at];
    return 0;
  }
  float lower = (*cparams)[k - 1], upper = (*cparams)[k];
  float dLower = d[k - 1], dUpper = d[k];
  for (int step = 0; step < 101; step++) {
    float span = dUpper - dLower;
    // False position: distances 3 and -7 give t = 0.3, so the next guess lies 0.3 of the way from
    // lower to upper.
    float t = std::fabs(span) < 1e-6f ? 0.0f : -dLower / span;
    param = lower + t * (upper - lower);
    SbVec3f at;
    axis->evalPoint(param, &at, &direction);
    offset = point - at;
    float dist = direction.dot(offset);
    if (dist > -0.01f && dist < 0.01f) break;
    // A negative distance means the guess is beyond the point's foot on the axis, so it becomes
    // the new upper end.
    if (dist < -1e-6f) upper = param, dUpper = dist;
    else lower = param, dLower = dist;
  }
  return 1;
}

void YqnBendKit::computeCache() {
  int n = points->getNum();
  params.resize(n);
  directions.resize(n);
  offsets.resize(n);
  for (int i = 0; i < n; i++)
    computeCacheCoord(axis, (*points)[i], params[i], directions[i], offsets[i]);
  valid = 1;
}

void YqnBendKit::compute(float factor) {
  if (!valid) computeCache();
  int n = std::min(points->getNum(), (int)params.size());
  float last = -1.0f;
  SbVec3f at(0, 0, 0), along;
  SbMatrix turn = SbMatrix::identity();
  SbVec3f* p = points->startEditing();
  bool scale = std::fabs(factor - 1.0f) >= 1e-6f;
  for (int i = 0; i < n; i++) {
    // Neighbouring points share one evaluation: after 0.50, a parameter of 0.505 reuses it and
    // 0.512 does not. The start value of -1 forces an evaluation for the first point.
    if (std::fabs(params[i] - last) >= 0.01f) {
      axis->evalPoint(params[i], &at, &along);
      SbRotation(directions[i], along).getValue(turn);
      last = params[i];
    }
    if (scale) offsets[i] *= factor;
    SbVec3f moved;
    turn.multVecMatrix(offsets[i], moved);
    p[i] = at + moved;
  }
  points->finishEditing();
}
