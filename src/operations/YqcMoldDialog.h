// The Mold dialog: the list of mold tool objects of the installation and the
// "Hot" toggle that switches the chosen tool object on and off.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerMold);

extern Widget yqiMold, yqiMoldToolList, yqiMoldActive;

Widget CreateyqiMold(Widget parent);

Widget YqcMoldGetDialog();
void YqcMoldInit();
// "Hot" shows the operation's tool-active flag (nothing while closed).
void YqcMoldActiveInit(int on);
// The operation's tool name selected in the list, without notification.
void YqcMoldToolStrInit();

void YqcMoldToolSelect(Widget, XtPointer, XtPointer);
void YqcMoldActive(Widget, XtPointer, XtPointer);
void YqcMoldCancel(Widget, XtPointer, XtPointer);
