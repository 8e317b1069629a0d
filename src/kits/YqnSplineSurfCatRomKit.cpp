/*
 * Derives the Bezier net of a surface patch from its control points, so that the surface passes
 * through them. computeBezier rebuilds the whole net whatever has changed, first along the columns
 * and then along the rows, while patchIsAffected limits which cells the base kit evaluates again
 * from it.
 */
#include "YqnSplineSurfCatRomKit.h"

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include <vector>

#include "YqnSplineCatRomKit.h"

SO_KIT_SOURCE(YqnSplineSurfCatRomKit);

void YqnSplineSurfCatRomKit::initClass() {
  SO_KIT_INIT_CLASS(YqnSplineSurfCatRomKit, YqnSplineSurfBezKit, "YqnSplineSurfBezKit");
}

YqnSplineSurfCatRomKit::YqnSplineSurfCatRomKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineSurfCatRomKit);
  SO_KIT_INIT_INSTANCE();
  orderU = 4;
  orderV = 4;
}

YqnSplineSurfCatRomKit::~YqnSplineSurfCatRomKit() {}

YqnSplineKit* YqnSplineSurfCatRomKit::newSplineKit(int isU) {
  YqnSplineCatRomKit* spline = new YqnSplineCatRomKit;
  spline->order = isU ? orderU.getValue() : orderV.getValue();
  return spline;
}

// A control point shapes the four cells on each side of it through the
// tangents at its neighbours; points within three of an edge also shape the
// end tangents and the test for a closed row or column, which reach across
// the patch, so a change there recomputes every cell.
int YqnSplineSurfCatRomKit::patchIsAffected(int u, int v, SoMFInt32* changed) {
  if (!changed) return 1;
  int nu = numCtrlPtsU.getValue(), nv = numCtrlPtsV.getValue();
  int stride = numCtrlPtsRow.getValue(), k0 = startCtrlPts.getValue();
  if (stride < 1) return changed->getNum() > 0 ? 1 : 0;
  for (int n = 0; n < changed->getNum(); n++) {
    int a = (*changed)[n];
    if (a < 0) continue;
    // Position within the window: with rows of 10 and a start of 23, point 47 is column 4, row 2.
    int i = a % stride - k0 % stride, k = a / stride - k0 / stride;
    if (i < 0 || k < 0 || i >= nu || k >= nv) continue;
    if (i < 3 || k < 3 || i > nu - 4 || k > nv - 4) return 1;
    // Cell u lies between points u and u + 1, so point 5 reaches cells 3 to 6 in U, and likewise
    // in V.
    if (u >= i - 2 && u <= i + 1 && v >= k - 2 && v <= k + 1) return 1;
  }
  return 0;
}

void YqnSplineSurfCatRomKit::computeBezier(SoMFInt32*) {
  int oU = orderU.getValue(), oV = orderV.getValue();
  int nu = numCtrlPtsU.getValue(), nv = numCtrlPtsV.getValue();
  int rowLen = netRowLength(), colLen = netColumnLength();
  int stride = numCtrlPtsRow.getValue(), k0 = startCtrlPts.getValue();
  SoMFVec3f& ctrl = ((SoCoordinate3*)getPart("ctrlCoordinate3", TRUE))->point;
  SoMFVec3f& netField = ((SoCoordinate3*)getPart("bezierCoordinate3", TRUE))->point;
  if (k0 < 0 || k0 + (nv - 1) * stride + nu > ctrl.getNum()) return;
  netField.setNum(rowLen * colLen);
  SbVec3f* net = netField.startEditing();
  std::vector<SbVec3f> column(colLen);
  for (int i = 0; i < nu; i++) {
    for (int j = 0; j < colLen; j++) column[j] = net[j * rowLen + i * (oU - 1)];
    // Control points land on the cell corners: at order 4 three of them fill slots 0, 3 and 6 of
    // 7, and the interior call fills the slots between.
    for (int j = 0; j < nv; j++) column[j * (oV - 1)] = ctrl[k0 + j * stride + i];
    if (oV == 4 && nv >= 3) YqnSplineCatRomKit::computeBezInterior(4, colLen, column.data());
    for (int j = 0; j < colLen; j++) net[j * rowLen + i * (oU - 1)] = column[j];
  }
  // The column pass has to come first: it gives each net row its corner points, including the rows
  // between control rows, and this pass fills in between them.
  if (oU == 4 && nu >= 3)
    for (int j = 0; j < colLen; j++)
      YqnSplineCatRomKit::computeBezInterior(4, rowLen, net + j * rowLen);
  netField.finishEditing();
}
