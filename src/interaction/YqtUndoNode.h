// A step for changed scene nodes: each node with an optional partner (such
// as the group that held it) and, when asked, a snapshot copy whose field
// values undo writes back.
#pragma once

#include <Inventor/SoLists.h>

#include <unordered_set>

#include "YqtUndoData.h"

class YqtUndoNode : public YqtUndoData {
 public:
  int keepCopies;
  int restoreFields;
  SoNodeList nodes;
  SoNodeList partners;
  SoNodeList copies;

  YqtUndoNode(const char* label, SoNode* node, SoNode* partner, UndoCB callback,
              void* callbackData, int direction, int invertible, int keepCopies,
              int restoreFields);
  ~YqtUndoNode() override;

  void addNode(SoNode* node, SoNode* partner);
  YqtUndoData* undo() override;
  // For a callback that put `restored` in the place of `replaced`: the step
  // that puts `replaced` back through the same callback, the other way.
  static YqtUndoNode* swapBack(YqtUndoData* step, SoNode* restored, SoNode* partner, SoNode* replaced);

 private:
  std::unordered_set<SoNode*> recorded;  // the nodes of `nodes`, to look them up
};
