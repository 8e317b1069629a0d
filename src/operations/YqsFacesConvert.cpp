/*
 * Turns an object of another kind into a triangle object that stands in the same place. The
 * triangles stay in the source's own space, so the placement is carried over as separate transform
 * fields.
 */
#include "YqsFacesConvert.h"

#include <Inventor/nodekits/SoSeparatorKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoTransform.h>

#include "YqnFacesUtil.h"
#include "YqnUtil.h"

YqnTarvoKit* YqsFacesOf(SoSeparatorKit* node) {
  YqnTarvoKit* faces = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)faces->getPart("coordinate3", TRUE))->point;
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  YqnFacesUtil::makeFaces(node, nullptr, points, shape->coordIndex, 0);
  faces->setPart("shape", shape);
  // TRUE makes Inventor create a missing transform part, so neither pointer is null here, but the
  // source may gain a part.
  SoTransform* from = (SoTransform*)node->getPart("transform", TRUE);
  SoTransform* to = (SoTransform*)faces->getPart("transform", TRUE);
  to->translation = from->translation.getValue();
  to->rotation = from->rotation.getValue();
  to->scaleFactor = from->scaleFactor.getValue();
  to->scaleOrientation = from->scaleOrientation.getValue();
  to->center = from->center.getValue();
  // Copied, so that later edits to one object's material leave the other's alone.
  if (SoNode* material = node->getPart("material", FALSE)) faces->setPart("material", material->copy());
  YqnUtil::setName(faces, YqnUtil::getName(node));
  return faces;
}

