// The bend cache of an object. Waiting for the bend cache: this holds the
// default axis an object kit asks for.
#pragma once

class SoCoordinate3;
class YqnSplineSetKit;

class YqnBendKit {
 public:
  // The default axis curve of an object with these coordinates.
  static YqnSplineSetKit* computeAxis(SoCoordinate3* coords);
};
