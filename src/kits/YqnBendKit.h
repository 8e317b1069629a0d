// The bend cache of an object: ties each of a list of points to a parameter
// on an axis curve, the axis direction there and its offset from the axis
// point, so that after the axis is edited the points follow it, optionally
// scaling their distance from the axis.
#pragma once

#include <Inventor/SbLinear.h>

#include <vector>

class SoCoordinate3;
class SoMFVec3f;
class YqnSplineSetKit;

class YqnBendKit {
 public:
  // The points stay the caller's; without an axis the default one is built.
  YqnBendKit(SoMFVec3f* points, YqnSplineSetKit* axis);
  virtual ~YqnBendKit();

  void computeCache();
  // Moves the points to follow the axis; a factor other than 1 scales their
  // cached offsets from it (successive calls accumulate).
  void compute(float factor);
  YqnSplineSetKit* getAxisCurve() const { return axis; }

  // A vertical Catmull-Rom axis through the centre of the points' box, from
  // its top down to its bottom.
  static YqnSplineSetKit* computeAxis(SoCoordinate3* coords);
  static YqnSplineSetKit* computeAxis(SoMFVec3f& points);
  // Parameter, axis direction and offset of one point; 0 past either end.
  static int computeCacheCoord(YqnSplineSetKit* axis, const SbVec3f& point, float& param,
                               SbVec3f& direction, SbVec3f& offset);

 private:
  YqnSplineSetKit* axis;
  SoMFVec3f* points;
  int valid;
  std::vector<float> params;
  std::vector<SbVec3f> directions;
  std::vector<SbVec3f> offsets;
};
