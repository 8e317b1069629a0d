// The layout of the Camera Viewpoints dialog and its name window.
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include "YqcCameraControl.h"
#include "YqcDialogHelpers.h"
#include "YqcRenderOptions.h"
#include "YqiLayout.h"

Widget yqiCameraList, yqiCameraSet, yqiCameraRemove, yqiCameraRename, yqiCameraCreate,
    yqiCameraNameDialogShell, yqiCameraNameDialog, yqiCameraNameLabel, yqiCameraNameField;

// Builds the camera dialog and, as a second window below it, the small dialog that asks for a
// name. The returned form is unmanaged and stays up when a button is pressed, until a callback
// takes it down.
Widget CreateyqiCameraControl(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiCameraControl", xmFormWidgetClass, parent, XmNx, 123, XmNy, 114,
                                 XmNwidth, 238, XmNheight, 396, XmNmarginHeight, 5, XmNresizePolicy,
                                 XmRESIZE_NONE, XmNautoUnmanage, False, nullptr);
  setTitle(form, "Camera Viewpoints");
  // Attached on all four sides, the list area takes up the growth of the window. The 146 pixels
  // kept free at the bottom hold the two button rows, the separator and Close; at the starting
  // height 396 - 9 - 146 gives the 241 set here.
  Widget scrolled = XtVaCreateManagedWidget(
      "scrolledWindow", xmScrolledWindowWidgetClass, form, XmNx, 11, XmNy, 9, XmNwidth, 210, XmNheight,
      241, XmNscrollingPolicy, XmAPPLICATION_DEFINED, XmNscrollBarDisplayPolicy, XmSTATIC,
      XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 9, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 146, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 11,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 17, nullptr);
  XmString entry = XmStringCreateLocalized((char*)"EntryView");
  // The constant size policy keeps a long camera name from widening the list. Browse selection
  // allows one selected entry at a time and reports it through the browse callback, so a change of
  // policy needs a change of callback too.
  yqiCameraList = XtVaCreateManagedWidget(
      "yqiCameraList", xmListWidgetClass, scrolled, XmNwidth, 192, XmNvisibleItemCount, 13,
      XmNlistSizePolicy, XmCONSTANT, XmNscrollBarDisplayPolicy, XmSTATIC, XmNselectionPolicy,
      XmBROWSE_SELECT, XmNitems, &entry, XmNitemCount, 1, nullptr);
  // The list has its own copy of the entry by now, so this one can go.
  XmStringFree(entry);
  XtAddCallback(yqiCameraList, XmNbrowseSelectionCallback, YqcCameraVantageSelect, nullptr);

  // Hangs a widget under another at a given distance, so the button rows follow the list when it
  // grows. The upper widget has to be a child of the same form. The list ends at 9 + 241 = 250,
  // and 18 more gives the 268 at which the first row is created.
  auto below = [](Widget w, Widget above, int offset, int left) {
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, offset,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, nullptr);
  };
  yqiCameraSet = button(form, "Set to View", 124, 268, 90, 33, YqcCameraVantageSet, "yqiCameraSet");
  below(yqiCameraSet, scrolled, 18, 124);
  // Close is tied to the bottom edge and not to the rows above it: 396 - 5 - 34 gives its y of
  // 357.
  Widget close = button(form, "Close", 72, 357, 90, 34, YqcCancelCameraControl, "yqiCameraClose");
  XtVaSetValues(close, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 5, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 72, nullptr);
  yqiCameraRemove = button(form, "Remove", 124, 311, 90, 33, YqcCameraVantageRemove, "yqiCameraRemove");
  below(yqiCameraRemove, yqiCameraSet, 10, 124);
  yqiCameraRename = button(form, "Rename...", 23, 311, 90, 33, YqcCameraVantageRename, "yqiCameraRename");
  yqiCameraCreate = button(form, "Create...", 23, 268, 90, 33, YqcCameraVantageCreate, "yqiCameraCreate");
  // The left column mirrors the right one: Create hangs on the list and Rename on Create, with the
  // same offsets, so that the two rows stay level.
  below(yqiCameraCreate, scrolled, 18, 23);
  below(yqiCameraRename, yqiCameraCreate, 10, 23);
  // The offset of -1 lets the separator start just inside the Remove button's lower edge: 311 + 33
  // - 1 = 343. Its line runs through the middle of the 20 pixels.
  Widget separator = XtVaCreateManagedWidget(
      "separator", xmSeparatorWidgetClass, form, XmNx, 5, XmNy, 343, XmNwidth, 229, XmNheight, 20,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, yqiCameraRemove, XmNtopOffset, -1,
      XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 4, nullptr);
  (void)separator;

  yqiCameraNameDialog =
      yqcRenderDialogBoard(form, "yqiCameraNameDialog", "Camera Viewpoint Name", 396, 159, 271, 145);
  // The helper returns the inner board; its parent is the shell, which carries the window title.
  yqiCameraNameDialogShell = XtParent(yqiCameraNameDialog);
  XtVaSetValues(yqiCameraNameDialogShell, XmNtitle, "Camera Viewpoint Name", nullptr);
  Widget b = yqiCameraNameDialog;
  yqiCameraNameLabel = label(b, "Old Name:  test001", 23, 10, 233, 28, XmALIGNMENT_BEGINNING);
  YqcCloseLikeButton(yqiCameraNameDialogShell,
                     button(b, "Cancel", 143, 101, 82, 33, YqcCancelCameraNameDialog, "yqiCameraNameCancel"));
  button(b, "Ok", 45, 101, 82, 33, YqcCameraVantageNameOk, "yqiCameraNameOk");
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, b, XmNx, 10, XmNy, 82, XmNwidth, 252,
                          XmNheight, 20, nullptr);
  label(b, "Name", 10, 48, 65, 24);
  yqiCameraNameField = textField(b, 75, 44, 181, 37, "yqiCameraNameField");
  XmTextFieldSetString(yqiCameraNameField, (char*)"unnamed");
  // Enter in the field runs the same callback as the Ok button.
  XtAddCallback(yqiCameraNameField, XmNactivateCallback, YqcCameraVantageNameOk, nullptr);
  return form;
}
