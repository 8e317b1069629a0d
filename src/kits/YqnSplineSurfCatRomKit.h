// A Catmull-Rom surface through its control points with chord-length
// parameters in each direction, kept as bicubic Bezier cells.
#pragma once

#include "YqnSplineSurfBezKit.h"

class YqnSplineSurfCatRomKit : public YqnSplineSurfBezKit {
  SO_KIT_HEADER(YqnSplineSurfCatRomKit);

 public:
  YqnSplineSurfCatRomKit();
  static void initClass();

  virtual YqnSplineKit* newSplineKit(int isU);
  virtual int patchIsAffected(int u, int v, SoMFInt32* changed);
  virtual void computeBezier(SoMFInt32* changed);

 protected:
  virtual ~YqnSplineSurfCatRomKit();
};
