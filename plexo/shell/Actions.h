// Action codes: every menu choice, view key and view mouse press becomes one
// integer code and goes through one dispatcher; tools take over the views'
// buttons and keys through the tool slots.
#pragma once

#include "views/ToolSlots.h"

struct View;


// The action code of a menu id, or -1 when the table has none.
int MenuIdAction(int id);

// What a model view's right button and keys do when no tool takes them
// (views/ToolSlots.h): the view's popup menu, the key's action.
void ModelPopup(View *view);
void ModelAction(View *view, int key);
// Each returns whether the code is one it acts on.
bool DoModelAction(int code);
bool CheckActionKeys(int code);
bool SafeKeys(int code);
void CheckSafeKeys(View *view, int code);
void MenuAction(int id);
void DealWithPulldown(int id);
// The view the menu bar's commands work on: the object's first view, or
// the scene's in scene mode.
View *MainView();
void DealWithPopup(View *view, int id);
void ClearControl();
void ClearGridControl();
void SetVertexMode();
void SetPolygonMode();
void ChangeObjectIsolation();

// The small views (viewports 1 and 2) taken out of use while a tool works in
// the main one, once (WindowsFrozen, views/ToolSlots.h).
void FreezeSmallWindows();
void UnfreezeSmallWindows();

// The main window's menu bars.
void AddSingleObjectMenu();
void AddSceneModeMenu();
void AddImportsAndExports();
int DoPopup(const struct MenuEntry *menu);
int SimpleMenuCheck(int flag);
int ListMenuCheck(int value, int item);
extern struct MenuEntry ViewMenu[];
extern struct MenuEntry *const MainSettingsMenu;
extern struct MenuEntry FileMenu[];
