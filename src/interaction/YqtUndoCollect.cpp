#include "YqtUndoCollect.h"

YqtUndoCollect::YqtUndoCollect(const char* text, UndoCB function, void* data)
    : YqtUndoData(text, 0, nullptr, function, data, 1, 0) {}

YqtUndoCollect::~YqtUndoCollect() {
  for (YqtUndoData* step : steps) delete step;
}

void YqtUndoCollect::add(YqtUndoData* step) {
  if (step) steps.push_back(step);
}

YqtUndoData* YqtUndoCollect::undo() {
  for (YqtUndoData* step : steps) delete step->undo();
  doCallback();
  return nullptr;
}
