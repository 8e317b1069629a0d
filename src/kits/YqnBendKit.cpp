#include "YqnBendKit.h"

#include "YqnSplineSetKit.h"

// Waiting for the bend cache: the axis through the object's coordinates is
// computed here once it exists; until then the axis is an empty curve.
YqnSplineSetKit* YqnBendKit::computeAxis(SoCoordinate3*) { return new YqnSplineSetKit; }
