/*
 * Evaluates a patch as a grid of Bezier cells, one between each pair of neighbouring control
 * points in U and V. tessellateSpline copies the control points through the base kit while both
 * orders are below 3; otherwise it lets computeBezier fill the net, checks the windows and has
 * tessellateBezier write each affected cell into the shared tessellated array. Here computeBezier
 * is empty and every cell counts as affected, so a derived kit supplies the net and may narrow the
 * work.
 */
#include "YqnSplineSurfBezKit.h"

#include <Inventor/nodes/SoCoordinate3.h>

#include "YqnSplineBezKit.h"

SO_KIT_SOURCE(YqnSplineSurfBezKit);

void YqnSplineSurfBezKit::initClass() {
  SO_KIT_INIT_CLASS(YqnSplineSurfBezKit, YqnSplineSurfKit, "YqnSplineSurfKit");
}

YqnSplineSurfBezKit::YqnSplineSurfBezKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineSurfBezKit);
  SO_KIT_ADD_FIELD(orderU, (2));
  SO_KIT_ADD_FIELD(orderV, (2));
  SO_KIT_ADD_CATALOG_ENTRY(bezierCoordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_INIT_INSTANCE();
  YqnSplineBezKit::computeBinom();
}

YqnSplineSurfBezKit::~YqnSplineSurfBezKit() {}

int YqnSplineSurfBezKit::getNumTessStepsU() {
  if (numCtrlPtsU.getValue() < 3) return 1;
  // Asking for the steps also raises the order to cubic, and the net lengths follow from the
  // order. The set's layout asks before it tessellates, so the orders are settled by then.
  if (orderU.getValue() != 4) orderU = 4;
  return numTessStepsU.getValue();
}

int YqnSplineSurfBezKit::getNumTessStepsV() {
  if (numCtrlPtsV.getValue() < 3) return 1;
  if (orderV.getValue() != 4) orderV = 4;
  return numTessStepsV.getValue();
}

void YqnSplineSurfBezKit::getNumTessSteps(int& u, int& v) {
  u = getNumTessStepsU() * (numCtrlPtsU.getValue() - 1);
  v = getNumTessStepsV() * (numCtrlPtsV.getValue() - 1);
}

int YqnSplineSurfBezKit::netRowLength() {
  return (numCtrlPtsU.getValue() - 1) * (orderU.getValue() - 1) + 1;
}

int YqnSplineSurfBezKit::netColumnLength() {
  return (numCtrlPtsV.getValue() - 1) * (orderV.getValue() - 1) + 1;
}

int YqnSplineSurfBezKit::patchIsAffected(int, int, SoMFInt32*) { return 1; }

void YqnSplineSurfBezKit::computeBezier(SoMFInt32*) {}

int YqnSplineSurfBezKit::tessellateSpline(SoMFInt32* changed) {
  int oU = orderU.getValue(), oV = orderV.getValue();
  if (oU < 3 && oV < 3) return YqnSplineSurfKit::tessellateSpline(changed);
  if (oU < 2 || oV < 2 || oU > YqnSplineBezKit::MAX_ORDER || oV > YqnSplineBezKit::MAX_ORDER)
    return 0;
  computeBezier(changed);
  SoMFVec3f& net = ((SoCoordinate3*)getPart("bezierCoordinate3", TRUE))->point;
  SoMFVec3f& tess = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  int sU = getNumTessStepsU(), sV = getNumTessStepsV();
  int nu = numCtrlPtsU.getValue(), nv = numCtrlPtsV.getValue();
  // Index of the window's last point. A 4 by 4 patch with 5 steps per cell and rows of 15 steps,
  // starting at 0, gives 3 * 5 * 16 + 15 = 255.
  int last = startTessPts.getValue() + (nv - 1) * sV * (numTessStepsRow.getValue() + 1) +
             (nu - 1) * sU;
  if (net.getNum() < netRowLength() * netColumnLength() || last >= tess.getNum() ||
      numTessStepsRow.getValue() < (nu - 1) * sU)
    return 0;
  for (int v = 0; v + 1 < nv; v++)
    for (int u = 0; u + 1 < nu; u++)
      if (patchIsAffected(u, v, changed)) tessellateBezier(u, v);
  tess.touch();
  return 1;
}

void YqnSplineSurfBezKit::tessellateBezier(int u, int v) {
  int oU = orderU.getValue(), oV = orderV.getValue();
  int sU = getNumTessStepsU(), sV = getNumTessStepsV();
  const SbVec3f* net = ((SoCoordinate3*)getPart("bezierCoordinate3", TRUE))->point.getValues(0);
  SoMFVec3f& tess = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  int rowLen = netRowLength(), tessStride = numTessStepsRow.getValue() + 1;
  SbVec3f cell[YqnSplineBezKit::MAX_ORDER][YqnSplineBezKit::MAX_ORDER];
  // The cell is turned so that cell[i] runs in V, as the evaluation below needs its V points side
  // by side.
  for (int i = 0; i < oU; i++)
    for (int j = 0; j < oV; j++) cell[i][j] = net[(v * (oV - 1) + j) * rowLen + u * (oU - 1) + i];
  SbVec3f* out = tess.startEditing() + startTessPts.getValue() + v * sV * tessStride + u * sU;
  float dt = yqnNearZero(sV) ? 0.0f : 1.0f / sV, t = 0.0f;
  SbVec3f row[YqnSplineBezKit::MAX_ORDER];
  for (int s = 0; s <= sV; s++, t += dt, out += tessStride) {
    // Each step in V reduces the cell to one row of control points, and that row is then stepped
    // in U.
    for (int i = 0; i < oU; i++) YqnSplineBezKit::evalHornBez(oV, cell[i], t, row[i]);
    YqnSplineBezKit::tessellateHornBez(oU, row, sU, out);
  }
  tess.finishEditing();
}
