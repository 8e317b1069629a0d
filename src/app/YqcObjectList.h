// The Object List window: one line per named object, groups and levels of
// detail indented below their owners, its selection in step with the
// scene's; search, remove, rename and the parent of a member.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

#include <string>
#include <vector>

extern Widget yqiObjectListSearchForOk, yqiObjectListSearchText, yqiObjectListChronological,
    yqiObjectListAlphabetical, yqiObjectListDisplayHidden, yqiObjectListCaseSensitive,
    yqiObjectListMatchPattern, yqiObjectListSelectParent, yqiObjectListRemove,
    yqiObjectListRename, yqiObjectSelectionBox, yqiObjectNewName, yqiObjectOldNameLabel;

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerObjectList);

Widget CreateyqiObjectSelector(Widget parent);
Widget CreateyqiObjectRename(Widget parent);

// The window's list: a new, removed, selected or deselected name, or a
// refill of the whole list.
void yqcCreateObject(const char* name, int isGroup);
void yqcRemoveObject(const char* name);
void yqcSelectObject(const char* name);
void yqcDeselectObject(const char* name);
void yqcObjectListNames(int displayType);

void YqcObjectListInit();
Widget YqcObjectListGetDialog();
Widget YqcObjectRenameGetDialog();
// The deferred refill, run from the busy cursor's wait list.
void _yqcObjectListNames_(void* data);

void YqcObjectListSelect(Widget, XtPointer, XtPointer);
void YqcObjectListShiftSelect(Widget, XtPointer, XtPointer);
void YqcObjectListDefaultAction(Widget, XtPointer, XtPointer);
void YqcObjectListChronological(Widget, XtPointer, XtPointer);
void YqcObjectListAlphabetical(Widget, XtPointer, XtPointer);
void YqcObjectListDisplayAllChildren(Widget, XtPointer, XtPointer);
void YqcObjectListDisplayNoChildren(Widget, XtPointer, XtPointer);
void YqcObjectListDisplayHidden(Widget, XtPointer, XtPointer);
void YqcObjectListCaseSensitive(Widget, XtPointer, XtPointer);
void YqcObjectListMatchPattern(Widget, XtPointer, XtPointer);
void YqcObjectListSelectParent(Widget, XtPointer, XtPointer);
void YqcObjectRemove(Widget, XtPointer, XtPointer);
void YqcObjectRename(Widget, XtPointer, XtPointer);
void YqcObjectListSearchFor(Widget, XtPointer, XtPointer);
void YqcObjectListSearchForChanged(Widget, XtPointer, XtPointer);
void YqcCancelObjectSelector(Widget, XtPointer, XtPointer);
void YqcObjectRenameAccept(Widget, XtPointer, XtPointer);
void YqcCancelObjectRename(Widget, XtPointer, XtPointer);

// The lines as the list shows them, and how many refills ran (for tests and
// the benchmark).
std::vector<std::string> YqcObjectListLines();
int YqcObjectListRefills();
