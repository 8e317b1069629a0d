/*
 * Builds the error, information and confirm dialogs and runs one shared Motif message box for
 * short messages and questions. Each Createyqi function returns an unmanaged form and leaves its
 * inner widgets in globals, so texts and button labels can be filled in later. Button callbacks
 * report through globals as well: YqErrorMessageOk, YqButtonSelection and, for the shared box,
 * yqcMessageReturnVal. The shared box needs YqcInit first, is built once by libraryBox and is set
 * up anew for each display. Only YqcUserConfirm waits for its answer, in an event loop of its own.
 */
#include "YqiMessageBoxes.h"

#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "YqcDialogHelpers.h"
#include "YqiFonts.h"
#include "YqmError.h"
#include "YqmXt.h"
#include "YquString.h"

// Becomes 1 when the error or information window is closed through closeWindow; nothing here sets
// it back.
int YqErrorMessageOk = -1;
// The confirm button last pressed, counted from 0; -1 until the first press. Code that waits for a
// new press has to reset it beforehand.
int YqButtonSelection = -1;
// For the first two, null means that no such window is open: closeWindow destroys the shell and
// clears the pointer.
Widget yqiErrorMessage, yqiInfoMessage, yqiConfirmBox2, yqiConfirmBox3;
Widget yqiErrorDialogBox, yqiErrorDialogBoxDontRepeat, yqiErrorText;
Widget yqiErrorDialogInfo, yqiErrorDialogInfoDontRepeat, yqiErrorInfoSave, yqiErrorInfoText,
    yqiInfoFileSelectorShell, yqiInfoFileSelector;
Widget yqiConfirmDialogBoxTwoDontRepeat, yqiConfirmButtonTwo_One, yqiConfirmButtonTwo_Two,
    yqiConfirmMessageTextTwo;
Widget yqiConfirmDialogBoxThreeDontRepeat, yqiConfirmButtonThree_One, yqiConfirmButtonThree_Two,
    yqiConfirmButtonThree_Three, yqiConfirmMessageTextThree;
// The shared message box, null until libraryBox first makes it and then kept for reuse.
Widget yqcMessageWidget;

namespace {

const char* const kTextFont = "-*-helvetica-bold-r-*-*-*-140-75-75-*-*-iso8859-1";
const char* const kConfirmFont = "-*-helvetica-bold-r-normal-*-14-*-*-*-*-*-iso8859-1";
const char* const kToggleFont = "-*-helvetica-bold-r-normal-*-12-*-*-*-*-*-iso8859-1";

// Lets Xt convert a string such as a color name to the resource's own type. The size counts the
// closing null and is cast because the variable argument list is read as int. value is evaluated
// twice, so it must have no side effects.
#define STRING_ARG(resource, value) XtVaTypedArg, resource, XmRString, value, (int)strlen(value) + 1

// Returns the form unmanaged, so that the children can be added and attached before it is shown. A
// null title leaves the dialog title unset.
Widget makeForm(Widget parent, const char* name, int width, int height, const char* title) {
  Widget form = XtVaCreateWidget(name, xmFormWidgetClass, parent, XmNwidth, width, XmNheight,
                                 height, XmNresizePolicy, XmRESIZE_GROW, XmNdialogStyle,
                                 XmDIALOG_MODELESS, nullptr);
  if (title) {
    XmString t = XmStringCreateLocalized((char*)title);
    XtVaSetValues(form, XmNdialogTitle, t, nullptr);
    XmStringFree(t);
  }
  return form;
}

// The scrolled, word-wrapped message text; the scrolled window follows all
// four sides of the form, ending above the separator.
Widget makeText(Widget form, const char* name, int x, int y, int width, int height, int columns,
                const char* font, const char* initial, int separatorY) {
  // The bottom offset of 0 is provisional: finishText replaces it once the separator row is in
  // place.
  Widget scroll = XtVaCreateManagedWidget(
      "scrolledWindow", xmScrolledWindowWidgetClass, form, XmNx, x, XmNy, y, XmNwidth, width,
      XmNheight, height, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, y, XmNleftAttachment,
      XmATTACH_FORM, XmNleftOffset, x, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
      XmATTACH_FORM, XmNbottomOffset, 0, nullptr);
  (void)separatorY;
  // Word wrap takes effect only because horizontal scrolling is off; otherwise long lines would
  // run on to the right.
  Widget text = XtVaCreateManagedWidget(
      name, xmTextWidgetClass, scroll, XmNeditMode, XmMULTI_LINE_EDIT, XmNwordWrap, True,
      XmNscrollHorizontal, False, XmNcolumns, columns, STRING_ARG(XmNbackground, "Gray"),
      XmNshadowThickness, 2, XmNblinkRate, 500, XmNvalue, initial ? initial : "", nullptr);
  YqiSetFont(text, font);
  XtVaSetValues(scroll, XmNworkWindow, text, nullptr);
  return text;
}

// Fixes only the left and right edges. The create functions then attach the bottom, so that the
// line moves down with the lower edge when the form grows.
Widget makeSeparator(Widget form, int y, int width) {
  return XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, y,
                                 XmNwidth, width, XmNheight, 5, XmNleftAttachment, XmATTACH_FORM,
                                 XmNrightAttachment, XmATTACH_FORM, nullptr);
}

// Widgets of the bottom row keep their distance from the bottom edge.
void keepAtBottom(Widget w, int x, int y, int formHeight) {
  // Turns a position measured from the top into a distance from the bottom: a toggle at y 110 and
  // 30 high in a form of 147 gets 147 - 110 - 30 = 7. The height is read from the widget, which
  // must already have its final size.
  Dimension height = 0;
  XtVaGetValues(w, XmNheight, &height, nullptr);
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, x, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, formHeight - y - (int)height, nullptr);
}

// The size stays at 98 by 30 because XmNrecomputeSize is off; otherwise setting the font
// afterwards would change the height that keepAtBottom reads.
Widget makeToggle(Widget form, const char* name, int x, int y) {
  XmString label = XmStringCreateLocalized((char*)"Don't repeat!");
  Widget w = XtVaCreateManagedWidget(
      name, xmToggleButtonWidgetClass, form, XmNx, x, XmNy, y, XmNwidth, 98, XmNheight, 30,
      XmNlabelString, label, XmNalignment, XmALIGNMENT_BEGINNING, XmNrecomputeSize, False,
      STRING_ARG(XmNforeground, "Red3"), nullptr);
  YqiSetFont(w, kToggleFont);
  XmStringFree(label);
  return w;
}

// Keeps the given size whatever label is set later, which matters for the confirm buttons, as they
// are created with empty labels.
Widget makeButton(Widget parent, const char* name, const char* text, int x, int y, int width,
                  int height, XtCallbackProc callback) {
  XmString label = XmStringCreateLocalized((char*)text);
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, x, XmNy, y,
                                     XmNwidth, width, XmNheight, height, XmNlabelString, label,
                                     XmNrecomputeSize, False, nullptr);
  XmStringFree(label);
  XtAddCallback(w, XmNactivateCallback, callback, nullptr);
  return w;
}

// Fixes the scrolled window's bottom above the separator row.
void finishText(Widget text, int bottomOffset) {
  // The offset is the separator's own bottom offset plus its height of 5, so the text ends where
  // the line begins: 41 + 5 = 46 in the error dialog, 43 + 5 = 48 and 48 + 5 = 53 in the confirm
  // dialogs.
  Widget scroll = XtParent(text);
  XtVaSetValues(scroll, XmNbottomOffset, bottomOffset, nullptr);
}

// Takes the shell by reference so that it can clear the global. The flag is set even if the window
// is already gone, so code waiting on it is released in either case, and a second call destroys
// nothing.
void closeWindow(Widget& shell, XtPointer clientData) {
  YqErrorMessageOk = 1;
  if (!shell) return;
  YqmXt::destroyShell(shell, clientData, 0);
  shell = nullptr;
}

}  // namespace

Widget CreateyqiErrorDialogBox(Widget parent) {
  Widget form = makeForm(parent, "yqiErrorDialogBox", 550, 147, nullptr);
  yqiErrorDialogBox = form;
  yqiErrorText = makeText(form, "yqiErrorText", 3, 1, 547, 100, 57, kTextFont, "Tarvo Error", 101);
  Widget sep = makeSeparator(form, 101, 550);
  // The same place as the y given above, seen from below: 147 - 101 - 5 = 41.
  XtVaSetValues(sep, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 41, nullptr);
  yqiErrorDialogBoxDontRepeat = makeToggle(form, "yqiErrorDialogBoxDontRepeat", 2, 110);
  keepAtBottom(yqiErrorDialogBoxDontRepeat, 2, 110, 147);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, 252, XmNy, 107,
                                         XmNwidth, 63, XmNheight, 36, nullptr);
  makeButton(frame, "Ok", "Ok", 3, 3, 57, 30, YqcErrorMessageOk);
  // Only the frame is attached to the form; the Ok button inside moves along with it. 147 - 107 -
  // 36 gives the offset of 4.
  XtVaSetValues(frame, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 252, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, 4, nullptr);
  finishText(yqiErrorText, 46);
  return form;
}

// Builds the information form together with the file selector that its Save button opens.
Widget CreateyqiErrorDialogInfo(Widget parent) {
  Widget form = makeForm(parent, "yqiErrorDialogInfo", 521, 195, nullptr);
  yqiErrorDialogInfo = form;
  yqiErrorInfoText =
      makeText(form, "yqiErrorInfoText", 0, 1, 521, 148, 54, kTextFont, "Tarvo Error", 149);
  Widget sep = makeSeparator(form, 149, 521);
  XtVaSetValues(sep, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 41, nullptr);
  yqiErrorDialogInfoDontRepeat = makeToggle(form, "yqiErrorDialogInfoDontRepeat", 2, 160);
  keepAtBottom(yqiErrorDialogInfoDontRepeat, 2, 160, 195);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, 190, XmNy, 157,
                                         XmNwidth, 72, XmNheight, 34, nullptr);
  makeButton(frame, "Ok", "Ok", 3, 3, 66, 28, YqcErrorMessageInfoOk);
  XtVaSetValues(frame, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 190, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, 4, nullptr);
  yqiErrorInfoSave = makeButton(form, "yqiErrorInfoSave", "Save...", 320, 159, 79, 30,
                                YqcErrorMessageInfoSave);
  keepAtBottom(yqiErrorInfoSave, 320, 159, 195);
  finishText(yqiErrorInfoText, 46);

  // The selector's shell hangs on parent, not on the form, so it is a separate popup beside the
  // information dialog.
  yqiInfoFileSelectorShell = XtVaCreatePopupShell("yqiInfoFileSelectorShell",
                                                  xmDialogShellWidgetClass, parent, XmNx, 164,
                                                  XmNy, 227, XmNwidth, 353, XmNheight, 382,
                                                  nullptr);
  XmString title = XmStringCreateLocalized((char*)"Save Info message...");
  // Left unmanaged until Save is pressed. Auto-unmanage is off, so hiding the box is up to its Ok
  // and Cancel callbacks.
  yqiInfoFileSelector = XtVaCreateWidget("yqiInfoFileSelector", xmFileSelectionBoxWidgetClass,
                                         yqiInfoFileSelectorShell, XmNdialogTitle, title,
                                         XmNautoUnmanage, False, XmNresizePolicy, XmRESIZE_GROW,
                                         nullptr);
  XmStringFree(title);
  XtAddCallback(yqiInfoFileSelector, XmNokCallback, YqcInfoFileSelectorOk, nullptr);
  XtAddCallback(yqiInfoFileSelector, XmNcancelCallback, YqcCancelInfoFileSelector, nullptr);
  return form;
}

// The message and both button labels start empty and have to be set through the globals before the
// form is shown.
Widget CreateyqiConfirmDialogBoxTwo(Widget parent) {
  Widget form = makeForm(parent, "yqiConfirmDialogBoxTwo", 511, 179, "Please confirm...");
  yqiConfirmMessageTextTwo = makeText(form, "yqiConfirmMessageTextTwo", 0, 0, 510, 133, 52,
                                      kConfirmFont, "", 131);
  Widget sep = makeSeparator(form, 131, 511);
  XtVaSetValues(sep, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 43, nullptr);
  yqiConfirmDialogBoxTwoDontRepeat = makeToggle(form, "yqiConfirmDialogBoxTwoDontRepeat", 3, 140);
  keepAtBottom(yqiConfirmDialogBoxTwoDontRepeat, 3, 140, 179);
  yqiConfirmButtonTwo_One = makeButton(form, "yqiConfirmButtonTwo_One", "", 151, 139, 97, 32,
                                       YqcConfirmButton1CB);
  keepAtBottom(yqiConfirmButtonTwo_One, 151, 139, 179);
  yqiConfirmButtonTwo_Two = makeButton(form, "yqiConfirmButtonTwo_Two", "", 294, 139, 95, 32,
                                       YqcConfirmButton2CB);
  keepAtBottom(yqiConfirmButtonTwo_Two, 294, 139, 179);
  finishText(yqiConfirmMessageTextTwo, 48);
  return form;
}

// The same layout as the dialog with two buttons, with a third button that reports 2; texts and
// labels start empty here too.
Widget CreateyqiConfirmDialogBoxThree(Widget parent) {
  Widget form = makeForm(parent, "yqiConfirmDialogBoxThree", 550, 199, "Please confirm...");
  yqiConfirmMessageTextThree = makeText(form, "yqiConfirmMessageTextThree", 0, 0, 549, 148, 57,
                                        kTextFont, "", 146);
  Widget sep = makeSeparator(form, 146, 550);
  XtVaSetValues(sep, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 48, nullptr);
  yqiConfirmDialogBoxThreeDontRepeat =
      makeToggle(form, "yqiConfirmDialogBoxThreeDontRepeat", 2, 160);
  keepAtBottom(yqiConfirmDialogBoxThreeDontRepeat, 2, 160, 199);
  yqiConfirmButtonThree_One = makeButton(form, "yqiConfirmButtonThree_One", "", 120, 158, 120,
                                         31, YqcConfirmButton1CB);
  keepAtBottom(yqiConfirmButtonThree_One, 120, 158, 199);
  yqiConfirmButtonThree_Two = makeButton(form, "yqiConfirmButtonThree_Two", "", 260, 158, 120,
                                         31, YqcConfirmButton2CB);
  keepAtBottom(yqiConfirmButtonThree_Two, 260, 158, 199);
  yqiConfirmButtonThree_Three = makeButton(form, "yqiConfirmButtonThree_Three", "", 400, 158, 95,
                                           31, YqcConfirmButton3CB);
  keepAtBottom(yqiConfirmButtonThree_Three, 400, 158, 199);
  finishText(yqiConfirmMessageTextThree, 53);
  return form;
}

void YqcErrorMessageOk(Widget, XtPointer clientData, XtPointer) {
  closeWindow(yqiErrorMessage, clientData);
}

// Also called directly with null arguments by hideSelectorAndClose, so it must not rely on the
// widget or the call data.
void YqcErrorMessageInfoOk(Widget, XtPointer clientData, XtPointer) {
  closeWindow(yqiInfoMessage, clientData);
}

void YqcErrorMessageInfoSave(Widget, XtPointer, XtPointer) {
  if (!yqiInfoFileSelector) return;
  // Managing the child of a dialog shell also pops the shell up.
  XtManageChild(yqiInfoFileSelector);
  Widget help = XmFileSelectionBoxGetChild(yqiInfoFileSelector, XmDIALOG_HELP_BUTTON);
  // No help callback is attached to this box, so its button is taken out.
  if (help) XtUnmanageChild(help);
}

namespace {

// Ends the whole information dialog, not just the selector: after saving or cancelling, the
// information window closes as if its Ok had been pressed.
void hideSelectorAndClose() {
  if (yqiInfoFileSelector) {
    XtUnmanageChild(yqiInfoFileSelector);
    // Unmapping needs an X window, which exists only once the widget is realized.
    if (XtIsRealized(yqiInfoFileSelector)) XtUnmapWidget(yqiInfoFileSelector);
  }
  if (yqiInfoFileSelectorShell && XtIsRealized(yqiInfoFileSelectorShell))
    XtUnmapWidget(yqiInfoFileSelectorShell);
  YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
}

}  // namespace

void YqcInfoFileSelectorOk(Widget, XtPointer, XtPointer callData) {
  XmFileSelectionBoxCallbackStruct* data = (XmFileSelectionBoxCallbackStruct*)callData;
  char* name = nullptr;
  if (data && data->value) name = (char*)XmStringUnparse(data->value, nullptr, XmCHARSET_TEXT,
                                                         XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL);
  // Without a readable name nothing is saved, but the windows close all the same. Saving comes
  // first, while the dialog still exists.
  if (name) {
    YqmError::saveInfo(name);
    XtFree(name);
  }
  hideSelectorAndClose();
}

void YqcCancelInfoFileSelector(Widget, XtPointer, XtPointer) { hideSelectorAndClose(); }

// These three only record the choice and leave the dialog open; closing it is up to the code that
// reads YqButtonSelection.
void YqcConfirmButton1CB(Widget, XtPointer, XtPointer) { YqButtonSelection = 0; }
void YqcConfirmButton2CB(Widget, XtPointer, XtPointer) { YqButtonSelection = 1; }
void YqcConfirmButton3CB(Widget, XtPointer, XtPointer) { YqButtonSelection = 2; }

// Null again once the information window has been closed through closeWindow.
Widget YqcMessageGetDialog() { return yqiInfoMessage; }

namespace {

// Makes the library message box on first use; null without YqcInit.
Widget libraryBox() {
  if (!yqcTopLevelWidget) {
    fprintf(stderr, "ERROR: Message widget not initialized.\n");
    return nullptr;
  }
  if (!yqcMessageWidget) {
    Widget shell = XtVaCreatePopupShell("msgPopup", xmDialogShellWidgetClass, yqcTopLevelWidget,
                                        XmNwidth, 400, XmNheight, 200, nullptr);
    // Application modal: while the box is up, the application's other windows take no input.
    yqcMessageWidget = XtVaCreateWidget("msgBox", xmMessageBoxWidgetClass, shell, XmNdialogStyle,
                                        XmDIALOG_PRIMARY_APPLICATION_MODAL, nullptr);
    // The numbers follow the order of the labels in YqcUserConfirm: Ok shows labels[0] and answers
    // 0, Cancel shows labels[1] and answers 1, Help shows labels[2] and answers 2.
    XtAddCallback(yqcMessageWidget, XmNokCallback, YqcConfirmCB, (XtPointer)0);
    XtAddCallback(yqcMessageWidget, XmNcancelCallback, YqcConfirmCB, (XtPointer)1);
    XtAddCallback(yqcMessageWidget, XmNhelpCallback, YqcConfirmCB, (XtPointer)2);
    // Closed by the window manager, a question is answered as by its Cancel
    // (otherwise its wait would never end).
    YqcCloseLikeButton(shell, XmMessageBoxGetChild(yqcMessageWidget, XmDIALOG_CANCEL_BUTTON));
  }
  return yqcMessageWidget;
}

// A null value is shown as empty text. The compound string can be freed at once because the widget
// keeps its own copy.
void setString(Widget w, const char* resource, const char* value) {
  XmString s = XmStringCreateLocalized((char*)(value ? value : ""));
  XtVaSetValues(w, resource, s, nullptr);
  XmStringFree(s);
}

// Shows a message and returns without waiting for it to be read. The result is 1 when the message
// was put out, in the box or on stderr, and 0 when there is no box.
int showLibraryBox(unsigned char type, const char* title, const char* t1, const char* t2,
                   const char* t3, const char* t4, int useWindow) {
  // Comes before the test of useWindow, so YqcInit is needed even for messages that only go to
  // stderr.
  Widget box = libraryBox();
  if (!box) return 0;
  const char* joined = YquString::concatStrings(t1, t2, t3, t4);
  if (!useWindow) {
    fprintf(stderr, "%s\n", joined);
    return 1;
  }
  XtVaSetValues(box, XmNdialogType, type, nullptr);
  setString(box, XmNdialogTitle, title);
  setString(box, XmNmessageString, joined);
  // The box is shared, so an earlier question may have left another label on this button.
  setString(box, XmNokLabelString, "Ok");
  XtManageChild(box);
  XtMapWidget(XtParent(box));
  // Likewise, an earlier question may have left these two managed; a plain message has only Ok.
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  return 1;
}

}  // namespace

int YqcUserInfo(const char* t1, const char* t2, const char* t3, const char* t4, int useWindow) {
  return showLibraryBox(XmDIALOG_INFORMATION, "For your information...", t1, t2, t3, t4,
                        useWindow);
}

int YqcUserError(const char* t1, const char* t2, const char* t3, const char* t4, int useWindow) {
  return showLibraryBox(XmDIALOG_ERROR, "Oooops... Sorry!", t1, t2, t3, t4, useWindow);
}

// Asks a question and returns the number of the button pressed, counted from 0. labels must hold
// at least as many texts as buttonCount says, up to three; a null array gives empty labels.
int YqcUserConfirm(int buttonCount, const char** labels, const char* t1, const char* t2,
                   const char* t3, const char* t4, const char*) {
  Widget box = libraryBox();
  if (!box) return 0;
  std::string joined = YquString::concatStrings(t1, t2, t3, t4);
  XtVaSetValues(box, XmNdialogType, XmDIALOG_QUESTION, nullptr);
  setString(box, XmNdialogTitle, "Please confirm...");
  setString(box, XmNmessageString, joined.c_str());
  setString(box, XmNokLabelString, labels && buttonCount > 0 ? labels[0] : "");
  setString(box, XmNcancelLabelString, labels && buttonCount > 1 ? labels[1] : "");
  if (buttonCount >= 3) setString(box, XmNhelpLabelString, labels ? labels[2] : "");
  XtManageChild(box);
  XtMapWidget(XtParent(box));
  // Five newlines mean at least six lines, for which the shell is enlarged from its first size of
  // 400 by 200.
  if (YquString::characterCt(joined.c_str(), '\n') >= 5)
    XtVaSetValues(XtParent(box), XmNwidth, 500, XmNheight, 290, nullptr);
  // showLibraryBox takes this button out of the same box, so it has to be put back for a question.
  XtManageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  Widget help = XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON);
  if (buttonCount >= 3)
    XtManageChild(help);
  else
    XtUnmanageChild(help);
  // Must happen before the loop: an answer left by an earlier box, even the 0 from an information
  // box's Ok, would end the wait at once.
  yqcMessageReturnVal = -1;
  // Uses the context given to YqcInit, or else the one the box itself belongs to.
  XtAppContext app = yqcAppContext ? *yqcAppContext : XtWidgetToApplicationContext(box);
  // Runs until YqcConfirmCB stores an answer. Timers and other callbacks of the application keep
  // running meanwhile, so a caller's data may have changed when this returns.
  while (yqcMessageReturnVal == -1) {
    XEvent event;
    XtAppNextEvent(app, &event);
    XtDispatchEvent(&event);
  }
  return yqcMessageReturnVal;
}
