// The windows of src/interface that the modelling operations' dialogs open:
// the Potter reads and writes its templates through the import and export
// windows. YqcRegisterCallbacks fills every entry at start-up; calling one it
// left unset is a fatal error naming it.
#pragma once

#include "YquHook.h"

struct YqsWindowHookTable {
  // Opens the import window in a mode (1: a Potter template).
  int (*openImport)(int mode);
  // Opens the export window in a mode (1: a Potter template).
  int (*openExport)(int mode);
};
extern YqsWindowHookTable YqsWindowHooks;
