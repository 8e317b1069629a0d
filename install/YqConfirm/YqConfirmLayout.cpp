// The two layouts of the box: a 527 x 172 dialog shell holding a form with
// the question symbol, the message in a scrolled text, a separator and a row
// of buttons whose width follows the longest label.
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/Protocols.h>
#include <Xm/PushBG.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <string.h>

#include <algorithm>

#include "YqConfirm.h"
#include "uibuilder/Uib.h"

// Stays 0 until a caller interns the atom. build() adds the close callback only for a nonzero
// value, so the atom must be set before a box is created.
Atom WM_DELETE_WINDOW = 0;
Widget YqConfirmBox1Shell = nullptr;
Widget YqConfirmBox1 = nullptr;
Widget YqConfirmBoxShell = nullptr;
Widget YqConfirmBox = nullptr;

namespace {

const char* const BUTTON_FONT = "-*-helvetica-medium-r-*-*-*-140-75-75-*-*-iso8859-1";
const char* const MESSAGE_FONT = "-*-helvetica-bold-r-*-*-*-140-75-75-*-*-iso8859-1";
const int BOX_WIDTH = 527;
const int BOX_HEIGHT = 172;

struct ButtonPlace {
  const char* name;
  int x;
  bool managed;
  const char* label;
  XtCallbackProc callback;
};

struct BoxPlan {
  const char* shellName;
  int x, y;
  const char* formName;
  const char* pictureName;
  const char* scrollName;
  const char* textName;
  const char* separatorName;
  ButtonPlace buttons[3];
  int buttonCount;
};

// A null label counts as length 0, which keeps strlen away from a null pointer.
int labelLength(const char* label) { return label ? int(strlen(label)) : 0; }

// Returns the form unmanaged and hands the shell out through shellOut. Managing a dialog shell's
// child is what pops the box up, so the caller decides when it appears.
Widget build(Widget parent, const BoxPlan& plan, Widget* shellOut) {
  // With XmDO_NOTHING Motif neither unmaps nor destroys the box on a window manager close. The
  // protocol callback alone acts then, and it is the first button's own.
  Widget shell = XtVaCreatePopupShell(plan.shellName, xmDialogShellWidgetClass, parent, XmNx,
                                      plan.x, XmNy, plan.y, XmNwidth, BOX_WIDTH, XmNheight,
                                      BOX_HEIGHT, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  *shellOut = shell;
  if (WM_DELETE_WINDOW) XmAddWMProtocolCallback(shell, WM_DELETE_WINDOW, YqcButton1CB, nullptr);

  Pixel shellBackground = 0;
  XtVaGetValues(shell, XmNbackground, &shellBackground, nullptr);
  Pixel grey = uib::colour(shell, "#c1c1c1", shellBackground);
  XmString title = uib::compoundString(YqTitle);
  // Without XmNautoUnmanage False a button press would take the form down by itself, and without
  // XmNdefaultPosition False Motif would centre the box over its parent instead of using the
  // plan's place.
  Widget form = XtVaCreateWidget(plan.formName, xmFormWidgetClass, shell, XmNwidth, BOX_WIDTH,
                                 XmNheight, BOX_HEIGHT, XmNbackground, grey, XmNdialogTitle,
                                 title, XmNautoUnmanage, False, XmNdefaultPosition, False,
                                 XmNresizePolicy, XmRESIZE_NONE, nullptr);
  // The form keeps its own copy of the title, so this one is ours to free.
  XmStringFree(title);

  Widget picture = XtVaCreateManagedWidget(
      plan.pictureName, xmLabelWidgetClass, form, XmNx, 4, XmNy, 28, XmNwidth, 54, XmNheight,
      54, XmNrecomputeSize, False, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNbackground, grey,
      XmNlabelType, XmPIXMAP, nullptr);
  Pixmap symbol = uib::picture(picture, yqConfirmQuestionPicture);
  if (symbol != XmUNSPECIFIED_PIXMAP) XtVaSetValues(picture, XmNlabelPixmap, symbol, nullptr);

  // A text widget scrolls itself only inside an application-defined scrolled window. The height of
  // 130 ends exactly where the separator begins.
  Widget scroll = XtVaCreateManagedWidget(
      plan.scrollName, xmScrolledWindowWidgetClass, form, XmNx, 59, XmNy, 0, XmNwidth, 467,
      XmNheight, 130, XmNscrollingPolicy, XmAPPLICATION_DEFINED, XmNvisualPolicy, XmVARIABLE,
      XmNscrollBarDisplayPolicy, XmSTATIC, XmNbackground, grey, nullptr);
  // Word wrap takes effect only while horizontal scrolling is off, so the two settings belong
  // together.
  Widget text = XtVaCreateManagedWidget(
      plan.textName, xmTextWidgetClass, scroll, XmNeditMode, XmMULTI_LINE_EDIT, XmNeditable,
      False, XmNcursorPositionVisible, False, XmNwordWrap, True, XmNscrollHorizontal, False,
      XmNbackground, grey, XmNvalue, YqConfirmMessage ? YqConfirmMessage : "Test message",
      nullptr);
  uib::setFont(text, MESSAGE_FONT);

  XtVaCreateManagedWidget(plan.separatorName, xmSeparatorWidgetClass, form, XmNx, 0, XmNy, 130,
                          XmNwidth, BOX_WIDTH, XmNheight, 5, nullptr);

  // Hidden buttons count too: with a lone "Ok" and the second label "Cancel" the width is still 6
  // * 6 + 44 = 80.
  int longest = 0;
  for (int i = 0; i < plan.buttonCount; i++)
    longest = std::max(longest, labelLength(plan.buttons[i].label));
  for (int i = 0; i < plan.buttonCount; i++) {
    const ButtonPlace& place = plan.buttons[i];
    XmString label = uib::compoundString(place.label);
    Widget button = XtVaCreateWidget(place.name, xmPushButtonGadgetClass, form, XmNx, place.x,
                                     XmNy, 138, XmNwidth, 6 * longest + 44, XmNheight, 30,
                                     XmNrecomputeSize, False, XmNbackground, grey,
                                     XmNlabelString, label, nullptr);
    XmStringFree(label);
    // The font is set after creation, and XmNrecomputeSize False keeps the computed width through
    // that change.
    uib::setFont(button, BUTTON_FONT);
    XtAddCallback(button, XmNactivateCallback, place.callback, nullptr);
    if (place.managed) XtManageChild(button);
  }
  return form;
}

}  // namespace

Widget CreateyqConfirmBox1(Widget parent) {
  // A single button starts at 202, and with other counts the first one starts at 132. The second
  // shows for exactly 2, so a count of 0 or 4 leaves only the first on view.
  BoxPlan plan = {"confirm-1",
                  11,
                  320,
                  "yqConfirmBox1",
                  "label1",
                  "scrolledWindow1",
                  "confirmText1",
                  "separator1",
                  {{"btn2_one", YqNumButtons == 1 ? 202 : 132, true, YqButton1Text, YqcButton1CB},
                   {"btn2_two", 299, YqNumButtons == 2, YqButton2Text, YqcButton2CB}},
                  2};
  YqConfirmBox1 = build(parent, plan, &YqConfirmBox1Shell);
  return YqConfirmBox1;
}

Widget CreateyqConfirmBox(Widget parent) {
  // The starts lie 139 and 137 apart, so labels of up to 15 characters (6 * 15 + 44 = 134) leave a
  // gap between neighbours.
  BoxPlan plan = {"confirm-2",
                  150,
                  119,
                  "yqConfirmBox",
                  "label",
                  "scrolledWindow",
                  "confirmText",
                  "separator",
                  {{"btn3_one", 80, true, YqButton1Text, YqcButton1CB},
                   {"btn3_two", 219, true, YqButton2Text, YqcButton2CB},
                   {"btn3_three", 356, true, YqButton3Text, YqcButton3CB}},
                  3};
  YqConfirmBox = build(parent, plan, &YqConfirmBoxShell);
  return YqConfirmBox;
}
