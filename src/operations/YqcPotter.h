// The Potter window: the curve being edited and its two views, its pieces,
// steps and ends, the surface parts, the object's name, curve templates and
// undo; and the Load Spline window, which loads the installation's curve
// templates into the Potter's current curve or as holes of its section.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerPotter);
YQC_QUERY(YqcPotterGetDialog);

extern Widget yqiPotter, yqiPotterUndo, yqiPotterSmallFrame, yqiPotterJoinEnds, yqiPotterDelRegion,
    yqiPotterPrimitive, yqiPotterLoad, yqiPotterSave, yqiPotterHole, yqiPotterNew, yqiPotterClose,
    yqiPotterSelPiece, yqiPotterFinerRegion, yqiPotterDelRegion1, yqiPotterDelPiece, yqiPotterClear,
    yqiPotterPartsSides, yqiPotterPartsTopCap, yqiPotterPartsBotCap, yqiPotterObjectNameOk,
    yqiPotterAutoUpdate, yqiPotterSplineStepsText, yqiPotterSplineSteps, yqiPotterToggleProfile,
    yqiPotterToggleSection, yqiPotterToggleAxis, yqiPotterToggleLocalSection, yqiPotterToggleTwist,
    yqiPotterBigFrame, yqiPotterObjectName;
// The hole menu's entries, kept for the sensitivity of "Section Hole...".
extern Widget yqiPotterHoleCopyOuter, yqiPotterHolePrimitive, yqiPotterHoleLoad, yqiPotterHoleDelete;
extern Widget yqiLoadSpline;

Widget CreateyqiPotter(Widget parent);
Widget CreateyqiLoadSpline(Widget parent);

Widget YqcPotterGetDialog();
void YqcPotterInit();
void YqcPotterInitUI();
void YqcPotterActivate();
void YqcPotterSetUndo(int on);

void YqcPotterNew(Widget, XtPointer, XtPointer);
void YqcChiselCancelPotter(Widget, XtPointer, XtPointer);
void YqcPotterUndo(Widget, XtPointer, XtPointer);
void YqcPotterDelRegion(Widget, XtPointer, XtPointer);
void YqcPotterJoinEnds(Widget, XtPointer, XtPointer);
void YqcPotterLoadPrimitive(Widget, XtPointer, XtPointer);
void YqcPotterLoadTemplate(Widget, XtPointer, XtPointer);
void YqcPotterSaveTemplate(Widget, XtPointer, XtPointer);
void YqcPotterHoleDoubleSkin(Widget, XtPointer, XtPointer);
void YqcPotterHolePrimitive(Widget, XtPointer, XtPointer);
void YqcPotterHoleLoad(Widget, XtPointer, XtPointer);
void YqcPotterHoleDelete(Widget, XtPointer, XtPointer);
void YqcPotterSelPiece(Widget, XtPointer, XtPointer);
void YqcPotterFinerRegion(Widget, XtPointer, XtPointer);
void YqcPotterClear(Widget, XtPointer, XtPointer);
void YqcPotterParts(Widget, XtPointer, XtPointer);
void YqcPotterObjectName(Widget, XtPointer, XtPointer);
void YqcPotterObjectNameVal(Widget, XtPointer, XtPointer);
void YqcPotterObjectNameOk(Widget, XtPointer, XtPointer);
void YqcPotterAutoUpdate(Widget, XtPointer, XtPointer);
void YqcPotterSplineSteps(Widget, XtPointer, XtPointer);
void YqcPotterSplineStepsDrag(Widget, XtPointer, XtPointer);
void YqcPotterSplineStepsText(Widget, XtPointer, XtPointer);
void YqcPotterControlProfile(Widget, XtPointer, XtPointer);
void YqcPotterControlSection(Widget, XtPointer, XtPointer);
void YqcPotterControlPath(Widget, XtPointer, XtPointer);
void YqcPotterControlLocalSection(Widget, XtPointer, XtPointer);
void YqcPotterControlTwist(Widget, XtPointer, XtPointer);

Widget YqcLoadSplineGetDialog();
void YqcLoadSplineInit(int mode);
void YqcLoadSplineOk(Widget, XtPointer, XtPointer);
void YqcLoadSplineCancel(Widget, XtPointer, XtPointer);
void YqcLoadSplineInfo(Widget, XtPointer, XtPointer);
