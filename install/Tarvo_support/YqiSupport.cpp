/*
 * Builds the support window as one bulletin board with fixed positions and connects its buttons
 * and menu entries to the callbacks of YqcSupport. CreateyqiSupport does all the work through
 * small helpers for labels, fields, buttons and option menus, and stores the widgets in globals.
 * Those globals are how the callbacks later find the text to read, so the window has to be built
 * before YqcSupportInit runs. As there is one set of globals, a second call would redirect them to
 * the new window.
 */
#include "YqiSupport.h"

#include <Xm/BulletinB.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include "YqcSupport.h"
#include "uibuilder/Uib.h"

Widget yqiSupport, yqiSupportMsgLabel, yqiSupportToLabel, yqiSupportID, yqiSupportName,
    yqiSupportVersion, yqiSupportInfo, yqFeedbackType, yqPriorityType, yqiSupportText,
    yqiSupportLogFile, yqiSupportSave, yqiSupportEmail, yqiSupportEmailLog, yqiSupportPrint,
    yqiSupportPrintLog, yqiSupportClearLog1, yqiSupportEdit, yqiSupportHelp, yqiSupportClearLog;
// The position in each array is the number stored as type or priority; YqcSupportInit passes the
// entries in this order to preset the menus.
Widget yqiSupportTypeItems[4];
Widget yqiSupportPriorityItems[4];

namespace {

// The label widget keeps its own copy of the compound string, so the string is freed once the
// widget exists.
Widget label(Widget parent, const char* name, const char* text, int x, int y) {
  XmString string = uib::compoundString(text);
  Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNx, x, XmNy, y,
                                     XmNlabelString, string, XmNalignment,
                                     XmALIGNMENT_BEGINNING, nullptr);
  XmStringFree(string);
  return w;
}

// Only the width is set; the height is left to the text field and its font.
Widget field(Widget parent, const char* name, int x, int y, int width) {
  return XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNx, x, XmNy, y,
                                 XmNwidth, width, nullptr);
}

Widget button(Widget parent, const char* name, const char* text, int x, int y, int width,
              XtCallbackProc callback) {
  XmString string = uib::compoundString(text);
  // With XmNrecomputeSize off, the button keeps the given width whatever the length of its text,
  // which keeps the columns aligned.
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, x, XmNy, y,
                                     XmNwidth, width, XmNrecomputeSize, False, XmNlabelString,
                                     string, nullptr);
  XmStringFree(string);
  XtAddCallback(w, XmNactivateCallback, callback, nullptr);
  return w;
}

struct MenuItem {
  const char* text;
  XtCallbackProc callback;
};

// An option menu without a label of its own, its items in `items`.
Widget optionMenu(Widget parent, const char* name, const char* pulldownName, int x, int y,
                  const MenuItem (&entries)[4], Widget (&items)[4]) {
  // The pulldown is created under the same parent as the option menu, as Motif requires, and is
  // tied to it through XmNsubMenuId. It is not managed here because Motif shows it when the menu
  // is used.
  Widget pulldown = XmCreatePulldownMenu(parent, (char*)pulldownName, nullptr, 0);
  for (int i = 0; i < 4; i++) {
    XmString string = uib::compoundString(entries[i].text);
    // The visible text also serves as the widget's name, so changing a text changes the name that
    // X resources would match.
    items[i] = XtVaCreateManagedWidget(entries[i].text, xmPushButtonWidgetClass, pulldown,
                                       XmNlabelString, string, nullptr);
    XmStringFree(string);
    XtAddCallback(items[i], XmNactivateCallback, entries[i].callback, nullptr);
  }
  XmString none = uib::compoundString("");
  // The convenience function takes an argument array instead of a variable list, hence the casts
  // to XtArgVal.
  Arg args[] = {{(char*)XmNsubMenuId, (XtArgVal)pulldown}, {(char*)XmNlabelString, (XtArgVal)none},
                {(char*)XmNx, x}, {(char*)XmNy, y}};
  Widget menu = XmCreateOptionMenu(parent, (char*)name, args, XtNumber(args));
  XmStringFree(none);
  // XmCreate functions return an unmanaged widget, so without this call the menu would not appear.
  XtManageChild(menu);
  return menu;
}

}  // namespace

// Returns the board unmanaged, so the caller decides when it appears. Coordinates are laid out for
// a width of 640 with 12 pixels free on each side: the widest rows end at 628, for example 90 +
// 538 for the machine text and 120 + 508 for the log field.
Widget CreateyqiSupport(Widget parent) {
  XmString title = uib::compoundString("Tarvo Support");
  // XmRESIZE_NONE stops the board from changing size to suit its children. Margins of 0 let the
  // separator start at the very edge.
  yqiSupport = XtVaCreateWidget("yqiSupport", xmBulletinBoardWidgetClass, parent, XmNwidth, 640,
                                XmNheight, 668, XmNdialogTitle, title, XmNmarginWidth, 0,
                                XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE, nullptr);
  XmStringFree(title);

  // This text and that of yqiSupportToLabel last only until YqcSupportInit sets the final ones.
  yqiSupportMsgLabel = label(yqiSupport, "yqiSupportMsgLabel", "We like to hear from you...",
                             12, 12);
  XtVaSetValues(yqiSupportMsgLabel, XmNforeground,
                uib::colour(yqiSupportMsgLabel, "Blue", 0), nullptr);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, yqiSupport, XmNx, 330,
                                         XmNy, 8, XmNwidth, 298, XmNheight, 112, nullptr);
  // A frame lays out a single work child, so the contact label goes into a board of its own inside
  // it.
  Widget contact = XtVaCreateManagedWidget("bulletinBoard", xmBulletinBoardWidgetClass, frame,
                                           XmNmarginWidth, 4, XmNmarginHeight, 4, nullptr);
  yqiSupportToLabel = label(contact, "yqiSupportToLabel", "Tarvo support", 4, 4);

  label(yqiSupport, "yqCustomerIDLabel", "Customer\nID", 12, 40);
  // The fields in this column end at 90 + 230 = 320, just left of the frame, which begins at 330.
  yqiSupportID = field(yqiSupport, "yqiSupportID", 90, 42, 230);
  label(yqiSupport, "yqNameLabel", "Licensee\nName", 12, 82);
  yqiSupportName = field(yqiSupport, "yqiSupportName", 90, 84, 230);
  label(yqiSupport, "label", "Product\nVersion", 12, 124);
  yqiSupportVersion = field(yqiSupport, "yqiSupportVersion", 90, 126, 120);
  label(yqiSupport, "label1", "Machine\nInfo", 12, 166);
  // The machine description has several lines, so this is a multi-line text widget and not a text
  // field; textOf and setText tell the two kinds apart.
  yqiSupportInfo = XtVaCreateManagedWidget(
      "yqiSupportInfo", xmTextWidgetClass, yqiSupport, XmNx, 90, XmNy, 166, XmNwidth, 538,
      XmNheight, 84, XmNeditMode, XmMULTI_LINE_EDIT, nullptr);

  label(yqiSupport, "yqFeedbackTypeLabel", "Type", 12, 268);
  // The order must match the numbers the callbacks store, 0 to 3. The texts are for the window
  // only: "Defect Report" is logged as "Defect".
  const MenuItem types[4] = {{"Comment", YqcMoldComment},
                             {"Defect Report", YqcMoldDefect},
                             {"Feature Request", YqcMoldRequest},
                             {"Question", YqcMoldQuestion}};
  yqFeedbackType = optionMenu(yqiSupport, "yqFeedbackType", "pulldownMenu", 60, 260, types,
                              yqiSupportTypeItems);
  label(yqiSupport, "yqPriorityTypeLabel", "Priority", 330, 268);
  // The same order rule holds here, from 0 for "Low" to 3 for "Very High".
  const MenuItem priorities[4] = {{"Low", YqcMoldPriorityLow},
                                  {"Medium", YqcMoldPriorityMedium},
                                  {"High", YqcMoldPriorityHigh},
                                  {"Very High", YqcMoldPriorityVeryHigh}};
  yqPriorityType = optionMenu(yqiSupport, "yqPriorityType", "pulldownMenu1", 400, 260,
                              priorities, yqiSupportPriorityItems);

  label(yqiSupport, "yqDescriptionLabel", "Description", 12, 304);
  // With application-defined scrolling the text widget handles its own scroll bars, which is the
  // policy Motif needs for a text inside a scrolled window.
  Widget scroll = XtVaCreateManagedWidget(
      "yqiSupportTextScroll", xmScrolledWindowWidgetClass, yqiSupport, XmNx, 12, XmNy, 324,
      XmNwidth, 616, XmNheight, 170, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
      XmNvisualPolicy, XmVARIABLE, XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
  // Word wrap works only without horizontal scrolling, so the two resources belong together.
  yqiSupportText = XtVaCreateManagedWidget("yqiSupportText", xmTextWidgetClass, scroll,
                                           XmNeditMode, XmMULTI_LINE_EDIT, XmNwordWrap, True,
                                           XmNscrollHorizontal, False, nullptr);

  label(yqiSupport, "yqiSupportLogFileLabel", "Log File:", 12, 510);
  yqiSupportLogFile = field(yqiSupport, "yqiSupportLogFile", 120, 506, 508);
  // The callback takes its address from the field beside the button, as the print button below
  // takes its command.
  yqiSupportEmail = button(yqiSupport, "yqiSupportEmail", "E-mail Log:", 12, 544, 100,
                           YqcSupportEmail);
  yqiSupportEmailLog = field(yqiSupport, "yqiSupportEmailLog", 120, 544, 508);
  yqiSupportPrint = button(yqiSupport, "yqiSupportPrint", "Print Log:", 12, 582, 100,
                           YqcSupportPrint);
  yqiSupportPrintLog = field(yqiSupport, "yqiSupportPrintLog", 120, 582, 508);

  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, yqiSupport, XmNx, 0, XmNy, 620,
                          XmNwidth, 640, XmNheight, 6, nullptr);
  // The first four buttons are 112 wide and start 123 apart, which leaves gaps of 11; Close is set
  // off by 23, from 493 to 516.
  yqiSupportSave = button(yqiSupport, "yqiSupportSave", "Save Entry", 12, 630, 112,
                          YqcSupportClear);
  yqiSupportClearLog1 = button(yqiSupport, "yqiSupportClearLog1", "Clear Log", 135, 630, 112,
                               YqcSupportClearLog);
  yqiSupportEdit = button(yqiSupport, "yqiSupportEdit", "Edit Log", 258, 630, 112,
                          YqcSupportEdit);
  yqiSupportHelp = button(yqiSupport, "yqiSupportHelp", "Help", 381, 630, 112, YqcSupportHelp);
  // Despite its name this is the Close button and ends the program; the button that clears the log
  // is yqiSupportClearLog1.
  yqiSupportClearLog = button(yqiSupport, "yqiSupportClearLog", "Close", 516, 630, 112,
                              YqcSupportDismiss);
  return yqiSupport;
}
