#include "YqnSplineSetKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include "YqnSplineKit.h"

SO_KIT_SOURCE(YqnSplineSetKit);

void YqnSplineSetKit::initClass() {
  SO_KIT_INIT_CLASS(YqnSplineSetKit, SoBaseKit, "BaseKit");
}

YqnSplineSetKit::YqnSplineSetKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineSetKit);
  SO_KIT_ADD_FIELD(isJoinEnds, (0));
  SO_KIT_ADD_CATALOG_ENTRY(ctrlCoordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(coordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(splineList, SoGroup, TRUE, this, \x0, YqnSplineKit, TRUE);
  SO_KIT_INIT_INSTANCE();
}

YqnSplineSetKit::~YqnSplineSetKit() {}

int YqnSplineSetKit::getNumSplines() {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineList", FALSE);
  return list ? list->getNumChildren() : 0;
}

YqnSplineKit* YqnSplineSetKit::getSpline(int n) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineList", FALSE);
  if (!list || n < 0 || n >= list->getNumChildren()) return nullptr;
  return (YqnSplineKit*)list->getChild(n);
}

// Waiting for the spline curves: packing and tessellation of the pieces.
void YqnSplineSetKit::pack(int, int) {}

void YqnSplineSetKit::tessellate(SoMFInt32*) {}
