// The WWW Anchor window: the URL and description of the selected object's
// web anchor, typed or picked as a local file.
#pragma once

#include <X11/Intrinsic.h>

#include "YqcCommand.h"

extern Widget yqiAnchorForm, yqiAnchorDescription, yqiAnchorPreview, yqiAnchorURLField,
    yqiAnchorApply, yqiAnchorClose, yqiAnchorRemove, yqiAnchorLocalFrame,
    yqiAnchorFileSelectionBox;

// The commands of the menus, the icons and the window settings.
YQC_COMMAND(YqcAnchor);

Widget CreateyqiAnchor(Widget parent);
void YqcAnchorInit();
void YqcAnchorInitUI();
Widget YqcAnchorGetDialog();
void YqcCreateAnchorFileSelector(Widget box, XtPointer, XtPointer);
// 1 when the previewer may be given the URL: a web or file URL, or a path.
int YqcPreviewableURL(const char* url);

void YqcCancelAnchor(Widget, XtPointer, XtPointer);
void YqcAnchorOk(Widget, XtPointer, XtPointer);
void YqcAnchorChanged(Widget, XtPointer, XtPointer);
void YqcAnchorPreview(Widget, XtPointer, XtPointer);
void YqcRemoveAnchor(Widget, XtPointer, XtPointer);
void YqcAnchorLocalOk(Widget, XtPointer, XtPointer);
void YqcAnchorLocalBrowse(Widget, XtPointer, XtPointer);
