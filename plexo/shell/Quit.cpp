/*
 * Quitting takes two passes through ProgramQuit: the first moves Quitting from 0 to 1 and hands
 * DoQuit to the prompt, and once DoQuit has set it to 2, the next returns 1. Requests made in
 * between return 0 without a second prompt.
 */
#include "shell/Quit.h"

#include "irisgl/gl.h"

#include "materials/MaterialPalette.h"
#include "materials/TextureGizmo.h"
#include "shell/LastSession.h"
#include "store/SavePrompt.h"
#include "store/SceneServices.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/ProgramState.h"
#include "toolkit/WindowManager.h"
#include "views/GridGizmo.h"
#include "views/MainWindow.h"

namespace {

int IsOpen(Window *window) { return window != nullptr; }

}  // namespace

int ProgramQuit() {
  switch (Quitting) {
    case 0:
      Quitting = 1;
      WorkNotSaved(DoQuit);
      return 0;
    case 2:
      return 1;
    default:
      return 0;
  }
}

void DoQuit() {
  // Records which windows are open before the main window is closed.
  SetUpForQuit();
  Quitting = 2;
  CloseWindow(MainWindow);
}

void SetUpForQuit() {
  SceneBuilderOpen = IsOpen(SceneBuilder);
  GridOpen = IsOpen(GridGizmo);
  PaletteOpen = IsOpen(MaterialPalette);
  ObjectBrowserOpen = IsOpen(ObjectBrowser);
  StructureOpen = IsOpen(StructureEditor);
  TextureGizmoOpen = IsOpen(TextureGizmo);
}

void PopQuitWindow() {
  if (!QuitWindow) return;
  PushToWindow(QuitWindow);
  winpop();
  PopWindow();
}
