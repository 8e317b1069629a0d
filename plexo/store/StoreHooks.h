// The calls the model store makes up into the windows above it: redrawing the
// model windows, the viewport layout a model file asks for, the polygon under
// the pointer, locking the companion windows while a modal tool runs, the
// texture gizmo, the main window's title and the merge window. The shell
// registers the windows' own at start-up (ConnectSubsystems). Headless
// programs run the store without windows, so until then the first five do
// what a program without windows needs: nothing (ChangeNoViewports only
// switches the setting, and no polygon is under the pointer). The last three
// belong to the store's windows, which only a program with windows opens:
// called unregistered, they end the program through the fatal path.
#pragma once

struct Polygon;
struct View;

struct StoreHookTable {
  void (*DirtyModelWindows)();
  void (*ChangeNoViewports)();
  Polygon *(*SelectSinglePolygon)(View *view);
  // Disables (1) or enables (0) the scene builder, object browser, structure
  // editor, texture gizmo and text generator.
  void (*LockCompanionWindows)(int locked);
  void (*DirtyTextureGizmo)();
  void (*ChangeWindowTitle)();
  void (*OpenMergeWindow)(const char *fileName);
  void (*DisableMergeWindow)();
};
extern StoreHookTable StoreHooks;
