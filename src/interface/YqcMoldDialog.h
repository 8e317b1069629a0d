// The Mold dialog: the list of mold tool objects of the installation and the
// "Hot" toggle that switches the chosen tool object on and off.
#pragma once

#include <X11/Intrinsic.h>

extern Widget yqiMold, yqiMoldToolList, yqiMoldActive;

Widget CreateyqiMold(Widget parent);

void YqcMoldToolSelect(Widget, XtPointer, XtPointer);
void YqcMoldActive(Widget, XtPointer, XtPointer);
void YqcMoldCancel(Widget, XtPointer, XtPointer);
