#include "YqtUndoNode.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/misc/SoAuditorList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoTransform.h>

#include <unordered_set>
#include <vector>

#include "YqnUtil.h"

YqtUndoNode::YqtUndoNode(const char* text, SoNode* node, SoNode* partner, UndoCB function,
                         void* data, int way, int canInvert, int keep, int restore)
    : YqtUndoData(text, 0, nullptr, function, data, way, canInvert), keepCopies(keep),
      restoreFields(restore) {
  if (node) addNode(node, partner);
}

// The node lists release their nodes as they are destroyed.
YqtUndoNode::~YqtUndoNode() {}

static bool liesUnder(SoSearchAction* search, SoNode* node, SoNode* root) {
  search->reset();
  search->setNode(node);
  search->setInterest(SoSearchAction::FIRST);
  search->apply(root);
  bool found = search->getPath() != nullptr;
  search->reset();
  return found;
}

// The node and every node above it, through the parents each child keeps
// as its auditors: all that a search could come to it from.
static std::unordered_set<SoNode*> nodeAndAncestors(SoNode* node) {
  std::unordered_set<SoNode*> seen{node};
  std::vector<SoNode*> pending{node};
  while (!pending.empty()) {
    SoNode* child = pending.back();
    pending.pop_back();
    const SoAuditorList& auditors = child->getAuditors();
    for (int i = 0; i < auditors.getLength(); i++) {
      if (auditors.getType(i) != SoNotRec::PARENT) continue;
      SoNode* parent = (SoNode*)auditors.getObject(i);
      if (seen.insert(parent).second) pending.push_back(parent);
    }
  }
  return seen;
}

// Whether any of `recorded` is the node or lies anywhere below it, hidden
// children and every switch's children included.
static bool holdsAnyOf(SoNode* node, const std::unordered_set<SoNode*>& recorded) {
  std::unordered_set<SoNode*> seen{node};
  std::vector<SoNode*> pending{node};
  while (!pending.empty()) {
    SoNode* next = pending.back();
    pending.pop_back();
    if (recorded.count(next)) return true;
    SoChildList* children = next->getChildren();
    if (!children) continue;
    for (int i = 0; i < children->getLength(); i++)
      if (seen.insert((*children)[i]).second) pending.push_back((*children)[i]);
  }
  return false;
}

// What undo writes back into the node. Of a transform that is its values
// alone: the node may be a manipulator, whose copy would be a dragger.
static SoNode* snapshot(SoNode* node) {
  if (!node->isOfType(SoTransform::getClassTypeId())) return YqnUtil::copyNode(node);
  const SoTransform* from = (const SoTransform*)node;
  SoTransform* values = new SoTransform;
  values->translation = from->translation;
  values->rotation = from->rotation;
  values->scaleFactor = from->scaleFactor;
  values->scaleOrientation = from->scaleOrientation;
  values->center = from->center;
  return values;
}

void YqtUndoNode::addNode(SoNode* node, SoNode* partner) {
  if (!node) return;
  node->ref();
  SoSearchAction* search = (SoSearchAction*)YqnUtil::getAction(YqnUtil::SEARCH);
  if (!restoreFields) {
    // A search of each recorded node for the new one, and of the new one
    // for each recorded node, only where the scene's links allow it: a step
    // recording thousands of objects would search them all for each.
    if ((int)recorded.size() != nodes.getLength()) {
      recorded.clear();
      for (int i = 0; i < nodes.getLength(); i++) recorded.insert(nodes[i]);
    }
    bool mayLieUnder = false;
    for (SoNode* above : nodeAndAncestors(node)) mayLieUnder = mayLieUnder || recorded.count(above);
    if (mayLieUnder)
      for (int i = 0; i < nodes.getLength(); i++)
        if (liesUnder(search, node, nodes[i])) {
          node->unref();
          return;
        }
    // Recorded nodes below the new one are covered by it now.
    for (int i = holdsAnyOf(node, recorded) ? nodes.getLength() - 1 : -1; i >= 0; i--) {
      if (!liesUnder(search, nodes[i], node)) continue;
      recorded.erase(nodes[i]);
      nodes.remove(i);
      if (i < partners.getLength()) partners.remove(i);
      if (i < copies.getLength()) copies.remove(i);
    }
  }
  nodes.append(node);
  recorded.insert(node);
  if (partner) partners.append(partner);
  if (keepCopies || restoreFields) copies.append(snapshot(node));
  node->unref();
  search->reset();
}

YqtUndoData* YqtUndoNode::undo() {
  if (nodes.getLength() == 0) return nullptr;
  YqtUndoNode* inverse = nullptr;
  if (invertible) {
    inverse = new YqtUndoNode(label, nullptr, nullptr, callback, callbackData,
                              direction == 0 ? 1 : 0, invertible, keepCopies, restoreFields);
    for (int i = 0; i < nodes.getLength(); i++)
      inverse->addNode(nodes[i], i < partners.getLength() ? partners[i] : nullptr);
  }
  if (restoreFields)
    for (int i = 0; i < nodes.getLength() && i < copies.getLength(); i++)
      YqnUtil::copyFields(nodes[i], copies[i]);
  doCallback();
  return inverse;
}

YqtUndoNode* YqtUndoNode::swapBack(YqtUndoData* step, SoNode* restored, SoNode* partner, SoNode* replaced) {
  YqtUndoNode* inverse = new YqtUndoNode(step->label, restored, partner, step->callback, step->callbackData,
                                         step->direction ? 0 : 1, 0, 0, 0);
  if (replaced) inverse->copies.append(replaced);
  return inverse;
}
