// The undo manager: an undo list and a redo list of steps, a level limit, a
// recording state, a collect switch and one refresh callback. Undoing a step
// yields its inverse, which goes to the other list, so undo and redo are one
// operation run on different lists. A step whose restoring callback knows
// better than the step how to reverse what it did hands its own inverse
// over with setInverse.
#pragma once

#include <vector>

class YqtUndoData;

class YqtUndo {
 public:
  typedef void (*RefreshCB)();
  typedef std::vector<YqtUndoData*> List;
  // 0 recording, 1 undoing, 2 reset pending, 3 disabled.
  enum State { RECORDING = 0, UNDOING = 1, RESET_PENDING = 2, DISABLED = 3 };

  // The most steps each list holds ("Settings.undoLevels").
  static int _levels;

  // Empties the history and stores the refresh callback.
  static void init(RefreshCB callback);
  static void close();
  // Records a step (destroyed at once unless recording).
  static void set(YqtUndoData* step, int resetFirst);
  // Records a group step; the following steps join it until setCollectEnd.
  static void setCollect(YqtUndoData* group, int resetFirst);
  static void setCollectEnd();
  // Empties the history; with `refresh` set runs the refresh callback.
  static void reset(int refresh);
  // List 1 undoes its last step, list 0 redoes the last undone one.
  static void undo(int list);
  // Runs the step's undo; returns its inverse: the one its callback gave
  // with setInverse (then `given` is set), else the one the step yields.
  static YqtUndoData* runStep(YqtUndoData* step, bool* given = nullptr);
  // Called by a restoring callback while its step runs: the step that
  // reverses what the callback did (owned by the undo manager from then on).
  // It outlives a reset that the callback asked for (a tool it restarted):
  // the history goes, the way back to what was undone stays.
  static void setInverse(YqtUndoData* inverse);
  // The step at the index (-1 the last) or null.
  static YqtUndoData* getData(int list, int index);
  static void setState(State state) { _state = state; }
  static State getState() { return _state; }
  static void setData(YqtUndoData* step, int list, int index);
  static void resetData(int list, int index);
  static List* getList(int list);

 private:
  static List* _undoData;
  static List* _redoData;
  static State _state;
  static RefreshCB _setDataCB;

  static void refresh();
};
