// The Spline Surfer window: the edited object's name, the mode (tweak the
// control points, bend along the axis, idle), parts, joined ends, steps in
// X and Y, and one of two panels: the section-size wheel with automatic
// update in the bend mode, Finer Region in the others.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

class SgThumbWheel;

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerSplineSurfer);

extern Widget yqiSplineSurfer, yqiSplineSurferSplineStepsText1, yqiSplineSurferSplineSteps1,
    yqiSplineSurferSplineStepsText, yqiSplineSurferSplineSteps, yqiSplineSurferPartBotCap,
    yqiSplineSurferPartTopCap, yqiSplineSurferPartSides, yqiSplineSurferJoinLabel, yqiSplineSurferJoinY,
    yqiSplineSurferJoinX, yqiSplineSurferToggleTweak, yqiSplineSurferToggleBendAxis, yqiSplineSurferToggleIdle,
    yqiSplineSurferObjectName, yqiSplineSurferFrameAxis, yqiSplineSurferAutoUpdate,
    yqiSplineSurferSectionSizeFrame, yqiSplineSurferFrameSpline, yqiSplineSurferSubdivideSpline,
    yqiSplineSurferNew, yqiSplineSurferClose;

Widget CreateyqiSplineSurfer(Widget parent);

Widget YqcSplineSurferGetDialog();
void YqcSplineSurferInit();
void YqcSplineSurferFrameInit(Widget frame);
void YqcSplineSurferToggleInit();
void YqcSplineSurferPartInit();
void YqcSplineSurferStepsInit();
void YqcSplineSurferSectionSizeInit();
void YqcSplineSurferSectionSizeCB(void*, float value);
// The section-size wheel while the window is open, else null.
SgThumbWheel* YqcSplineSurferWheel();

void YqcSplineSurferNew(Widget, XtPointer, XtPointer);
void YqcSplineSurferCancel(Widget, XtPointer, XtPointer);
void YqcSplineSurferToggleTweak(Widget, XtPointer, XtPointer);
void YqcSplineSurferToggleBendAxis(Widget, XtPointer, XtPointer);
void YqcSplineSurferToggleIdle(Widget, XtPointer, XtPointer);
void YqcSplineSurferPart(Widget, XtPointer, XtPointer);
void YqcSplineSurferJoinEndsX(Widget, XtPointer, XtPointer);
void YqcSplineSurferJoinEndsY(Widget, XtPointer, XtPointer);
void YqcSplineSurferSplineSteps(Widget, XtPointer, XtPointer);
void YqcSplineSurferDragSteps(Widget, XtPointer, XtPointer);
void YqcSplineSurferSplineStepsText(Widget, XtPointer, XtPointer);
void YqcSplineSurferAutoUpdate(Widget, XtPointer, XtPointer);
void YqcSplineSurferSubdivide(Widget, XtPointer, XtPointer);
