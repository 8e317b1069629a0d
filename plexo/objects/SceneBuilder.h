// The scene builder window: the scene tree drawn with children to the right
// and younger siblings below, selection by click, the eyes that hide
// branches, and the branch edits of its menus and keys. The merge window
// draws and picks the merge file's tree with the same functions.
#pragma once

#include "store/Records.h"

struct Gooey;

extern int SceneBuilderOpened, SceneBuilderX, SceneBuilderY, SceneBuilderW, SceneBuilderH;
// 1 while F12 is held: the window shows the scene clipboard.
extern int ShowingScenePaste;

void OpenSceneBuilder();
void DealWithSceneBuilderMenu(int id);
void SceneBuilderKey(int key);
// The left-button press in the window at the mouse position.
void SceneBuilderClick();

// Lays out the tree (the clipboard's while it is shown) and sizes the
// scroll gadget to it.
void ConfigureScene(Gooey *scroll, int x, int y, int width, int height);
void LayoutScene(int *width, int *height, int *widest);
void DrawSceneBuilder(int left, int bottom, int width, int height, int sx, int sy);
// Window position of a branch's area; 1 when it shows.
int BranchXY(Branch *branch, int *x, int *y);
// The click test over a sibling list and the subtrees shown: returns
// SceneHit.
int SceneSelect(Branch *list);

// Locked out while a modal tool runs (StoreHooks.LockCompanionWindows).
void DisableSceneBuilder();
void EnableSceneBuilder();
