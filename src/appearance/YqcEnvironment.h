// The Environment dialog: the atmosphere kind, its visibility, refraction
// index and colour, shown and set through the environment tool.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcEnvironment);
YQC_QUERY(YqcEnvironmentGetDialog);

extern Widget yqiEnvironmentColorLabel, yqiEnvironmentRefractionText, yqiEnvironmentDensityText,
    yqiEnvironmentColorFrame, yqiEnvironmentDensity, yqiEnvironmentRefraction,
    yqiEnvironmentRefractionLabel, yqiEnvironmentDensityLabel, yqiEnvironmentFog,
    yqiEnvironmentHaze, yqiEnvironmentSmoke, yqiEnvironmentMist, yqiEnvironmentNone;

Widget CreateyqiEnvironment(Widget parent);
void YqcEnvironmentInit();
Widget YqcEnvironmentGetDialog();

void YqcCancelEnvironment(Widget, XtPointer, XtPointer);
void YqcEnvironmentDefaults(Widget, XtPointer, XtPointer);
void YqcEnvironmentFog(Widget, XtPointer, XtPointer);
void YqcEnvironmentHaze(Widget, XtPointer, XtPointer);
void YqcEnvironmentSmoke(Widget, XtPointer, XtPointer);
void YqcEnvironmentMist(Widget, XtPointer, XtPointer);
void YqcEnvironmentNone(Widget, XtPointer, XtPointer);
void YqcEnvironmentVisibility(Widget, XtPointer, XtPointer);
void YqcEnvironmentVisibilityDrag(Widget, XtPointer, XtPointer);
void YqcEnvironmentVisibilityText(Widget, XtPointer, XtPointer);
void YqcEnvironmentRefraction(Widget, XtPointer, XtPointer);
void YqcEnvironmentRefractionDrag(Widget, XtPointer, XtPointer);
void YqcEnvironmentRefractionText(Widget, XtPointer, XtPointer);
