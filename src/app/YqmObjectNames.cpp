// The project manager's object registry: objects enter and leave the scene
// under names unique among the registered objects.
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "YqcObjectList.h"
#include "YqmWindowHooks.h"
#include "YqnFullPath.h"
#include "YqnHeldNames.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

namespace {

// Puts objects into the scene graph, takes them out, swaps and renames them, and keeps the object
// list, the list window, the tools and the report lines in step. findPath locates an object, the
// parent helpers change the graph, and addRemoveNamesUnderNode enters or strikes the Tarvo objects
// at and under a node. A leaving object passes through announceLeaving while its entry still
// stands, because the report lines to drop are judged by whom its name leads to. Paths from
// findPath come without a reference, so their users ref them before use and unref them afterwards.
bool isKit(SoNode* node) { return node && node->isOfType(YqnTarvoKit::getClassTypeId()); }

// Takes the child out of the node above it on a path: a group or a list part.
void removeFromParent(SoNode* parent, SoNode* child) {
  if (!parent || !child) return;
  // A list part holds children but is no SoGroup, so it needs a branch of its own. A parent of
  // neither kind is left as it is.
  if (parent->isOfType(SoNodeKitListPart::getClassTypeId())) {
    SoNodeKitListPart* list = (SoNodeKitListPart*)parent;
    int at = list->findChild(child);
    if (at >= 0) list->removeChild(at);
  } else if (parent->isOfType(SoGroup::getClassTypeId())) {
    SoGroup* group = (SoGroup*)parent;
    int at = group->findChild(child);
    if (at >= 0) group->removeChild(at);
  }
}

void replaceInParent(SoNode* parent, SoNode* oldChild, SoNode* newChild) {
  if (!parent || !oldChild || !newChild) return;
  if (parent->isOfType(SoNodeKitListPart::getClassTypeId())) {
    SoNodeKitListPart* list = (SoNodeKitListPart*)parent;
    int at = list->findChild(oldChild);
    if (at >= 0) list->replaceChild(at, newChild);
  } else if (parent->isOfType(SoGroup::getClassTypeId())) {
    SoGroup* group = (SoGroup*)parent;
    int at = group->findChild(oldChild);
    if (at >= 0) group->replaceChild(at, newChild);
  }
}

// The base of a clashing name and the number it ends in after "_" (0 none).
std::string splitName(const char* name, int& number) {
  number = 0;
  std::string text = name;
  size_t underscore = text.rfind('_');
  if (underscore == std::string::npos || underscore + 1 >= text.size()) return text;
  std::string digits = text.substr(underscore + 1);
  // Only one to five digits count as a number: "Cube_12" gives "Cube" and 12, "Cube_007" gives
  // "Cube" and 7, while "Cube_x2", "Cube_123456" and, by the range check below, "Cube_0" come back
  // whole with 0.
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    return text;
  int value = atoi(digits.c_str());
  if (value < 1 || value > 99999) return text;
  number = value;
  return text.substr(0, underscore);
}

// The Tarvo objects at and under the node, each once, in scene order.
std::vector<YqnTarvoKit*> kitsUnder(SoNode* node) { return YqnTarvoKit::objectsUnder(node); }

}  // namespace

// Returns null when the node is not found below the start, otherwise a path that nobody holds yet.
SoPath* YqmProjectMgr::findPath(SoNode* from, SoNode* node) {
  if (!from || !node) return nullptr;
  // An object at the top: the objects switch's path and its index, without
  // searching through every object before it.
  if (from == (SoNode*)selection && objectsSwitch && node != (SoNode*)objectsSwitch) {
    // The inner call asks for the switch itself, so it skips this branch and searches, and the
    // recursion ends after one step. An object deeper down has no index here and falls through to
    // the search.
    int index = objectsSwitch->findChild(node);
    SoPath* path = index >= 0 ? findPath(from, objectsSwitch) : nullptr;
    if (path) {
      path->append(index);
      return path;
    }
  }
  SoSearchAction* search = (SoSearchAction*)YqnUtil::getAction(YqnUtil::SEARCH);
  search->reset();
  search->setNode(node);
  search->setInterest(SoSearchAction::FIRST);
  search->setSearchingAll(TRUE);
  search->apply(from);
  // The reset below drops the action's own path, so the caller gets a copy.
  SoPath* path = search->getPath() ? search->getPath()->copy() : nullptr;
  search->reset();
  return path;
}

YqnTarvoKit* YqmProjectMgr::newTarvoKit(int objType) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(objType);
  YQU_HOOK(YqmToolHooks, setDefaultParts)(kit);
  return kit;
}

// The name is set first because registration reads it from the object. If it is taken, the object
// ends up with a numbered one.
void YqmProjectMgr::addObj(SoSeparatorKit* object, const char* name, SoSeparatorKit* parent) {
  deselectAll();
  YqnUtil::setName(object, name);
  addObjToParent(object, parent, 1, 1);
}

void YqmProjectMgr::addObjToParent(SoSeparatorKit* object, SoSeparatorKit* parent,
                                   int registerNames, int tellWindow) {
  if (!object || !objectsSwitch) return;
  // No parent, or the objects switch itself, means the top level. Otherwise the object goes into
  // the parent's childList part, which TRUE creates if it is not there yet.
  if (!parent || (SoNode*)parent == objectsSwitch)
    objectsSwitch->addChild(object);
  else
    ((SoNodeKitListPart*)parent->getPart("childList", TRUE))->addChild(object);
  if (registerNames) addRemoveNamesUnderNode(object, 1, tellWindow);
}

void YqmProjectMgr::addObjToSameParent(SoSeparatorKit* object, SoSeparatorKit* existing,
                                       int registerNames) {
  SoPath* path = findPath(selection, existing);
  SoSeparatorKit* parent = nullptr;
  if (path) {
    path->ref();
    // A level of an LOD object has that object as the nearest Tarvo object above it, so the group
    // to add to is the second one up. With no parent found, the object goes to the top level.
    int n = isKit(existing) && ((YqnTarvoKit*)existing)->isLOD.getValue() ? 2 : 1;
    parent = YqnTarvoKit::getTarvoKitFromTail(path, n);
    path->unref();
  }
  addObjToParent(object, parent, registerNames, 1);
  if (isKit(object)) ((YqnTarvoKit*)object)->isLOD = 0;
}

void YqmProjectMgr::removeObj(SoSeparatorKit* object, SoSeparatorKit* parent, int unregister) {
  if (!object) return;
  bool lod = isKit(object) && ((YqnTarvoKit*)object)->isLOD.getValue();
  if (isKit(object)) ((YqnTarvoKit*)object)->isHidden = 0;
  SoNode* from = lod || !parent ? (SoNode*)selection : (SoNode*)parent;
  SoPath* path = findPath(from, object);
  if (!path) return;
  path->ref();
  SoNode* node = object;
  SoNode* group = yqnFullLength(path) > 1 ? yqnFullNodeFromTail(path, 1) : nullptr;
  // A level takes its whole LOD object along: that becomes the node to remove, and the node just
  // before it on the path is the one it is removed from.
  if (lod) {
    int index = -1;
    YqnTarvoKit* whole = YqnTarvoKit::getTarvoKitFromTail(path, 1, &index);
    if (whole && index > 0) {
      node = whole;
      group = path->getNode(index - 1);
    }
  }
  // This reference keeps the node alive once its parent lets go, so that its count can still be
  // read and its names struck.
  node->ref();
  deselectAll();
  if (unregister) addRemoveNamesUnderNode(node, 0, 1);
  removeFromParent(group, node);
  // A caller that moves the object holds it and keeps its names; an object
  // that nothing else holds is freed here, so the list must forget it.
  if (!unregister && node->getRefCount() == 1) addRemoveNamesUnderNode(node, 0, 1);
  node->unref();
  path->unref();
}

void YqmProjectMgr::replaceObj(SoSeparatorKit* oldObject, SoSeparatorKit* newObject,
                               int updateNames) {
  if (!oldObject || !newObject) return;
  if (oldObject == newObject) {
    if (YQM_MAIN.toolMgr) YQM_MAIN.toolMgr->removeObj(oldObject);
    return;
  }
  deselectAll();
  SoPath* path = findPath(selection, oldObject);
  if (!path) return;
  path->ref();
  oldObject->ref();
  newObject->ref();
  // A copy in the old one's place takes over its entries where it has the
  // same objects; otherwise the old names go and the new ones come.
  std::vector<YqnTarvoKit*> oldKits, newKits;
  if (!updateNames) {
    oldKits = kitsUnder(oldObject);
    newKits = kitsUnder(newObject);
    // Objects are paired by position, so the counts must match: three against three hand their
    // entries over, three against two are registered anew.
    updateNames = oldKits.size() != newKits.size();
  }
  // The old names go before the new ones come, so that a replacement with the same names does not
  // find them taken and get numbers.
  if (updateNames) addRemoveNamesUnderNode(oldObject, 0, 1);
  replaceInParent(yqnFullLength(path) > 1 ? yqnFullNodeFromTail(path, 1) : nullptr, oldObject,
                  newObject);
  if (updateNames) {
    addRemoveNamesUnderNode(newObject, 1, 1);
  } else {
    for (size_t i = 0; i < oldKits.size(); i++) {
      // This comes before the entry is handed over, because the report lines go only while the
      // name leads to the old object or to none.
      announceLeaving(oldKits[i]);
      if (objectList) objectList->replaceObject(oldKits[i], newKits[i]);
    }
  }
  selectObj(newObject);
  // Gives up the reference without freeing, so the caller can go on using the object even if no
  // parent took it.
  newObject->unrefNoDelete();
  oldObject->unref();
  path->unref();
}

void YqmProjectMgr::announceLeaving(SoSeparatorKit* kit) {
  if (!kit) return;
  if (YQM_MAIN.toolMgr) YQM_MAIN.toolMgr->removeObj(kit);
  forgetReportsOf(kit);
}

void YqmProjectMgr::forgetReportsOf(SoSeparatorKit* kit) {
  // The lines that name it as an object go, whatever kind it was when they
  // were written ("Selected "Primitive" object: Cube002" of a cube that
  // became Faces), unless another object now goes by its name.
  const char* name = YqnUtil::getName(kit);
  SoSeparatorKit* holder = name && *name ? getObj(name) : kit;
  // The quote and the newline pin the name at both ends, so a leaving "Cube_1" does not take the
  // lines of "Cube_12" with it.
  if (YQM_MAIN.info && isKit(kit) && name && *name && (!holder || holder == kit))
    YQM_MAIN.info->forgetEndingWith(std::string("\" object: ") + name + "\n");
}

// Returns the entry, still listed, for the caller to remove, or null if the name is not listed.
// The caller must have checked that there is an object list.
YqmObject* YqmProjectMgr::nameLeaving(YqnTarvoKit* kit) {
  // Asked first, because announceLeaving tells the tool manager to drop the object.
  bool held = YQM_MAIN.toolMgr && YQM_MAIN.toolMgr->inOperation(kit, 0);
  announceLeaving(kit);
  if (held) deselectObj(kit);
  return objectList->findName(YqnUtil::getName(kit));
}

void YqmProjectMgr::removeNamesUnderNodes(const std::vector<SoNode*>& nodes) {
  if (!objectList) return;
  std::vector<YqmObject*> entries;
  for (SoNode* node : nodes) {
    for (YqnTarvoKit* kit : kitsUnder(node)) {
      if (!YqnUtil::hasValidName(kit)) continue;
      kit->isHidden = 0;
      if (YqmObject* entry = nameLeaving(kit)) entries.push_back(entry);
    }
    if (YQM_MAIN.toolMgr) YQU_HOOK(YqmToolHooks, addRemoveLightNames)(node, 0);
  }
  objectList->remove(entries);
  YQU_HOOK(YqmWindowHooks, selectObjSensitive)(nullptr);
}

void YqmProjectMgr::addRemoveNamesUnderNode(SoNode* node, int add, int tellWindow, int comingBack,
                                             int keepHidden) {
  if (!node || !objectList) return;
  // The caller must hold the node or have it in the graph, since the matching unref at the end
  // frees one that nothing else refers to.
  node->ref();
  std::vector<YqnTarvoKit*> kits = kitsUnder(node);
  int counter = 1;
  std::string lastBase;
  // Many names are listed by one refill of the window: a line added or
  // removed at a time costs the list widget a walk of all its lines each.
  // Without telling the window, its caller refills it.
  bool refillWindow = kits.size() > 1 && tellWindow;
  bool changed = false;
  for (YqnTarvoKit* kit : kits) {
    bool held = add && heldNames && heldNames->holds(kit);
    if (!held && !YqnUtil::hasValidName(kit)) continue;
    if (!add || !keepHidden) kit->isHidden = 0;
    std::string name = held ? heldNames->nameOf(kit) : std::string(YqnUtil::getName(kit));
    if (!add) {
      if (nameLeaving(kit)) {
        objectList->remove(objectList->find(name.c_str()));
        if (tellWindow && !refillWindow) yqcRemoveObject(name.c_str());
        changed = true;
      }
      continue;
    }
    if (YqmObject* listed = objectList->findName(name.c_str())) {
      // Back in a group it never left the list of (an undone ungroup).
      if (listed->object == kit) continue;
      int number = 0;
      std::string base = splitName(name.c_str(), number);
      if (number) counter = number;
      if (base != lastBase) counter = 1;
      lastBase = base;
      char unique[YqmObject::NAME_SIZE];
      // With "Cube" listed and no numbers taken, the first clashing "Cube" starts at 1 and becomes
      // "Cube_1". The next one keeps the counter, finds 1 taken and becomes "Cube_2". A new base
      // starts again from 1.
      counter = objectList->firstFreeNumber(base, counter);
      snprintf(unique, sizeof unique, "%s_%d", base.c_str(), counter);
      if (held) heldNames->forget(kit);
      YqnUtil::setName(kit, unique);
      name = YqnUtil::getName(kit);
    } else if (held) {
      heldNames->give(kit);
    }
    objectList->append(kit, name.c_str());
    changed = true;
    if (tellWindow && !refillWindow)
      yqcCreateObject(name.c_str(), YqnTarvoKit::isGroupObj(kit) ||
                                        YqnTarvoKit::getType(kit) == YqnTarvoKit::LOD ||
                                        kit->isLOD.getValue());
    if (!comingBack) YqnUtil::setPickStyle(kit, 1, 0);
  }
  if (refillWindow && changed) yqcObjectListNames(0);
  if (YQM_MAIN.toolMgr)
    YQU_HOOK(YqmToolHooks, addRemoveLightNames)(node, add);
  YQU_HOOK(YqmWindowHooks, selectObjSensitive)(nullptr);
  node->unref();
}

int YqmProjectMgr::replaceName(const char* oldName, const char* newName) {
  YqmObject* entry = objectList ? objectList->findName(oldName) : nullptr;
  if (!entry) {
    char text[1200];
    snprintf(text, sizeof text, "Object \"%s\" not found", oldName ? oldName : "");
    YqmError::userError(text);
    return 0;
  }
  if (!newName || !*newName) {
    YqmError::userError("Blank name specified. Please enter another name");
    return 0;
  }
  // "Big box.1" becomes "Big_box_1". The check that follows uses the cleaned name, so it also
  // refuses one that cleans to the object's present name.
  std::string clean = newName;
  for (char& c : clean)
    if (c == ':' || c == '.' || c == ' ' || c == '\t') c = '_';
  if (objectList->find(clean.c_str()) >= 0) {
    YqmError::userError("Object by that name already exists.\nPlease enter another name.");
    return 0;
  }
  // Copied because oldName may point into the entry or the node, whose names change below.
  std::string old = oldName;
  SoSeparatorKit* object = entry->object;
  YqnUtil::setName(object, clean.c_str());
  // No line names the object by its old name (whatever kind it had then);
  // the report of the selected object names it as it is now called.
  bool named = YQM_MAIN.info && YQM_MAIN.info->forgetEndingWith("\" object: " + old + "\n");
  if (named && isKit(object) && getNumSelected() == 1 && getSelectedObj(0) == object)
    YQM_MAIN.info->infoNow(selectionReport((YqnTarvoKit*)object).c_str());
  objectList->setName(entry, YqnUtil::getName(object));
  if (YQM_MAIN.toolMgr) YQM_MAIN.toolMgr->replaceName(old.c_str(), YqnUtil::getName(object));
  // Levels whose names begin with the LOD object's old name follow it: when "Car" becomes "Bus",
  // "Car_far" becomes "Bus_far". Levels that are not Tarvo objects get only the new node name,
  // without any change to the list.
  if (isKit(object) && YqnTarvoKit::getType(object) == YqnTarvoKit::LOD) {
    SoNode* wrapped = YqnTarvoKit::getWrapNode(object);
    if (wrapped && wrapped->isOfType(SoGroup::getClassTypeId())) {
      SoGroup* levels = (SoGroup*)wrapped;
      for (int i = 0; i < levels->getNumChildren(); i++) {
        SoNode* level = levels->getChild(i);
        std::string levelName = level->getName().getString();
        if (levelName.compare(0, old.size(), old) != 0) continue;
        std::string renamed = clean + levelName.substr(old.size());
        level->setName(renamed.c_str());
        if (!isKit(level)) continue;
        objectList->replaceName(levelName.c_str(), renamed.c_str());
        if (YQM_MAIN.toolMgr) YQM_MAIN.toolMgr->replaceName(levelName.c_str(), renamed.c_str());
      }
    }
  }
  yqcObjectListNames(0);
  return 1;
}

int YqmProjectMgr::replaceName(const char* newName, SoSeparatorKit* object) {
  if (!object) object = currentObject ? currentObject->object : nullptr;
  if (!object) return 0;
  std::string old = YqnUtil::getName(object);
  return replaceName(old.c_str(), newName);
}

SoSeparatorKit* YqmProjectMgr::getObj(const char* name) {
  YqmObject* entry = objectList ? objectList->findName(name) : nullptr;
  return entry ? entry->object : nullptr;
}

// Passing a path saves the search. The caller must hold a reference on it, as the unref here would
// otherwise free it.
SoSeparatorKit* YqmProjectMgr::getParent(SoSeparatorKit* object, SoPath* path) {
  SoPath* own = path ? nullptr : findPath(selection, object);
  SoPath* walk = path ? path : own;
  if (!walk) return nullptr;
  walk->ref();
  SoSeparatorKit* parent = YqnTarvoKit::getTarvoKitFromTail(walk, 1);
  walk->unref();
  return parent;
}

SoSeparatorKit* YqmProjectMgr::getCommonParent(SoNode* a, SoNode* b) {
  SoPath* first = findPath(selection, a);
  if (first) first->ref();
  SoPath* second = findPath(selection, b);
  if (second) second->ref();
  SoSeparatorKit* common = nullptr;
  if (first && second) {
    // fork ends as the number of leading nodes both paths share, so fork - 1 is the last shared
    // one, and walking back from it finds the nearest common object. If one Tarvo object is given
    // twice, or holds the other, the result is that object itself.
    int fork = 0;
    while (fork < yqnFullLength(first) && fork < yqnFullLength(second) &&
           first->getNode(fork) == second->getNode(fork))
      fork++;
    // Positions 0 to 2 are the selection node, the scene root and the
    // objects switch.
    for (int i = fork - 1; i > 2; i--)
      if (isKit(first->getNode(i))) {
        common = (SoSeparatorKit*)first->getNode(i);
        break;
      }
  }
  if (first) first->unref();
  if (second) second->unref();
  return common;
}
