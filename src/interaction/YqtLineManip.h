// A spline manipulator over a plain coordinate node: the points are edited
// as a polyline of straight splines, and new splines are never started.
#pragma once

#include "YqtSplineManip.h"

class YqtLineManip : public YqtSplineManip {
  SO_NODE_HEADER(YqtLineManip);

 public:
  YqtLineManip(SoGroup* root = nullptr, SoCoordinate3* points = nullptr,
               SoTransform* xform = nullptr, int boxSelect = 1, int allowAdd = 1,
               int addEnds = 1, int bigMarkers = 1, int allowNewPieces = 1, int maxPoints = -1,
               ChangedCB changed = nullptr, void* userData = nullptr, int continuousNotify = 1,
               int shareEvents = 0, YqtXYZText* xyzText = nullptr);
  static void initClass();

 protected:
  virtual ~YqtLineManip();
};
