// What the render and paint options tools ask of their dialogs in
// src/interface: refresh what the dialogs show when the tool's state changes.
// YqcRegisterCallbacks fills every entry at start-up; calling one it left
// unset is a fatal error naming it.
#pragma once

#include <string>
#include <vector>

#include "YquHook.h"

struct YqlWindowHookTable {
  // A render setting that the open render options dialog shows changed.
  void (*renderSettingsChanged)();
  // The sub-window box was dragged in the main view to these pixels (min x,
  // max x, min y, max y).
  void (*renderSubwindowDragged)(const int pixels[4]);
  // The list of render processes may have changed (the process sheet).
  void (*renderProcessesChanged)();
  // The project's notify options changed (the notify options window).
  void (*renderNotifyOptions)();
  // The paint programs, in order, for the paint options dialog's list.
  void (*paintPrograms)(const std::vector<std::string>& names);
};
extern YqlWindowHookTable YqlWindowHooks;
