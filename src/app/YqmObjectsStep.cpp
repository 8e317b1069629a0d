/*
 * Keeps copies of chosen child lists and object placings, and swaps them with the live scene when
 * undone. A caller makes the step, calls the keep functions around its change, and uses leaveOut()
 * for an object that is already in a list when the list is kept. undo() first records the present
 * state of the same holders and objects in a second step, then restores its own, reports what left
 * and what came, and returns that second step. The holders run parallel to their child lists, and
 * the placed objects to their transforms and marks, so one index means the same entry in each.
 */
#include "YqmObjectsStep.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoSwitch.h>

#include <unordered_set>

#include "YqcObjectList.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqnFullPath.h"
#include "YqnTarvoKit.h"

namespace {

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

// The children of a holder: the objects switch's, or a kit's child list's.
struct Children {
  SoGroup* group = nullptr;
  SoNodeKitListPart* list = nullptr;

  // A null holder, or a node of another type, leaves both pointers null and so counts as having no
  // children. TRUE makes a kit's child list if it has none yet, so there is always something to
  // insert into.
  explicit Children(SoNode* holder) {
    if (!holder) return;
    if (holder->isOfType(SoGroup::getClassTypeId()))
      group = (SoGroup*)holder;
    else if (holder->isOfType(SoBaseKit::getClassTypeId()))
      list = (SoNodeKitListPart*)((SoBaseKit*)holder)->getPart("childList", TRUE);
  }
  int count() const { return group ? group->getNumChildren() : list ? list->getNumChildren() : 0; }
  // The list is not checked here, so an index must come from below count().
  SoNode* at(int i) const { return group ? group->getChild(i) : list->getChild(i); }
  void remove(int i) { group ? group->removeChild(i) : list->removeChild(i); }
  void insert(SoNode* node, int i) { group ? group->insertChild(node, i) : list->insertChild(node, i); }

  // A node list references its nodes, so a child taken out of the scene lives on as long as a kept
  // list names it.
  SoNodeList now() const {
    SoNodeList all;
    for (int i = 0; i < count(); i++) all.append(at(i));
    return all;
  }
  bool same(const SoNodeList& other) const {
    if (other.getLength() != count()) return false;
    for (int i = 0; i < count(); i++)
      if (other[i] != at(i)) return false;
    return true;
  }
  // Only the middle that differs is taken out and put in again.
  void set(const SoNodeList& wanted) {
    // With A B C D live and A C D wanted, head is 1 and tail is 2, so only B at index 1 is removed
    // and nothing is inserted. The tail search stops at n - head and m - head so that no child is
    // counted at both ends.
    int n = count(), m = wanted.getLength(), head = 0, tail = 0;
    while (head < n && head < m && at(head) == wanted[head]) head++;
    while (tail < n - head && tail < m - head && at(n - 1 - tail) == wanted[m - 1 - tail]) tail++;
    // Going down keeps the lower indexes valid; the insertions then go up, so each node lands at
    // its final index.
    for (int i = n - tail - 1; i >= head; i--) remove(i);
    for (int i = head; i < m - tail; i++) insert(wanted[i], i);
  }
};

SoNode* holderNode(SoNode* holder) {
  return holder ? holder : manager() ? (SoNode*)manager()->getObjectsSwitch() : nullptr;
}

// FALSE keeps the kit from making the part, so null truly means that it has none.
SoNode* transformPart(YqnTarvoKit* kit) { return kit->getPart("transform", FALSE); }

// A mark's value, -1 while it has its default and is not written.
int markOf(const SoSFShort& mark) { return mark.isDefault() ? -1 : mark.getValue(); }
// A negative value only sets the default flag again. A kept 0 is still written to a mark at its
// default, because markOf() gives -1 for that one.
void setMark(SoSFShort& mark, int value) {
  if (value < 0)
    mark.setDefault(TRUE);
  else if (markOf(mark) != value)
    mark = value;
}

}  // namespace

YqmObjectsStep::YqmObjectsStep(const char* text, UndoCB function, void* data)
    : YqtUndoData(text, 0, nullptr, function, data, 1, 1) {
  // The order is read at construction, so the step has to be made before the change touches the
  // Object List.
  if (YqmProjectMgr* mgr = manager())
    if (YqmObjectList* list = mgr->getObjectList()) listed = list->order();
}

// Gives back the references taken in keepPlacing(); the node lists release their own.
YqmObjectsStep::~YqmObjectsStep() {
  for (SoNode* node : transforms)
    if (node) node->unref();
}

void YqmObjectsStep::keep(SoNode* holder) {
  // Null is resolved before the lookup, so null and the switch itself count as the same holder.
  // The first copy of a holder wins; later calls do not refresh it.
  holder = holderNode(holder);
  if (!holder || holders.find(holder) >= 0) return;
  holders.append(holder);
  children.push_back(Children(holder).now());
}

void YqmObjectsStep::keepHoldersOf(const SoNodeList& objects) {
  YqmProjectMgr* mgr = manager();
  if (!mgr) return;
  // Objects at the top are found in one pass over the switch, not one each.
  std::unordered_set<SoNode*> atTop;
  SoSwitch* top = mgr->getObjectsSwitch();
  for (int i = 0; i < top->getNumChildren(); i++) atTop.insert(top->getChild(i));
  for (int i = 0; i < objects.getLength(); i++) {
    if (atTop.count(objects[i])) {
      keep(nullptr);
      continue;
    }
    // A null parent makes keep() fall back to the switch.
    SoSeparatorKit* above = mgr->getParent((SoSeparatorKit*)objects[i], nullptr);
    keep(above);
  }
}

void YqmObjectsStep::leaveOut(SoNode* object) {
  // Repeats until find() gives -1, so repeated entries go too. Only the kept copies change, not
  // the scene.
  for (SoNodeList& list : children)
    for (int at; (at = list.find(object)) >= 0;) list.remove(at);
}

void YqmObjectsStep::keepPlacingUnder(SoNode* node) {
  SoSearchAction search;
  // Takes derived kits too, and reaches children that a switch hides. An object found by several
  // paths is kept once, by the check in keepPlacing().
  search.setType(YqnTarvoKit::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(node);
  for (int i = 0; i < search.getPaths().getLength(); i++)
    keepPlacing((YqnTarvoKit*)yqnFullTail(search.getPaths()[i]));
}

void YqmObjectsStep::keepPlacing(YqnTarvoKit* kit) {
  if (!kit || placed.find(kit) >= 0) return;
  placed.append(kit);
  SoNode* transform = transformPart(kit);
  // Setting another transform part makes the kit drop this one; the reference keeps it for undo. A
  // missing transform is stored as null so that the indexes stay aligned.
  if (transform) transform->ref();
  transforms.push_back(transform);
  grouped.push_back(markOf(kit->isGrouped));
  duplicated.push_back(markOf(kit->isDuplicate));
}

bool YqmObjectsStep::changed() const {
  for (int i = 0; i < holders.getLength(); i++)
    if (!Children(holders[i]).same(children[i])) return true;
  for (int i = 0; i < placed.getLength(); i++) {
    YqnTarvoKit* kit = (YqnTarvoKit*)placed[i];
    // Transforms are compared by node, so new values inside the same transform node do not count
    // as a change.
    if (transformPart(kit) != transforms[i] || markOf(kit->isGrouped) != grouped[i] ||
        markOf(kit->isDuplicate) != duplicated[i])
      return true;
  }
  return false;
}

YqtUndoData* YqmObjectsStep::undo() {
  YqmProjectMgr* mgr = manager();
  YqmObjectsStep* inverse = new YqmObjectsStep(label, callback, callbackData);
  inverse->direction = direction > 0 ? 0 : 1;
  inverse->selectComing = selectComing;
  // The holders are distinct, so keeping them in the same order makes inverse->children[i] match
  // children[i]. This has to come before the first change to the scene.
  for (int i = 0; i < holders.getLength(); i++) inverse->keep(holders[i]);
  for (int i = 0; i < placed.getLength(); i++) inverse->keepPlacing((YqnTarvoKit*)placed[i]);
  if (!mgr) {
    doCallback();
    return inverse;
  }
  mgr->deselectAll();
  // What leaves every kept list and what comes into one.
  std::unordered_set<SoNode*> before, after;
  size_t beforeCount = 0, afterCount = 0;
  for (int i = 0; i < holders.getLength(); i++) {
    beforeCount += inverse->children[i].getLength();
    afterCount += children[i].getLength();
  }
  before.reserve(beforeCount);
  after.reserve(afterCount);
  for (int i = 0; i < holders.getLength(); i++) {
    for (int k = 0; k < inverse->children[i].getLength(); k++) before.insert(inverse->children[i][k]);
    for (int k = 0; k < children[i].getLength(); k++) after.insert(children[i][k]);
  }
  // Nodes taken out here are still referenced by the lists of the inverse step.
  for (int i = 0; i < holders.getLength(); i++) Children(holders[i]).set(children[i]);
  for (int i = 0; i < placed.getLength(); i++) {
    YqnTarvoKit* kit = (YqnTarvoKit*)placed[i];
    if (transformPart(kit) != transforms[i]) kit->setPart("transform", transforms[i]);
    setMark(kit->isGrouped, grouped[i]);
    setMark(kit->isDuplicate, duplicated[i]);
  }
  // If the lists hold A and B now and held A and C then, B leaves and C comes. An object that only
  // moves between kept holders is in both sets and is not announced.
  std::vector<SoNode*> leaving, coming;
  for (int i = 0; i < holders.getLength(); i++) {
    for (int k = 0; k < inverse->children[i].getLength(); k++)
      if (!after.count(inverse->children[i][k])) leaving.push_back(inverse->children[i][k]);
    for (int k = 0; k < children[i].getLength(); k++)
      if (!before.count(children[i][k])) coming.push_back(children[i][k]);
  }
  // The lists let go only after the announcement: nothing is freed before.
  if (!leaving.empty()) mgr->removeNamesUnderNodes(leaving);
  for (SoNode* node : coming) mgr->addRemoveNamesUnderNode(node, 1, 0, 1);
  // The order is set after the names have gone and come, when the list has its final entries.
  if (YqmObjectList* list = mgr->getObjectList()) list->setOrder(listed);
  yqcObjectListNames(0);
  if (selectComing)
    for (SoNode* node : coming) mgr->selectObj((SoSeparatorKit*)node);
  doCallback();
  return inverse;
}
