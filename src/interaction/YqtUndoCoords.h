// A step for moved, added or deleted coordinates of one coordinate field.
#pragma once

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>

#include "YqtUndoData.h"

class YqtUndoCoords : public YqtUndoData {
 public:
  enum coordsType { MOVE = 0, ADD = 1, DELETE = 2 };

  SoMFVec3f* coords;  // the changed field, not owned
  SoMFVec3f* values;  // saved coordinates, in the order of `indices`
  SoMFInt32* indices;
  coordsType type;

  // `index` -1 with no index field stands for every coordinate.
  YqtUndoCoords(coordsType type, SoMFVec3f* coords, int index, SoMFInt32* indexField,
                const char* label, UndoCB callback, void* callbackData, int direction);
  ~YqtUndoCoords() override;

  void save();
  void restore();
  YqtUndoData* undo() override;
};
