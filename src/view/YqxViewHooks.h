// What the views ask of the windows above them: the background image,
// transparency and antialiasing dialogs their menus open, the main window's
// icon help on their buttons, and the grid dialog and menu that follow
// snapping. YqcRegisterCallbacks fills every entry at start-up; calling one
// it left unset is a fatal error naming it.
#pragma once

#include <X11/Intrinsic.h>

#include "YquHook.h"

struct YqxViewHookTable {
  // Open the dialog for the view given as client data; the background
  // dialog also closes (no client data) with a view that has an image.
  XtCallbackProc backgroundDialog;
  XtCallbackProc backgroundDialogClose;
  XtCallbackProc transparencyDialog;
  XtCallbackProc antialiasingDialog;
  // The icon help, with client data 1 when a view button is armed and 0
  // when it is disarmed.
  XtCallbackProc iconHelp;
  // Snapping changed: the grid dialog and the menu show it.
  void (*snapShown)();
  // The snapping setting was read: the grid dialog applies it (1: on).
  void (*snapResource)(int on);
};
extern YqxViewHookTable YqxViewHooks;
