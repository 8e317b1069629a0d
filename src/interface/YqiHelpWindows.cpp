// The layouts of the Cue Cards and Cue Cards on Topic windows.
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>

#include "YqcHelpWindows.h"
#include "YqiFonts.h"
#include "YqiLayout.h"

// These are null until the matching window has been created; the first three belong to the Cue
// Cards window and the last to the topic window.
Widget yqiCueCardsText = nullptr, yqiCueCardsFileSelectionShell = nullptr,
       yqiCueCardsFileSelection = nullptr, yqiHelpTopicList = nullptr;

namespace {

// This text is shown in the Cue Cards window from its creation until other text is put into the
// widget.
const char* const kAboutNotice =
    "Tarvo 2.0\n\n"
    "A modeller for three-dimensional scenes and worlds.\n\n"
    "Quennel Software\n"
    "support@quennel.example\n";

}  // namespace

// Builds a read-only text area above a row with Ok and Save, plus the file dialog for saving. The
// form is returned unmanaged, for the caller to show.
Widget CreateyqiCueCards(Widget parent) {
  Widget form = XtVaCreateWidget("yqiCueCards", xmFormWidgetClass, parent, XmNx, 282, XmNy, 192,
                                 XmNwidth, 635, XmNheight, 301, XmNresizePolicy, XmRESIZE_ANY,
                                 XmNautoUnmanage, False, nullptr);
  yqi::setTitle(form, "Cue Cards");
  // The text area fills the form except for 45 pixels at the bottom. Save needs 4 + 33 = 37 of
  // them, and the separator sits above that at 41.
  Widget window = XtVaCreateManagedWidget(
      "scrolledWindow", xmScrolledWindowWidgetClass, form, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
      XmNscrollBarDisplayPolicy, XmSTATIC, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 45, nullptr);
  // Word wrap works only while horizontal scrolling is off, so these two settings belong together.
  // The background is given as a colour name that Xt converts, and the 5 is the length of that
  // name with its ending null: another name needs another length.
  yqiCueCardsText = XtVaCreateManagedWidget(
      "yqiCueCardsText", xmTextWidgetClass, window, XmNeditMode, XmMULTI_LINE_EDIT, XmNeditable,
      False, XmNwordWrap, True, XmNscrollHorizontal, False, XmNshadowThickness, 2,
      XtVaTypedArg, XmNbackground, XmRString, "Gray", 5, XmNvalue, kAboutNotice, nullptr);
  YqiSetFont(yqiCueCardsText, "-*-helvetica-bold-r-*-*-*-140-75-75-*-*-iso8859-1");
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNleftAttachment,
                          XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
                          XmATTACH_FORM, XmNbottomOffset, 41, nullptr);
  // The frame around Ok is the form's child and carries the attachments; the button only sets its
  // own size inside it.
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNleftAttachment,
                                         XmATTACH_FORM, XmNleftOffset, 203, XmNbottomAttachment,
                                         XmATTACH_FORM, XmNbottomOffset, 4, nullptr);
  Widget ok = XtVaCreateManagedWidget("Ok", xmPushButtonWidgetClass, frame, XmNwidth, 88,
                                      XmNheight, 30, XmNrecomputeSize, False, nullptr);
  XtAddCallback(ok, XmNactivateCallback, YqcCancelCueCards, nullptr);
  Widget save = XtVaCreateManagedWidget(
      "Save...", xmPushButtonWidgetClass, form, XmNwidth, 91, XmNheight, 33, XmNrecomputeSize,
      False, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 385, XmNbottomAttachment,
      XmATTACH_FORM, XmNbottomOffset, 4, nullptr);
  XtAddCallback(save, XmNactivateCallback, YqcCueCardsSave, nullptr);
  // The file dialog is a popup child of the form, so it is destroyed along with it.
  yqiCueCardsFileSelectionShell = XtVaCreatePopupShell(
      "yqiCueCardsFileSelectionShell", xmDialogShellWidgetClass, form, XmNx, 398, XmNy, 157,
      XmNwidth, 374, XmNheight, 381, nullptr);
  // Created unmanaged, so it stays hidden when the Cue Cards window opens; managing it makes its
  // dialog shell pop up. It does not close by itself on Ok or Cancel, so the two callbacks have to
  // see to that.
  yqiCueCardsFileSelection = XtVaCreateWidget(
      "yqiCueCardsFileSelection", xmFileSelectionBoxWidgetClass, yqiCueCardsFileSelectionShell,
      XmNwidth, 374, XmNheight, 381, XmNautoUnmanage, False, nullptr);
  yqi::setTitle(yqiCueCardsFileSelection, "Save cuecards...");
  XtAddCallback(yqiCueCardsFileSelection, XmNokCallback, YqcCueCardsSaveOk, nullptr);
  XtAddCallback(yqiCueCardsFileSelection, XmNcancelCallback, YqcCancelSaveCuecards, nullptr);
  return form;
}

// Builds the topic window on a bulletin board, where children keep their fixed places. Moving one
// therefore means checking its neighbours by hand.
Widget CreateyqiHelpTopic(Widget parent) {
  Widget board = XtVaCreateWidget("yqiHelpTopic", xmBulletinBoardWidgetClass, parent, XmNx, 8,
                                  XmNy, 117, XmNwidth, 275, XmNheight, 399, XmNresizePolicy,
                                  XmRESIZE_GROW, XmNautoUnmanage, False, nullptr);
  yqi::setTitle(board, "Cue Cards on Topic");
  yqi::label(board, "Select topic from list", 20, 10, 230, 24);
  yqiHelpTopicList = yqi::scrolledList(board, "yqiHelpTopicList", 20, 38, 230, 299, 210, 290);
  // A topic is acted on as soon as it is selected; there is no button to confirm the choice.
  XtAddCallback(yqiHelpTopicList, XmNbrowseSelectionCallback, YqcHelpTopicSelect, nullptr);
  // The list ends at 38 + 299 = 337, the separator covers 340 to 350, and Close begins at 354.
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, board, XmNx, 10, XmNy, 340,
                          XmNwidth, 255, XmNheight, 10, nullptr);
  yqi::button(board, "Close", 92, 354, 90, 34, YqcCancelHelpTopic, "dismiss");
  return board;
}
