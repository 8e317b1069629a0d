/*
 * Adapts a plain coordinate node to the spline manipulator: the node is wrapped in a spline set
 * kit, and the base class does the editing and the notifying.
 */
#include "YqtLineManip.h"

#include <Inventor/nodes/SoCoordinate3.h>

#include "YqnSplineSetKit.h"

SO_NODE_SOURCE(YqtLineManip);

void YqtLineManip::initClass() { SO_NODE_INIT_CLASS(YqtLineManip, YqtSplineManip, "YqtSplineManip"); }

static YqnSplineSetKit* polylineOver(SoCoordinate3* points) {
  // A null node is replaced by a fresh one, so the base class is handed a kit with a coordinate
  // node either way.
  return new YqnSplineSetKit(points ? points : new SoCoordinate3, 1, 1);
}

YqtLineManip::YqtLineManip(SoGroup* root, SoCoordinate3* points, SoTransform* xform, int boxSelect,
                           int allowAdd, int addEnds, int bigMarkers, int allowNewPieces,
                           int maxPoints, ChangedCB changed, void* userData, int continuousNotify,
                           int shareEvents, YqtXYZText* xyzText)
    : YqtSplineManip(root, polylineOver(points), xform, boxSelect, allowAdd, addEnds, bigMarkers,
                     0, 0, allowNewPieces, maxPoints, changed, userData, continuousNotify,
                     shareEvents, xyzText) {
  SO_NODE_CONSTRUCTOR(YqtLineManip);
}

YqtLineManip::~YqtLineManip() {}
