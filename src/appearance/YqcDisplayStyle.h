// The Display Style dialog: the window of the display style and shading
// tools. Its widget variables are written by the tools as well.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcWardrobeDisplayStyle);
YQC_QUERY(YqcDisplayStyleGetDialog);

extern Widget yqiDisplayDrawShaded, yqiDisplayDrawWireframe, yqiDisplayDrawPoints,
    yqiDisplayDrawBoundingBox, yqiDisplayLineWidthLabel, yqiDisplayLineWidth, yqiShadingType,
    yqiShadingSmooth, yqiShadingFaceted, yqiShadingOutside, yqiShadingInside, yqiShadingBoth,
    yqiShadingAngle, yqiShadingAngleText;

Widget CreateyqiDisplayStyle(Widget parent);
Widget YqcDisplayStyleGetDialog();
void YqcDisplayStyleInit();
void YqcDisplayStyleDismiss(Widget, XtPointer, XtPointer);
void YqcSetShadingSensitivity(int sensitive);
void YqcSetLineWidthSensitivity(int sensitive);
void YqcShadingUpdateUI();

void YqcDisplayDrawShaded(Widget, XtPointer, XtPointer);
void YqcDisplayDrawWireframe(Widget, XtPointer, XtPointer);
void YqcDisplayDrawPoints(Widget, XtPointer, XtPointer);
void YqcDisplayDrawBoundingBox(Widget, XtPointer, XtPointer);
void YqcDisplayLineWidth(Widget, XtPointer, XtPointer);
void YqcShadingShading(Widget, XtPointer, XtPointer);
void YqcShadingSides(Widget, XtPointer, XtPointer);
void YqcShadingAngle(Widget, XtPointer, XtPointer);
void YqcShadingAngleText(Widget, XtPointer, XtPointer);
void YqcDisplayStyleUseAsDefault(Widget, XtPointer, XtPointer);
