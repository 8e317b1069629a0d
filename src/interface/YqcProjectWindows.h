// What the project manager tells the project, notes, file and object list
// windows and the menus.
#pragma once

class YqnTarvoKit;

// Closes every tool and dialog window before a project is left.
void YqcCloseWindows(int sceneFileProject);
// Set while YqcCloseWindows closes the tool windows: no window asks then.
extern int yqiDestroyOnNew;
// Hands the notes window's text to the open project.
void YqcNotesSave();
// Refreshes the file lists after files of the project changed.
void YqcUpdateFileSelectors();
// Sets the menus and icons for the selected object's kind (null: nothing).
void YqcSelectObjSensitive(YqnTarvoKit* object);
// How often the items were set (once per change of the selected kind).
int YqcSelectObjSensitiveRuns();
// 1 while YqcCloseWindows closes the tool windows.
extern int yqiDestroyOnNew;
// Opens the dialog and tool that edit the last selected object (the
// Complexity window for the kinds without one); 1 when a tool took it.
int YqcEditObject();

// The object list window: a new, removed, selected or deselected name, or a
// refill of the whole list.
void yqcCreateObject(const char* name, int isGroup);
void yqcRemoveObject(const char* name);
void yqcSelectObject(const char* name);
void yqcDeselectObject(const char* name);
void yqcObjectListNames(int displayType);

// The import window's format list: selects the format shown (when the
// window is open) and answers the format last selected there.
void YqcFileSelectorSelectFormat(const char* format);
const char* YqcFileSelectorGetFormat();
