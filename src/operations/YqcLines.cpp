// The Lines dialog's functions. Opening shows the window first and then
// starts the Lines operation; a refused start closes the window again.
#include "YqcLines.h"

#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcDialogHelpers.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsLine.h"

namespace {

// Links the Lines window to the line operation held by the tool manager. YqcLineUpdateUI copies
// the operation's values into the controls, and the control callbacks fetch the operation and hand
// it the changed value, doing nothing when there is none. Steps and width each have a scale and a
// text field, which YqcSliderGetValue keeps together. The shell pointer marks the window as open
// and is cleared first on closing, so a nested cancel ends at once.
const char* kContext = "Lines";
Widget shell = nullptr;

YqsLine* lines() { return YqmToolMgr::toolOf<YqsLine>(YqmToolMgr::LINE); }

}  // namespace

Widget YqcLinesGetDialog() { return shell; }

void YqcLineInit() {
  if (YqcHelpModeShown(kContext)) return;
  YqmXt::createShell(shell, "Lines", CreateyqiLine, YqcLineCancel, 1);
  YqsLine* op = lines();
  // The window is already up at this point, so a missing or refusing operation has to close it
  // through the normal cancel.
  if (!op || !op->activate()) YqcLineCancel(nullptr, nullptr, nullptr);
}

void YqcLineUpdateUI() {
  YqsLine* op = lines();
  if (!op || !yqiLine) return;
  XmTextFieldSetString(yqiLineName, op->objectName);
  // This follows the filling of the name field, because setting the text runs its value-changed
  // callbacks, and YqcLineNameVal switches this button on.
  XtSetSensitive(yqiLineNameOk, False);
  // The value is held within 1 to 51 for the scale only: 80 steps show as 51, while the operation
  // keeps 80 until a control is used.
  XmScaleSetValue(yqiLineSteps, op->getSteps() < 1 ? 1 : op->getSteps() > 51 ? 51 : op->getSteps());
  // Brings the text field into line with the scale just set. The last argument tells the source:
  // the scale callbacks pass 1, the text callbacks 0.
  YqcSliderGetValue(yqiLineSteps, yqiLineStepsText, 1);
  // The same for the width, within 1 to 10, so a width of 0 shows as 1.
  XmScaleSetValue(yqiLineWidth, op->getWidth() < 1 ? 1 : op->getWidth() > 10 ? 10 : op->getWidth());
  YqcSliderGetValue(yqiLineWidth, yqiLineWidthText, 1);
  // The pattern is a number from 0 to 3 in this order of entries; YqcLinePattern must list them
  // alike.
  YqcSetOption(op->getPattern(), yqiLinePattern, yqiLinePatternSolid, yqiLinePatternDashed, yqiLinePatternDotted,
               yqiLinePatternDashDotted);
  XmToggleButtonSetState(yqiLineJoinEnds, op->getJoinEnds() ? True : False, False);
  XmToggleButtonSetState(yqiLineMarkers, op->getMarkers() ? True : False, False);
}

void YqcLineNew(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsLine* op = lines();
  // If the operation does not start afresh, the window keeps its present values.
  if (op && op->reactivate()) YqcLineUpdateUI();
}

void YqcLineCancel(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  // Dropping an empty object cancels the tools working on it, this window
  // among them: it is closed from here on.
  Widget closing = shell;
  shell = nullptr;
  // The operation ends before the widgets are destroyed, and with shell already null a cancel
  // coming back from here returns at its first test.
  if (YqsLine* op = lines()) op->deactivate(0);
  YqmXt::destroyShell(closing, clientData, 1);
}

void YqcLineName(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* text = XmTextFieldGetString(yqiLineName);
  YqsLine* op = lines();
  // An empty field does not rename the object, yet the button below is switched off in either
  // case.
  if (op && text && *text) op->setName(text);
  XtFree(text);
  XtSetSensitive(yqiLineNameOk, False);
}

void YqcLineNameVal(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  XtSetSensitive(yqiLineNameOk, True);
}

void YqcLineNameOk(Widget, XtPointer clientData, XtPointer call) { YqcLineName(yqiLineName, clientData, call); }

void YqcLineSteps(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsLine* op = lines()) op->setSteps(YqcSliderGetValue(yqiLineSteps, yqiLineStepsText, 1));
}

void YqcLineStepsText(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // With 0 the number comes from the text field, so a typed value takes the same road to setSteps
  // as a dragged one.
  if (YqsLine* op = lines()) op->setSteps(YqcSliderGetValue(yqiLineSteps, yqiLineStepsText, 0));
}

void YqcLineWidth(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsLine* op = lines()) op->setWidth(YqcSliderGetValue(yqiLineWidth, yqiLineWidthText, 1));
}

void YqcLineWidthText(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsLine* op = lines()) op->setWidth(YqcSliderGetValue(yqiLineWidth, yqiLineWidthText, 0));
}

void YqcLinePattern(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsLine* op = lines();
  const Widget entries[4] = {yqiLinePatternSolid, yqiLinePatternDashed, yqiLinePatternDotted,
                             yqiLinePatternDashDotted};
  // The position of the chosen entry is the pattern number: the dashed entry, second in the list,
  // sets 1. A widget not in the list sets nothing.
  for (int i = 0; i < 4; i++)
    if (op && entries[i] == w) op->setPattern(i);
}

void YqcLineJoinEnds(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsLine* op = lines()) op->setJoinEnds(XmToggleButtonGetState(yqiLineJoinEnds) ? 1 : 0);
}

void YqcLineMarkers(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsLine* op = lines()) op->setMarkers(XmToggleButtonGetState(yqiLineMarkers) ? 1 : 0);
}

void YqcLineFiner(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // The work is left wholly to the operation; no control is refilled afterwards.
  if (YqsLine* op = lines()) op->subdivide();
}

void YqcLineDeleteRegion(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsLine* op = lines()) op->deleteRegion();
}

void YqcChiselerLines(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcLineInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}
