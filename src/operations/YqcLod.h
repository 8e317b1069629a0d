// The Level Of Detail window: levels, their switching distances, the empty
// last level and the edit and idle modes of the level-of-detail operation.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcLevelOfDetail);

extern Widget yqiLodObjectName, yqiLodEdit, yqiLodIdle, yqiLodLevel, yqiLodNumLabel, yqiLodEmpty,
    yqiLodRange, yqiLodRangeSet, yqiLodInsert, yqiLodSet, yqiLodRemove;

Widget CreateyqiLod(Widget parent);
void YqcLodInit();
void YqcLodInitUI();
Widget YqcLodGetDialog();

void YqcLodCancel(Widget, XtPointer, XtPointer);
void YqcLodObjectName(Widget, XtPointer, XtPointer);
void YqcLodMode(Widget, XtPointer, XtPointer);
void YqcLodLevel(Widget, XtPointer, XtPointer);
void YqcLodEmpty(Widget, XtPointer, XtPointer);
void YqcLodRange(Widget, XtPointer, XtPointer);
void YqcLodRangeSet(Widget, XtPointer, XtPointer);
void YqcLodInsert(Widget, XtPointer, XtPointer);
void YqcLodSet(Widget, XtPointer, XtPointer);
void YqcLodRemove(Widget, XtPointer, XtPointer);
