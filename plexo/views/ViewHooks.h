// The calls the views make up into the tools, solids, objects and materials
// above them: the running tools' drawing over the model, the offset gizmo
// following the grid, the structure prototype key, defining the materials
// on the board, and the records those folders keep with the main window
// (made when it opens, freed when it closes). The shell registers them at
// start-up (ConnectSubsystems); the views run only in a program with
// windows, so a call before that ends the program through the fatal path.
#pragma once

struct MenuEntry;
struct View;

struct ViewHookTable {
  // Drawing over the model, in this order.
  void (*DrawQueryHighlight)();
  void (*ShowRotationAxis)(View *view);
  void (*DrawNewPolygon)(View *view);
  void (*DrawNewSolid)();
  void (*DrawNewSweep)(View *view);
  void (*DrawTexture3Point)(View *view);
  // The grid moved: the open offset gizmo shows it.
  void (*ForceOffsetUpdate)();
  void (*OpenStructurePrototype)();
  void (*RedefineMaterials)();
  // The main window's records: the sphere generator's when it opens; the
  // spheres, the sweeper, the material editor's and the planting list when
  // it closes.
  void (*InitSpheres)();
  void (*FreeSpheres)();
  void (*FreeSweeper)();
  void (*FreeMaterials)();
  void (*FreePlantList)();
};
extern ViewHookTable ViewHooks;

// The program's dispatch as the views and the tools call it. Each call ends
// the program through the fatal path until the shell has registered it.
struct ToolDispatchTable {
  // The keys and popup ids a tool leaves to the program.
  void (*CheckSafeKeys)(View *view, int code);
  void (*DealWithPopup)(View *view, int id);
  int (*DoPopup)(const MenuEntry *menu);
  // Ends the running tool: slots, tool bar and locks back to normal.
  void (*ClearControl)();
  void (*ClearGridControl)();
  void (*FreezeSmallWindows)();
  void (*ChangeObjectIsolation)();
  int (*SimpleMenuCheck)(int flag);
  // The main window's menus a tool's popup offers as submenus.
  MenuEntry *(*ViewMenu)();
  MenuEntry *(*MainSettingsMenu)();
  // A model view's right button and keys when no tool slot takes them: the
  // view's popup menu, the program's action of the key.
  void (*ModelPopup)(View *view);
  void (*ModelAction)(View *view, int key);
  // The view the menu bar's commands work on.
  View *(*MainView)();
  void (*SetVertexMode)();
  void (*SetPolygonMode)();
  // The main window's menu bars.
  void (*AddSingleObjectMenu)();
  void (*AddSceneModeMenu)();
};
extern ToolDispatchTable ToolDispatch;
