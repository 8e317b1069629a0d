// Walks over the registered objects: one at a time, as names, as the marked
// and indented lines of the object list window; search by name; hiding.
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoSelection.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YquString.h"

namespace {

bool isKit(SoNode* node) { return node && node->isOfType(YqnTarvoKit::getClassTypeId()); }

YqnTarvoKit* kitOf(YqmObject* entry) {
  return entry && isKit((SoNode*)entry->object) ? (YqnTarvoKit*)entry->object : nullptr;
}

bool isGroupLike(YqnTarvoKit* kit) {
  return kit && (YqnTarvoKit::isGroupObj(kit) || YqnTarvoKit::getType(kit) == YqnTarvoKit::LOD);
}

const int kIndent = 8;

}  // namespace

int YqmProjectMgr::onSelectedPath(SoNode* object) {
  for (int i = 0; i < selection->getNumSelected(); i++)
    if (selection->getPath(i)->containsNode(object)) return 1;
  return 0;
}

int YqmProjectMgr::isSelectedObj(SoNode* object) {
  for (int i = 0; i < selection->getNumSelected(); i++)
    if (getSelectedObj(i) == object) return 1;
  return 0;
}

SoSeparatorKit* YqmProjectMgr::traverseObjects() {
  if (!objectList || traverseIndex < 0 || traverseIndex >= objectList->getLength()) return nullptr;
  return objectList->get(traverseIndex++)->object;
}

SoSeparatorKit* YqmProjectMgr::traverseSelectedObjects(int selected) {
  if (selected) {
    if (selectedTraverseIndex >= getNumSelected()) return nullptr;
    return getSelectedObj(selectedTraverseIndex++);
  }
  while (objectList && selectedTraverseIndex < objectList->getLength()) {
    SoSeparatorKit* object = objectList->get(selectedTraverseIndex++)->object;
    if (!onSelectedPath(object)) return object;
  }
  return nullptr;
}

const char* YqmProjectMgr::traverseSelectedObjectNames() {
  if (selectedTraverseIndex >= getNumSelected()) return nullptr;
  return YqnUtil::getName(getSelectedObj(selectedTraverseIndex++));
}

int YqmProjectMgr::traverseSelectedObjectNames(ListCB callback, void* clientData) {
  int count = getNumSelected();
  for (int i = 0; i < count && callback; i++)
    callback(clientData, YqnUtil::getName(getSelectedObj(i)), 1, 0);
  return count;
}

// Lists one entry (and a shown group's members); returns the lines it took.
int YqmProjectMgr::listEntry(ListCB callback, void* clientData, YqmObject* entry, int depth,
                             SoSeparatorKit* group, int base) {
  YqnTarvoKit* kit = kitOf(entry);
  std::string indent(depth * kIndent, ' ');
  const char* marker = "o";
  bool groupLike = isGroupLike(kit);
  if (groupLike) {
    marker = entry->showChildren ? "v" : ">";
  } else if (kit && kit->isHidden.getValue()) {
    if (YqmObjectList::_hiddenType == 1) return 0;
    marker = "h";
  } else if (depth > 0 && kit && kit->isLOD.getValue()) {
    marker = "l";
  }
  std::string line = indent + marker + " " + entry->name;
  int selected = depth == 0 ? onSelectedPath((SoNode*)entry->object)
                            : isSelectedObj((SoNode*)entry->object);

  // Placement: by name among the listed entries of the same level.
  int requested = 0;
  if (YqmObjectList::_arrangeType == 1) {
    YqmObject* before = nullptr;
    int end = base;
    for (int i = 0; i < objectList->getLength(); i++) {
      YqmObject* other = objectList->get(i);
      if (other == entry || other->listingState <= 0 || other->group != group) continue;
      if (strcmp(other->name, entry->name) > 0 &&
          (!before || other->listPosition < before->listPosition))
        before = other;
      if (other->listPosition + other->listingState > end)
        end = other->listPosition + other->listingState;
    }
    requested = before ? before->listPosition : end;
  }
  int position = callback ? callback(clientData, line.c_str(), selected, requested) : 0;
  // Lines at and after an inserted line move down by one.
  if (requested > 0)
    for (int i = 0; i < objectList->getLength(); i++) {
      YqmObject* other = objectList->get(i);
      if (other != entry && other->listingState > 0 && other->listPosition >= requested)
        other->listPosition++;
    }
  entry->listPosition = position;
  entry->listingState = 1;
  int lines = 1;
  if (groupLike && entry->showChildren) {
    int listed = 0;
    traverseChildren(callback, clientData, entry->object, depth + 1, listed);
    lines += listed;
  }
  entry->listingState = lines;
  return lines;
}

void YqmProjectMgr::traverseObjectNames(ListCB callback, void* clientData, int displayType) {
  if (!objectList) return;
  for (int i = 0; i < objectList->getLength(); i++) {
    YqmObject* entry = objectList->get(i);
    entry->listingState = 0;
    entry->listPosition = 0;
    entry->group = nullptr;
    if (displayType == YqmObjectList::SHOW_ALL) entry->showChildren = 1;
    if (displayType == YqmObjectList::FOLD_ALL) entry->showChildren = 0;
  }
  for (int i = 0; i < objectList->getLength(); i++) {
    YqnTarvoKit* kit = kitOf(objectList->get(i));
    if (!kit) continue;
    int objType = YqnTarvoKit::getType(kit);
    if (objType == YqnTarvoKit::LOD) {
      SoNode* wrapped = YqnTarvoKit::getWrapNode(kit);
      if (wrapped && wrapped->isOfType(SoGroup::getClassTypeId()))
        for (int k = 0; k < ((SoGroup*)wrapped)->getNumChildren(); k++)
          objectList->setGroup((SoSeparatorKit*)((SoGroup*)wrapped)->getChild(k), kit);
    }
    if (YqnTarvoKit::isGroupObj(kit)) {
      SoNodeKitListPart* children = (SoNodeKitListPart*)kit->getPart("childList", TRUE);
      for (int k = kit->getWrapOffset(); k < children->getNumChildren(); k++)
        objectList->setGroup((SoSeparatorKit*)children->getChild(k), kit);
    }
  }
  for (int i = 0; i < objectList->getLength(); i++) {
    YqmObject* entry = objectList->get(i);
    if (entry->listingState == 0 && !entry->group)
      listEntry(callback, clientData, entry, 0, nullptr, 1);
  }
}

void YqmProjectMgr::traverseChildren(ListCB callback, void* clientData, SoSeparatorKit* group,
                                     int depth, int& position) {
  YqmObject* groupEntry = objectList ? objectList->findObj(group) : nullptr;
  int base = (groupEntry ? groupEntry->listPosition : 0) + 1;
  int listed = 0;
  for (int i = 0; objectList && i < objectList->getLength(); i++) {
    YqmObject* entry = objectList->get(i);
    if (entry->listingState != 0 || entry->group != group) continue;
    listed += listEntry(callback, clientData, entry, depth, group, base);
  }
  position += listed;
}

int YqmProjectMgr::searchSelect(const char* text) {
  if (!objectList || !text) return 0;
  int chosen = 0;
  for (int i = 0; i < objectList->getLength(); i++) {
    YqmObject* entry = objectList->get(i);
    int contains = YquString::containsString(entry->name, text, YqmObjectList::_searchType == 1);
    if (contains ? YqmObjectList::_matchType != 0 : YqmObjectList::_matchType == 0) continue;
    if (!chosen++) deselectAll();
    selectObj(entry->object);
  }
  return chosen ? 1 : 0;
}

void YqmProjectMgr::show() {
  deselectAll();
  for (int i = 0; objectList && i < objectList->getLength(); i++) show(objectList->get(i)->object);
}

void YqmProjectMgr::show(SoSeparatorKit* object) {
  if (isKit((SoNode*)object)) ((YqnTarvoKit*)object)->isHidden = 0;
}

void YqmProjectMgr::hide(SoSeparatorKit* object) {
  if (isKit((SoNode*)object)) ((YqnTarvoKit*)object)->isHidden = 1;
}

void YqmProjectMgr::hide(int selectedOnly) {
  if (selectedOnly) {
    for (int i = 0; i < getNumSelected(); i++) {
      YqnTarvoKit* kit = getSelectedObj(i);
      if (kit && kit->isLOD.getValue()) {
        YqnTarvoKit* whole = YqnTarvoKit::getTarvoKitFromTail(getSelectedPath(i), 1);
        if (whole) kit = whole;
      }
      hide(kit);
    }
    deselectAll();
    return;
  }
  initSelectedTraverse();
  while (SoSeparatorKit* object = traverseSelectedObjects(0)) {
    if (isKit((SoNode*)object) && ((YqnTarvoKit*)object)->isLOD.getValue()) {
      YqmObject* entry = objectList->findObj(object);
      SoSeparatorKit* whole = entry && entry->group ? entry->group : getParent(object, nullptr);
      if (whole) object = whole;
    }
    hide(object);
  }
  for (int i = 0; i < getNumSelected(); i++) {
    SoSearchAction search;
    search.setType(YqnTarvoKit::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(getSelectedObj(i));
    for (int k = 0; k < search.getPaths().getLength(); k++)
      show((SoSeparatorKit*)((SoFullPath*)search.getPaths()[k])->getTail());
  }
}
