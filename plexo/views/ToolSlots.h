// The tool slots: how the views hand their mouse buttons, keys and status
// line to the tool that runs (the calls a view or a running tool makes into
// the program's dispatch above them are in views/ViewHooks.h).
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

// A press of a model view's button or a key in it goes to the first of its
// slots that is set, in the order above; with none set the view acts itself
// (left: select, middle: turn or move the view), or the program's dispatch
// does (right: the view's popup menu, keys: the program's actions). A 3D
// view keeps the middle button for turning it whatever tool runs.
void StartLeftModel(View *view);
void StartMiddleModel(View *view);
void StartRightModel(View *view);
void CheckModelKey(View *view, int key);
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
