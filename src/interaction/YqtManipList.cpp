/*
 * Holds heap entries in a pointer list and counts, per node, how often it occurs on the entries'
 * paths. Appending takes references and adds to the counts; removing gives both back, so entries
 * must come and go through these two methods. Lookup by path asks the counts first and scans only
 * when a match is possible.
 */
#include "YqtManipList.h"

#include <Inventor/SoPath.h>
#include <Inventor/manips/SoTransformManip.h>

#include "YqnFullPath.h"
#include "YqnTarvoKit.h"

YqtManipList::~YqtManipList() {
  while (getLength() > 0) remove(getLength() - 1);
}

void YqtManipList::append(SoPath* path, SoPath* xformPath, SoTransformManip* manip) {
  Entry* entry = new Entry{path, xformPath, manip, {}};
  if (path) {
    path->ref();
    // The nodes are copied because the path may be shorter by the time the entry goes, and remove
    // must take off just what was counted here.
    for (int i = 0; i < yqnFullLength(path); i++) entry->madeThrough.push_back(path->getNode(i));
    for (SoNode* node : entry->madeThrough) pathNodes[node]++;
  }
  if (xformPath) xformPath->ref();
  if (manip) manip->ref();
  SbPList::append(entry);
}

int YqtManipList::find(SoPath* path, int start) {
  if (!path || start < 0 || start >= getLength()) return -1;
  SoNode* tail = path->getTail();
  SoNode* outer = nullptr;
  YqnTarvoKit* kit = YqnTarvoKit::getTarvoKitFromTail(path, 0);
  if (kit && kit == tail && kit->isLOD.getValue()) outer = YqnTarvoKit::getTarvoKitFromTail(path, 1);
  if (!mayEnd(tail) && !mayEnd(outer)) return -1;
  // A node on one entry's path alone can end that entry only: it is found
  // from the end as well, where a deselection of many objects, which takes
  // them off from the last, finds it at once.
  if (!outer && pathNodes.at(tail) == 1) {
    for (int i = getLength() - 1; i >= start; i--) {
      SoPath* p = get(i)->path;
      if (p && p->getTail() == tail) return i;
    }
    return -1;
  }
  // Several entries can match here; the lowest index from start wins.
  for (int i = start; i < getLength(); i++) {
    SoPath* p = get(i)->path;
    if (!p) continue;
    if (p->getTail() == tail || (outer && p->getTail() == outer)) return i;
  }
  return -1;
}

// A null manip finds the first entry without a manipulator.
int YqtManipList::find(SoTransformManip* manip, int start) {
  if (start < 0) return -1;
  for (int i = start; i < getLength(); i++)
    if (get(i)->manip == manip) return i;
  return -1;
}

void YqtManipList::remove(int index) {
  if (index < 0 || index >= getLength()) return;
  Entry* entry = get(index);
  // mayEnd tests for presence alone, so a count that reaches zero has to be erased.
  for (SoNode* node : entry->madeThrough)
    if (--pathNodes[node] == 0) pathNodes.erase(node);
  if (entry->path) entry->path->unref();
  if (entry->xformPath) entry->xformPath->unref();
  if (entry->manip) entry->manip->unref();
  delete entry;
  SbPList::remove(index);
}
