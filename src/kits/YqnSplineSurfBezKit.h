// A surface patch of tensor-product Bezier cells of a given order in U and
// V. Its net over all cells lies row-major in `bezierCoordinate3`;
// neighbouring cells share a boundary row or column of it.
#pragma once

#include "YqnSplineSurfKit.h"

class SbVec3f;

class YqnSplineSurfBezKit : public YqnSplineSurfKit {
  SO_KIT_HEADER(YqnSplineSurfBezKit);
  SO_KIT_CATALOG_ENTRY_HEADER(bezierCoordinate3);

 public:
  SoSFShort orderU;
  SoSFShort orderV;

  YqnSplineSurfBezKit();
  static void initClass();

  virtual void getNumTessSteps(int& u, int& v);
  // Steps per cell; a direction with three control points or more becomes
  // cubic on the way.
  int getNumTessStepsU();
  int getNumTessStepsV();
  virtual int tessellateSpline(SoMFInt32* changed);
  virtual int patchIsAffected(int u, int v, SoMFInt32* changed);
  virtual void computeBezier(SoMFInt32* changed);
  void tessellateBezier(int u, int v);

 protected:
  virtual ~YqnSplineSurfBezKit();
  int netRowLength();
  int netColumnLength();
};
