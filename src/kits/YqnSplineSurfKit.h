// One patch of a spline surface: a rectangular window into the surface's
// control grid (row-major, a row running in U) and one into its tessellated
// grid. The plain patch copies its control points straight.
#pragma once

#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoMFInt32;
class YqnSplineKit;

class YqnSplineSurfKit : public SoBaseKit {
  SO_KIT_HEADER(YqnSplineSurfKit);
  SO_KIT_CATALOG_ENTRY_HEADER(ctrlCoordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(coordinate3);

 public:
  SoSFShort startCtrlPts;
  SoSFShort numCtrlPtsRow;
  SoSFShort numCtrlPtsU;
  SoSFShort numCtrlPtsV;
  SoSFShort startTessPts;
  SoSFShort numTessStepsRow;
  SoSFShort numTessStepsU;
  SoSFShort numTessStepsV;

  YqnSplineSurfKit();
  static void initClass();

  // Fills the window's tessellated points; 0 when nothing was done.
  int tessellate(SoMFInt32* changed);
  int splineIsAffected(SoMFInt32* changed);
  // Tessellated intervals of the window in U and V.
  virtual void getNumTessSteps(int& u, int& v);
  // A new spline for one row (isU) or column of this surface.
  virtual YqnSplineKit* newSplineKit(int isU);
  virtual int tessellateSpline(SoMFInt32* changed);

 protected:
  virtual ~YqnSplineSurfKit();
  // 1 when control point a lies inside the window.
  bool inWindow(int a);
};
