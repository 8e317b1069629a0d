// The Potter window's functions and the Load Spline window. The Potter
// window opens before the operation starts, because the operation builds
// its two views inside the window's frames; a refused start closes it.
#include "YqcPotter.h"

#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <string>

#include "YqcDialogHelpers.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnPotterKit.h"
#include "YqsPotter.h"
#include "YqsWindowHooks.h"
#include "YqtUndo.h"

namespace {

const char* kContext = "Potter";
// Null means closed. YqcPotterInitUI, YqcPotterActivate and YqcPotterSetUndo return early on it,
// so they may be called at any time.
Widget shell = nullptr;
Widget loadShell = nullptr;
// The mode given to YqcLoadSplineInit. YqcLoadSplineOk loads only when it is 0, the value that the
// Potter's own commands pass.
int loadMode = 0;

YqsPotter* potter() {
  return YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER);
}

void setToggle(Widget toggle, int on) { XmToggleButtonSetState(toggle, on ? True : False, False); }

int isSet(Widget toggle) { return XmToggleButtonGetState(toggle) ? 1 : 0; }

// A toggle's callback also runs when it is switched off, as when another of its group is chosen.
// This tells the two apart; missing call data counts as switched on.
int toggleSet(XtPointer call) {
  XmToggleButtonCallbackStruct* data = (XmToggleButtonCallbackStruct*)call;
  return data ? data->set : 1;
}

void busy(Widget w, int on) { YqmXt::setCursor(on ? YqmXt::BUSY : YqmXt::NORMAL, w); }

// A refused section falls back to the profile through its own toggle.
void chooseCurve(Widget w, XtPointer call, int type, int local) {
  // The toggle being switched off is ignored, so one change of curve is handled once, by the
  // toggle that came on.
  if (YqcHelpModeShown(kContext) || !toggleSet(call)) return;
  YqsPotter* op = potter();
  if (!op) return;
  if (op->setCurrTemplate(type, local)) {
    // Steps, joined ends and the sensitivity of most buttons depend on the current curve, so the
    // whole window is read again.
    YqcPotterInitUI();
    return;
  }
  XmToggleButtonSetState(w, False, False);
  // The last True notifies, unlike the line before: the profile toggle's callback makes the actual
  // switch, not only its look.
  XmToggleButtonSetState(yqiPotterToggleProfile, True, True);
}

}  // namespace

Widget YqcPotterGetDialog() { return shell; }

void YqcPotterInit() {
  if (YqcHelpModeShown(kContext)) return;
  YqmXt::createShell(shell, "Potter", CreateyqiPotter, YqcChiselCancelPotter, 1);
  // Looked up after the shell exists, since activate needs the window's frames. Activation and
  // refusal share the one window: the first fills it, the second goes through the normal close.
  YqsPotter* op = potter();
  if (op && op->activate())
    YqcPotterActivate();
  else
    YqcChiselCancelPotter(nullptr, nullptr, nullptr);
}

void YqcPotterActivate() {
  YqsPotter* op = potter();
  if (!op || !shell) return;
  XmTextFieldSetString(yqiPotterObjectName, op->objectName);
  // Setting the text can itself run the field's value-changed callbacks, so the button is greyed
  // after it. YqcPotterObjectNameVal makes it usable again at the first edit.
  XtSetSensitive(yqiPotterObjectNameOk, False);
  YqcPotterInitUI();
}

void YqcPotterInitUI() {
  YqsPotter* op = potter();
  if (!op || !shell) return;
  YqtSplineManip* manip = op->getCurrManip();
  // Without a manipulator the window shows one step and unjoined ends.
  int steps = manip ? manip->getNumSteps() : 1;
  // Held to 1 to 51 before it reaches the scale: 0 shows as 1, and 80 as 51. Only the display is
  // limited; the curve's own count is not written.
  XmScaleSetValue(yqiPotterSplineSteps, steps < 1 ? 1 : steps > 51 ? 51 : steps);
  YqcSliderGetValue(yqiPotterSplineSteps, yqiPotterSplineStepsText, 1);
  setToggle(yqiPotterJoinEnds, manip ? manip->getJoinEnds() : 0);
  setToggle(yqiPotterPartsSides, op->getPart(YqsPotter::SIDES));
  setToggle(yqiPotterPartsTopCap, op->getPart(YqsPotter::TOP_CAP));
  setToggle(yqiPotterPartsBotCap, op->getPart(YqsPotter::BOT_CAP));
  // Both section toggles stand for the same curve, SECTION; the local flag decides which of them
  // is on.
  int curve = op->getCurrCurve(), local = op->isLocalSection();
  setToggle(yqiPotterToggleSection, curve == YqsPotter::SECTION && !local);
  setToggle(yqiPotterToggleLocalSection, curve == YqsPotter::SECTION && local);
  setToggle(yqiPotterToggleProfile, curve == YqsPotter::PROFILE && !local);
  setToggle(yqiPotterToggleAxis, curve == YqsPotter::AXIS);
  setToggle(yqiPotterToggleTwist, curve == YqsPotter::TWIST);

  YqnPotterKit* kit = op->getPotter();
  int section = curve == YqsPotter::SECTION;
  // A local section is locked, and so is the section once the kit holds two or more. With two
  // sections the profile stays editable, while the shared section loses its step and region
  // controls.
  int locked = local || (section && kit && kit->getNumSections() >= 2);
  for (Widget w : {yqiPotterSplineSteps, yqiPotterSplineStepsText, yqiPotterClear, yqiPotterFinerRegion,
                   yqiPotterDelRegion, yqiPotterDelRegion1, yqiPotterDelPiece})
    YqcSetSensitive(w, !locked);
  for (Widget w : {yqiPotterPrimitive, yqiPotterLoad, yqiPotterSave}) YqcSetSensitive(w, curve != YqsPotter::TWIST);
  // Later calls override the loop above, so the order matters. Clear ends up usable for each curve
  // but the section, whatever the lock says.
  YqcSetSensitive(yqiPotterClear, !section);
  YqcSetSensitive(yqiPotterHole, section && !locked);
  // Narrows the loop's result: deleting a piece also requires the section curve, so it is greyed
  // for the profile even when nothing is locked.
  YqcSetSensitive(yqiPotterDelPiece, section && !locked);
  // Holes rule out changing the ends of a section; other curves can be joined or opened freely.
  YqcSetSensitive(yqiPotterJoinEnds, section ? !op->hasHoles() : 1);
  setToggle(yqiPotterAutoUpdate, op->getAutoUpdate());
}

void YqcPotterSetUndo(int on) {
  if (!shell) return;
  YqcSetSensitive(yqiPotterUndo, on);
}

void YqcPotterNew(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsPotter* op = potter();
  // The window stays open and is refilled only when the operation agrees to start again; a refusal
  // leaves the fields as they were.
  if (op && op->reactivate()) YqcPotterActivate();
}

void YqcChiselCancelPotter(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // Done before the shell test, so it takes place even when no window is open.
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!shell) return;
  // The Load Spline window goes first, while the operation is still active, because closing it
  // also switches the hole mode off.
  YqcLoadSplineCancel(nullptr, nullptr, nullptr);
  // Dropping an empty object cancels the tools on it, this window among
  // them: it counts as closed from here on.
  Widget closing = shell;
  shell = nullptr;
  if (YqsPotter* op = potter()) op->deactivate(0);
  YqmXt::destroyShell(closing, nullptr, 1);
}

void YqcPotterUndo(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  busy(w, 1);
  YqtUndo::undo(1);
  busy(w, 0);
}

void YqcPotterDelRegion(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsPotter* op = potter()) op->deleteRegion();
  // Refreshed from the operation, since the current curve may now allow different controls.
  YqcPotterInitUI();
}

void YqcPotterJoinEnds(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsPotter* op = potter();
  if (!op) return;
  busy(w, 1);
  op->joinEnds(isSet(yqiPotterJoinEnds));
  YqtSplineManip* manip = op->getCurrManip();
  // Shows what the manipulator holds now rather than what was clicked, so a request that was not
  // carried out flips the toggle back.
  setToggle(yqiPotterJoinEnds, manip ? manip->getJoinEnds() : 0);
  busy(w, 0);
}

void YqcPotterLoadPrimitive(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqcLoadSplineInit(0);
}

void YqcPotterLoadTemplate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YQU_HOOK(YqsWindowHooks, openImport)(1);
}

void YqcPotterSaveTemplate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YQU_HOOK(YqsWindowHooks, openExport)(1);
}

void YqcPotterHoleDoubleSkin(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsPotter* op = potter()) op->doubleSkinSection();
  YqcPotterInitUI();
}

void YqcPotterHolePrimitive(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // Must be set before a template is chosen: it makes the next load a hole instead of the curve.
  // YqcLoadSplineCancel resets it.
  if (YqsPotter* op = potter()) op->setHoleMode(1);
  YqcLoadSplineInit(0);
}

void YqcPotterHoleLoad(Widget w, XtPointer client, XtPointer call) { YqcPotterHolePrimitive(w, client, call); }

void YqcPotterHoleDelete(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsPotter* op = potter()) op->deleteHoles();
  YqcPotterInitUI();
}

void YqcPotterSelPiece(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsPotter* op = potter()) op->selectPiece();
}

void YqcPotterFinerRegion(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsPotter* op = potter()) op->subdivide();
}

void YqcPotterClear(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // The calling button picks the kind of deletion: yqiPotterClear passes 1, and any other widget
  // sharing this callback passes 0.
  if (YqsPotter* op = potter()) op->deletePiece(w == yqiPotterClear ? 1 : 0);
  setToggle(yqiPotterJoinEnds, 0);
}

void YqcPotterParts(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsPotter* op = potter();
  if (!op) return;
  // A widget that is neither the sides nor the top cap toggle is taken as the bottom cap, so only
  // part toggles should use this callback.
  int part = w == yqiPotterPartsSides ? YqsPotter::SIDES : w == yqiPotterPartsTopCap ? YqsPotter::TOP_CAP
                                                                                       : YqsPotter::BOT_CAP;
  op->setPart(part, isSet(w));
}

void YqcPotterObjectName(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* text = XmTextFieldGetString(yqiPotterObjectName);
  YqsPotter* op = potter();
  if (op && text && *text) op->setName(text);
  XtFree(text);
  // Greyed even if the field was empty and the name kept; the next edit wakes it.
  XtSetSensitive(yqiPotterObjectNameOk, False);
}

void YqcPotterObjectNameVal(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  XtSetSensitive(yqiPotterObjectNameOk, True);
}

void YqcPotterObjectNameOk(Widget, XtPointer client, XtPointer call) {
  YqcPotterObjectName(yqiPotterObjectName, client, call);
}

void YqcPotterAutoUpdate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsPotter* op = potter()) op->setAutoUpdate(isSet(yqiPotterAutoUpdate));
}

void YqcPotterSplineSteps(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  busy(w, 1);
  // The last argument picks the source: 1 where the scale was moved, 0 where the number was typed,
  // as in YqcPotterSplineStepsText.
  int steps = YqcSliderGetValue(yqiPotterSplineSteps, yqiPotterSplineStepsText, 1);
  if (YqsPotter* op = potter()) op->setTemplateSteps(steps);
  busy(w, 0);
}

void YqcPotterSplineStepsDrag(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // While dragging only the number follows; the curve is rebuilt through YqcPotterSplineSteps,
  // sparing a rebuild per movement.
  YqcSliderGetValue(yqiPotterSplineSteps, yqiPotterSplineStepsText, 1);
}

void YqcPotterSplineStepsText(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  busy(w, 1);
  int steps = YqcSliderGetValue(yqiPotterSplineSteps, yqiPotterSplineStepsText, 0);
  if (YqsPotter* op = potter()) op->setTemplateSteps(steps);
  busy(w, 0);
}

// The five toggles differ only in curve and local flag; chooseCurve does the work and handles a
// refusal.
void YqcPotterControlProfile(Widget w, XtPointer, XtPointer call) { chooseCurve(w, call, YqsPotter::PROFILE, 0); }
void YqcPotterControlSection(Widget w, XtPointer, XtPointer call) { chooseCurve(w, call, YqsPotter::SECTION, 0); }
void YqcPotterControlPath(Widget w, XtPointer, XtPointer call) { chooseCurve(w, call, YqsPotter::AXIS, 0); }
void YqcPotterControlLocalSection(Widget w, XtPointer, XtPointer call) {
  chooseCurve(w, call, YqsPotter::SECTION, 1);
}
void YqcPotterControlTwist(Widget w, XtPointer, XtPointer call) { chooseCurve(w, call, YqsPotter::TWIST, 0); }

void YqcChiselerPotter(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcPotterInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

// ---- the Load Spline window ----------------------------------------------------------------

Widget YqcLoadSplineGetDialog() { return loadShell; }

void YqcLoadSplineInit(int mode) {
  if (YqcHelpModeShown(kContext)) return;
  // When createShell returns false, the stored mode and the list stay as they were.
  if (!YqmXt::createShell(loadShell, "SplinePrimitives", CreateyqiLoadSpline, YqcLoadSplineCancel, 1)) return;
  loadMode = mode;
  const char* root = getenv("VADADEVIZ");
  // An unset variable gives "/splines", since a null pointer cannot initialise the string.
  std::string folder = std::string(root ? root : "") + "/splines";
  YqcListFiles(yqiLoadSpline, folder.c_str(), ".spline.iv", 0, 0, nullptr);
}

void YqcLoadSplineOk(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char name[1024];
  YqcWidgetGetTextString(yqiLoadSpline, name);
  YqsPotter* op = potter();
  // Needs mode 0, an open Potter window and the operation. The Load Spline window stays open, so
  // several templates can be loaded in turn.
  if (loadMode == 0 && shell && op) {
    op->loadTemplatePrimitive(name);
    YqcPotterInitUI();
  }
}

void YqcLoadSplineCancel(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!loadShell) return;
  // Hole mode lasts only as long as this window; otherwise a later load for the curve itself would
  // still count as a hole.
  if (YqsPotter* op = potter()) op->setHoleMode(0);
  YqmXt::destroyShell(loadShell, nullptr, 1);
  loadShell = nullptr;
}

// The template's own text, when it has one.
void YqcLoadSplineInfo(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char name[1024];
  YqcWidgetGetTextString(yqiLoadSpline, name);
  if (YqsPotter* op = potter())
    if (*name) op->infoTemplatePrimitive(name);
}
