/*
 * Holds one undo step: a label, an own copy of some bytes and a callback that does the restoring.
 * undo() builds the inverse step first and runs the callback second.
 */
#include "YqtUndoData.h"

#include <cstdlib>
#include <cstring>

char* YqtUndoData::copyLabel(const char* text) { return text ? strdup(text) : nullptr; }

YqtUndoData::YqtUndoData(const char* text, int bytes, char* from, UndoCB function, void* data,
                         int way, int canInvert)
    : label(copyLabel(text)), direction(way), invertible(canInvert), byteCount(bytes),
      source(from), savedBytes(nullptr), callback(function), callbackData(data) {
  if (byteCount > 0 && source) {
    savedBytes = (char*)malloc(byteCount);
    if (savedBytes) memcpy(savedBytes, source, byteCount);
  }
}

YqtUndoData::~YqtUndoData() {
  free(label);
  free(savedBytes);
}

void YqtUndoData::setLabel(const char* text, int way) {
  free(label);
  label = copyLabel(text);
  direction = way;
}

YqtUndoData* YqtUndoData::undo() {
  YqtUndoData* inverse = nullptr;
  // The constructor copies source at once, so the inverse must be made before the callback
  // restores the old bytes. A direction above 0 becomes 0, all others 1.
  if (invertible)
    inverse = new YqtUndoData(label, byteCount, source, callback, callbackData,
                              direction > 0 ? 0 : 1, 1);
  doCallback();
  return inverse;
}

void YqtUndoData::doCallback() {
  if (callback) callback(callbackData, this);
}
