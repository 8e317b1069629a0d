// The Image Utilities dialog: view, paint, browse and convert image files.
#pragma once

#include <X11/Intrinsic.h>

extern Widget yqiImageUtilNameLabel, yqiImageUtilFileSelector, yqiImageUtilConvert,
    yqiImageUtilConvertOutputName, yqiImageUtilOutputFormatLabel, yqiImageUtilFormatList,
    yqiImageUtilConvertFormat, yqiImageUtilConvertName;

Widget CreateyqiImageUtilities(Widget parent);
void YqcImageUtilitiesInit();
void YqcCreateImageUtilFileSelector(Widget, XtPointer, XtPointer);
void YqcImageUtilBrowse(Widget, XtPointer, XtPointer);
void YqcImageUtilView(Widget, XtPointer, XtPointer);
void YqcImageUtilGraphicalBrowser(Widget, XtPointer, XtPointer);
void YqcImageUtilPaint(Widget, XtPointer, XtPointer);
void YqcImageUtilConvert(Widget, XtPointer, XtPointer);
void YqcImageUtilSelectFormat(Widget, XtPointer, XtPointer);
void YqcImageUtilConvertOk(Widget, XtPointer, XtPointer);
void YqcImageUtilConvertCancel(Widget, XtPointer, XtPointer);
void YqcImageUtilClose(Widget, XtPointer, XtPointer);

// Converts the image input (in inputFormat: "sgi" or an import format) into
// output in outputFormat, through a temporary file in the output's folder
// that replaces output only when the conversion succeeded. Refuses an
// output that is the input. 1 on success; 0 with YquImageUtil::_errorType
// set, or -1 when output is the input.
int YqcConvertImageFile(const char* input, const char* inputFormat, const char* output,
                        const char* outputFormat);
