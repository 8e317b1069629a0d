#include "YqnSplineKit.h"

SO_KIT_SOURCE(YqnSplineKit);

void YqnSplineKit::initClass() { SO_KIT_INIT_CLASS(YqnSplineKit, SoBaseKit, "BaseKit"); }

YqnSplineKit::YqnSplineKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineKit);
  SO_KIT_ADD_FIELD(startCtrlPts, (0));
  SO_KIT_ADD_FIELD(numCtrlPts, (0));
  SO_KIT_ADD_FIELD(startTessPts, (0));
  SO_KIT_ADD_FIELD(numTessSteps, (0));
  SO_KIT_ADD_FIELD(isStartNew, (0));
  SO_KIT_INIT_INSTANCE();
}

YqnSplineKit::~YqnSplineKit() {}

int YqnSplineKit::isSimilarType(YqnSplineKit* other) {
  return other && other->getTypeId() == getTypeId() &&
                 other->startCtrlPts.getValue() == startCtrlPts.getValue() &&
                 other->numCtrlPts.getValue() == numCtrlPts.getValue()
             ? 1
             : 0;
}
