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

// Once the patch is affected at all every cell is recomputed: a closed
// surface depends on points at its far side.
int YqnSplineSurfCatRomKit::patchIsAffected(int, int, SoMFInt32* changed) {
  return !changed || changed->getNum() > 0 ? 1 : 0;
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
    for (int j = 0; j < nv; j++) column[j * (oV - 1)] = ctrl[k0 + j * stride + i];
    if (oV == 4 && nv >= 3) YqnSplineCatRomKit::computeBezInterior(4, colLen, column.data());
    for (int j = 0; j < colLen; j++) net[j * rowLen + i * (oU - 1)] = column[j];
  }
  if (oU == 4 && nu >= 3)
    for (int j = 0; j < colLen; j++)
      YqnSplineCatRomKit::computeBezInterior(4, rowLen, net + j * rowLen);
  netField.finishEditing();
}
