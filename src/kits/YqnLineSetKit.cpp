/*
 * Sets up the line object's catalog with its extra spline part, and builds the default two-point
 * line.
 */
#include "YqnLineSetKit.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>

#include "YqnSplineSetKit.h"

SO_KIT_SOURCE(YqnLineSetKit);

void YqnLineSetKit::initClass() { SO_KIT_INIT_CLASS(YqnLineSetKit, YqnTarvoKit, "YqnTarvoKit"); }

YqnLineSetKit::YqnLineSetKit() {
  SO_KIT_CONSTRUCTOR(YqnLineSetKit);
  SO_KIT_ADD_CATALOG_ENTRY(spline, YqnSplineSetKit, TRUE, this, \x0, TRUE);
  SO_KIT_INIT_INSTANCE();
}

YqnLineSetKit::~YqnLineSetKit() {}

YqnLineSetKit* YqnLineSetKit::newDefault() {
  YqnLineSetKit* kit = new YqnLineSetKit;
  // The reference keeps the kit alive while setPart works on it; unrefNoDelete then takes it back
  // without deleting the kit.
  kit->ref();
  kit->type = LINES;
  SoCoordinate3* ctrl = new SoCoordinate3;
  SbVec3f ends[2] = {SbVec3f(0, 1, 0), SbVec3f(0, -1, 0)};
  ctrl->point.setValues(0, 2, ends);
  YqnSplineSetKit* curve = new YqnSplineSetKit(ctrl, 1, 0);
  kit->setPart("spline", curve);
  // One coordinate node serves both, so the line set draws the curve's own points.
  kit->setPart("coordinate3", curve->getPart("coordinate3", TRUE));
  kit->setPart("shape", new SoLineSet);
  kit->unrefNoDelete();
  return kit;
}
