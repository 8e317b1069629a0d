// The Primitives window: the primitives of the installation, creating one,
// its information text, the object's name and the complexity of primitives.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerPrimitives);
YQC_QUERY(YqcPrimitivesGetDialog);

extern Widget yqiPrimitives, yqiPrimitivesComplexity, yqiPrimitivesList, yqiPrimitivesObjectName;

Widget CreateyqiPrimitives(Widget parent);

void YqcPrimitivesInit();
void YqcPrimitivesInitUI();
// The primitive name that "Create" and "Info" use.
const char* YqcPrimitivesCurrentName();

void YqcPrimitivesCancel(Widget, XtPointer, XtPointer);
void YqcPrimitivesAccept(Widget, XtPointer, XtPointer);
void YqcPrimitivesObjectName(Widget, XtPointer, XtPointer);
void YqcPrimitivesInfo(Widget, XtPointer, XtPointer);
void YqcPrimitivesSelect(Widget, XtPointer, XtPointer);
void YqcPrimitivesDoubleClick(Widget, XtPointer, XtPointer);
void YqcPrimitivesComplexity(Widget, XtPointer, XtPointer);
