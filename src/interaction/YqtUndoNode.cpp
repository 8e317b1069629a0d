#include "YqtUndoNode.h"

#include <Inventor/actions/SoSearchAction.h>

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

void YqtUndoNode::addNode(SoNode* node, SoNode* partner) {
  if (!node) return;
  node->ref();
  SoSearchAction* search = (SoSearchAction*)YqnUtil::getAction(YqnUtil::SEARCH);
  if (!restoreFields) {
    for (int i = 0; i < nodes.getLength(); i++)
      if (liesUnder(search, node, nodes[i])) {
        node->unref();
        return;
      }
    // Recorded nodes below the new one are covered by it now.
    for (int i = nodes.getLength() - 1; i >= 0; i--) {
      if (!liesUnder(search, nodes[i], node)) continue;
      nodes.remove(i);
      if (i < partners.getLength()) partners.remove(i);
      if (i < copies.getLength()) copies.remove(i);
    }
  }
  nodes.append(node);
  if (partner) partners.append(partner);
  if (keepCopies || restoreFields) copies.append(YqnUtil::copyNode(node));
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
