// The 3D Text dialog's functions. Opening gives the operation the frame of
// its profile editor and starts it; a refused start leaves the window open
// and unfilled. The font is chosen by name from a list or by family.
#include <Xm/List.h>
#include <Xm/Scale.h>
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
#include "YqsText3d.h"
#include "YquString.h"

// Fills the 3D text window from the YqsText3d operation and passes changes in its controls back
// through the operation's setters. This handle is the window's shell: YqcText3dInit has it
// created, closing resets it to null, and the busy cursor is shown on it. YqcText3dInit finishes
// by switching on one selection-type toggle, whose callback is meant to complete the font panel.
// Setters for font name, size, spacing and justification run between busy(1) and busy(0).
Widget yqiChiselText3d = nullptr;

namespace {

const char* kContext = "Text3d";

YqsText3d* text3d() {
  return YqmToolMgr::toolOf<YqsText3d>(YqmToolMgr::TEXT3D);
}

void showNumber(Widget field, double value) {
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%.1f", value);
  XmTextFieldSetString(field, buffer);
}

// Takes a masked bit as well as 0 or 1, since a nonzero value counts as on. The toggle's callback
// is not run.
void setToggle(Widget toggle, int on) { XmToggleButtonSetState(toggle, on ? True : False, False); }

void busy(int on) { YqmXt::setCursor(on ? YqmXt::BUSY : YqmXt::NORMAL, yqiChiselText3d); }

// The name must already be in the list, so the list is filled first. The True argument runs the
// list's selection callback as if the user had picked the font.
void selectFont(YqsText3d* op) {
  XmString font = XmStringCreateLocalized((char*)op->getFontName());
  XmListSelectItem(yqiText3dFontList, font, True);
  XmStringFree(font);
}

}  // namespace

Widget YqcText3dGetDialog() { return yqiChiselText3d; }

void YqcText3dInit() {
  if (YqcHelpModeShown(kContext)) return;
  YqmXt::createShell(yqiChiselText3d, "Text3d", CreateyqiText3d, YqcChiselCancelText3d, 1);
  YqsText3d* op = text3d();
  if (!op) return;
  // The frame has to be handed over before activate, and again at each opening, because closing
  // destroys the window it belongs to.
  op->setProfileFrame(yqiTextProfileFrame);
  if (!op->activate()) return;
  XmTextFieldSetString(yqiText3dObjectName, op->objectName);
  setToggle(yqi3dTextFront, op->getParts() & YqsText3d::FRONT);
  setToggle(yqi3dTextBack, op->getParts() & YqsText3d::BACK);
  setToggle(yqi3dTextSide, op->getParts() & YqsText3d::SIDES);
  XmTextSetString(yqiText3dText, (char*)op->getText().c_str());
  showNumber(yqiText3dLineSpacing, op->getSpacing());
  int j = op->getJustify();
  XtVaSetValues(yqiText3dJustify, XmNmenuHistory,
                j == 2 ? yqiText3dJustifyRight : j == 3 ? yqiText3dJustifyCenter : yqiText3dJustifyLeft, nullptr);
  // The slider works in whole tenths: a complexity of 0.7 is shown as 7, and YqcText3dComplexity
  // multiplies by 0.1 on the way back.
  YqcSliderSetValue(yqiText3dComplexity, YqcTenths(op->getComplexity()));
  showNumber(yqiText3dFontSize, op->getFontSize());
  // Both toggles are cleared silently first, so the call that follows is a real change and its
  // second True runs the callback. YqcText3dSelectionType then shows the matching panel and fills
  // the font list or the family toggles, which this function does not do itself.
  setToggle(yqiText3dTypeName, 0);
  setToggle(yqiText3dTypeFamily, 0);
  XmToggleButtonSetState(op->getSelectionType() ? yqiText3dTypeFamily : yqiText3dTypeName, True, True);
}

void YqcText3dNew(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsText3d* op = text3d();
  if (op && op->reactivate()) YqcText3dInit();
}

// A second or nested call finds the handle null and returns. The window is destroyed last, after
// its text has been read.
void YqcChiselCancelText3d(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!yqiChiselText3d) return;
  // Dropping an empty object cancels the tools working on it, this window
  // among them: it is closed from here on.
  Widget closing = yqiChiselText3d;
  yqiChiselText3d = nullptr;
  YqsText3d* op = text3d();
  // A refused start leaves the window open with an operation that is not active; closing it then
  // skips the text and the deactivation and just destroys the window.
  if (op && op->active) {
    YqcText3dText(nullptr, nullptr, nullptr);
    op->deactivate(0);
  }
  YqmXt::destroyShell(closing, nullptr, 1);
}

void YqcText3dText(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsText3d* op = text3d();
  char* typed = XmTextGetString(yqiText3dText);
  // The flag is 0 for a call from the text widget itself and 1 for other callers, such as closing,
  // which pass a null widget.
  if (op && typed) op->setText(typed, w == yqiText3dText ? 0 : 1);
  XtFree(typed);
}

void YqcText3dDynamicUpdate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsText3d* op = text3d()) op->setAutoUpdate(XmToggleButtonGetState(yqiText3dDynamicUpdate) ? 1 : 0);
  YqcText3dText(nullptr, nullptr, nullptr);
}

// Shared by the three justification callbacks; the codes are 1 for left, 2 for right and 3 for
// centre, as YqcText3dInit reads them.
static void justify(int j) {
  if (YqcHelpModeShown(kContext)) return;
  busy(1);
  if (YqsText3d* op = text3d()) op->setJustify(j);
  busy(0);
}

void YqcText3dJustifyLeft(Widget, XtPointer, XtPointer) { justify(1); }
void YqcText3dJustifyCenter(Widget, XtPointer, XtPointer) { justify(3); }
void YqcText3dJustifyRight(Widget, XtPointer, XtPointer) { justify(2); }

void YqcText3dFont(Widget, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  XmListCallbackStruct* list = (XmListCallbackStruct*)call;
  char* name = nullptr;
  // The name is allocated here and freed after the operation has been called. An entry that can't
  // be converted leaves it null, and the cursor is not changed.
  if (list && list->item && XmStringGetLtoR(list->item, (char*)XmFONTLIST_DEFAULT_TAG, &name) && name) {
    busy(1);
    if (YqsText3d* op = text3d()) op->setFontName(name);
    busy(0);
  }
  XtFree(name);
}

void YqcText3dFontSize(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* typed = XmTextFieldGetString(yqiText3dFontSize);
  float size = 0;
  YquString::toFloat(typed, size);
  XtFree(typed);
  // Zero is also the starting value, so it stands for no usable size; the string is already freed
  // by this return.
  if (size == 0) return;
  busy(1);
  if (YqsText3d* op = text3d()) op->setFontSize(size);
  busy(0);
}

void YqcText3dLineSpacing(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* typed = XmTextFieldGetString(yqiText3dLineSpacing);
  float spacing = 0;
  int whole = typed ? atoi(typed) : 0;
  YquString::toFloat(typed, spacing);
  XtFree(typed);
  // Tested on the whole part: 2.5 gives 2 and passes 2.5 on, while 0.5 gives 0 and leaves the
  // spacing as it was.
  if (whole == 0) return;
  busy(1);
  if (YqsText3d* op = text3d()) op->setSpacing(spacing);
  busy(0);
}

void YqcText3dParts(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // A widget other than the front and side toggles counts as the back. One bit is changed per
  // call, and w must be a real toggle because its state is read next.
  int bit = w == yqi3dTextFront ? YqsText3d::FRONT : w == yqi3dTextSide ? YqsText3d::SIDES : YqsText3d::BACK;
  if (YqsText3d* op = text3d()) op->setParts(bit, XmToggleButtonGetState(w) ? 1 : 0);
}

void YqcText3dComplexity(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  int value = 0;
  XmScaleGetValue(yqiText3dComplexity, &value);
  if (YqsText3d* op = text3d()) op->setComplexity((float)(0.1 * value));
}

// The family, bold, italic and selection-type controls act in help mode too.
void YqcText3dSelectionType(Widget w, XtPointer, XtPointer) {
  YqsText3d* op = text3d();
  // In a radio pair the toggle that goes off reports too; its state is off, so just the newly
  // chosen one acts.
  if (!op || !XmToggleButtonGetState(w)) return;
  if (w == yqiText3dTypeFamily) {
    XtUnmanageChild(yqiText3dNameFrame);
    XtUnmanageChild(yqiText3dFontNameLabel);
    XtManageChild(yqiText3dFamilyFrame);
    op->setSelectionType(YqsText3d::BY_FAMILY);
    setToggle(yqi3dTextBold, op->getBold());
    setToggle(yqi3dTextItalic, op->getItalic());
    // The three family toggles are cleared by hand because setting them from code without notice
    // does not rely on radio behaviour to release the old one.
    setToggle(yqi3dTextSerif, 0);
    setToggle(yqiText3dSans, 0);
    setToggle(yqiText3dTypewriter, 0);
    int f = op->getFamily();
    // Family 0 is serif, 1 is sans and other values show as typewriter; YqcText3dSetFamily uses
    // the same numbers the other way, with 2 for typewriter.
    setToggle(f == 0 ? yqi3dTextSerif : f == 1 ? yqiText3dSans : yqiText3dTypewriter, 1);
  } else {
    XtUnmanageChild(yqiText3dFamilyFrame);
    XtManageChild(yqiText3dNameFrame);
    XtManageChild(yqiText3dFontNameLabel);
    op->setSelectionType(YqsText3d::BY_NAME);
    YqcTextListFonts(yqiText3dFontList);
    selectFont(op);
    setToggle(yqiText3dDynamicUpdate, op->getAutoUpdate());
  }
}

void YqcText3dSetFamily(Widget w, XtPointer, XtPointer) {
  YqsText3d* op = text3d();
  // Ignores the toggle being released, so a change of family reaches the operation once, from the
  // toggle that went on.
  if (!op || !XmToggleButtonGetState(w)) return;
  op->setFamily(w == yqi3dTextSerif ? 0 : w == yqiText3dSans ? 1 : 2);
}

void YqcText3dBold(Widget w, XtPointer, XtPointer) {
  if (YqsText3d* op = text3d()) op->setBold(XmToggleButtonGetState(w) ? 1 : 0);
}

void YqcText3dItalic(Widget w, XtPointer, XtPointer) {
  if (YqsText3d* op = text3d()) op->setItalic(XmToggleButtonGetState(w) ? 1 : 0);
}

void YqcText3dObjectName(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* typed = XmTextFieldGetString(yqiText3dObjectName);
  YqsText3d* op = text3d();
  if (op && typed && *typed) op->setName(typed);
  XtFree(typed);
}

void Yqc3DText(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcText3dInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}
