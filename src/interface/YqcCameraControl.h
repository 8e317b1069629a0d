// The Camera Viewpoints dialog: the scene's named viewpoints, jumping to
// them, storing the current view, renaming and removing, with a small name
// window.
#pragma once

#include <X11/Intrinsic.h>

extern Widget yqiCameraList, yqiCameraSet, yqiCameraRemove, yqiCameraRename, yqiCameraCreate,
    yqiCameraNameDialogShell, yqiCameraNameDialog, yqiCameraNameLabel, yqiCameraNameField;

Widget CreateyqiCameraControl(Widget parent);
void YqcCameraControlInit();
Widget YqcCameraControlGetDialog();
void yqcCameraControlList(int keep);
void yqcCameraSetSensitive(int on);

void YqcCancelCameraControl(Widget, XtPointer, XtPointer);
void YqcCameraVantageSelect(Widget, XtPointer, XtPointer);
void YqcCameraVantageSet(Widget, XtPointer, XtPointer);
void YqcCameraVantageCreate(Widget, XtPointer, XtPointer);
void YqcCameraVantageRename(Widget, XtPointer, XtPointer);
void YqcCameraVantageRemove(Widget, XtPointer, XtPointer);
void YqcCameraVantageNameOk(Widget, XtPointer, XtPointer);
void YqcCancelCameraNameDialog(Widget, XtPointer, XtPointer);
