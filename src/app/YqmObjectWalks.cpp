// Walks over the registered objects: one at a time, as names, as the marked
// and indented lines of the object list window; search by name; hiding.
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoSelection.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "YqnFullPath.h"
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

// What one listing needs to know at once: the nodes on selected paths, the
// selected objects, and each group's members in list order (sorted by name
// in the alphabetical order), so that every entry is looked at once.
struct YqmProjectMgr::Listing {
  std::unordered_set<SoNode*> onSelectedPath;
  std::unordered_set<SoNode*> selected;
  std::unordered_map<SoSeparatorKit*, std::vector<YqmObject*>> members;
  ListCB callback;
  void* clientData;
  int lines = 0;
};

// Lists one entry (and a shown group's members); returns the lines it took.
int YqmProjectMgr::listEntry(Listing& listing, YqmObject* entry, int depth) {
  YqnTarvoKit* kit = kitOf(entry);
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
  std::string line(depth * kIndent, ' ');
  line += marker;
  line += ' ';
  line += entry->name;
  SoNode* node = (SoNode*)entry->object;
  int selected = depth == 0 ? listing.onSelectedPath.count(node) > 0 : listing.selected.count(node) > 0;
  int position = listing.callback ? listing.callback(listing.clientData, line.c_str(), selected, 0)
                                  : listing.lines + 1;
  listing.lines++;
  entry->listPosition = position;
  entry->listingState = 1;
  int lines = 1;
  if (groupLike && entry->showChildren) {
    auto found = listing.members.find(entry->object);
    if (found != listing.members.end())
      for (YqmObject* member : found->second)
        if (member->listingState == 0) lines += listEntry(listing, member, depth + 1);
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
  std::unordered_map<SoNode*, YqmObject*> entryOf;
  entryOf.reserve(objectList->getLength());
  for (int i = 0; i < objectList->getLength(); i++)
    entryOf.emplace((SoNode*)objectList->get(i)->object, objectList->get(i));
  auto setGroup = [&](SoNode* member, YqnTarvoKit* group) {
    auto found = entryOf.find(member);
    if (found != entryOf.end()) found->second->group = group;
  };
  for (int i = 0; i < objectList->getLength(); i++) {
    YqnTarvoKit* kit = kitOf(objectList->get(i));
    if (!kit) continue;
    int objType = YqnTarvoKit::getType(kit);
    if (objType == YqnTarvoKit::LOD) {
      SoNode* wrapped = YqnTarvoKit::getWrapNode(kit);
      if (wrapped && wrapped->isOfType(SoGroup::getClassTypeId()))
        for (int k = 0; k < ((SoGroup*)wrapped)->getNumChildren(); k++)
          setGroup(((SoGroup*)wrapped)->getChild(k), kit);
    }
    if (YqnTarvoKit::isGroupObj(kit)) {
      SoNodeKitListPart* children = (SoNodeKitListPart*)kit->getPart("childList", TRUE);
      for (int k = kit->getWrapOffset(); k < children->getNumChildren(); k++)
        setGroup(children->getChild(k), kit);
    }
  }
  Listing listing;
  listing.callback = callback;
  listing.clientData = clientData;
  for (int i = 0; i < selection->getNumSelected(); i++) {
    SoPath* path = selection->getPath(i);
    for (int k = 0; k < yqnFullLength(path); k++) listing.onSelectedPath.insert(path->getNode(k));
    if (YqnTarvoKit* kit = getSelectedObj(i)) listing.selected.insert(kit);
  }
  std::vector<YqmObject*> top;
  for (int i = 0; i < objectList->getLength(); i++) {
    YqmObject* entry = objectList->get(i);
    if (entry->group)
      listing.members[entry->group].push_back(entry);
    else
      top.push_back(entry);
  }
  // The alphabetical order sorts each level once, by bytes.
  if (YqmObjectList::_arrangeType == 1) {
    auto byName = [](const YqmObject* a, const YqmObject* b) { return strcmp(a->name, b->name) < 0; };
    std::stable_sort(top.begin(), top.end(), byName);
    for (auto& level : listing.members) std::stable_sort(level.second.begin(), level.second.end(), byName);
  }
  for (YqmObject* entry : top)
    if (entry->listingState == 0) listEntry(listing, entry, 0);
}

void YqmProjectMgr::traverseChildren(ListCB callback, void* clientData, SoSeparatorKit* group,
                                     int depth, int& position) {
  if (!objectList) return;
  Listing listing;
  listing.callback = callback;
  listing.clientData = clientData;
  for (int i = 0; i < selection->getNumSelected(); i++)
    if (YqnTarvoKit* kit = getSelectedObj(i)) listing.selected.insert(kit);
  for (int i = 0; i < objectList->getLength(); i++) {
    YqmObject* entry = objectList->get(i);
    if (entry->group) listing.members[entry->group].push_back(entry);
  }
  auto found = listing.members.find(group);
  if (found == listing.members.end()) return;
  std::vector<YqmObject*> level = found->second;
  if (YqmObjectList::_arrangeType == 1)
    std::stable_sort(level.begin(), level.end(), [](const YqmObject* a, const YqmObject* b) {
      return strcmp(a->name, b->name) < 0;
    });
  int listed = 0;
  for (YqmObject* entry : level)
    if (entry->listingState == 0) listed += listEntry(listing, entry, depth);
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
      show((SoSeparatorKit*)yqnFullTail(search.getPaths()[k]));
  }
}
