// The Lines window: the object's name, spline steps, width, dash pattern,
// joined ends and point markers, and the region commands of the Lines
// operation.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerLines);
YQC_QUERY(YqcLinesGetDialog);

extern Widget yqiLine, yqiLineName, yqiLineNameOk, yqiLineSteps, yqiLineStepsText, yqiLineWidth,
    yqiLineWidthText, yqiLinePattern, yqiLinePatternSolid, yqiLinePatternDashed, yqiLinePatternDotted,
    yqiLinePatternDashDotted, yqiLineJoinEnds, yqiLineMarkers, yqiLineFiner, yqiLineDeleteRegion,
    yqiLineNew;

Widget CreateyqiLine(Widget parent);

void YqcLineInit();
void YqcLineUpdateUI();

void YqcLineNew(Widget, XtPointer, XtPointer);
void YqcLineCancel(Widget, XtPointer, XtPointer);
void YqcLineName(Widget, XtPointer, XtPointer);
void YqcLineNameVal(Widget, XtPointer, XtPointer);
void YqcLineNameOk(Widget, XtPointer, XtPointer);
void YqcLineSteps(Widget, XtPointer, XtPointer);
void YqcLineStepsText(Widget, XtPointer, XtPointer);
void YqcLineWidth(Widget, XtPointer, XtPointer);
void YqcLineWidthText(Widget, XtPointer, XtPointer);
void YqcLinePattern(Widget, XtPointer, XtPointer);
void YqcLineJoinEnds(Widget, XtPointer, XtPointer);
void YqcLineMarkers(Widget, XtPointer, XtPointer);
void YqcLineFiner(Widget, XtPointer, XtPointer);
void YqcLineDeleteRegion(Widget, XtPointer, XtPointer);
