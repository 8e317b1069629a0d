/*
 * Both upward searches read a node's auditors, the list Inventor keeps of what refers to it.
 * yqnParentGroups looks one level up at parents only, while yqnHoldingKits climbs level by level
 * through parents and node fields until it meets kits. The pointers returned carry no reference.
 */
#include "YqnHolders.h"

#include <Inventor/fields/SoField.h>
#include <Inventor/misc/SoAuditorList.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoGroup.h>

#include <algorithm>

#include "YqnTarvoKit.h"

namespace {

// The nodes directly above `node`: parents, and nodes holding it in a field.
template <typename Visit>
void forEachHolder(SoNode* node, Visit visit) {
  const SoAuditorList& auditors = node->getAuditors();
  for (int i = 0; i < auditors.getLength(); i++) {
    SoNode* holder = nullptr;
    if (auditors.getType(i) == SoNotRec::PARENT) {
      SoBase* parent = (SoBase*)auditors.getObject(i);
      if (parent->isOfType(SoNode::getClassTypeId())) holder = (SoNode*)parent;
    } else if (auditors.getType(i) == SoNotRec::FIELD) {
      // The auditor here is the field that points at the node, so the holder is the field's
      // container. A container that is not a node, such as an engine, is passed over.
      SoFieldContainer* container = ((SoField*)auditors.getObject(i))->getContainer();
      if (container && container->isOfType(SoNode::getClassTypeId())) holder = (SoNode*)container;
    }
    if (holder) visit(holder);
  }
}

}  // namespace

std::vector<SoGroup*> yqnParentGroups(SoNode* node) {
  std::vector<SoGroup*> groups;
  if (!node) return groups;
  const SoAuditorList& auditors = node->getAuditors();
  for (int i = 0; i < auditors.getLength(); i++) {
    if (auditors.getType(i) != SoNotRec::PARENT) continue;
    SoBase* parent = (SoBase*)auditors.getObject(i);
    // A group that holds the node twice is its auditor twice, and is listed once.
    if (parent->isOfType(SoGroup::getClassTypeId()) &&
        std::find(groups.begin(), groups.end(), parent) == groups.end())
      groups.push_back((SoGroup*)parent);
  }
  return groups;
}

std::vector<YqnTarvoKit*> yqnHoldingKits(SoNode* node) {
  std::vector<YqnTarvoKit*> kits;
  if (!node) return kits;
  std::vector<SoNode*> seen = {node}, next = {node};
  // Kit parts lie a few levels under their kit; the bound keeps a shared
  // node high in the scene from making this a walk of everything.
  for (int depth = 0; depth < 16 && !next.empty(); depth++) {
    std::vector<SoNode*> now;
    // The swap empties next, so holders found while this level is walked are queued for the
    // following one.
    now.swap(next);
    for (SoNode* at : now)
      forEachHolder(at, [&](SoNode* holder) {
        // A holder reached by several routes is handled once, which also ends any loop.
        if (std::find(seen.begin(), seen.end(), holder) != seen.end()) return;
        seen.push_back(holder);
        // A kit is recorded but not queued, so a kit that encloses it is not reported by this
        // route.
        if (holder->isOfType(YqnTarvoKit::getClassTypeId()))
          kits.push_back((YqnTarvoKit*)holder);
        else
          next.push_back(holder);
      });
  }
  return kits;
}

bool yqnIsListContainer(SoNodeKitListPart* list, SoNode* group) {
  if (!list || !group) return false;
  bool held = false;
  forEachHolder(group, [&](SoNode* holder) { held = held || holder == list; });
  return held;
}
