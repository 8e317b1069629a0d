// One undo step: a label for the Edit menu, optionally a copy of some bytes,
// and the restoring callback of the component that recorded it.
#pragma once

class YqtUndoData {
 public:
  typedef void (*UndoCB)(void* callbackData, YqtUndoData* step);

  char* label;
  int direction;   // read by the callback: which way to restore
  int invertible;  // undoing yields an inverse step
  int byteCount;
  char* source;      // where the saved bytes came from
  char* savedBytes;  // a copy of byteCount bytes of source, or null
  UndoCB callback;
  void* callbackData;

  YqtUndoData(const char* label, int byteCount, char* source, UndoCB callback,
              void* callbackData, int direction, int invertible);
  virtual ~YqtUndoData();

  void setLabel(const char* label, int direction);
  // Runs the step; returns its inverse (holding the current state) or null.
  virtual YqtUndoData* undo();
  virtual void doCallback();
  // Whether the step stays valid when the history is emptied while it is
  // made (it holds all it needs and names no tool's parts).
  virtual bool outlivesReset() const { return false; }

 protected:
  static char* copyLabel(const char* label);
};
