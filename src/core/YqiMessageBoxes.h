// The message windows of the modeller: error box, information window and the
// two- and three-button question boxes, with their callbacks and the answer
// variables that the waiting code reads.
#pragma once

#include <X11/Intrinsic.h>

Widget CreateyqiErrorDialogBox(Widget parent);
Widget CreateyqiErrorDialogInfo(Widget parent);
Widget CreateyqiConfirmDialogBoxTwo(Widget parent);
Widget CreateyqiConfirmDialogBoxThree(Widget parent);

void YqcErrorMessageOk(Widget, XtPointer, XtPointer);
void YqcErrorMessageInfoOk(Widget, XtPointer, XtPointer);
void YqcErrorMessageInfoSave(Widget, XtPointer, XtPointer);
void YqcInfoFileSelectorOk(Widget, XtPointer, XtPointer);
void YqcCancelInfoFileSelector(Widget, XtPointer, XtPointer);
void YqcConfirmButton1CB(Widget, XtPointer, XtPointer);
void YqcConfirmButton2CB(Widget, XtPointer, XtPointer);
void YqcConfirmButton3CB(Widget, XtPointer, XtPointer);

// Answers: -1 while waited on.
extern int YqErrorMessageOk;
extern int YqButtonSelection;
// Shells of the open windows, null while closed.
extern Widget yqiErrorMessage, yqiInfoMessage, yqiConfirmBox2, yqiConfirmBox3;

extern Widget yqiErrorDialogBox, yqiErrorDialogBoxDontRepeat, yqiErrorText;
extern Widget yqiErrorDialogInfo, yqiErrorDialogInfoDontRepeat, yqiErrorInfoSave,
    yqiErrorInfoText, yqiInfoFileSelectorShell, yqiInfoFileSelector;
extern Widget yqiConfirmDialogBoxTwoDontRepeat, yqiConfirmButtonTwo_One, yqiConfirmButtonTwo_Two,
    yqiConfirmMessageTextTwo;
extern Widget yqiConfirmDialogBoxThreeDontRepeat, yqiConfirmButtonThree_One,
    yqiConfirmButtonThree_Two, yqiConfirmButtonThree_Three, yqiConfirmMessageTextThree;

// The library message box (used by programs without the modeller's boxes).
int YqcUserInfo(const char* t1, const char* t2, const char* t3, const char* t4, int useWindow);
int YqcUserError(const char* t1, const char* t2, const char* t3, const char* t4, int useWindow);
int YqcUserConfirm(int buttonCount, const char** labels, const char* t1, const char* t2,
                   const char* t3, const char* t4, const char* title);
extern Widget yqcMessageWidget;
