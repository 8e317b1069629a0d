#include "YqtSurroundScale.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoLevelOfDetail.h>

#include "YqnFullPath.h"

SO_NODE_SOURCE(YqtSurroundScale);

void YqtSurroundScale::initClass() { SO_NODE_INIT_CLASS(YqtSurroundScale, SoSurroundScale, "SurroundScale"); }

YqtSurroundScale::YqtSurroundScale() { SO_NODE_CONSTRUCTOR(YqtSurroundScale); }

YqtSurroundScale::~YqtSurroundScale() {}

void YqtSurroundScale::takeOver(SoDragger* dragger) {
  SoNode* part = dragger ? dragger->getPart("surroundScale", FALSE) : nullptr;
  if (!part || !part->isOfType(SoSurroundScale::getClassTypeId())) return;
  // Registered with the other nodes at start-up; a scene set up without
  // them gets it here.
  if (getClassTypeId().isBad()) initClass();
  if (part->isOfType(getClassTypeId())) return;
  SoSurroundScale* old = (SoSurroundScale*)part;
  YqtSurroundScale* scale = new YqtSurroundScale;
  scale->numNodesUpToContainer = old->numNodesUpToContainer.getValue();
  scale->numNodesUpToReset = old->numNodesUpToReset.getValue();
  scale->setDoingTranslations(old->isDoingTranslations());
  dragger->setPart("surroundScale", scale);
}

// The index after the last level of detail on the whole path (its hidden
// parts included), or 0.
YQN_FULL_PATH_ACCESS static int belowLastLevelOfDetail(const SoPath* path) {
  const SoFullPath* full = (const SoFullPath*)path;
  int below = 0;
  for (int i = 0; i + 1 < full->getLength(); i++)
    if (full->getNode(i)->isOfType(SoLOD::getClassTypeId()) ||
        full->getNode(i)->isOfType(SoLevelOfDetail::getClassTypeId()))
      below = i + 1;
  return below;
}

// The whole path from its node at `from` on, referenced.
YQN_FULL_PATH_ACCESS static SoPath* pathFrom(const SoPath* whole, int from) {
  const SoFullPath* path = (const SoFullPath*)whole;
  SoPath* part = new SoPath(path->getNode(from));
  part->ref();
  for (int i = from + 1; i < path->getLength(); i++) part->append(path->getIndex(i));
  return part;
}

// The container and the reset point are the nodes that many places above
// this one on the action's path; the box counts what lies under the
// container from the reset point on, this node not included.
void YqtSurroundScale::measure(SoAction* action, const SbMatrix& inverse) {
  cachedScale.setValue(1, 1, 1);
  cachedInvScale.setValue(1, 1, 1);
  cachedTranslation.setValue(0, 0, 0);
  const SoFullPath* here = (const SoFullPath*)action->getCurPath();
  int length = here->getLength();
  int upToContainer = numNodesUpToContainer.getValue();
  int upToReset = numNodesUpToReset.getValue();
  // Nothing to surround yet: measured again next time.
  if (upToContainer <= 0 || upToContainer >= length) return;
  SoPath* container = here->copy(0, length - upToContainer);
  container->ref();
  SoPath* reset = upToReset >= 0 && upToReset < upToContainer ? here->copy(0, length - upToReset) : nullptr;
  if (reset) reset->ref();
  // A level of detail lets no box action along a path through to the level
  // it shows (the box would be empty, the handles a unit box at the
  // origin): the box is measured from the node below the last one, placed
  // by the matrix down to it.
  int below = belowLastLevelOfDetail(container);
  SbMatrix placing = SbMatrix::identity();
  if (below > 0) {
    SoPath* above = container->copy(0, below);
    above->ref();
    SoGetMatrixAction down(SoViewportRegionElement::get(action->getState()));
    down.apply(above);
    placing = down.getMatrix();
    above->unref();
    auto from = [&](const SoPath* whole) { return pathFrom(whole, below); };
    SoPath* inner = from(container);
    container->unref();
    container = inner;
    if (reset) {
      SoPath* innerReset = from(reset);
      reset->unref();
      reset = innerReset;
    }
  }
  SbBox3f box;
  {
    SoGetBoundingBoxAction measuring(SoViewportRegionElement::get(action->getState()));
    if (reset) measuring.setResetPath(reset, FALSE, SoGetBoundingBoxAction::BBOX);
    SbBool ignoring = isIgnoreInBbox();
    setIgnoreInBbox(TRUE);
    measuring.apply(container);
    setIgnoreInBbox(ignoring);
    SbXfBox3f xfBox = measuring.getXfBoundingBox();
    xfBox.transform(placing);
    xfBox.transform(inverse);
    box = xfBox.project();
  }
  if (reset) reset->unref();
  container->unref();
  cacheOK = TRUE;
  if (box.isEmpty()) return;
  SbVec3f min = box.getMin(), max = box.getMax();
  for (int i = 0; i < 3; i++) cachedScale[i] = (max[i] - min[i]) * 0.5f;
  // A flat side is given a hundredth of the size, so that the handles keep
  // some thickness.
  float least = (float)(cachedScale.length() * 0.01);
  for (int i = 0; i < 3; i++) {
    float& side = cachedScale[i];
    if (side >= 0 && least > side) side = least;
    if (side < 0 && side > -least) side = -least;
    cachedInvScale[i] = 1.0f / side;
  }
  if (doTranslations) cachedTranslation = (min + max) * 0.5f;
}

void YqtSurroundScale::doAction(SoAction* action) {
  if (!cacheOK) measure(action, SoModelMatrixElement::get(action->getState()).inverse());
  SoSurroundScale::doAction(action);
}

// Inventor's own render, pick and callback go to its own doAction.
void YqtSurroundScale::callback(SoCallbackAction* action) { YqtSurroundScale::doAction(action); }

void YqtSurroundScale::GLRender(SoGLRenderAction* action) { YqtSurroundScale::doAction(action); }

void YqtSurroundScale::pick(SoPickAction* action) { YqtSurroundScale::doAction(action); }

void YqtSurroundScale::getMatrix(SoGetMatrixAction* action) {
  if (!cacheOK) measure(action, action->getInverse());
  SoSurroundScale::getMatrix(action);
}
