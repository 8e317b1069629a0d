// The Grid Options dialog: division counts, axis size and snapping of the
// grid that all views share.
#pragma once

#include <X11/Intrinsic.h>

// Set by CreateyqiGrid and left unchanged when the dialog closes, so use them only while
// YqcGridGetDialog returns a shell.
extern Widget yqcGridSnap, yqcGridNumDivisions, yqcGridAxisSize, yqcGridNumSnapSubdivisions,
    yqcGridNumSubdivisions, yqcGridNumDivisionsText, yqcGridAxisSizeText,
    yqcGridNumSnapSubdivisionsText, yqcGridNumSubdivisionsText;

Widget CreateyqiGrid(Widget parent);
void YqcGridInit();
Widget YqcGridGetDialog();
// May be called without a widget: client data 0 or 1 then sets snapping, and another value flips
// it.
void YqcGridSnap(Widget, XtPointer, XtPointer);
// Call after snapping changes elsewhere; it updates the toggles without changing the grid.
void YqcGridSnapInit();
void YqcGridCancel(Widget, XtPointer, XtPointer);
void YqcGridNumDivisions(Widget, XtPointer, XtPointer);
void YqcGridNumDivisionsText(Widget, XtPointer, XtPointer);
void YqcGridNumSubdivisions(Widget, XtPointer, XtPointer);
void YqcGridNumSubdivisionsText(Widget, XtPointer, XtPointer);
void YqcGridAxisSize(Widget, XtPointer, XtPointer);
void YqcGridAxisSizeText(Widget, XtPointer, XtPointer);
void YqcGridNumSnapSubdivisions(Widget, XtPointer, XtPointer);
void YqcGridNumSnapSubdivisionsText(Widget, XtPointer, XtPointer);
