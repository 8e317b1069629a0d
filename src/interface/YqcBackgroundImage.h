// The Background Image dialog: the picture one view draws behind its scene,
// its size, aspect and place, and the view's background colour.
#pragma once

#include <X11/Intrinsic.h>

// Declares the one shared set of widgets for the dialog, the function that builds it and the Xt
// callbacks for its controls. The widgets are plain globals, so there is one slot per control and
// not one per view, and any code that includes this header reaches the controls directly. Apart
// from the builder, each function has the three-argument Xt callback signature, which lets it go
// to XtAddCallback without a cast.
extern Widget yqiBackgroundImageNameLabel, yqiBackgroundImageInteractive,
    yqiBackgroundImagePositionFrame, yqiBackgroundImagePositionY, yqiBackgroundImagePositionX,
    yqiBackgroundImageMaintainAspect, yqiBackgroundImageScaleFrame, yqiBackgroundImageScaleXText,
    yqiBackgroundImageScaleYText, yqiBackgroundImageScaleY, yqiBackgroundImageScaleX,
    yqiBackgroundImageFitToWindow, yqiBackgroundImageZoom, yqiBackgroundImageOriginalSize,
    yqiBackgroundImageFileSelector;

Widget CreateyqiBackgroundImage(Widget parent);
// Opens the dialog for the view (a YqxViewer) given as client data.
void YqcBackgroundImage(Widget, XtPointer view, XtPointer);
void YqcBackgroundImageCancel(Widget, XtPointer, XtPointer);
void YqcCreateBackgroundImageFileSelector(Widget box, XtPointer, XtPointer);
void YqcBackgroundImageSetColor(Widget, XtPointer, XtPointer);
void YqcBackgroundImageInteractive(Widget, XtPointer, XtPointer);
void YqcBackgroundImageMaintainAspect(Widget, XtPointer, XtPointer);
void YqcBackgroundImageSizeType(Widget, XtPointer, XtPointer);
// Scale and position are declared once per axis, each with a drag and a plain callback. All share
// one signature, so the compiler cannot tell if two of them are swapped when they are registered.
void YqcBackgroundImageDragScaleX(Widget, XtPointer, XtPointer);
void YqcBackgroundImageDragScaleY(Widget, XtPointer, XtPointer);
void YqcBackgroundImageScaleX(Widget, XtPointer, XtPointer);
void YqcBackgroundImageScaleY(Widget, XtPointer, XtPointer);
void YqcBackgroundImageScaleXText(Widget, XtPointer, XtPointer);
void YqcBackgroundImageScaleYText(Widget, XtPointer, XtPointer);
void YqcBackgroundImagePositionX(Widget, XtPointer, XtPointer);
void YqcBackgroundImagePositionY(Widget, XtPointer, XtPointer);
void YqcBackgroundImageDragPositionX(Widget, XtPointer, XtPointer);
void YqcBackgroundImageDragPositionY(Widget, XtPointer, XtPointer);
void YqcBackgroundImageBrowse(Widget, XtPointer, XtPointer);
void YqcBackgroundImageOk(Widget, XtPointer, XtPointer);
void YqcBackgroundImageRemove(Widget, XtPointer, XtPointer);
