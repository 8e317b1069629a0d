// Callbacks of the installer window: each hands its control's work to the
// install manager.
#pragma once

#include <X11/Intrinsic.h>

void YqcInstallReadTextOk(Widget, XtPointer, XtPointer);
void YqcInstallReadTextVal(Widget, XtPointer, XtPointer);
void YqcInstallLocationTextOk(Widget, XtPointer, XtPointer);
void YqcInstallLocationTextVal(Widget, XtPointer, XtPointer);
// Client data: the source kind of the toggle.
void YqcInstallToggleRead(Widget, XtPointer, XtPointer);
void YqcInstallSystemInstall(Widget, XtPointer, XtPointer);
void YqcInstallSystemRemove(Widget, XtPointer, XtPointer);
void YqcInstallSystemCancel(Widget, XtPointer, XtPointer);
void YqcInstallSubsystemOnOff(Widget, XtPointer, XtPointer);
void YqcInstallProduct(Widget, XtPointer, XtPointer);
void YqcInstallIcon(Widget, XtPointer, XtPointer);
void YqcInstallIconDismiss(Widget, XtPointer, XtPointer);
void YqcInstallSelectUser(Widget, XtPointer, XtPointer);
void YqcInstallIconOk(Widget, XtPointer, XtPointer);
void YqcInstallIconLocChanged(Widget, XtPointer, XtPointer);
