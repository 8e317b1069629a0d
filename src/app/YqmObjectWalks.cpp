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

// Turns the registered objects into the lines of the object list window, and steps through,
// searches and hides them. traverseObjectNames marks each entry's group afresh, copies the entries
// into the rows of a Listing, lets listEntry emit them from the top down and writes line counts
// and positions back at the end; traverseChildren lists a single group from the marks already
// there. The step-by-step walks keep their place in counters of the manager, which must be reset
// before a walk begins.
bool isKit(SoNode* node) { return node && node->isOfType(YqnTarvoKit::getClassTypeId()); }

YqnTarvoKit* kitOf(YqmObject* entry) {
  return entry && isKit((SoNode*)entry->object) ? (YqnTarvoKit*)entry->object : nullptr;
}

bool isGroupLike(YqnTarvoKit* kit) {
  return kit && (YqnTarvoKit::isGroupObj(kit) || YqnTarvoKit::getType(kit) == YqnTarvoKit::LOD);
}

const int kIndent = 8;

}  // namespace

// True for a selected object and also for what lies above it on the path, such as its group,
// whereas isSelectedObj wants the selected object itself.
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

// Both kinds of walk, and the one over selected names, advance the same counter, so they cannot be
// interleaved. With 0 it gives the objects on no selected path, which leaves out a group that has
// a selected member.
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

// The count is returned even without a callback, which then is simply not called.
int YqmProjectMgr::traverseSelectedObjectNames(ListCB callback, void* clientData) {
  int count = getNumSelected();
  for (int i = 0; i < count && callback; i++)
    callback(clientData, YqnUtil::getName(getSelectedObj(i)), 1, 0);
  return count;
}

// What one listing needs to know at once: one row for each entry, read in
// list order (entries and their objects lie in memory in about that order),
// so that each object is visited once and sorting and listing in the
// alphabetical order jump only between rows; each group's member rows; the
// nodes on selected paths and the selected objects.
struct YqmProjectMgr::Listing {
  struct Row {
    YqmObject* entry;
    SoSeparatorKit* object;
    std::string name;
    int type;  // the object's type, -1 for no Tarvo object
    bool groupLike, hidden, lod, showChildren, member;
    // Also the mark that a row has been listed: the walks pass over a row where this is not 0, so
    // no row gets a second line.
    int lines;     // the lines it took, 0 while not listed
    int position;  // the line the callback gave it
  };
  std::vector<Row> rows;
  std::unordered_map<SoSeparatorKit*, std::vector<int>> members;
  std::unordered_set<SoNode*> onSelectedPath;
  std::unordered_set<SoNode*> selected;
  ListCB callback;
  void* clientData;
  int lines = 0;

  Listing(YqmObjectList* list, ListCB cb, void* data) : callback(cb), clientData(data) {
    rows.reserve(list->getLength());
    for (int i = 0; i < list->getLength(); i++) {
      // The fold flag and listing state are copied here, so changes to the entries must be made
      // before the Listing is built.
      YqmObject* entry = list->get(i);
      YqnTarvoKit* kit = kitOf(entry);
      rows.push_back({entry, entry->object, entry->name, kit ? YqnTarvoKit::getType(kit) : -1,
                      isGroupLike(kit), kit && kit->isHidden.getValue() != 0,
                      kit && kit->isLOD.getValue() != 0, entry->showChildren != 0, false,
                      entry->listingState, entry->listPosition});
    }
  }

  // Each group's member rows, from the groups the entries were put into.
  void learnGroups() {
    // Needs the group marks in place. Members are added in registration order, which stays their
    // order when arrange does not sort.
    for (int i = 0; i < (int)rows.size(); i++) {
      SoSeparatorKit* group = rows[i].entry->group;
      rows[i].member = group != nullptr;
      if (group) members[group].push_back(i);
    }
  }

  // Sorts row numbers by name, by bytes, in the alphabetical order.
  void arrange(std::vector<int>& level) const {
    if (YqmObjectList::_arrangeType != 1) return;
    // Stable, so entries of equal name stay in registration order. Comparing bytes puts "Zed"
    // before "apple".
    std::stable_sort(level.begin(), level.end(),
                     [this](int a, int b) { return rows[a].name < rows[b].name; });
  }

  // The entries' listing fields, written once, in list order.
  void keep() {
    for (Row& row : rows) {
      row.entry->listingState = row.lines;
      row.entry->listPosition = row.position;
    }
  }
};

// Lists one row (and a shown group's members); returns the lines it took.
int YqmProjectMgr::listEntry(Listing& listing, int index, int depth) {
  // The reference stays good through the recursion because rows are added only while the Listing
  // is built.
  Listing::Row& row = listing.rows[index];
  const char* marker = "o";
  // Tested before hidden, so a hidden group keeps its fold mark and is listed even when hidden
  // objects are left out.
  if (row.groupLike) {
    marker = row.showChildren ? "v" : ">";
  } else if (row.hidden) {
    if (YqmObjectList::_hiddenType == 1) return 0;
    marker = "h";
  } else if (depth > 0 && row.lod) {
    marker = "l";
  }
  // A member two levels down starts after 16 spaces.
  std::string line(depth * kIndent, ' ');
  line += marker;
  line += ' ';
  line += row.name;
  SoNode* node = (SoNode*)row.object;
  // At the top level a group shows as selected when something inside it is. Further in, only the
  // selected object itself does.
  int selected = depth == 0 ? listing.onSelectedPath.count(node) > 0 : listing.selected.count(node) > 0;
  row.position = listing.callback ? listing.callback(listing.clientData, line.c_str(), selected, 0)
                                 : listing.lines + 1;
  listing.lines++;
  // Set before the members are listed, so that a group met again below itself is not listed a
  // second time.
  row.lines = 1;
  int lines = 1;
  if (row.groupLike && row.showChildren) {
    auto found = listing.members.find(row.object);
    if (found != listing.members.end()) {
      // Sorted as a copy, which leaves the shared member rows in registration order.
      std::vector<int> level = found->second;
      listing.arrange(level);
      for (int member : level)
        if (listing.rows[member].lines == 0) lines += listEntry(listing, member, depth + 1);
    }
  }
  // The count covers the row and what was listed below it: 3 for a shown group with two plain
  // members, 1 for a folded one.
  listing.rows[index].lines = lines;
  return lines;
}

void YqmProjectMgr::traverseObjectNames(ListCB callback, void* clientData, int displayType) {
  if (!objectList) return;
  for (int i = 0; i < objectList->getLength(); i++) {
    YqmObject* entry = objectList->get(i);
    entry->listingState = 0;
    entry->listPosition = 0;
    // Old marks go first, so that an object taken out of a group since the last listing is not
    // still shown in it.
    entry->group = nullptr;
    if (displayType == YqmObjectList::SHOW_ALL) entry->showChildren = 1;
    if (displayType == YqmObjectList::FOLD_ALL) entry->showChildren = 0;
  }
  Listing listing(objectList, callback, clientData);
  auto setGroup = [&](SoNode* member, YqnTarvoKit* group) {
    objectList->setGroup((SoSeparatorKit*)member, group);
  };
  for (const Listing::Row& row : listing.rows) {
    int objType = row.type;
    if (objType != YqnTarvoKit::LOD && objType != YqnTarvoKit::GROUP && objType != YqnTarvoKit::FOREIGN &&
        objType != YqnTarvoKit::WWWINLINE)
      continue;
    YqnTarvoKit* kit = (YqnTarvoKit*)row.object;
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
  // Only now are the marks complete, since the loop above sets them group by group.
  listing.learnGroups();
  for (int i = 0; i < selection->getNumSelected(); i++) {
    SoPath* path = selection->getPath(i);
    for (int k = 0; k < yqnFullLength(path); k++) listing.onSelectedPath.insert(path->getNode(k));
    if (YqnTarvoKit* kit = getSelectedObj(i)) listing.selected.insert(kit);
  }
  std::vector<int> top;
  // Members are reached through their group alone, so those of a folded group get no line and keep
  // a count and position of 0.
  for (int i = 0; i < (int)listing.rows.size(); i++)
    if (!listing.rows[i].member) top.push_back(i);
  listing.arrange(top);
  for (int i : top)
    if (listing.rows[i].lines == 0) listEntry(listing, i, 0);
  listing.keep();
}

void YqmProjectMgr::traverseChildren(ListCB callback, void* clientData, SoSeparatorKit* group,
                                     int depth, int& position) {
  if (!objectList) return;
  Listing listing(objectList, callback, clientData);
  listing.learnGroups();
  // Only the selected objects are gathered, not the nodes on their paths, because listEntry looks
  // at those only at depth 0. The caller therefore passes a depth of at least 1.
  for (int i = 0; i < selection->getNumSelected(); i++)
    if (YqnTarvoKit* kit = getSelectedObj(i)) listing.selected.insert(kit);
  auto found = listing.members.find(group);
  if (found == listing.members.end()) return;
  std::vector<int> level = found->second;
  listing.arrange(level);
  int listed = 0;
  for (int member : level)
    if (listing.rows[member].lines == 0) listed += listEntry(listing, member, depth);
  listing.keep();
  // Moves the caller's position past the new lines: from 7 to 11 when four were listed.
  position += listed;
}

int YqmProjectMgr::searchSelect(const char* text) {
  if (!objectList || !text) return 0;
  int chosen = 0;
  for (int i = 0; i < objectList->getLength(); i++) {
    YqmObject* entry = objectList->get(i);
    int contains = YquString::containsString(entry->name, text, YqmObjectList::_searchType == 1);
    // With match type 0 the names without the text are skipped, otherwise those with it.
    if (contains ? YqmObjectList::_matchType != 0 : YqmObjectList::_matchType == 0) continue;
    // The old selection goes at the first match, so a search that finds nothing leaves it alone.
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
    SoNodeList hidden;
    for (int i = 0; i < getNumSelected(); i++) {
      YqnTarvoKit* kit = getSelectedObj(i);
      if (kit && kit->isLOD.getValue()) {
        // A level is hidden by hiding its whole LOD object.
        YqnTarvoKit* whole = YqnTarvoKit::getTarvoKitFromTail(getSelectedPath(i), 1);
        if (whole) kit = whole;
      }
      hide(kit);
      if (kit) hidden.append(getSelectedObj(i));
    }
    // Waits until the loop is done, because the loop reads the selection. The node list holds its
    // own references to the objects.
    deselectAll();
    // No line says a hidden object is selected.
    for (int i = 0; i < hidden.getLength(); i++) forgetReportsOf((SoSeparatorKit*)hidden[i]);
    return;
  }
  initSelectedTraverse();
  while (SoSeparatorKit* object = traverseSelectedObjects(0)) {
    if (isKit((SoNode*)object) && ((YqnTarvoKit*)object)->isLOD.getValue()) {
      YqmObject* entry = objectList->findObj(object);
      // The group mark from the last listing saves a search. Without one, the path through the
      // scene gives the LOD object.
      SoSeparatorKit* whole = entry && entry->group ? entry->group : getParent(object, nullptr);
      if (whole) object = whole;
    }
    hide(object);
  }
  // The members of a selected group are not on its selected path, so the loop above has hidden
  // them. This shows each Tarvo object at and under the selected ones again.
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
