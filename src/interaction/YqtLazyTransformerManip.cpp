#include "YqtLazyTransformerManip.h"
#include "YqnFullPath.h"
#include "YqtRestingHandles.h"
#include "YqtSurroundScale.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/draggers/SoTransformerDragger.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>

namespace {

// The handle parts of one resting transformer dragger, in its order, but
// for its motion matrix and surround scale, whose places each manipulator
// takes with its own. It is each sleeping manipulator's one child.
SoGroup* handleParts() {
  static SoGroup* parts = nullptr;
  if (parts) return parts;
  SoTransformerDragger* dragger = new SoTransformerDragger;
  dragger->ref();
  // A transformer manipulator's dragger has a surround scale.
  SoNode* surround = dragger->getPart("surroundScale", TRUE);
  // The top separator is not a public part: it is the kit's separator child.
  SoSeparator* top = nullptr;
  SoChildList* children = dragger->getChildren();
  for (int i = 0; i < children->getLength() && !top; i++)
    if ((*children)[i]->isOfType(SoSeparator::getClassTypeId())) top = (SoSeparator*)(*children)[i];
  // Copies of their own, as draggers share some parts. The knobs' anti-squish
  // nodes size the knobs for each manipulator's matrix, as a dragger's do
  // for its own when its knobs are unsquished.
  parts = new SoGroup;
  parts->ref();
  for (int i = 0; i < top->getNumChildren(); i++) {
    SoNode* part = top->getChild(i);
    // The motion matrix, not a public part, is the top separator's matrix transform.
    if (part == surround || part->isOfType(SoMatrixTransform::getClassTypeId())) continue;
    parts->addChild(part->copy());
  }
  YqtRestingHandles::clearNames(parts);
  SoSearchAction search;
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.setType(SoAntiSquish::getClassTypeId());
  search.apply(parts);
  for (int i = 0; i < search.getPaths().getLength(); i++)
    ((SoAntiSquish*)search.getPaths()[i]->getTail())->recalcAlways = TRUE;
  // Drawn for each manipulator under another matrix, which the knobs' sizes
  // depend on: a render cache would be made again at every one.
  search.reset();
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.setType(SoSeparator::getClassTypeId());
  search.apply(parts);
  for (int i = 0; i < search.getPaths().getLength(); i++)
    ((SoSeparator*)search.getPaths()[i]->getTail())->renderCaching = SoSeparator::OFF;
  dragger->unref();
  return parts;
}

// The shared parts drawn and boxed without their traversal.
YqtRestingHandles* restingHandles() {
  static YqtRestingHandles* handles = new YqtRestingHandles(handleParts());
  return handles;
}

// Set while a manipulator's surround scale measures its object: the handles
// of that manipulator are not part of what they surround.
int measuring = 0;
// The manipulator whose surround scale alone is being sized.
YqtLazyTransformerManip* sizing = nullptr;

}  // namespace

SO_NODE_SOURCE(YqtLazyTransformerManip);

void YqtLazyTransformerManip::initClass() {
  SO_NODE_INIT_CLASS(YqtLazyTransformerManip, SoTransformManip, "TransformManip");
}

YqtLazyTransformerManip::YqtLazyTransformerManip()
    : wakeCallback(nullptr), wakeData(nullptr), sized(FALSE), boxKnown(FALSE) {
  SO_NODE_CONSTRUCTOR(YqtLazyTransformerManip);
  // The manipulator's parent holds the object; the box is measured from this
  // node on, as a transformer manipulator's dragger measures it.
  if (YqtSurroundScale::getClassTypeId().isBad()) YqtSurroundScale::initClass();
  surround = new YqtSurroundScale;
  surround->ref();
  surround->numNodesUpToContainer = 1;
  surround->numNodesUpToReset = 0;
  children->append(handleParts());
}

YqtLazyTransformerManip::~YqtLazyTransformerManip() { surround->unref(); }

void YqtLazyTransformerManip::copyContents(const SoFieldContainer* from, SbBool copyConnections) {
  SoTransform::copyContents(from, copyConnections);
}

void YqtLazyTransformerManip::setWakeCallback(WakeCB callback, void* data) {
  wakeCallback = callback;
  wakeData = data;
}

void YqtLazyTransformerManip::resize() {
  surround->invalidate();
  sized = FALSE;
}

// The path's hidden parts are reached through its full-path view.
YQN_FULL_PATH_ACCESS SbBool YqtLazyTransformerManip::replaceTransform(SoPath* path) {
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
  children->remove(0);
  // What a transformer manipulator's constructor builds.
  SoTransformerDragger* dragger = new SoTransformerDragger;
  setDragger(dragger);
  SoSurroundScale* scale = (SoSurroundScale*)dragger->getPart("surroundScale", TRUE);
  scale->numNodesUpToContainer = 4;
  scale->numNodesUpToReset = 3;
  YqtSurroundScale::takeOver(dragger);
  if (wakeCallback) wakeCallback(wakeData, this);
}

// The resting handles where the dragger would draw them: in this node's
// parent's space, moved by this transform and scaled around the object.
void YqtLazyTransformerManip::traverseHandles(SoAction* action) {
  if (!sized) sizeHandles(action);
  SoState* state = action->getState();
  state->push();
  SoTransform::doAction(action);
  measuring++;
  surround->doAction(action);
  measuring--;
  if (sizing != this) {
    // Drawn and boxed from the shared lists and boxes; picked through the
    // parts where the ray meets their box.
    bool served = false;
    if (action->isOfType(SoGLRenderAction::getClassTypeId()))
      served = restingHandles()->render((SoGLRenderAction*)action, &knobSizing);
    else if (action->isOfType(SoGetBoundingBoxAction::getClassTypeId()))
      served = restingHandles()->extendBox((SoGetBoundingBoxAction*)action, &knobSizing);
    else if (action->isOfType(SoRayPickAction::getClassTypeId()))
      served = rayMissesHandles((SoRayPickAction*)action);
    if (!served) children->traverse(action);
  }
  state->pop();
}

// A ray that passes by the handles' box meets none of them: a pick among
// many manipulators tests each one's box, kept while its matrix stays.
bool YqtLazyTransformerManip::rayMissesHandles(SoRayPickAction* action) {
  SoState* state = action->getState();
  const SbMatrix& model = SoModelMatrixElement::get(state);
  if (!boxKnown || !(model == boxMatrix)) {
    if (!restingHandles()->localBox(state, handlesBox, &knobSizing)) return false;
    boxMatrix = model;
    boxKnown = TRUE;
  }
  action->setObjectSpace();
  return !action->intersect(handlesBox, TRUE);
}

// The surround scale measures the object through a path of its own from
// this node's parent: a path from the scene's head, through the nodes above
// the objects, would be one more in their lists of every path through them,
// which Inventor searches as it lets each go.
YQN_FULL_PATH_ACCESS void YqtLazyTransformerManip::sizeHandles(SoAction* action) {
  sized = TRUE;
  const SoFullPath* here = (const SoFullPath*)action->getCurPath();
  if (here->getLength() < 2 || here->getTail() != this) return;
  SoPath* fromParent = new SoPath(here->getNodeFromTail(1));
  fromParent->ref();
  fromParent->append(here->getIndexFromTail(0));
  sizing = this;
  SoGetBoundingBoxAction measure(SbViewportRegion(100, 100));
  measure.apply(fromParent);
  sizing = nullptr;
  fromParent->unref();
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
    // The dragger's surround scale measures the object now, through this
    // node's own path: measured first within the pick below, for the pick
    // culling of the dragger's separators, it fails.
    SoPath* here = action->getCurPath()->copy();
    here->ref();
    SoGetBoundingBoxAction measure(action->getViewportRegion());
    measure.apply(here);
    here->unref();
    // The pick again, now through the dragger's own parts.
    SoNode* root = action->getPickRoot();
    root->ref();
    action->setPickRoot(root);
    root->unrefNoDelete();
  }
  SoTransformManip::handleEvent(action);
}
