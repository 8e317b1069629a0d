// The curve kit: control points, tessellated points and the list of spline
// pieces. Waiting for the spline curves: this holds the parts and fields that
// scene files carry, so that an object's axis reads and writes; evaluation
// and tessellation come with the spline pieces.
#pragma once

#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoMFInt32;
class YqnSplineKit;

class YqnSplineSetKit : public SoBaseKit {
  SO_KIT_HEADER(YqnSplineSetKit);
  SO_KIT_CATALOG_ENTRY_HEADER(ctrlCoordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(coordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(splineList);

 public:
  SoSFShort isJoinEnds;

  YqnSplineSetKit();
  static void initClass();

  int getNumSplines();
  YqnSplineKit* getSpline(int n);
  // A non-zero flag empties the tessellated points; 0 tessellates again.
  void pack(int flag, int second);
  virtual void tessellate(SoMFInt32* selection);

 protected:
  virtual ~YqnSplineSetKit();
};
