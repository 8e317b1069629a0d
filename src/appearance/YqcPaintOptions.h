// The Paint Options dialog.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

#include <string>
#include <vector>

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcPaintOptions);
YQC_QUERY(YqcPaintOptionsGetDialog);

extern Widget yqiFootlampPaintCreate, yqiFootlampPaintPathOk, yqiFootlampPaintTitleOk,
    yqiFootlampPaintPath, yqiFootlampPaintTitle, yqiFootlampPaintList;

Widget CreateyqiPaintOptions(Widget parent);
// The tool's paint programs into the dialog's list.
void YqcPaintOptionsListPrograms(const std::vector<std::string>& names);
void YqcPaintSelectProcess(Widget, XtPointer, XtPointer);
void YqcFootlampPaintTitleEditing(Widget, XtPointer, XtPointer);
void YqcFootlampPaintPathEditing(Widget, XtPointer, XtPointer);
void YqcFootlampPaintTitleOk(Widget, XtPointer, XtPointer);
void YqcFootlampPaintPathOk(Widget, XtPointer, XtPointer);
void YqcFootlampPaintCreate_Select(Widget, XtPointer, XtPointer);
void YqcFootlampPaintInfo(Widget, XtPointer, XtPointer);
void YqcFootlampPaintDismiss(Widget, XtPointer, XtPointer);
// Starts the current paint program on the file and waits for it.
void YqcPaintFile(const char* file);
