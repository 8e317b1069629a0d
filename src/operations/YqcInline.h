// The WWW Inline window: the URL of the edited inline object (typed, or a
// local file picked in the browser), its box and contents toggles and its
// name.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcInline);
YQC_QUERY(YqcInlineGetDialog);

extern Widget yqiInlineForm, yqiInlineURLField, yqiInlinePreview, yqiInlineApply, yqiInlineNameOk,
    yqiInlineObjectName, yqiInlineShowObject, yqiInlineShowBox, yqiInlineLocalFrame,
    yqiInlineFileSelectionBox;

Widget CreateyqiInline(Widget parent);
void YqcInlineInit();
void YqcInlineInitUI();
Widget YqcInlineGetDialog();
void YqcCreateInlineFileSelector(Widget box, XtPointer, XtPointer);

void YqcCancelInline(Widget, XtPointer, XtPointer);
void YqcInlineOk(Widget, XtPointer, XtPointer);
void YqcInlineChanged(Widget, XtPointer, XtPointer);
void YqcInlinePreview(Widget, XtPointer, XtPointer);
void YqcInlineShowBbox(Widget, XtPointer, XtPointer);
void YqcInlineShowObject(Widget, XtPointer, XtPointer);
void YqcInlineNameOk(Widget, XtPointer, XtPointer);
void YqcInlineNameChanged(Widget, XtPointer, XtPointer);
void YqcInlineLocalOk(Widget, XtPointer, XtPointer);
void YqcInlineLocalBrowse(Widget, XtPointer, XtPointer);
