// A Catmull-Rom spline that may stand for a circular arc. No arc fit is made:
// it tessellates as a Catmull-Rom spline and clears its flag on the way.
#pragma once

#include "YqnSplineCatRomKit.h"

class YqnSplineArcKit : public YqnSplineCatRomKit {
  SO_KIT_HEADER(YqnSplineArcKit);

 public:
  SoSFShort isArc;

  YqnSplineArcKit();
  static void initClass();

  virtual int tessellateSpline(int numCtrl, int startCtrl, SoMFVec3f& ctrl, SoMFInt32* changed,
                               int numSteps, int startTess, SoMFVec3f& tess);
  // 1 when the control points lie on a circular arc: always 0 here.
  int getArc(int numCtrl, int startCtrl, SoMFVec3f& ctrl, SbVec3f& centre, float& radius);

 protected:
  virtual ~YqnSplineArcKit();
};
