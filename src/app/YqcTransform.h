// The Transform dialog: the numeric front end of the transform tool, three
// values with a text field and a thumb wheel each.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

class SgThumbWheel;

extern Widget yqiTransformUniform, yqiTransformTranslate, yqiTransformScale, yqiTransformSize,
    yqiTransformRotate, yqiTransformFrameX, yqiTransformFrameY, yqiTransformFrameZ,
    yqiTransformTextX, yqiTransformTextY, yqiTransformTextZ, yqiTransformMultiple,
    yqiTransformMultSeparate, yqiTransformMultTogether, yqiTransformMultSnapObject,
    yqiTransformMultSnapRotate, yqiTransformMultSnapGrid, yqiTransformCopy, yqiTransformPaste,
    yqiTransformReset;

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcTransform);
YQC_COMMAND(YqcTitleSelect);

Widget CreateyqiTransform(Widget parent);
Widget YqcTransformGetDialog();
void YqcTransformInit();
void YqcTransformUpdateUI(float x, float y, float z, int valuesOnly);
// Reads the three fields; a field that is not a number keeps its value.
void YqcTransformGetValues(float& x, float& y, float& z);
void YqcTransformTypeSensitive(int translate, int rotate, int scale, int size);
void YqcTransformXYZSensitive(int x, int y, int z);
void YqcTransformWheelCB(void* wheel, float value);
void YqcTransformCancel(Widget, XtPointer, XtPointer);
void YqcTransformText(Widget, XtPointer, XtPointer);
void YqcTransformType(Widget, XtPointer, XtPointer);
void YqcTransformMult(Widget, XtPointer, XtPointer);
void YqcTransformUniform(Widget, XtPointer, XtPointer);
void YqcTransformReset(Widget, XtPointer, XtPointer);
void YqcTransformCopy(Widget, XtPointer, XtPointer);
void YqcTransformPaste(Widget, XtPointer, XtPointer);
// The Options menu's selection-highlight radio items follow the tool.
void YqcTitleSelectInit();
// The dialog's wheels (X, Y, Z), for tests; null while closed.
SgThumbWheel* YqcTransformWheel(int axis);
