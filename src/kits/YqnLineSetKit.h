// The Lines object: a polyline through the tessellated points of a spline
// curve, which the user edits by its control points.
#pragma once

#include "YqnTarvoKit.h"

class YqnLineSetKit : public YqnTarvoKit {
  SO_KIT_HEADER(YqnLineSetKit);
  SO_KIT_CATALOG_ENTRY_HEADER(spline);

 public:
  YqnLineSetKit();
  static void initClass();
  // A vertical Catmull-Rom line from (0, 1, 0) to (0, -1, 0), unreferenced.
  static YqnLineSetKit* newDefault();

 protected:
  virtual ~YqnLineSetKit();
};
