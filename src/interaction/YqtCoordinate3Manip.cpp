/*
 * Keeps one vertex of a coordinate field and the translation of a child dragger equal, in both
 * directions. A field sensor copies the vertex into the dragger's motion matrix, and the dragger's
 * value callback writes the matrix's translation back into the field. Both directions go through
 * `attached`, which falls back to the node's own `point`, and `editIndex`, which picks the vertex.
 * The traversal methods visit the dragger first and then, except for getMatrix, let the coordinate
 * node do its own part.
 */
#include "YqtCoordinate3Manip.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/draggers/SoHandleBoxDragger.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cstdio>

SO_NODE_SOURCE(YqtCoordinate3Manip);

void YqtCoordinate3Manip::initClass() {
  SO_NODE_INIT_CLASS(YqtCoordinate3Manip, SoCoordinate3, "Coordinate3");
}

YqtCoordinate3Manip::YqtCoordinate3Manip() {
  SO_NODE_CONSTRUCTOR(YqtCoordinate3Manip);
  SO_NODE_ADD_FIELD(editIndex, (0));
  // The child list and `attached` must exist before setDragger below, which reads both.
  children = new SoChildList(this);
  point.setNum(0);
  attached = &point;
  sensor = new SoFieldSensor(fieldSensorCB, this);
  // Priority 0 makes the sensor fire at once when the field changes, not later from the delay
  // queue.
  sensor->setPriority(0);
  sensor->attach(&point);
  SoHandleBoxDragger* dragger = new SoHandleBoxDragger;
  setDragger(dragger);
  // Only the translating box stays: no extruders, no uniform-scale corners.
  // The dragger's parts are named "extruderN" and "uniformN"; an extruder
  // left at a face's centre would take every press on the point and scale.
  char name[64];
  for (int i = 1; i <= 6; i++) {
    snprintf(name, sizeof name, "extruder%d", i);
    dragger->setPart(name, new SoSeparator);
    snprintf(name, sizeof name, "extruder%dActive", i);
    dragger->setPart(name, new SoSeparator);
  }
  for (int i = 1; i <= 8; i++) {
    snprintf(name, sizeof name, "uniform%d", i);
    dragger->setPart(name, new SoSeparator);
    snprintf(name, sizeof name, "uniform%dActive", i);
    dragger->setPart(name, new SoSeparator);
  }
}

YqtCoordinate3Manip::~YqtCoordinate3Manip() {
  // Takes the value callback off the dragger while the child list still exists, so a dragger held
  // elsewhere cannot call into a destroyed node.
  setDragger(nullptr);
  delete sensor;
  delete children;
}

SoDragger* YqtCoordinate3Manip::getDragger() {
  if (children->getLength() > 0 && (*children)[0]->isOfType(SoDragger::getClassTypeId()))
    return (SoDragger*)(*children)[0];
  return nullptr;
}

void YqtCoordinate3Manip::setDragger(SoDragger* dragger) {
  SoDragger* old = getDragger();
  if (old) {
    old->removeValueChangedCallback(valueChangedCB, this);
    children->remove(0);
  }
  if (!dragger) return;
  if (children->getLength() > 0) children->remove(0);
  children->append(dragger);
  // The dragger is placed before the callback is added, so this first placement is not written
  // back to the field.
  vertexToDragger();
  dragger->addValueChangedCallback(valueChangedCB, this);
}

void YqtCoordinate3Manip::attach(SoMFVec3f* field, int index, const SbVec3f* scale) {
  // A null field means the node's own `point`. With index -1 the sensor changes fields, but
  // `editIndex` and the dragger stay as they are.
  attached = field ? field : &point;
  sensor->detach();
  if (index != -1) {
    editIndex.setValue(index);
    vertexToDragger();
    SoDragger* dragger = getDragger();
    if (scale && dragger && dragger->isOfType(SoHandleBoxDragger::getClassTypeId()))
      ((SoHandleBoxDragger*)dragger)->scaleFactor.setValue(*scale);
  }
  sensor->attach(attached);
}

void YqtCoordinate3Manip::detach() { attach(&point, -1, nullptr); }

int YqtCoordinate3Manip::isAttached() { return attached && attached != &point ? 1 : 0; }

SoChildList* YqtCoordinate3Manip::getChildren() const { return children; }

SoNode* YqtCoordinate3Manip::copy(SbBool copyConnections) const {
  YqtCoordinate3Manip* result = (YqtCoordinate3Manip*)SoCoordinate3::copy(copyConnections);
  SoDragger* own = ((YqtCoordinate3Manip*)this)->getDragger();
  // The dragger lives in the child list, not in a field, so it is copied separately and replaces
  // the one the copy holds.
  if (own) result->setDragger((SoDragger*)own->copy(copyConnections));
  return result;
}

void YqtCoordinate3Manip::vertexToDragger() {
  SoDragger* dragger = getDragger();
  int index = editIndex.getValue();
  if (!dragger || index < 0 || index >= attached->getNum()) return;
  // Starting from the current motion matrix keeps the dragger's scale and rotation; only the
  // translation row is replaced. An index outside the field leaves the dragger where it is.
  SbMatrix motion = dragger->getMotionMatrix();
  const SbVec3f& v = (*attached)[index];
  motion[3][0] = v[0];
  motion[3][1] = v[1];
  motion[3][2] = v[2];
  dragger->setMotionMatrix(motion);
}

void YqtCoordinate3Manip::fieldSensorCB(void* data, SoSensor*) {
  ((YqtCoordinate3Manip*)data)->vertexToDragger();
}

void YqtCoordinate3Manip::valueChangedCB(void* data, SoDragger* dragger) {
  YqtCoordinate3Manip* self = (YqtCoordinate3Manip*)data;
  const SbMatrix& motion = dragger->getMotionMatrix();
  SbVec3f t(motion[3][0], motion[3][1], motion[3][2]);
  // The sensor is off during the write, so the new value does not come back through
  // vertexToDragger. The comparison skips the write when the translation is unchanged, as when
  // only the scale changed.
  self->sensor->detach();
  int index = self->editIndex.getValue();
  if (index >= 0 && index < self->attached->getNum() && (*self->attached)[index] != t)
    self->attached->set1Value(index, t);
  self->sensor->attach(self->attached);
}

void YqtCoordinate3Manip::traverseChildren(SoAction* action) {
  int numIndices;
  const int* indices;
  // On a path, children after the one the path runs through are skipped: for a path through child
  // 0 the range is 0 to 0.
  if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH)
    children->traverse(action, 0, indices[numIndices - 1]);
  else
    children->traverse(action);
}

void YqtCoordinate3Manip::doAction(SoAction* action) {
  traverseChildren(action);
  SoCoordinate3::doAction(action);
}

void YqtCoordinate3Manip::GLRender(SoGLRenderAction* action) {
  traverseChildren(action);
  SoCoordinate3::GLRender(action);
}

void YqtCoordinate3Manip::callback(SoCallbackAction* action) {
  traverseChildren(action);
  SoCoordinate3::callback(action);
}

void YqtCoordinate3Manip::handleEvent(SoHandleEventAction* action) {
  traverseChildren(action);
  SoCoordinate3::handleEvent(action);
}

void YqtCoordinate3Manip::pick(SoPickAction* action) {
  traverseChildren(action);
  SoCoordinate3::pick(action);
}

void YqtCoordinate3Manip::getMatrix(SoGetMatrixAction* action) {
  int numIndices;
  const int* indices;
  // The base class is not called, because points add nothing to a matrix.
  switch (action->getPathCode(numIndices, indices)) {
    case SoAction::IN_PATH:
      children->traverse(action, 0, indices[numIndices - 1]);
      break;
    case SoAction::OFF_PATH:
      children->traverse(action);
      break;
    default:
      break;
  }
}

void YqtCoordinate3Manip::getBoundingBox(SoGetBoundingBoxAction* action) {
  SbVec3f sum(0, 0, 0);
  int count = 0;
  for (int i = 0; i < children->getLength(); i++) {
    children->traverse(action, i, i);
    if (action->isCenterSet()) {
      sum += action->getCenter();
      count++;
      // Each centre is added to the sum and then reset, so that the next child starts without one.
      // Centres (2,0,0) and (4,0,0) give (3,0,0).
      action->resetCenter();
    }
  }
  SoCoordinate3::getBoundingBox(action);
  if (action->isCenterSet()) {
    sum += action->getCenter();
    count++;
    action->resetCenter();
  }
  // FALSE because the averaged centres are already transformed; the current matrix must not be
  // applied again.
  if (count) action->setCenter(sum / float(count), FALSE);
}
