/*
 * Asks for an arc fit first and otherwise tessellates as the Catmull-Rom base does. Since getArc
 * returns 0, the first tessellation clears isArc and goes on to the base.
 */
#include "YqnSplineArcKit.h"

SO_KIT_SOURCE(YqnSplineArcKit);

void YqnSplineArcKit::initClass() {
  SO_KIT_INIT_CLASS(YqnSplineArcKit, YqnSplineCatRomKit, "YqnSplineCatRomKit");
}

YqnSplineArcKit::YqnSplineArcKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineArcKit);
  SO_KIT_ADD_FIELD(isArc, (1));
  SO_KIT_INIT_INSTANCE();
}

YqnSplineArcKit::~YqnSplineArcKit() {}

int YqnSplineArcKit::getArc(int, int, SoMFVec3f&, SbVec3f&, float&) { return 0; }

int YqnSplineArcKit::tessellateSpline(int numCtrl, int startCtrl, SoMFVec3f& ctrl,
                                      SoMFInt32* changed, int numSteps, int startTess,
                                      SoMFVec3f& tess) {
  SbVec3f centre;
  float radius;
  // The answer goes back into the field, so the next test sees it, and later calls skip the fit
  // until isArc is set again.
  if (isArc.getValue()) isArc = getArc(numCtrl, startCtrl, ctrl, centre, radius);
  if (isArc.getValue()) return 0;
  return YqnSplineCatRomKit::tessellateSpline(numCtrl, startCtrl, ctrl, changed, numSteps,
                                              startTess, tess);
}
