// The undo manager. Waiting for the undo lists and steps: this holds the
// level limit and the refresh callback that start-up and the settings use.
#pragma once

class YqtUndo {
 public:
  typedef void (*RefreshCB)();

  static int _levels;

  // Empties the history and stores the refresh callback.
  static void init(RefreshCB callback);
  // Empties the history; with `refresh` set calls the refresh callback.
  static void reset(int refresh);

 private:
  static RefreshCB refreshCB;
};
