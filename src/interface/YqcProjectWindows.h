// What the project manager tells the project, notes, file and object list
// windows and the menus.
#pragma once

#include "YqcObjectList.h"

class YqnTarvoKit;

// Closes every tool and dialog window before a project is left.
void YqcCloseWindows(int sceneFileProject);
// Hands the notes window's text to the open project.
void YqcNotesSave();
// Refreshes the file lists after files of the project changed.
void YqcUpdateFileSelectors();
// Sets the menus and icons for the selected object's kind (null: nothing).
void YqcSelectObjSensitive(YqnTarvoKit* object);
// How often the items were set (once per change of the selected kind).
int YqcSelectObjSensitiveRuns();
// Opens the dialog and tool that edit the last selected object (the
// Complexity window for the kinds without one), with reduceFaces set the
// Face Builder at its reduction panel; 1 when a tool took it.
int YqcEditObject(int reduceFaces = 0);

// The import window's format list: selects the format shown (when the
// window is open) and answers the format last selected there.
void YqcFileSelectorSelectFormat(const char* format);
const char* YqcFileSelectorGetFormat();
