// The Antialiasing and Transparency dialogs: how one view draws, set on the
// toolkit viewer the view uses at each change.
#pragma once

#include <X11/Intrinsic.h>

extern Widget yqiAntialiasingNumPassesFrame, yqiAntialiasingNumPassesText, yqiAntialiasingNumPasses,
    yqiAntialiasingMultipass, yqiAntialiasingSmoothing;
extern Widget yqiTransparencyScreenDoor, yqiTransparencyAlphaBlending, yqiTransparencyAlphaType,
    yqiTranspAAdditive, yqiTranspADelayedAdditive, yqiTranspASortedDelayedAdditive, yqiTranspAMultip,
    yqiTranspADelayedMultip, yqiTranspASortedDelayedMultip;

Widget CreateyqiAntialiasing(Widget parent);
Widget CreateyqiTransparency(Widget parent);
// Open the dialog for the view (a YqxViewer) given as client data.
void YqcAntialiasing(Widget, XtPointer view, XtPointer);
void YqcTransparency(Widget, XtPointer view, XtPointer);
Widget YqcAntialiasingGetDialog();
Widget YqcTransparencyGetDialog();

void YqcAntialiasingSmoothing(Widget, XtPointer, XtPointer);
void YqcAntialiasingMultipass(Widget, XtPointer, XtPointer);
void YqcAntialiasingNumPasses(Widget, XtPointer, XtPointer);
void YqcAntialiasingDragNumPasses(Widget, XtPointer, XtPointer);
void YqcAntialiasingCancel(Widget, XtPointer, XtPointer);
void YqcTransparencyType(Widget, XtPointer, XtPointer);
void YqcTransparencyAlphaType(Widget, XtPointer, XtPointer);
void YqcTransparencyCancel(Widget, XtPointer, XtPointer);
