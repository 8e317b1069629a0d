// The transform tool's manipulators: made, put on the selected objects and
// taken off again.
#include "YqmTransform.h"
#include "YqmTransformPaths.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <algorithm>
#include <unordered_set>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "YqcTransform.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqmXYZText.h"
#include "YqmXt.h"
#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtLazyTransformerManip.h"
#include "YqtManipList.h"
#include "YqtPlaneManip.h"
#include "YqtSurroundScale.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqxGrid.h"

namespace {

// Every node under a manipulator, each once, in the order a walk first
// meets it.
void collectNodes(SoNode* node, std::unordered_set<SoNode*>& seen, std::vector<SoNode*>& nodes) {
  if (!seen.insert(node).second) return;
  nodes.push_back(node);
  if (SoChildList* children = node->getChildren())
    for (int i = 0; i < children->getLength(); i++) collectNodes((*children)[i], seen, nodes);
}

std::vector<SoNode*> nodesUnder(SoNode* manip) {
  std::unordered_set<SoNode*> seen;
  std::vector<SoNode*> nodes;
  collectNodes(manip, seen, nodes);
  return nodes;
}

SoTransformManip* makeManip(int trackball) {
  SoTransformManip* manip =
      trackball ? (SoTransformManip*)new SoTrackballManip : (SoTransformManip*)new SoTransformerManip;
  YqtSurroundScale::takeOver(manip->getDragger());
  return manip;
}

// A new manipulator's parts copied from the dragger's resources carry the
// resources' names, and Inventor's name tables slow down with every named
// node: with a manipulator on each of many objects, each new one cost more
// than the last. The copies need no name. The resource nodes themselves,
// which every manipulator of the kind shares (found once, as the nodes two
// new manipulators have in common), keep theirs: parts are made from them
// by name.
//
// The copies' separators also draw without render caches. Drawing a new
// manipulator compiled some fourteen display lists for it, which cost the
// GL driver more than the drawing and more with every manipulator alive:
// after Select All of 2,000 objects the first redraw took twice as long
// with them, and later frames were no faster. The resources keep theirs
// (a change to one would notify every manipulator holding it).
//
// Every new manipulator of a kind has the same nodes in the same order, so
// which of them are named copies and separators is learnt once too: asking
// each node for its name searches those same tables.
struct CopiedParts {
  bool known = false;
  size_t nodeCount = 0;
  std::vector<size_t> named;           // places of the named copies
  std::vector<size_t> separators;      // places of the copies' separators
  std::unordered_set<SoNode*> shared;  // the resources
};

bool isSeparator(SoNode* node) { return node->isOfType(SoSeparator::getClassTypeId()); }

void learnCopiedParts(CopiedParts& kind, int trackball) {
  kind.known = true;
  SoTransformManip* one = makeManip(trackball);
  SoTransformManip* other = makeManip(trackball);
  one->ref();
  other->ref();
  std::vector<SoNode*> first = nodesUnder(one), second = nodesUnder(other);
  std::unordered_set<SoNode*> inSecond(second.begin(), second.end());
  for (SoNode* node : first)
    if (inSecond.count(node)) kind.shared.insert(node);
  kind.nodeCount = first.size();
  for (size_t i = 1; i < first.size(); i++) {
    if (kind.shared.count(first[i])) continue;
    if (first[i]->getName().getLength() > 0) kind.named.push_back(i);
    if (isSeparator(first[i])) kind.separators.push_back(i);
  }
  one->unref();
  other->unref();
}

void prepareCopiedParts(SoTransformManip* manip, int trackball) {
  static CopiedParts kinds[2];
  CopiedParts& kind = kinds[trackball];
  if (!kind.known) learnCopiedParts(kind, trackball);
  auto drawUncached = [](SoNode* separator) { ((SoSeparator*)separator)->renderCaching = SoSeparator::OFF; };
  manip->ref();
  std::vector<SoNode*> nodes = nodesUnder(manip);
  if (nodes.size() == kind.nodeCount) {
    for (size_t i : kind.named) nodes[i]->setName("");
    for (size_t i : kind.separators) drawUncached(nodes[i]);
  } else {
    for (size_t i = 1; i < nodes.size(); i++) {
      if (kind.shared.count(nodes[i])) continue;
      if (nodes[i]->getName().getLength() > 0) nodes[i]->setName("");
      if (isSeparator(nodes[i])) drawUncached(nodes[i]);
    }
  }
  manip->unrefNoDelete();
}

}  // namespace

using YqmTransformPaths::outermostObjectAt;
using YqmTransformPaths::pathMatrix;
using YqmTransformPaths::tailXform;

// ---- manipulators ------------------------------------------------------------------

SoTransformManip* YqmTransform::attachManip(SoPath* path, SoTransformManip* manip, int addCB) {
  if (!path) return nullptr;
  // The entry keeps the path the selection has just taken, unless it ends at
  // a level of detail's level: a copy of it would be one more path in the
  // lists that the nodes above the objects keep of every path through them,
  // which Inventor searches whenever a path is made shorter or let go of.
  SoNode* tail = yqnFullTail(path);
  bool level = tail->isOfType(YqnTarvoKit::getClassTypeId()) && ((YqnTarvoKit*)tail)->isLOD.getValue();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  bool justSelected = !level && manager && manager->getNumSelected() > 0 &&
                      manager->getSelectedPath(manager->getNumSelected() - 1) == path;
  SoPath* copy = justSelected ? path : path->copy();
  copy->ref();
  // A level of a level of detail moves with the whole object, unless the
  // level-of-detail window edits that object's levels.
  if (!justSelected && YQM_MAIN.toolMgr && YQM_MAIN.toolMgr->getTool(YqmToolMgr::LOD))
    YQU_HOOK(YqmToolHooks, truncateLODFromTail)(copy, 1);
  copy->ref();
  if (invObjPath) invObjPath->unref();
  invObjPath = copy;
  int found = manips->find(copy);
  if (found >= 0) {
    YqtManipList::Entry* entry = manips->get(found);
    setXformPath(entry->xformPath);
    copy->unref();
    return entry->manip;
  }
  SoNode* kitNode = yqnFullTail(copy);
  if (!kitNode->isOfType(YqnTarvoKit::getClassTypeId())) {
    copy->unref();
    return nullptr;
  }
  YqnTarvoKit* kit = (YqnTarvoKit*)kitNode;
  kit->getPart("transform", TRUE);
  SoPath* xpath = kit->createPathToPart("transform", TRUE, copy);
  if (!xpath) {
    copy->unref();
    return nullptr;
  }
  xpath->ref();
  setXformPath(xpath);
  SoTransformManip* result = nullptr;
  if (manip || hilite_ == MANIP || hilite_ == TRACKBALL) {
    // Among many objects selected at once, all but the first get a
    // manipulator that builds its dragger when the pointer comes onto it.
    int lazy = !manip && hilite_ == MANIP && manager && manager->selectingMany() &&
               manager->getNumSelected() > 1;
    result = manip ? manip : newManip(hilite_ == TRACKBALL, lazy);
    result->ref();
    // The manipulator sizes itself to the object from the path it is given:
    // from the outermost object on, as the box is relative to the object.
    int at = outermostObjectAt(xpath);
    SoPath* local = xpath->copy(at, 0);
    local->ref();
    if (result->isOfType(YqtLazyTransformerManip::getClassTypeId())) {
      YqtLazyTransformerManip* lazy = (YqtLazyTransformerManip*)result;
      lazy->replaceTransform(local);
      lazy->setWakeCallback(wakeCB, this);
      lazy->resize();
    } else {
      result->replaceNode(local);
    }
    local->unref();
    if (addCB && result->getDragger()) {
      SoDragger* dragger = result->getDragger();
      dragger->addStartCallback(manipStartCB, xpath);
      dragger->addMotionCallback(manipMotionCB, xpath);
      dragger->addFinishCallback(manipFinishCB, xpath);
    }
    // One taken back from the pool has its name: naming it again would
    // search every node of that name.
    if (addCB && result->getName() != "Tarvo_Manip") YqnUtil::setName(result, "Tarvo_Manip");
    manips->append(copy, xpath, result);
    result->unrefNoDelete();
  } else {
    manips->append(copy, xpath, nullptr);
  }
  xpath->unref();
  copy->unref();
  return result;
}

void YqmTransform::detachManip(int index) {
  if (index < 0 || index >= manips->getLength()) return;
  YqtManipList::Entry* entry = manips->get(index);
  if (entry->xformPath == xformPath) setXformPath(nullptr);
  if (entry->manip && yqnFullTail(entry->xformPath) == entry->manip) {
    SoDragger* dragger = entry->manip->getDragger();
    if (dragger) {
      dragger->removeStartCallback(manipStartCB, entry->xformPath);
      dragger->removeMotionCallback(manipMotionCB, entry->xformPath);
      dragger->removeFinishCallback(manipFinishCB, entry->xformPath);
    }
    SoTransform* plain = new SoTransform;
    if (entry->manip->replaceManip(entry->xformPath, plain)) keepIdle(entry->manip);
  }
  manips->remove(index);
}

// A lazy manipulator's dragger, once built, is prepared as a new one's and
// calls back as the others do.
void YqmTransform::wakeCB(void* data, YqtLazyTransformerManip* manip) {
  YqmTransform* self = (YqmTransform*)data;
  prepareCopiedParts(manip, 0);
  int at = self->manips->find(manip, 0);
  SoDragger* dragger = manip->getDragger();
  if (at < 0 || !dragger) return;
  SoPath* xpath = self->manips->get(at)->xformPath;
  dragger->addStartCallback(manipStartCB, xpath);
  dragger->addMotionCallback(manipMotionCB, xpath);
  dragger->addFinishCallback(manipFinishCB, xpath);
}

const SbMatrix& YqmTransform::objectInverse() {
  if (invObjPath) {
    invObjMatrix = pathMatrix(invObjPath).inverse();
    invObjPath->unref();
    invObjPath = nullptr;
  }
  return invObjMatrix;
}

SoTransformManip* YqmTransform::newManip(int trackball, int lazy) {
  SoType type = trackball ? SoTrackballManip::getClassTypeId()
                : lazy    ? YqtLazyTransformerManip::getClassTypeId()
                          : SoTransformerManip::getClassTypeId();
  // A lazy one serves where a transformer is asked for, its dragger built.
  SoType lazyType = YqtLazyTransformerManip::getClassTypeId();
  auto transformerLike = [&](SoType t) { return t == lazyType || t == SoTransformerManip::getClassTypeId(); };
  for (size_t i = idleManips.size(); i-- > 0;) {
    SoTransformManip* idle = idleManips[i];
    if (idle->getTypeId() != type && !(transformerLike(type) && transformerLike(idle->getTypeId()))) continue;
    idleManips.erase(idleManips.begin() + (long)i);
    idle->unrefNoDelete();
    if (idle->getTypeId() == lazyType && !lazy) ((YqtLazyTransformerManip*)idle)->wake();
    return idle;
  }
  if (lazy) {
    // Registered with the other manipulators at start-up; a scene set up
    // without them gets it here.
    if (YqtLazyTransformerManip::getClassTypeId().isBad()) YqtLazyTransformerManip::initClass();
    return new YqtLazyTransformerManip;
  }
  SoTransformManip* made = makeManip(trackball);
  prepareCopiedParts(made, trackball ? 1 : 0);
  return made;
}

// Every manipulator taken off is kept: building one costs Inventor about
// half a millisecond, so Select All of thousands of objects after a Deselect
// All takes back the ones it had rather than building them again, and the
// deselection does not tear them down. The pool is never larger than the
// most manipulators shown at once.
void YqmTransform::keepIdle(SoTransformManip* manip) {
  // Held by the manipulator list alone (one in the pool is held by it too).
  if (manip->getRefCount() != 1) return;
  manip->ref();
  idleManips.push_back(manip);
}

void YqmTransform::detachManip(SoPath* path) {
  if (path) detachManip(manips->find(path));
}

void YqmTransform::detachManipFromAll() {
  for (int i = manips->getLength() - 1; i >= 0; i--) detachManip(i);
}

void YqmTransform::attachManipToAll() {
  detachManipFromAll();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!manager) return;
  for (int i = 0; i < manager->getNumSelected(); i++)
    attachManip(manager->getSelectedPath(i), nullptr, 1);
}

void YqmTransform::setXformPath(SoPath* path) {
  if (path != xformPath || target_ != OBJECT) {
    resetNonObj();
    sensor->detach();
    if (xformPath) xformPath->unref();
    xformPath = path;
    object = path ? YqnTarvoKit::getTarvoKitFromTail(path, 0) : nullptr;
    if (object) select(object);
    setTitle();
    if (path) {
      path->ref();
      for (int i = 0; i < 3; i++) angles[i] = sceneAngles[i] = 0;
      SoTransform* xform = tailXform(path);
      // The object's box in the transform's space: the object's separator
      // from the transform on. Both paths start at the object, so the scene's
      // other objects (and their manipulators) are not visited.
      int from = 0;
      for (int i = yqnFullLength(path) - 1; i >= 0; i--)
        if (path->getNode(i) == object) {
          from = i;
          break;
        }
      SoPath* local = path->copy(from, 0);
      local->ref();
      SoPath* cut = local->copy();
      cut->ref();
      for (int i = yqnFullLength(cut) - 2; i >= 0; i--)
        if (cut->getNode(i)->isOfType(SoSeparator::getClassTypeId())) {
          cut->truncate(i + 1);
          break;
        }
      SoGetBoundingBoxAction* box = (SoGetBoundingBoxAction*)YqnUtil::getAction(YqnUtil::BBOX);
      box->setResetPath(local, TRUE, SoGetBoundingBoxAction::ALL);
      box->apply(cut);
      SbXfBox3f xf = box->getXfBoundingBox();
      box->setResetPath(nullptr);
      cut->unref();
      local->unref();
      if (!xf.isEmpty() && xform) {
        SbVec3f low, high;
        ((SbBox3f&)xf).getBounds(low, high);
        localSize = high - low;
        xform->recenter((low + high) / 2.0f);
      } else {
        localSize.setValue(0, 0, 0);
      }
    }
  }
  if (active && path && !sensor->getAttachedNode()) {
    sensor->attach(yqnFullTail(path));
    updateUI(0);
  }
}

SbVec3f YqmTransform::getGlobalBBoxSize() {
  if (!xformPath) return SbVec3f(0, 0, 0);
  SbVec3f t, s;
  SbRotation r, so;
  pathMatrix(xformPath).getTransform(t, r, s, so);
  return SbVec3f(localSize[0] * s[0], localSize[1] * s[1], localSize[2] * s[2]);
}
