/*
 * Keeps the ordered list of named scene objects, with hash tables beside it so that common lookups
 * need not walk the list. The list itself gives the order; entryOf and entriesOf lead from an
 * object to an entry and to its number of entries, and entryNamed leads from a name to its first
 * entry and its count. Adding, renaming, moving and removing therefore pass through learnName,
 * forgetName or forget, and a change made past them leaves the tables stale. The list owns its
 * entries but not the objects. The display settings are static and pass from one list to the next
 * through the resource store.
 */
#include "YqmObjectList.h"

#include <algorithm>

#include <Inventor/nodekits/SoNodeKitListPart.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqnHolders.h"
#include "YqnTarvoKit.h"

int YqmObjectList::_searchType = 0;
int YqmObjectList::_matchType = 0;
int YqmObjectList::_arrangeType = 0;
int YqmObjectList::_hiddenType = 0;
int YqmObjectList::_selectType = 0;

namespace {

struct Setting {
  const char* key;
  int* variable;
};

// The variables exchanged with the resource store; _selectType has no key here, so these callbacks
// do not touch it.
const Setting kSettings[] = {{"ObjectList.searchType", &YqmObjectList::_searchType},
                             {"ObjectList.matchType", &YqmObjectList::_matchType},
                             {"ObjectList.arrangeType", &YqmObjectList::_arrangeType},
                             {"ObjectList.hiddenType", &YqmObjectList::_hiddenType}};

int* variableOf(const char* key) {
  for (const Setting& s : kSettings)
    if (strcmp(key, s.key) == 0) return s.variable;
  return nullptr;
}

bool isKit(SoSeparatorKit* object) {
  return object && object->isOfType(YqnTarvoKit::getClassTypeId());
}

}  // namespace

YqmObjectList::YqmObjectList() {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  // Each new list takes the settings over from the list before it.
  for (const Setting& s : kSettings) {
    if (store->getData(s.key))
      store->setUserData(s.key, this);
    else
      store->create(s.key, resourceCB, YqmResourceMgr::INT, s.variable, this, resourceUpdateCB);
  }
}

// A newer list may already have taken a setting over, so only user data that still points at this
// list is cleared.
YqmObjectList::~YqmObjectList() {
  for (int i = 0; i < getLength(); i++) delete get(i);
  truncate(0);
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  // The settings outlive the list: they no longer point at it.
  for (const Setting& s : kSettings)
    if (store->getData(s.key) && store->getData(s.key)->userData == this)
      store->setUserData(s.key, nullptr);
}

// Refuses a null name but accepts a null object, which is then left out of the object tables. A
// second entry for a listed object raises its count while entryOf stays on the earlier entry.
YqmObject* YqmObjectList::append(SoSeparatorKit* object, const char* name) {
  if (!name) return nullptr;
  YqmObject* entry = new YqmObject;
  entry->object = object;
  entry->group = nullptr;
  snprintf(entry->name, sizeof entry->name, "%s", name);
  entry->listingState = 0;
  entry->showChildren = 1;
  entry->listPosition = 0;
  SbPList::append(entry);
  if (object) {
    entryOf.emplace(object, entry);
    entriesOf[object]++;
  }
  learnName(entry);
  return entry;
}

void YqmObjectList::remove(int index) {
  if (index < 0 || index >= getLength()) return;
  YqmObject* entry = get(index);
  // Only an object that was ever marked as a group can be one: removing
  // any other does not walk the list.
  if (entry->object && groupMarks.count(entry->object)) {
    for (int i = 0; i < getLength(); i++)
      if (i != index && get(i)->group == entry->object) get(i)->group = nullptr;
    groupMarks.erase(entry->object);
  }
  SbPList::remove(index);
  forget(entry);
}

// Closes all gaps in one pass: removing B and C from A, B, C, D moves D to index 1 and cuts the
// list to two. Members of removed groups lose their group on the way. The entries must belong to
// this list, because each is deleted at the end.
void YqmObjectList::remove(const std::vector<YqmObject*>& entries) {
  std::unordered_set<YqmObject*> going(entries.begin(), entries.end());
  std::unordered_set<SoSeparatorKit*> groupsGoing;
  for (YqmObject* entry : going)
    if (entry->object && groupMarks.erase(entry->object)) groupsGoing.insert(entry->object);
  int kept = 0;
  for (int i = 0; i < getLength(); i++) {
    YqmObject* entry = get(i);
    if (going.count(entry)) continue;
    if (entry->group && groupsGoing.count(entry->group)) entry->group = nullptr;
    (*this)[kept++] = entry;
  }
  truncate(kept);
  // Erasing from the set as it goes makes an entry named twice in the argument be forgotten, and
  // deleted, only once.
  for (YqmObject* entry : entries)
    if (going.erase(entry)) forget(entry);
}

// Expects the entry to be out of the list already, so that the searches for a successor cannot
// find it again. If two entries hold one object, the count drops from 2 to 1 and entryOf moves to
// the other; at 0 the object leaves both tables. The entry is deleted here and must not be used
// afterwards.
void YqmObjectList::forget(YqmObject* entry) {
  forgetName(entry->name, entry);
  auto counted = entriesOf.find(entry->object);
  bool othersHoldIt = counted != entriesOf.end() && --counted->second > 0;
  if (counted != entriesOf.end() && !othersHoldIt) entriesOf.erase(counted);
  auto found = entryOf.find(entry->object);
  if (found != entryOf.end() && found->second == entry) {
    entryOf.erase(found);
    // Another entry may hold the same object.
    for (int i = 0; othersHoldIt && i < getLength(); i++)
      if (get(i)->object == entry->object) {
        entryOf.emplace(entry->object, get(i));
        break;
      }
  }
  delete entry;
}

int YqmObjectList::remove(SoSeparatorKit* object) {
  int index = find(object, 0);
  if (index >= 0) remove(index);
  return index;
}

int YqmObjectList::remove(const char* name) {
  int index = find(name, 0);
  if (index >= 0) remove(index);
  return index;
}

// Entries keep their name and place; only the object and group pointers change. If the new object
// is listed already, its table entry stays and the counts add up: one entry of its own and two of
// the old object make three.
void YqmObjectList::replaceObject(SoSeparatorKit* old, SoSeparatorKit* now) {
  if (!old || !now || old == now || !entryOf.count(old)) return;
  for (int i = 0; i < getLength(); i++) {
    YqmObject* entry = get(i);
    if (entry->object == old) entry->object = now;
    if (entry->group == old) entry->group = now;
  }
  YqmObject* entry = entryOf[old];
  entryOf.erase(old);
  entryOf.emplace(now, entry);
  auto counted = entriesOf.find(old);
  if (counted != entriesOf.end()) {
    entriesOf[now] += counted->second;
    entriesOf.erase(old);
  }
  auto marked = groupMarks.find(old);
  if (marked != groupMarks.end()) {
    groupMarks.erase(marked);
    groupMarks.insert(now);
  }
}

int YqmObjectList::find(SoSeparatorKit* object, int start) const {
  for (int i = start < 0 ? 0 : start; i < getLength(); i++)
    if (get(i)->object == object) return i;
  return -1;
}

int YqmObjectList::find(const char* name, int start) const {
  if (!name) return -1;
  // From the head the name table gives the entry, and only its position is searched for. A later
  // start has to compare names one by one.
  if (start <= 0) {
    auto found = entryNamed.find(name);
    return found == entryNamed.end() ? -1 : SbPList::find(found->second.first);
  }
  for (int i = start < 0 ? 0 : start; i < getLength(); i++)
    if (strncmp(get(i)->name, name, YqmObject::NAME_SIZE) == 0) return i;
  return -1;
}

YqmObject* YqmObjectList::findObj(SoSeparatorKit* object, int start) const {
  if (start <= 0) {
    auto found = entryOf.find(object);
    return found == entryOf.end() ? nullptr : found->second;
  }
  int index = find(object, start);
  return index < 0 ? nullptr : get(index);
}

YqmObject* YqmObjectList::findName(const char* name, int start) const {
  if (name && start <= 0) {
    auto found = entryNamed.find(name);
    return found == entryNamed.end() ? nullptr : found->second.first;
  }
  int index = find(name, start);
  return index < 0 ? nullptr : get(index);
}

YqmObject* YqmObjectList::setGroup(SoSeparatorKit* object, SoSeparatorKit* group) {
  YqmObject* entry = findObj(object);
  if (entry) entry->group = group;
  // The mark tells remove that entries may point at this object and must be cleared. It stays when
  // members leave, so it means "was once a group".
  if (entry && group) groupMarks.insert(group);
  return entry;
}

int YqmObjectList::isAGroup(const char* name) const {
  YqmObject* entry = findName(name);
  if (!entry || !isKit(entry->object)) return 0;
  int objType = YqnTarvoKit::getType(entry->object);
  return objType == YqnTarvoKit::GROUP || objType == YqnTarvoKit::LOD;
}

// A member of a listed group or a level of a listed LOD object. Rather than
// searching every listed object, the object's parents lead to the objects
// that may hold it (YqnHolders.h).
int YqmObjectList::isAChild(const char* name) const {
  YqmObject* named = findName(name);
  if (!named || !named->object) return 0;
  SoNode* child = named->object;
  for (SoGroup* parent : yqnParentGroups(child))
    for (YqnTarvoKit* holder : yqnHoldingKits(parent)) {
      if (!entryOf.count(holder)) continue;
      int objType = YqnTarvoKit::getType(holder);
      if (objType == YqnTarvoKit::LOD) {
        if (YqnTarvoKit::getWrapNode(holder) == parent) return 1;
      } else if (YqnTarvoKit::isGroupObj(holder)) {
        SoNodeKitListPart* children = (SoNodeKitListPart*)holder->getPart("childList", TRUE);
        if (!yqnIsListContainer(children, parent)) continue;
        // In these two types child 0 does not count as a member. Since the parent is known to hold
        // the child, a different child 0 is proof enough; otherwise the child must turn up again
        // from index 1.
        int first = objType == YqnTarvoKit::FOREIGN || objType == YqnTarvoKit::WWWINLINE ? 1 : 0;
        if (!first || children->getChild(0) != child) return 1;
        for (int k = 1; k < children->getNumChildren(); k++)
          if (children->getChild(k) == child) return 1;
      }
    }
  return 0;
}

// The result is written only when 1 is returned; an ungrouped entry or an unlisted group leaves it
// as it was.
int YqmObjectList::getParent(const char* name, char (&result)[YqmObject::NAME_SIZE]) const {
  YqmObject* entry = findName(name);
  if (!entry || !entry->group) return 0;
  YqmObject* group = findObj(entry->group);
  if (!group) return 0;
  snprintf(result, sizeof result, "%s", group->name);
  return 1;
}

void YqmObjectList::toggleShowChildren(const char* name) {
  YqmObject* entry = findName(name);
  if (entry) entry->showChildren = entry->showChildren ? 0 : 1;
}

int YqmObjectList::replaceName(const char* oldName, const char* newName) {
  if (!newName) return -1;
  int index = find(oldName, 0);
  if (index >= 0) setName(get(index), newName);
  return index;
}

void YqmObjectList::setName(int index, const char* name) {
  if (!name || index < 0 || index >= getLength()) return;
  setName(get(index), name);
}

void YqmObjectList::setName(YqmObject* entry, const char* name) {
  if (!entry || !name) return;
  if (SbPList::find(entry) < 0) {
    snprintf(entry->name, sizeof entry->name, "%s", name);
    return;
  }
  // The old name is copied before it is overwritten, and the new one is in place before forgetName
  // looks for another holder of the old.
  std::string old = entry->name;
  snprintf(entry->name, sizeof entry->name, "%s", name);
  forgetName(old, entry);
  learnName(entry);
}

// Gives the first number from `from` on whose name "base_number" is unused. `below` remembers that
// 1 up to below - 1 are taken: with Cube_1 to Cube_3 listed, a search from 1 returns 4, and the
// next one starts at 4. Once any name is given up that may no longer hold, so it starts again at
// 1. A search from 10 leaves `below` at 4, as 4 to 9 were not looked at.
int YqmObjectList::firstFreeNumber(const std::string& base, int from) {
  TakenNumbers& known = takenNumbers.try_emplace(base, TakenNumbers{1, namesGivenUp}).first->second;
  if (known.namesGivenUp != namesGivenUp) known = {1, namesGivenUp};
  int number = from < known.below && from >= 1 ? known.below : from;
  char name[YqmObject::NAME_SIZE];
  for (;; number++) {
    snprintf(name, sizeof name, "%s_%d", base.c_str(), number);
    if (entryNamed.find(name) == entryNamed.end()) break;
  }
  if (from >= 1 && from <= known.below) known.below = number;
  return number;
}

void YqmObjectList::moveBefore(SoSeparatorKit* object, SoSeparatorKit* other) {
  int from = find(object), to = find(other);
  if (from < 0 || to < 0 || from == to || from == to - 1) return;
  YqmObject* entry = get(from);
  std::string name = entry->name;
  forgetName(name, entry);
  SbPList::remove(from);
  // Taking the entry out shifts those behind it: moving A before D in A, B, C, D finds D at index
  // 2 instead of 3, which gives B, C, A, D.
  SbPList::insert(entry, from < to ? to - 1 : to);
  learnName(entry);
}

void YqmObjectList::learnName(YqmObject* entry) {
  auto inserted = entryNamed.emplace(entry->name, Named{entry, 1});
  if (inserted.second) return;
  Named& named = inserted.first->second;
  named.count++;
  // The entry must be in the list by now, as an absent one has position -1 and would wrongly count
  // as the first.
  if (SbPList::find(entry) < SbPList::find(named.first)) named.first = entry;
}

void YqmObjectList::forgetName(const std::string& name, YqmObject* entry) {
  auto found = entryNamed.find(name);
  if (found == entryNamed.end()) return;
  Named& named = found->second;
  if (--named.count <= 0) {
    entryNamed.erase(found);
    // A name has become free, so every number range remembered by firstFreeNumber is out of date.
    namesGivenUp++;
    return;
  }
  if (named.first != entry) return;
  for (int i = 0; i < getLength(); i++)
    if (name == get(i)->name) {
      named.first = get(i);
      return;
    }
}

void YqmObjectList::resourceCB(const char* key, void* userData, void* value) {
  int* variable = variableOf(key);
  // After the last list is gone the user data is null, and the setting is left alone.
  if (!userData || !variable || !value) return;
  *variable = atoi((const char*)value);
}

void YqmObjectList::resourceUpdateCB(const char* key, void* userData, char** value) {
  int* variable = variableOf(key);
  if (!userData || !variable || !value || !*value) return;
  snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", *variable);
}

std::vector<SoSeparatorKit*> YqmObjectList::order() const {
  std::vector<SoSeparatorKit*> objects;
  for (int i = 0; i < getLength(); i++) objects.push_back(get(i)->object);
  return objects;
}

void YqmObjectList::setOrder(const std::vector<SoSeparatorKit*>& objects) {
  std::unordered_map<SoSeparatorKit*, size_t> rank;
  rank.reserve(objects.size());
  for (size_t i = 0; i < objects.size(); i++) rank.emplace(objects[i], i);
  // Each entry's place looked up once, not at every comparison.
  std::vector<std::pair<size_t, YqmObject*>> ranked;
  ranked.reserve(getLength());
  for (int i = 0; i < getLength(); i++) {
    auto found = rank.find(get(i)->object);
    // Objects not named in the argument share the last rank, and the stable sort keeps their
    // present order: A, B, C, D ordered by C, A becomes C, A, B, D.
    ranked.emplace_back(found == rank.end() ? objects.size() : found->second, get(i));
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const std::pair<size_t, YqmObject*>& a, const std::pair<size_t, YqmObject*>& b) {
                     return a.first < b.first;
                   });
  std::vector<YqmObject*> entries;
  entries.reserve(ranked.size());
  for (const auto& entry : ranked) entries.push_back(entry.second);
  for (int i = 0; i < getLength(); i++) (*this)[i] = entries[i];
  // The first entry of each name is the one nearest the head again.
  for (auto& named : entryNamed) named.second.first = nullptr;
  for (YqmObject* entry : entries) {
    auto found = entryNamed.find(entry->name);
    if (found != entryNamed.end() && !found->second.first) found->second.first = entry;
  }
}
