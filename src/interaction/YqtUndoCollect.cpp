/*
 * Runs a group's members one by one through the undo manager, gathers their inverses into a new
 * group and then calls the group's callback once.
 */
#include "YqtUndoCollect.h"

#include <algorithm>

#include "YqtUndo.h"

YqtUndoCollect::YqtUndoCollect(const char* text, UndoCB function, void* data)
    : YqtUndoData(text, 0, nullptr, function, data, 1, 0) {}

YqtUndoCollect::~YqtUndoCollect() {
  for (YqtUndoData* step : steps) delete step;
}

void YqtUndoCollect::add(YqtUndoData* step) {
  if (step) steps.push_back(step);
}

YqtUndoData* YqtUndoCollect::undo() {
  YqtUndoCollect* inverse = new YqtUndoCollect(label, callback, callbackData);
  inverse->direction = direction > 0 ? 0 : 1;
  // Inserting at the front turns A, B, C into the inverses of C, B, A. Null inverses are dropped
  // next, because runStep calls undo on whatever it is given.
  for (YqtUndoData* step : steps) inverse->steps.insert(inverse->steps.begin(), YqtUndo::runStep(step));
  inverse->steps.erase(std::remove(inverse->steps.begin(), inverse->steps.end(), nullptr), inverse->steps.end());
  doCallback();
  return inverse;
}
