#include "YqtLazyTransformerManip.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/draggers/SoTransformerDragger.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>

namespace {

// The handle parts of one resting transformer dragger, in its own order,
// with its motion matrix and surround scale, whose places each manipulator
// takes with its own.
struct Handles {
  SoTransformerDragger* dragger = nullptr;
  SoNode* motion = nullptr;
  SoNode* surround = nullptr;
  SoSeparator* top = nullptr;
};

const Handles& handles() {
  static Handles shared;
  if (!shared.dragger) {
    shared.dragger = new SoTransformerDragger;
    shared.dragger->ref();
    // The top separator is not a public part: it is the kit's separator child.
    SoChildList* children = shared.dragger->getChildren();
    for (int i = 0; i < children->getLength() && !shared.top; i++)
      if ((*children)[i]->isOfType(SoSeparator::getClassTypeId())) shared.top = (SoSeparator*)(*children)[i];
    shared.motion = shared.dragger->getPart("motionMatrix", TRUE);
    shared.surround = shared.dragger->getPart("surroundScale", TRUE);
  }
  return shared;
}

// Set while a manipulator's surround scale measures its object: the handles
// of that manipulator are not part of what they surround.
int measuring = 0;

}  // namespace

SO_NODE_SOURCE(YqtLazyTransformerManip);

void YqtLazyTransformerManip::initClass() {
  SO_NODE_INIT_CLASS(YqtLazyTransformerManip, SoTransformManip, "TransformManip");
}

YqtLazyTransformerManip::YqtLazyTransformerManip() : wakeCallback(nullptr), wakeData(nullptr) {
  SO_NODE_CONSTRUCTOR(YqtLazyTransformerManip);
  // The manipulator's parent holds the object; the box is measured from this
  // node on, as a transformer manipulator's dragger measures it.
  surround = new SoSurroundScale;
  surround->ref();
  surround->numNodesUpToContainer = 1;
  surround->numNodesUpToReset = 0;
}

YqtLazyTransformerManip::~YqtLazyTransformerManip() { surround->unref(); }

void YqtLazyTransformerManip::setWakeCallback(WakeCB callback, void* data) {
  wakeCallback = callback;
  wakeData = data;
}

void YqtLazyTransformerManip::resize() { surround->invalidate(); }

SbBool YqtLazyTransformerManip::replaceTransform(SoPath* path) {
  if (isAwake()) return replaceNode(path);
  SoFullPath* full = (SoFullPath*)path;
  SoNode* tail = full->getTail();
  if (full->getLength() < 2 || !tail->isOfType(SoTransform::getClassTypeId())) return FALSE;
  SoBaseKit* kit = nullptr;
  for (int i = full->getLength() - 2; i >= 0 && !kit; i--)
    if (full->getNode(i)->isOfType(SoBaseKit::getClassTypeId())) kit = (SoBaseKit*)full->getNode(i);
  tail->ref();
  SbBool placed = FALSE;
  if (kit) {
    SbString part = kit->getPartString(path);
    placed = part.getLength() > 0 && kit->setPart(part.getString(), this);
  } else {
    SoNode* parent = full->getNodeFromTail(1);
    if (parent->isOfType(SoGroup::getClassTypeId())) {
      ((SoGroup*)parent)->replaceChild(tail, this);
      placed = TRUE;
    }
  }
  if (placed) transferFieldValues((SoTransform*)tail, this);
  tail->unref();
  return placed;
}

void YqtLazyTransformerManip::wake() {
  if (isAwake()) return;
  // What a transformer manipulator's constructor builds.
  SoTransformerDragger* dragger = new SoTransformerDragger;
  setDragger(dragger);
  SoSurroundScale* scale = (SoSurroundScale*)dragger->getPart("surroundScale", TRUE);
  scale->numNodesUpToContainer = 4;
  scale->numNodesUpToReset = 3;
  if (wakeCallback) wakeCallback(wakeData, this);
}

// The resting handles where the dragger would draw them: in this node's
// parent's space, moved by this transform and scaled around the object.
void YqtLazyTransformerManip::traverseHandles(SoAction* action) {
  const Handles& shared = handles();
  SoChildList* parts = shared.top->getChildren();
  SoState* state = action->getState();
  state->push();
  for (int i = 0; i < parts->getLength(); i++) {
    SoNode* part = (*parts)[i];
    if (part == shared.motion) {
      SoTransform::doAction(action);
    } else if (part == shared.surround) {
      measuring++;
      surround->doAction(action);
      measuring--;
    } else {
      parts->traverse(action, i, i);
    }
  }
  state->pop();
}

// Until the dragger is built, the paths through this node go on into the
// shared handle parts, as they go into a dragger's parts.
SoChildList* YqtLazyTransformerManip::getChildren() const {
  return children->getLength() > 0 ? children : handles().top->getChildren();
}

// Other actions meet the handles only once they are a dragger.
void YqtLazyTransformerManip::doAction(SoAction* action) {
  if (isAwake())
    SoTransformManip::doAction(action);
  else
    SoTransform::doAction(action);
}

void YqtLazyTransformerManip::callback(SoCallbackAction* action) {
  if (isAwake())
    SoTransformManip::callback(action);
  else
    SoTransform::callback(action);
}

void YqtLazyTransformerManip::getMatrix(SoGetMatrixAction* action) {
  if (isAwake())
    SoTransformManip::getMatrix(action);
  else
    SoTransform::getMatrix(action);
}

void YqtLazyTransformerManip::search(SoSearchAction* action) {
  if (isAwake())
    SoTransformManip::search(action);
  else
    SoTransform::search(action);
}

void YqtLazyTransformerManip::GLRender(SoGLRenderAction* action) {
  if (isAwake()) {
    SoTransformManip::GLRender(action);
    return;
  }
  traverseHandles(action);
  SoTransform::GLRender(action);
}

void YqtLazyTransformerManip::getBoundingBox(SoGetBoundingBoxAction* action) {
  if (isAwake()) {
    SoTransformManip::getBoundingBox(action);
    return;
  }
  if (!measuring) traverseHandles(action);
  SoTransform::getBoundingBox(action);
}

void YqtLazyTransformerManip::pick(SoPickAction* action) {
  if (isAwake()) {
    SoTransformManip::pick(action);
    return;
  }
  traverseHandles(action);
  SoTransform::pick(action);
}

void YqtLazyTransformerManip::handleEvent(SoHandleEventAction* action) {
  if (!isAwake()) {
    const SoEvent* event = action->getEvent();
    bool pointer = event->isOfType(SoLocation2Event::getClassTypeId()) ||
                   SO_MOUSE_PRESS_EVENT(event, ANY);
    if (!pointer) return;
    const SoPickedPoint* picked = action->getPickedPoint();
    if (!picked || !picked->getPath()->containsNode(this)) return;
    wake();
    // The pick again, now through the dragger's own parts.
    SoNode* root = action->getPickRoot();
    root->ref();
    action->setPickRoot(root);
    root->unrefNoDelete();
  }
  SoTransformManip::handleEvent(action);
}
