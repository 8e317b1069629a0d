/*
 * Reverses moves, additions and deletions of points in a coordinate field, from a list of indices
 * and, for moves and deletions, the values saved on construction. Such a step must therefore be
 * built before the edit it reverses. Undoing builds the inverse first, while the field still holds
 * what the inverse has to save, and only then changes the field.
 */
#include "YqtUndoCoords.h"

static const char* defaultLabel(YqtUndoCoords::coordsType type, bool plural) {
  switch (type) {
    case YqtUndoCoords::MOVE: return plural ? "Move vertices" : "Move vertex";
    case YqtUndoCoords::ADD: return plural ? "Add  vertices" : "Add  vertex";
    default: return plural ? "Delete vertices" : "Delete vertex";
  }
}

YqtUndoCoords::YqtUndoCoords(coordsType kind, SoMFVec3f* field, int index, SoMFInt32* indexField,
                             const char* text, UndoCB function, void* data, int way)
    : YqtUndoData(text ? text : defaultLabel(kind, index == -1), 0, nullptr, function, data, way,
                  1),
      coords(field), values(new SoMFVec3f), indices(new SoMFInt32), type(kind) {
  indices->setNum(0);
  values->setNum(0);
  // A list takes precedence over the index; without one, -1 stands for every point the field holds
  // now.
  if (indexField) {
    indices->setValues(0, indexField->getNum(), indexField->getValues(0));
  } else if (index == -1) {
    int count = coords ? coords->getNum() : 0;
    indices->setNum(count);
    int32_t* all = indices->startEditing();
    for (int i = 0; i < count; i++) all[i] = i;
    indices->finishEditing();
  } else {
    indices->setValue(index);
  }
  save();
}

YqtUndoCoords::~YqtUndoCoords() {
  delete values;
  delete indices;
}

void YqtUndoCoords::save() {
  if (type == ADD || !coords) return;
  values->setNum(indices->getNum());
  for (int i = 0; i < indices->getNum(); i++) {
    int at = (*indices)[i];
    // An index out of range still gets an entry, so that values and indices stay paired.
    values->set1Value(i, at >= 0 && at < coords->getNum() ? (*coords)[at] : SbVec3f(0, 0, 0));
  }
}

void YqtUndoCoords::restore() {
  if (!coords) return;
  int count = indices->getNum();
  switch (type) {
    case MOVE:
      for (int i = 0; i < count && i < values->getNum(); i++) {
        int at = (*indices)[i];
        if (at >= 0 && at < coords->getNum()) coords->set1Value(at, (*values)[i]);
      }
      break;
    case ADD:
      // Last to first, which relies on rising indices: with points 2 and 5, deleting 2 first would
      // move 5 to 4.
      for (int i = count - 1; i >= 0; i--) {
        int at = (*indices)[i];
        if (at >= 0 && at < coords->getNum()) coords->deleteValues(at, 1);
      }
      break;
    case DELETE:
      // First to last rebuilds the old numbering: with 2 and 5, the point put back at 2 shifts the
      // later ones up, so 5 is the right place again. An index equal to the count appends.
      for (int i = 0; i < count && i < values->getNum(); i++) {
        int at = (*indices)[i];
        if (at < 0 || at > coords->getNum()) continue;
        coords->insertSpace(at, 1);
        coords->set1Value(at, (*values)[i]);
      }
      break;
  }
}

YqtUndoData* YqtUndoCoords::undo() {
  coordsType inverseType = type == ADD ? DELETE : type == DELETE ? ADD : MOVE;
  int way = direction > 0 ? 0 : 1;
  YqtUndoCoords* inverse;
  if (indices->getNum() == 1)
    inverse = new YqtUndoCoords(inverseType, coords, (*indices)[0], nullptr, label, callback,
                                callbackData, way);
  else
    inverse = new YqtUndoCoords(inverseType, coords, 0, indices, label, callback, callbackData,
                                way);
  restore();
  doCallback();
  return inverse;
}
