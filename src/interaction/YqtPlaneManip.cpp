/*
 * Keeps a plane, its slab and its arrow head in step with a two-point line, from which all three
 * are worked out. A drag arrives through the line manipulator's callback at lineChanged, which
 * first corrects the line, then rebuilds the rest in updatePlane and reports a changed plane. The
 * setPlane calls write the line themselves and then take the same updatePlane step. The end of a
 * drag is reported apart, and only if the plane changed during it.
 */
#include "YqtPlaneManip.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>

#include "YqnSplineSetKit.h"
#include "YqtBoxManip.h"
#include "YqtSplineManip.h"

SO_NODE_SOURCE(YqtPlaneManip);

void YqtPlaneManip::initClass() { SO_NODE_INIT_CLASS(YqtPlaneManip, SoSeparator, "Separator"); }

YqtPlaneManip::YqtPlaneManip(SoSelection* sel, SbPlane* given, SoTransform* xform,
                             ChangeCB changed, FinishCB finished, void* data)
    : selection(sel), matrixXform(nullptr), changeCB(changed), finishCB(finished),
      userData(data), plane(SbVec3f(0, 0, 1), 0.0f), movedInDrag(0) {
  SO_NODE_CONSTRUCTOR(YqtPlaneManip);
  if (given) plane = *given;
  SbVec3f normal = plane.getNormal();
  // The base is the plane's point nearest the origin: normal (0, 0, 1) at distance 5 gives base
  // (0, 0, 5) and tip (0, 0, 6).
  SbVec3f base = normal * plane.getDistanceFromOrigin();
  line = new SoCoordinate3;
  line->ref();
  line->point.setNum(2);
  line->point.set1Value(0, base);
  line->point.set1Value(1, base + normal);

  // The line: two points that may only be moved.
  YqnSplineSetKit* set = new YqnSplineSetKit(line, 1, 1);
  lineManip = new YqtSplineManip(selection, set, xform, 0, 0, 0, 0, 0, 0, 0, 2, lineChangedCB,
                                 this, 1, 0, nullptr);
  lineManip->ref();
  lineManip->setLineMaterial("diffuseColor 1.0 1.0 0.0");
  lineManip->setLineWidth(3);
  lineManip->setFinishCallback(dragFinishedCB, this);
  addChild(lineManip);

  // Drawn in the space of the object's transform, as the line is.
  accumMatrix = YqtBoxManip::transformMatrix(selection, xform);
  // Added after the line manipulator, which is given xform itself, so the matrix acts on the slab
  // and arrow head alone.
  if (xform) {
    matrixXform = new SoMatrixTransform;
    matrixXform->matrix = accumMatrix;
    addChild(matrixXform);
  }
  accumInverse = accumMatrix.inverse();

  // The separator keeps planeXform off the arrow head, which has a transform of its own.
  SoSeparator* slab = new SoSeparator;
  planeXform = new SoTransform;
  slab->addChild(planeXform);
  SoShapeKit* cube = new SoShapeKit;
  cube->setPart("shape", new SoCube);
  cube->set("pickStyle { style UNPICKABLE }");
  cube->set("appearance.material { diffuseColor 0.0 1.0 1.0transparency 0.75 shininess 0.5 }");
  slab->addChild(cube);
  SoShapeKit* outline = new SoShapeKit;
  SoLineSet* edge = new SoLineSet;
  edge->numVertices.setValue(-1);
  outline->setPart("shape", edge);
  const SbVec3f corners[5] = {SbVec3f(-1, 0, 1), SbVec3f(1, 0, 1), SbVec3f(1, 0, -1),
                              SbVec3f(-1, 0, -1), SbVec3f(-1, 0, 1)};
  SoCoordinate3* outlinePoints = (SoCoordinate3*)outline->getPart("coordinate3", TRUE);
  outlinePoints->point.setValues(0, 5, corners);
  outline->set("appearance.material { diffuseColor 0.0 1.0 1.0 } pickStyle { style UNPICKABLE }");
  slab->addChild(outline);
  addChild(slab);

  arrowHead = new SoShapeKit;
  arrowHead->setPart("shape", new SoCone);
  arrowHead->set("pickStyle { style UNPICKABLE } appearance.material { diffuseColor 1.0 1.0 0.0 }");
  addChild(arrowHead);

  // Comes last because it writes to planeXform and arrowHead; it also sets the lastBase and
  // lastTip that lineChanged measures from.
  updatePlane();
}

YqtPlaneManip::~YqtPlaneManip() {
  line->unref();
  lineManip->unref();
}

void YqtPlaneManip::placeLine(const SbVec3f& base, const SbVec3f& tip) {
  line->point.set1Value(0, base);
  line->point.set1Value(1, tip);
  lineManip->dataChanged(YqtSplineManip::ALL_DATA, nullptr, 0);
}

void YqtPlaneManip::setPlane(const SbPlane& p, int notify) {
  SbVec3f normal = p.getNormal();
  SbVec3f base = normal * p.getDistanceFromOrigin();
  // The line goes back to length 1, and with it the slab to the size that length gives.
  placeLine(base, base + normal);
  updatePlane();
  if (notify && changeCB) changeCB(userData, this);
}

// The normal is the transform's turned x axis, matching what getPlaneXform writes: a quarter turn
// about z gives (0, 1, 0). Scale is ignored.
void YqtPlaneManip::setPlane(SoTransform* xform, int notify) {
  if (!xform) return;
  SbVec3f base = xform->translation.getValue(), direction;
  xform->rotation.getValue().multVec(SbVec3f(1, 0, 0), direction);
  placeLine(base, base + direction);
  updatePlane();
  if (notify && changeCB) changeCB(userData, this);
}

void YqtPlaneManip::getPlaneXform(SoTransform* xform) {
  if (!xform) return;
  xform->translation.setValue(line->point[0]);
  xform->rotation.setValue(SbRotation(SbVec3f(1, 0, 0), plane.getNormal()));
}

// A line of no length has no direction: the plane keeps its last normal.
void YqtPlaneManip::updatePlane() {
  SbVec3f base = line->point[0], tip = line->point[1];
  SbVec3f d = tip - base;
  float len = d.length();
  if (len > 1.0e-6f) {
    SbVec3f normal = d / len;
    plane = SbPlane(normal, base);
  }
  SbRotation rot(SbVec3f(0, 1, 0), plane.getNormal());
  planeXform->translation.setValue(base);
  planeXform->rotation.setValue(rot);
  // The cube reaches 1 each way from its centre, so a line of length 1 gives a slab 4 by 4 and
  // 0.01 thick.
  planeXform->scaleFactor.setValue(2 * len, 0.005f, 2 * len);
  SoTransform* arrow = (SoTransform*)arrowHead->getPart("transform", TRUE);
  arrow->scaleFactor.setValue(0.1f * len, 0.1f * len, 0.1f * len);
  arrow->rotation.setValue(rot);
  arrow->translation.setValue(tip - d * (0.05f * len));
  lastBase = base;
  lastTip = tip;
}

void YqtPlaneManip::lineChangedCB(void* data, YqtSplineManip*) { ((YqtPlaneManip*)data)->lineChanged(); }

// Dragging the base carries the tip along, so the plane moves without
// turning; a drag that puts the tip on the base is refused.
void YqtPlaneManip::lineChanged() {
  if (lineManip->getInsertIndex() == 0) {
    // The tip keeps its last offset: with the line last at (0, 0, 0) to (0, 0, 1), a base dragged
    // to (0, 0, 3) puts the tip at (0, 0, 4).
    lineManip->moveVert(1, line->point[0] + (lastTip - lastBase));
  } else if ((line->point[1] - line->point[0]).length() <= 1.0e-6f) {
    lineManip->moveVert(1, lastTip);
    return;
  }
  SbPlane before = plane;
  updatePlane();
  // Pulling the tip along the normal resizes the slab in updatePlane yet leaves the plane equal,
  // so nothing is reported.
  if (plane == before) return;
  movedInDrag = 1;
  if (changeCB) changeCB(userData, this);
}

void YqtPlaneManip::dragFinishedCB(void* data) {
  YqtPlaneManip* self = (YqtPlaneManip*)data;
  if (!self->movedInDrag) return;
  // Cleared before the callback, so the next drag starts afresh.
  self->movedInDrag = 0;
  if (self->finishCB) self->finishCB(self->userData);
}
