// The Mirror and Slice dialogs: the windows of the two plane operations,
// with the six default plane positions, interactive or on-demand updates and
// the object's name; the slice adds flipping, continuous cuts and end caps.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcChiselerMirror);
YQC_COMMAND(YqcChiselerSlice);

extern Widget yqiMirror, yqiMirrorObjectName, yqiMirrorUpdate, yqiMirrorAutomaticUpdate, yqiMirrorFront,
    yqiMirrorRight, yqiMirrorTop, yqiMirrorBack, yqiMirrorLeft, yqiMirrorBot;
extern Widget yqiSlice, yqiSliceObjectName, yqiSliceUpdate, yqiSliceAutomaticUpdate, yqiSliceContinuous,
    yqiSliceEndcaps, yqiSliceFront, yqiSliceRight, yqiSliceTop, yqiSliceBack, yqiSliceLeft, yqiSliceBot;

Widget CreateyqiMirror(Widget parent);
Widget CreateyqiSlice(Widget parent);

Widget YqcChiselMirrorGetDialog();
Widget YqcChiselSliceGetDialog();
void YqcMirrorInit();
void YqcSliceInit();

void YqcChiselCancelMirror(Widget, XtPointer, XtPointer);
void YqcMirrorObjectName(Widget, XtPointer, XtPointer);
void YqcMirrorPos(Widget, XtPointer, XtPointer);
void YqcMirrorUpdate(Widget, XtPointer, XtPointer);
void YqcMirrorAutomaticUpdate(Widget, XtPointer, XtPointer);
// Shows the name of the mirror's copy once it is made.
void YqcMirrorShowName();

void YqcChiselCancelSlice(Widget, XtPointer, XtPointer);
void YqcSliceObjectName(Widget, XtPointer, XtPointer);
void YqcSlicePos(Widget, XtPointer, XtPointer);
void YqcSliceAutomaticUpdate(Widget, XtPointer, XtPointer);
void YqcSliceContinuous(Widget, XtPointer, XtPointer);
void YqcSliceUpdate(Widget, XtPointer, XtPointer);
void YqcSliceEndcaps(Widget, XtPointer, XtPointer);
void YqcSliceFlipDirection(Widget, XtPointer, XtPointer);
