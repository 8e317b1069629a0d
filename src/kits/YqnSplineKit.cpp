/*
 * Draws a spline as straight segments and evaluates points along it. tessellate is the way in: it
 * checks the control points and the list of changes, then calls the virtual tessellateSpline, or
 * this class's own copy where a curve has too few points or steps. The coordinate nodes may serve
 * several splines, so tessellation writes inside this spline's window. evalPointLen measures
 * through the virtual evalPoint and so serves derived curves too.
 */
#include "YqnSplineKit.h"

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>

SO_KIT_SOURCE(YqnSplineKit);

void YqnSplineKit::initClass() { SO_KIT_INIT_CLASS(YqnSplineKit, SoBaseKit, "BaseKit"); }

YqnSplineKit::YqnSplineKit() : lastSteps(0) {
  SO_KIT_CONSTRUCTOR(YqnSplineKit);
  SO_KIT_ADD_FIELD(startCtrlPts, (0));
  SO_KIT_ADD_FIELD(numCtrlPts, (0));
  SO_KIT_ADD_FIELD(startTessPts, (0));
  SO_KIT_ADD_FIELD(numTessSteps, (4));
  SO_KIT_ADD_FIELD(isStartNew, (0));
  SO_KIT_ADD_CATALOG_ENTRY(ctrlCoordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(coordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_INIT_INSTANCE();
}

YqnSplineKit::~YqnSplineKit() {}

int YqnSplineKit::splineIsAffected(SoMFInt32* changed) {
  if (!changed) return 1;
  // The window is half open: start 3 and count 4 cover points 3 to 6. A joint lies in the windows
  // of both splines that share it, so moving it affects both.
  int first = startCtrlPts.getValue(), end = first + numCtrlPts.getValue();
  for (int i = 0; i < changed->getNum(); i++) {
    int k = (*changed)[i];
    if (k >= first && k < end) return 1;
  }
  return 0;
}

int YqnSplineKit::tessellate(SoMFInt32* changed) {
  // FALSE keeps the lookup from creating the part; without control points there is nothing to
  // draw.
  if (!getPart("ctrlCoordinate3", FALSE)) return 0;
  if (!splineIsAffected(changed)) return 0;
  SoMFVec3f& ctrl = ((SoCoordinate3*)getPart("ctrlCoordinate3", TRUE))->point;
  SoMFVec3f& tess = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  int n = numCtrlPts.getValue(), m = numTessSteps.getValue();
  if (n >= 3 && m >= 2)
    return tessellateSpline(n, startCtrlPts.getValue(), ctrl, changed, m, startTessPts.getValue(),
                            tess);
  // The qualified call bypasses the override, so a short or coarse spline gets one tessellated
  // point per control point, whatever its class.
  return YqnSplineKit::tessellateSpline(n, startCtrlPts.getValue(), ctrl, changed, m,
                                        startTessPts.getValue(), tess);
}

int YqnSplineKit::getNumTessSteps() {
  lastSteps = numCtrlPts.getValue() - 1;
  return lastSteps;
}

// Windows outside the arrays are refused rather than read or written past
// their ends; the set keeps them inside when it lays them out. A spline of
// one point (a piece just started) is that point: the set keeps a place for
// it, which the curve's line draws.
int YqnSplineKit::tessellateSpline(int numCtrl, int startCtrl, SoMFVec3f& ctrl,
                                   SoMFInt32* changed, int, int startTess, SoMFVec3f& tess) {
  if (numCtrl < 1 || startCtrl < 0 || startTess < 0) return 0;
  if (startCtrl + numCtrl > ctrl.getNum() || startTess + numCtrl > tess.getNum()) return 0;
  const SbVec3f* from = ctrl.getValues(0);
  SbVec3f* to = tess.startEditing();
  if (!changed) {
    for (int i = 0; i < numCtrl; i++) to[startTess + i] = from[startCtrl + i];
  } else {
    for (int i = 0; i < changed->getNum(); i++) {
      // The list holds set-wide indices: with startCtrl 3, changed point 5 is point 2 of this
      // window. Indices outside the window are passed over.
      int d = (*changed)[i] - startCtrl;
      if (d >= 0 && d < numCtrl) to[startTess + d] = from[startCtrl + d];
    }
  }
  tess.finishEditing();
  return 1;
}

void YqnSplineKit::evalPoint(int i, float t, SbVec3f* point, SbVec3f* tangent) {
  SoCoordinate3* node = (SoCoordinate3*)getPart("ctrlCoordinate3", FALSE);
  // A refused index leaves point and tangent untouched, so callers set them beforehand if they
  // read them regardless.
  if (!node || i < 0 || i + 1 >= node->point.getNum()) return;
  SbVec3f a = node->point[i], b = node->point[i + 1];
  if (point) *point = a * (1.0f - t) + b * t;
  if (tangent) {
    *tangent = b - a;
    tangent->normalize();
  }
}

void YqnSplineKit::evalPointLen(int i, float s, SbVec3f* point, SbVec3f* tangent) {
  // With one step the segment is straight, and the fraction of length is t itself.
  if (numTessSteps.getValue() == 1) {
    evalPoint(i, s, point, tangent);
    return;
  }
  const int count = 20;
  const float dt = 1.0f / (count - 1);
  SbVec3f p[count];
  float length[count];
  for (int j = 0; j < count; j++) {
    // Gives the sample a defined value should evalPoint refuse the index.
    p[j].setValue(0, 0, 0);
    evalPoint(i, j * dt, &p[j], nullptr);
    length[j] = j == 0 ? 0.0f : length[j - 1] + (p[j] - p[j - 1]).length();
  }
  // The samples' running lengths are searched for the interval holding the goal, and t is
  // interpolated within it. With lengths 2 at sample 4, 3 at sample 5 and a goal of 2.5, j is 5, f
  // is 0.5 and t is 4.5/19.
  float goal = s * length[count - 1];
  int j = 1;
  while (j < count - 1 && !(goal - length[j] < 1e-6f)) j++;
  float span = length[j] - length[j - 1];
  // A segment of no length gives t = 0 rather than a division by zero.
  float f = yqnNearZero(span) ? 0.0f : (goal - length[j - 1]) / span;
  evalPoint(i, (j - 1 + f) * dt, point, tangent);
}

int YqnSplineKit::isSimilarType(YqnSplineKit* other) {
  return other && other->getTypeId() == getTypeId() &&
                 other->startCtrlPts.getValue() == startCtrlPts.getValue() &&
                 other->numCtrlPts.getValue() == numCtrlPts.getValue()
             ? 1
             : 0;
}
