// The Complexity dialog: figures on the selection or the scene and a wanted
// number of triangles, typed or turned on a thumb wheel.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

class SgThumbWheel;

extern Widget yqiStatisticsText, yqiStatisticsFrame, yqiStatisticsChangeText, yqiStatisticsOk,
    yqiStatisticsEdit;

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerStatistics);
YQC_COMMAND(YqcStatistics);

Widget CreateyqiStatistics(Widget parent);
Widget YqcStatisticsGetDialog();
void YqcStatisticsInit();
void YqcStatisticsUpdateUI(const char* text, int anySelected);
void YqcStatisticsChangeInit();
void YqcStatisticsChangeCB(void* wheel, float value);
void YqcStatisticsCancel(Widget, XtPointer, XtPointer);
void YqcStatisticsOk(Widget, XtPointer, XtPointer);
void YqcStatisticsChangeText(Widget, XtPointer, XtPointer);
void YqcStatisticsUpdate(Widget, XtPointer, XtPointer);
void YqcStatisticsEdit(Widget, XtPointer, XtPointer);
// The dialog's wheel, for tests.
SgThumbWheel* YqcStatisticsWheel();
