// What this folder's managers and windows ask of the windows and commands
// of src/interface: the main window's menus and its exit and help commands,
// the windows a project change closes or refreshes, the menus that follow
// the selected kind, the import window's format list and the tool window
// that edits an object. YqcRegisterCallbacks fills every entry at start-up;
// calling one it left unset is a fatal error naming it.
#pragma once

#include <X11/Intrinsic.h>

#include "YquHook.h"

class YqnTarvoKit;

struct YqmWindowHookTable {
  // Builds the main window's menu bar, icon bar and viewer frame under the
  // shell and answers their form.
  Widget (*createTitleBar)(Widget parent);
  // The exit command (client data 1: the window manager's close).
  XtCallbackProc exitCommand;
  // Closes every tool and dialog window before a project is left.
  void (*closeWindows)(int sceneFileProject);
  // Hands the notes window's text to the open project.
  void (*saveNotes)();
  // Refreshes the file lists after files of the project changed.
  void (*updateFileSelectors)();
  // Sets the menus and icons for the selected object's kind (null: nothing).
  void (*selectObjSensitive)(YqnTarvoKit* object);
  // Opens the dialog and tool that edit the last selected object, with
  // reduceFaces set the Face Builder in its reducing mode; 1 when a tool
  // took it.
  int (*editObject)(int reduceFaces);
};
extern YqmWindowHookTable YqmWindowHooks;
