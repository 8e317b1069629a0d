// The tool slots: how the views hand their mouse buttons, keys and status
// line to the tool that runs; and the calls a view or a running tool makes
// into the program's dispatch above them (keys it does not take, the view's
// popup menu, ending the tool), which the shell registers at start-up.
#pragma once

struct View;
struct MenuEntry;

extern int EditMode;

// Tool slots, asked in this order: rotation centre, grid tools, work area,
// the current editing tool.
typedef int (*ViewFunction)(View *view);
typedef int (*ViewKeyFunction)(View *view, int key);
extern ViewFunction LeftCOGFunc, RightCOGFunc, LeftGridFunc, MiddleGridFunc, RightGridFunc,
    WorkAreaLeftFunc, WorkAreaRightFunc, LeftClickFunc, MiddleClickFunc, RightClickFunc;
extern ViewKeyFunction COGKeyFunc, GridKeyFunc, WorkAreaKeyFunc, KeyCheckFunc;
extern const short *StatusList;
extern const short *GridStatus;
int DummyClickFunc(View *view);
// Set by a tool whose drawing shows the current texture, lighting or
// material: changing it then redraws the model windows. ClearControl clears
// them.
extern int DirtyOnTextureChange, DirtyOnLightingChange, DirtyOnMaterialChange;
// The small views are out of use while a tool works in the main one.
extern int WindowsFrozen;

// What the running tool shows in the views: the position controller's
// offset gizmo and the vertex it offsets (index 0: none), and polygon
// creation hiding the vertices behind the grid.
struct Window;
extern Window *OffsetGizmo;
extern int OffsetVertexIndex;
extern double OffsetVertex[3];
extern int HidingVertices;

// The program's dispatch as the views and the tools call it. Each call ends
// the program through the fatal path until the shell has registered it.
struct ToolDispatchCalls {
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
  // The model views' buttons and keys when no tool takes them.
  void (*StartLeftModel)(View *view);
  void (*StartMiddleModel)(View *view);
  void (*StartRightModel)(View *view);
  void (*CheckModelKey)(View *view, int key);
  // The view the menu bar's commands work on.
  View *(*MainView)();
  void (*SetVertexMode)();
  void (*SetPolygonMode)();
  // The main window's menu bars.
  void (*AddSingleObjectMenu)();
  void (*AddSceneModeMenu)();
};
extern ToolDispatchCalls ToolDispatch;
