// The 2D Text dialog's functions. Opening shows the window and starts the
// operation (a refused start closes it again); closing hands the input text
// over once more and ends the operation.
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>

#include "YqcDialogHelpers.h"
#include "YqcText.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsText2d.h"
#include "YquString.h"

namespace {

// Moves values between the Motif controls and the YqsText2d operation, which holds the text,
// spacing, size, font and justification. YqcText2dInit copies them out to the controls; the
// callbacks read a control and hand its value back through a setter. The state kept here is just
// the shell handle, null while the window is closed. The operation is looked up anew in each
// callback, and a null result means there is nothing to update.
const char* kContext = "Text2d";
Widget shell = nullptr;

YqsText2d* text2d() {
  return YqmToolMgr::toolOf<YqsText2d>(YqmToolMgr::TEXT2D);
}

void showNumber(Widget field, const char* format, double value) {
  char buffer[64];
  snprintf(buffer, sizeof buffer, format, value);
  XmTextFieldSetString(field, buffer);
}

}  // namespace

Widget YqcText2dGetDialog() { return shell; }

void YqcText2dShowSpacing(int spacing) {
  if (!yqiText2d) return;
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%d", spacing);
  XmTextFieldSetString(yqiText2dLineSpacing, buffer);
}

void YqcText2dShowSize(int size) {
  if (!yqiText2d) return;
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%d", size);
  XmTextFieldSetString(yqiText2dFontSize, buffer);
}

void YqcText2dInit() {
  if (YqcHelpModeShown(kContext)) return;
  // The handle goes in by reference: this call is the one place where shell becomes non-null.
  YqmXt::createShell(shell, "Text2d", CreateyqiText2d, YqcChiselCancelText2d, 1);
  YqsText2d* op = text2d();
  if (!op) return;
  if (!op->activate()) YqcChiselCancelText2d(nullptr, nullptr, nullptr);
  XmTextFieldSetString(yqiText2dObjectName, op->objectName);
  XmTextSetString(yqiText2dText, (char*)op->getText().c_str());
  showNumber(yqiText2dLineSpacing, "%.1f", op->getSpacing());
  // The codes are 1 for left, 2 for right and 3 for centre; a value other than 2 or 3 shows as
  // left. Setting the menu history changes the displayed entry without running its callback.
  int j = op->getJustify();
  XtVaSetValues(yqiText2dJustify, XmNmenuHistory,
                j == 2 ? yqiText2dJustifyRight : j == 3 ? yqiText2dJustifyCenter : yqiText2dJustifyLeft, nullptr);
  showNumber(yqiText2dFontSize, "%.1f", op->getFontSize());
  // The list must be filled before the selection, since XmListSelectItem looks the name up among
  // the items. Its True argument also runs the list's selection callback.
  YqcTextListFonts(yqiText2dFontList);
  XmString font = XmStringCreateLocalized((char*)op->getFontName());
  XmListSelectItem(yqiText2dFontList, font, True);
  XmStringFree(font);
  // The final False keeps the toggle's callback from running, so showing the state does not send
  // it back.
  XmToggleButtonSetState(yqiText2dDynamicUpdate, op->getAutoUpdate() ? True : False, False);
}

// If reactivate refuses, the fields stay as they are; otherwise the whole of YqcText2dInit runs
// again and rereads them from the operation.
void YqcText2dNew(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsText2d* op = text2d();
  if (op && op->reactivate()) YqcText2dInit();
}

// The text is read while its widget still exists, then the operation ends, and the saved handle
// destroys the window last. A nested or second call finds shell null and returns before it touches
// a widget.
void YqcChiselCancelText2d(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!shell) return;
  // Dropping an empty object cancels the tools working on it, this window
  // among them: it is closed from here on.
  Widget closing = shell;
  shell = nullptr;
  YqcText2dText(nullptr, nullptr, nullptr);
  if (YqsText2d* op = text2d()) op->deactivate(0);
  YqmXt::destroyShell(closing, nullptr, 1);
}

void YqcText2dText(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsText2d* op = text2d();
  char* typed = XmTextGetString(yqiText2dText);
  // The flag is 0 when the text widget itself made the call and 1 for other callers, including the
  // null widget passed on closing and on a change of automatic update.
  if (op && typed) op->setText(typed, w == yqiText2dText ? 0 : 1);
  XtFree(typed);
}

void YqcText2dDynamicUpdate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsText2d* op = text2d()) op->setAutoUpdate(XmToggleButtonGetState(yqiText2dDynamicUpdate) ? 1 : 0);
  // Hands over what was typed so far, whichever way the toggle went.
  YqcText2dText(nullptr, nullptr, nullptr);
}

void YqcText2dJustifyLeft(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsText2d* op = text2d()) op->setJustify(1);
}

void YqcText2dJustifyCenter(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsText2d* op = text2d()) op->setJustify(3);
}

void YqcText2dJustifyRight(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsText2d* op = text2d()) op->setJustify(2);
}

void YqcText2dFont(Widget, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  XmListCallbackStruct* list = (XmListCallbackStruct*)call;
  char* name = nullptr;
  // XmStringGetLtoR allocates the plain name, which is freed below; when it fails, name is still
  // null and XtFree accepts that.
  if (list && list->item && XmStringGetLtoR(list->item, (char*)XmFONTLIST_DEFAULT_TAG, &name) && name)
    if (YqsText2d* op = text2d()) op->setFontName(name);
  XtFree(name);
}

void YqcText2dFontSize(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* typed = XmTextFieldGetString(yqiText2dFontSize);
  float size = 0;
  YquString::toFloat(typed, size);
  XtFree(typed);
  if (size != 0)
    if (YqsText2d* op = text2d()) op->setFontSize(size);
}

void YqcText2dLineSpacing(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* typed = XmTextFieldGetString(yqiText2dLineSpacing);
  float spacing = 0;
  // The whole part decides whether the entry counts: 1.5 gives 1 and the spacing is set, while 0.5
  // or text without a leading number gives 0 and is ignored. Both readings must come before the
  // string is freed.
  int whole = typed ? atoi(typed) : 0;
  YquString::toFloat(typed, spacing);
  XtFree(typed);
  if (whole != 0)
    if (YqsText2d* op = text2d()) op->setSpacing(spacing);
}

void YqcText2dObjectName(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* typed = XmTextFieldGetString(yqiText2dObjectName);
  YqsText2d* op = text2d();
  // An empty field does not rename the object.
  if (op && typed && *typed) op->setName(typed);
  XtFree(typed);
}

void Yqc2DText(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcText2dInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}
