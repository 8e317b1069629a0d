/*
 * Fills one patch's window of the tessellated grid from its window of the control grid. tessellate
 * is the entry: it drops out when the change list misses the window, and chooses between the plain
 * copy here and the virtual tessellateSpline that derived kits replace. The two arrays belong to
 * nodes shared with the set, which must assign the windows and size the output first.
 */
#include "YqnSplineSurfKit.h"

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include "YqnSplineKit.h"

SO_KIT_SOURCE(YqnSplineSurfKit);

void YqnSplineSurfKit::initClass() { SO_KIT_INIT_CLASS(YqnSplineSurfKit, SoBaseKit, "BaseKit"); }

YqnSplineSurfKit::YqnSplineSurfKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineSurfKit);
  SO_KIT_ADD_FIELD(startCtrlPts, (0));
  SO_KIT_ADD_FIELD(numCtrlPtsRow, (0));
  SO_KIT_ADD_FIELD(numCtrlPtsU, (0));
  SO_KIT_ADD_FIELD(numCtrlPtsV, (0));
  SO_KIT_ADD_FIELD(startTessPts, (0));
  SO_KIT_ADD_FIELD(numTessStepsRow, (0));
  SO_KIT_ADD_FIELD(numTessStepsU, (0));
  SO_KIT_ADD_FIELD(numTessStepsV, (0));
  SO_KIT_ADD_CATALOG_ENTRY(ctrlCoordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(coordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_INIT_INSTANCE();
}

YqnSplineSurfKit::~YqnSplineSurfKit() {}

bool YqnSplineSurfKit::inWindow(int a) {
  int stride = numCtrlPtsRow.getValue();
  if (stride <= 0) return false;
  int start = startCtrlPts.getValue();
  // With rows of 10 and a start of 23, a 4 by 4 window covers rows 2 to 5 and columns 3 to 6, so
  // point 45 is inside and 47 is not.
  int row = a / stride, col = a % stride, row0 = start / stride, col0 = start % stride;
  return row >= row0 && row < row0 + numCtrlPtsV.getValue() && col >= col0 &&
         col < col0 + numCtrlPtsU.getValue();
}

int YqnSplineSurfKit::splineIsAffected(SoMFInt32* changed) {
  if (!changed) return 1;
  for (int i = 0; i < changed->getNum(); i++)
    if (inWindow((*changed)[i])) return 1;
  return 0;
}

void YqnSplineSurfKit::getNumTessSteps(int& u, int& v) {
  u = numCtrlPtsU.getValue() - 1;
  v = numCtrlPtsV.getValue() - 1;
}

YqnSplineKit* YqnSplineSurfKit::newSplineKit(int) { return new YqnSplineKit; }

int YqnSplineSurfKit::tessellate(SoMFInt32* changed) {
  if (!getPart("ctrlCoordinate3", FALSE) || !splineIsAffected(changed)) return 0;
  // Fewer than three points both ways, or fewer than two steps both ways, leave nothing to curve.
  // The qualified call goes past the override, so derived kits copy straight as well.
  if ((numCtrlPtsU.getValue() < 3 && numCtrlPtsV.getValue() < 3) ||
      (numTessStepsU.getValue() < 2 && numTessStepsV.getValue() < 2))
    return YqnSplineSurfKit::tessellateSpline(changed);
  return tessellateSpline(changed);
}

// Windows reaching outside the arrays are refused, not read or written.
int YqnSplineSurfKit::tessellateSpline(SoMFInt32* changed) {
  SoMFVec3f& ctrl = ((SoCoordinate3*)getPart("ctrlCoordinate3", TRUE))->point;
  SoMFVec3f& tess = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  int nu = numCtrlPtsU.getValue(), nv = numCtrlPtsV.getValue();
  int stride = numCtrlPtsRow.getValue(), tessStride = numTessStepsRow.getValue() + 1;
  int k0 = startCtrlPts.getValue(), t0 = startTessPts.getValue();
  if (nu < 1 || nv < 1 || stride < nu || k0 < 0 || t0 < 0) return 0;
  // The last row needs just nu points, not a full stride: a start of 23, rows of 10 and a 4 by 4
  // window need 23 + 30 + 4 = 57.
  if (k0 + (nv - 1) * stride + nu > ctrl.getNum()) return 0;
  if (!changed) {
    if (t0 + (nv - 1) * tessStride + nu > tess.getNum()) return 0;
    SbVec3f* out = tess.startEditing();
    for (int v = 0; v < nv; v++)
      for (int u = 0; u < nu; u++) out[t0 + v * tessStride + u] = ctrl[k0 + v * stride + u];
    tess.finishEditing();
    return 1;
  }
  SbVec3f* out = tess.startEditing();
  for (int i = 0; i < changed->getNum(); i++) {
    int a = (*changed)[i], to = t0 + (a - k0);
    if (inWindow(a) && a < ctrl.getNum() && to >= 0 && to < tess.getNum()) out[to] = ctrl[a];
  }
  tess.finishEditing();
  return 1;
}
