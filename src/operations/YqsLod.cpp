/*
 * Edits the levels of an object through two nodes: levelGroup holds the levels as children, and
 * rangeLOD holds the switching distances being edited. activateOp finds both, or wraps a plain
 * object to create them, then enters EDIT mode, where setCurrLevel makes, shows and selects
 * levels. The ranges are handed to the group when the mode returns to IDLE. Index i in the range
 * list belongs to child i of the group, so code that adds or removes a level has to change both
 * together.
 */
#include "YqsLod.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoWWWAnchor.h>

#include <cmath>
#include <string>

#include "YqcLod.h"
#include "YqcObjectList.h"
#include "YqmObjectList.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"

namespace {

bool isKit(SoNode* node) { return node && node->isOfType(YqnTarvoKit::getClassTypeId()); }

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

SoWWWAnchor* anchorOf(SoNode* node) {
  return isKit(node) ? (SoWWWAnchor*)((YqnTarvoKit*)node)->getAlternate(SoWWWAnchor::getClassTypeId(), 0)
                     : nullptr;
}

// The first path from the scene selection to the node, referenced.
SoPath* pathTo(SoSelection* selection, SoNode* node) {
  // The search action owns the path it finds and drops it on destruction, so a copy is returned
  // and the caller must unref it. Searching all children also reaches nodes that an ordinary
  // traversal would skip, such as levels that are not showing.
  if (!selection || !node) return nullptr;
  SoSearchAction search;
  search.setNode(node);
  search.setInterest(SoSearchAction::FIRST);
  search.setSearchingAll(TRUE);
  search.apply(selection);
  SoPath* path = search.getPath() ? search.getPath()->copy() : nullptr;
  if (path) path->ref();
  return path;
}

}  // namespace

YqsLod::YqsLod(SoSelection* sel)
    : YqmOperation(sel, 1), mode(IDLE), levelGroup(nullptr), rangeLOD(nullptr), currLevel(0) {
  snprintf(toolName, sizeof toolName, "%s", "Level of Detail");
  cancelCB = YqcLodCancel;
}

YqsLod::~YqsLod() {}

SoSeparatorKit* YqsLod::canEditObject(SoNode* node, int) {
  return node && node->isOfType(SoSeparatorKit::getClassTypeId()) ? (SoSeparatorKit*)node : nullptr;
}

void YqsLod::activateOp(SoNode* node) {
  YqmProjectMgr* m = manager();
  // Everything from an earlier session is cleared before the first early return, so a refused node
  // leaves no old groups behind for the other methods to work on.
  object = nullptr;
  manip = nullptr;
  levelGroup = rangeLOD = nullptr;
  if (!m || !isKit(node)) return;
  m->deselectAll();
  SoPath* path = pathTo(selection, node);
  YqnTarvoKit* kit = (YqnTarvoKit*)node;
  currLevel = 0;
  // Three cases follow: the node is a level-of-detail object already, it is one level inside such
  // an object, or it is a plain object that gets wrapped as the first level of a new one.
  if (YqnTarvoKit::getType(kit) == YqnTarvoKit::LOD) {
    object = kit;
    levelGroup = (SoLOD*)YqnTarvoKit::getWrapNode(kit);
    rangeLOD = (SoLOD*)kit->getAlternate(SoLOD::getClassTypeId(), 0);
  } else if (kit->isLOD.getValue() && path) {
    int at = -1;
    YqnTarvoKit* whole = YqnTarvoKit::getTarvoKitFromTail(path, 1, &at);
    SoNode* parent = yqnFullLength(path) > 1 ? yqnFullNodeFromTail(path, 1) : nullptr;
    // The group must be the direct parent of the level. If it is not, object stays null and the
    // activation is given up further down.
    if (whole && parent && parent->isOfType(SoLOD::getClassTypeId())) {
      object = whole;
      levelGroup = (SoLOD*)parent;
      currLevel = levelGroup->findChild(kit);
      rangeLOD = (SoLOD*)whole->getAlternate(SoLOD::getClassTypeId(), 0);
    }
  } else {
    std::string name = YqnUtil::getName(kit);
    std::string levelName = name + "_LOD_1";
    // The original gives up its name first, so that the whole can take it over: an object \"Tree\"
    // becomes the level \"Tree_LOD_1\" inside a new whole called \"Tree\".
    m->replaceName(name.c_str(), levelName.c_str());
    YqnTarvoKit* whole = YqmProjectMgr::newTarvoKit(YqnTarvoKit::LOD);
    whole->ref();
    levelGroup = new SoLOD;
    rangeLOD = new SoLOD;
    YqnTarvoKit::setWrapNode(whole, levelGroup);
    whole->setAlternate(rangeLOD, 1);
    YqnUtil::setName(whole, name.c_str());
    // This reference keeps the object alive between leaving its old parent and joining the group.
    // The whole is added while the object is still in place, because its parent is found through
    // the object.
    kit->ref();
    m->addObjToSameParent(whole, kit, 1);
    m->removeObj(kit, nullptr, 0);
    levelGroup->addChild(kit);
    kit->isLOD = 1;
    // An anchor belongs to the whole and not to one level, so it moves up. The extra reference
    // carries it over the moment when neither kit holds it.
    if (SoWWWAnchor* anchor = anchorOf(kit)) {
      anchor->ref();
      kit->removeAlternate(SoWWWAnchor::getClassTypeId(), -1);
      whole->setAlternate(anchor, 1);
      anchor->unref();
    }
    kit->unref();
    object = whole;
    whole->unrefNoDelete();
    // Level -1 stands for the current one, here 0, so the first switching distance is the present
    // distance from the camera.
    setRangeView(-1);
    yqcObjectListNames(0);
  }
  if (path) path->unref();
  if (!object || !levelGroup) {
    object = nullptr;
    return;
  }
  // An object without separate ranges gets a node that starts with the group's own values, so that
  // later edits have a list to work on.
  if (!rangeLOD) {
    rangeLOD = new SoLOD;
    rangeLOD->range = levelGroup->range;
    ((YqnTarvoKit*)object)->setAlternate(rangeLOD, 1);
  }
  // findChild answers -1 for a node that is not a child, and the first level is used then.
  if (currLevel < 0) currLevel = 0;
  select(object);
  setMode(EDIT);
}

void YqsLod::deactivateOp(int) { setMode(IDLE); }

void YqsLod::setMode(Mode newMode) {
  if (manager()) manager()->deselectAll();
  if (newMode == EDIT) {
    mode = EDIT;
    setCurrLevel(currLevel, 0, nullptr);
  } else {
    // The edited ranges go to the group before the mode changes. Both pointers can be null here,
    // since deactivateOp also runs after an activation that was refused.
    if (rangeLOD && levelGroup) YqnVRMLUtil::setFromLOD(rangeLOD, levelGroup);
    mode = IDLE;
  }
}

int YqsLod::getNumLevels() { return levelGroup ? levelGroup->getNumChildren() : 0; }

// A trailing empty child counts as a child but not as a real level: three children with an empty
// last one make two real levels.
int YqsLod::numRealLevels() { return getNumLevels() - (isLastEmpty() ? 1 : 0); }

void YqsLod::selectLevel(SoNode* level) {
  YqmProjectMgr* m = manager();
  if (!m || !isKit(level)) return;
  // An object that is being worked on by an operation is left out of the selection.
  if (YQM_MAIN.toolMgr && YQM_MAIN.toolMgr->inOperation((SoSeparatorKit*)level, 1)) return;
  m->selectObj((SoSeparatorKit*)level);
}

// Goes to a level, making it first when it lies past the end or insert is set. Take one level with
// range 10: asking for level 1 copies level 0 to index 1 with range 20, while inserting at 0 puts
// the copy in front with range 5, giving 5 and 10. A plain move to an existing level changes no
// ranges.
void YqsLod::setCurrLevel(int level, int insert, SoSeparatorKit* given) {
  if (!levelGroup || !rangeLOD) return;
  YqmProjectMgr* m = manager();
  if (m) m->deselectAll();
  int real = numRealLevels();
  if (level < 0) level = 0;
  bool atEnd = level >= real;
  // Clamping to the number of real levels puts an appended level in front of a trailing empty
  // child, which therefore stays last.
  if (atEnd) level = real;
  currLevel = level;
  int neighbour = insert ? level : level - 1;
  if ((atEnd || insert) && neighbour >= 0 && neighbour < getNumLevels()) {
    SoNode* source = levelGroup->getChild(neighbour);
    SoNode* made = given;
    if (!made && isKit(source)) {
      bool edited = YQM_MAIN.toolMgr && YQM_MAIN.toolMgr->inOperation((SoSeparatorKit*)source, 1);
      made = edited ? YqnUtil::copyNode(source) : ((YqnTarvoKit*)source)->duplicate();
    }
    if (made) {
      made->ref();
      if (isKit(made)) ((YqnTarvoKit*)made)->isLOD = 1;
      levelGroup->insertChild(made, level);
      if (m) m->addRemoveNamesUnderNode(made, 1, 1);
      // Listed in the order of the levels, as a saved scene lists them.
      if (m && m->getObjectList() && level + 1 < levelGroup->getNumChildren() && isKit(made)) {
        m->getObjectList()->moveBefore((SoSeparatorKit*)made, (SoSeparatorKit*)levelGroup->getChild(level + 1));
        yqcObjectListNames(0);
      }
      made->unref();
      // The neighbour's range is read before the list is opened up: on an insert the neighbour has
      // the same index as the new slot, and its value moves one place on.
      float distance = getRange(neighbour) * (insert ? 0.5f : 2.0f);
      rangeLOD->range.insertSpace(level < rangeLOD->range.getNum() ? level : rangeLOD->range.getNum(), 1);
      setRange(distance, level);
      // A neighbour without a range yields 0, and doubling can pass the upper limit. In both cases
      // the present view distance takes the place of the computed one.
      if (distance > 1.0e30f + 1.0e-6f || fabsf(distance) < 1.0e-6f) setRangeView(level);
    }
  }
  YqnVRMLUtil::setLODLevel(levelGroup, currLevel);
  // The current level can equal the number of children when no level could be made, so the index
  // is checked before use.
  if (currLevel < getNumLevels()) selectLevel(levelGroup->getChild(currLevel));
}

// Returns 0 for a level that has no entry in the list, which setCurrLevel takes as a sign to use
// the view distance.
float YqsLod::getRange(int level) {
  if (level == -1) level = currLevel;
  if (!rangeLOD || level < 0 || level >= rangeLOD->range.getNum()) return 0.0f;
  return rangeLOD->range[level];
}

void YqsLod::setRange(float distance, int level) {
  if (level == -1) level = currLevel;
  if (!rangeLOD || level < 0) return;
  SoMFFloat& range = rangeLOD->range;
  // A list shorter than the levels is filled up with this distance.
  for (int i = range.getNum(); i < level; i++) range.set1Value(i, distance);
  range.set1Value(level, distance);
}

void YqsLod::setRangeView(int level) {
  if (!object) return;
  SbBox3f box = YqnUtil::computeBBox(object);
  SbVec3f centre = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getCenter();
  SoCamera* camera = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getCamera() : nullptr;
  SbVec3f eye = camera ? camera->position.getValue() : SbVec3f(0, 0, 0);
  SbMatrix toObject;
  YqnUtil::getAccumMatrix(selection, object, toObject);
  // The eye is brought through the inverse of the object's accumulated matrix, so that the
  // distance is not measured straight in world units. Without a camera the eye starts from the
  // origin.
  toObject.inverse().multVecMatrix(eye, eye);
  setRange((centre - eye).length(), level);
}

int YqsLod::isLastEmpty() {
  int n = getNumLevels();
  // A last child that is not a kit marks the empty level; setLastEmpty adds a bare separator for
  // that purpose.
  return n > 0 && !isKit(levelGroup->getChild(n - 1)) ? 1 : 0;
}

void YqsLod::setLastEmpty(int on) {
  // The flag is compared directly with the 0 or 1 of isLastEmpty, so callers must pass exactly 0
  // or 1.
  if (!levelGroup || on == isLastEmpty()) return;
  if (on) {
    SoSeparator* empty = new SoSeparator;
    empty->setName((std::string(YqnUtil::getName(object)) + "_LOD").c_str());
    levelGroup->addChild(empty);
  } else {
    levelGroup->removeChild(getNumLevels() - 1);
  }
}

void YqsLod::remove(int level) {
  if (level == -1) level = currLevel;
  // Level 0 and the trailing empty child are refused, so at least one real level remains. It also
  // means that level - 1 below is an existing level, and setCurrLevel moves there without making a
  // new one.
  if (!levelGroup || level <= 0 || level >= numRealLevels()) return;
  SoNode* gone = levelGroup->getChild(level);
  // Removing the child may drop its last reference, and the node is still needed for the name
  // clean-up before that.
  gone->ref();
  if (manager() && isKit(gone)) {
    manager()->deselectAll();
    manager()->addRemoveNamesUnderNode(gone, 0, 1);
  }
  levelGroup->removeChild(level);
  gone->unref();
  if (level < rangeLOD->range.getNum()) rangeLOD->range.deleteValues(level, 1);
  setCurrLevel(level - 1, 0, nullptr);
}

void YqsLod::setLod(SoSeparatorKit* given) {
  YqmProjectMgr* m = manager();
  if (!m || !levelGroup || !object) return;
  bool fromSelection = !given;
  if (!given) {
    int n = m->getNumSelected();
    given = n > 0 ? m->getSelectedObj(n - 1) : nullptr;
  }
  if (!given) {
    YqmError::userError("Please select an object to set current level of detail");
    return;
  }
  // The level-of-detail object itself (or a group holding it) cannot become
  // one of its own levels.
  SoPath* inside = pathTo(selection, object);
  // The path runs from the scene selection down to the edited object, so finding the given node on
  // it covers both the object itself and every group above it.
  bool holdsThis = inside && inside->containsNode(given);
  if (inside) inside->unref();
  if ((isKit(given) && ((YqnTarvoKit*)given)->isLOD.getValue()) || holdsThis) {
    YqmError::userError("Cannot set to an object that is already a level of detail");
    return;
  }
  m->deselectAll();
  SoWWWAnchor* anchor = anchorOf(given);
  // The whole takes over the anchor of a level, so two anchors would compete for one place. The
  // check comes before anything is moved, and a refusal leaves the scene as it was.
  if (anchor && anchorOf(object)) {
    YqmError::userError("Selected object has a WWW Anchor, that may confilct with the existing "
                        "anchor. Please remove its anchor before setting level of detail");
    return;
  }
  given->ref();
  if (fromSelection) m->removeObj(given, nullptr, 1);
  if (anchor) {
    anchor->ref();
    ((YqnTarvoKit*)given)->removeAlternate(SoWWWAnchor::getClassTypeId(), -1);
    ((YqnTarvoKit*)object)->setAlternate(anchor, 1);
    anchor->unref();
  }
  SoNode* replaced = levelGroup->getChild(currLevel < getNumLevels() ? currLevel : getNumLevels() - 1);
  // When the empty last level is being filled it has no placement to pass on, so with two or more
  // real levels the transform comes from another one: level 0, or level 1 if the current level is
  // 0.
  bool wasEmpty = !isKit(replaced);
  SoNode* transformFrom = replaced;
  if (wasEmpty && numRealLevels() >= 2)
    transformFrom = levelGroup->getChild(currLevel == 0 ? 1 : 0);
  else if (isKit(replaced))
    m->addRemoveNamesUnderNode(replaced, 0, 1);
  // A copy of the placement: a part shared by two kits breaks copying them.
  if (isKit(transformFrom)) {
    SoNode* placement = ((YqnTarvoKit*)transformFrom)->getPart("transform", TRUE);
    given->setPart("transform", placement ? placement->copy() : nullptr);
  }
  // The name is read before replaceChild, which may free the replaced node.
  YqnUtil::setName(given, YqnUtil::getName(replaced));
  levelGroup->replaceChild(replaced, given);
  if (isKit(given)) ((YqnTarvoKit*)given)->isLOD = 1;
  m->addRemoveNamesUnderNode(given, 1, 1);
  // Filling the empty level used it up, so a fresh one is added behind the new level.
  if (wasEmpty) setLastEmpty(1);
  given->unref();
  yqcObjectListNames(0);
}

int YqsLod::truncateLODFromTail(SoPath* path, int checkEdited) {
  if (!path) return 0;
  SoNode* tail = yqnFullTail(path);
  if (!isKit(tail) || !((YqnTarvoKit*)tail)->isLOD.getValue()) return 0;
  int at = -1;
  YqnTarvoKit* whole = YqnTarvoKit::getTarvoKitFromTail(path, 1, &at);
  if (!whole || at < 0) return 0;
  if (checkEdited && active && mode == EDIT && whole == object) return 0;
  // truncate drops the nodes from the given index on, so adding 1 keeps the whole itself as the
  // new tail: with the whole at index 2, three nodes remain.
  path->truncate(at + 1);
  return 1;
}
