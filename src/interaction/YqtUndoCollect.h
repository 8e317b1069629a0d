// A group step: several steps recorded as one user action, undone together
// in recording order; its inverse is the group of its members' inverses,
// last first, so that a group is redone as one action too.
#pragma once

#include <vector>

#include "YqtUndoData.h"

class YqtUndoCollect : public YqtUndoData {
 public:
  std::vector<YqtUndoData*> steps;

  YqtUndoCollect(const char* label, UndoCB callback, void* callbackData);
  ~YqtUndoCollect() override;

  // The group owns the step from now on.
  void add(YqtUndoData* step);
  YqtUndoData* undo() override;
};
