// A group step: several steps recorded as one user action, undone together
// in recording order; a group is not redone.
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
