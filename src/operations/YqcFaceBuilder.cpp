// The Face Builder dialog's functions. The window exists only while the
// Face Builder operation is active: opening activates it first, closing
// ends it. A reduction runs inside the Start button's callback; meanwhile
// only that button (now "Stop ") answers.
#include "YqcFaceBuilder.h"

#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcDisplayStyle.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsFaces.h"

namespace {

// Ties the Motif window to the faces operation, which callbacks fetch from the tool manager when
// they run and pass over when it is missing. YqcFacesInit activates the operation, creates the
// shell and lets YqcFacesInitUI copy the operation's state into the controls; control callbacks
// send changes the other way. A non-null shell means the window is open, and closing clears it
// before anything is torn down. The reduction controls share referenceCount, the base of their
// percentages, and startFlag, through which a second press of the Start button reaches a run still
// inside the first press.
const char* kContext = "FaceBuilder";
Widget shell = nullptr;
short startFlag = 1;              // 1: Start starts a run; 0: a run is going, it stops it
// Until a call with isReference set replaces it, this value makes ordinary counts show as 0 %.
int referenceCount = 2147483647;  // the count the scale shows as 100 %

YqsFaces* faces() {
  return YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES);
}

// The last False keeps Motif from calling the toggle's callbacks, so filling the window does not
// send the values back to the operation.
void setToggle(Widget toggle, int on) { XmToggleButtonSetState(toggle, on ? True : False, False); }

// While a reduction runs, nothing but its Stop button may act: a close,
// undo or delete would pull the object from under it.
void setRunning(int running) {
  Boolean sensitive = running ? False : True;
  if (YQM_MAIN.mainWindow && YQM_MAIN.mainWindow->getForm()) XtSetSensitive(YQM_MAIN.mainWindow->getForm(), sensitive);
  if (yqiFaceBuilder) XtSetSensitive(yqiFaceBuilder, sensitive);
  // Xt insensitivity passes down to child widgets, so greying the panel as a whole would block its
  // Stop button too. The controls are therefore listed singly, and yqiReduceStart is left out.
  for (Widget w : {yqiFacesReduceDelete, yqiFacesReduceSelected, yqiFacesPreserveSelected, yqiFacesReduceAll,
                   yqiFacesReduceThres, yqiFacesReduceThresText, yqiFacesPreserveEdges, yqiReduceCrease,
                   yqiReduceClose})
    if (w) XtSetSensitive(w, sensitive);
}

}  // namespace

Widget YqcFacesGetDialog() { return shell; }

void YqcFacesInit() {
  if (YqcHelpModeShown(kContext)) return;
  YqsFaces* op = faces();
  // Activation comes before the shell is created, so a refusal leaves no window behind.
  if (!op || !op->activate()) return;
  YqmXt::createShell(shell, "FaceBuilder", CreateyqiFaceBuilder, YqcChiselCancelFaces, 1);
  YqcFacesInitUI();
}

void YqcFacesInitUI() {
  YqsFaces* op = faces();
  if (!op || !yqiFaceBuilder) return;
  XmTextFieldSetString(yqiFacesObjectName, op->objectName);
  YqcFacesSetCount(op->getNumTriangles(nullptr));
  YqcFacesModeInit(op->getMode());
  setToggle(yqiFacesEdges, op->getDoEdges());
  setToggle(yqiFacesSelBox, op->getDoSelBox());
  // The buttons stand in the same order as in YqcFacesReduceType, where the position becomes the
  // stored reduceType. Change both lists together.
  YqcSetRadio(op->reduceType, yqiFacesReduceDelete, yqiFacesReduceSelected, yqiFacesPreserveSelected,
              yqiFacesReduceAll);
  setToggle(yqiFacesPreserveEdges, op->preserveEdges);
  YqcFacesReduceThresInit(-1, 1);
}

void YqcFacesSetCount(int triangles) {
  if (!shell) return;
  char text[64];
  snprintf(text, sizeof text, "# Triangles:   %d", triangles);
  YqcLabelSetString(yqiFaceBuilderTriLabel, text);
}

// A mode other than POLYGONS or IDLE leaves both toggles off.
void YqcFacesModeInit(int mode) {
  if (!yqiFaceBuilder) return;
  setToggle(yqiFacesEdit, mode == YqsFaces::POLYGONS);
  setToggle(yqiFacesIdle, mode == YqsFaces::IDLE);
  YqcFacesLabelInit();
}

void YqcFacesLabelInit() {
  YqsFaces* op = faces();
  if (!yqiFaceBuilderLabel) return;
  YqcLabelSetString(yqiFaceBuilderLabel,
                    op && op->getMode() == YqsFaces::POLYGONS ? "Press Ctrl to create faces" : " ");
}

// Shows a triangle count as a percentage on the scale and as a number in the text field. A
// negative count means the operation's present one, and isReference makes the count the new 100 %.
// With a reference of 2000, a count of 500 gives 0.25, then 25.5, and is cut to 25.
void YqcFacesReduceThresInit(int count, int isReference) {
  if (!shell) return;
  YqsFaces* op = faces();
  if (count < 0) count = op ? op->getNumTriangles(nullptr) : 0;
  if (isReference) referenceCount = count;
  int percent = 0;
  // An object without triangles would divide by zero here; it shows 0 % instead.
  if (referenceCount != 0) {
    float ratio = (float)count / (float)referenceCount;
    double value = ratio * 100.0 + 0.5;
    percent = value <= 0 ? 0 : value >= 100 ? 100 : (int)value;
  }
  XtVaSetValues(yqiFacesReduceThres, XmNvalue, percent, nullptr);
  char text[32];
  snprintf(text, sizeof text, "%d", count);
  XmTextFieldSetString(yqiFacesReduceThresText, text);
}

// The result also tells YqcChiselCancelFaces to give up this attempt to close, since the run has
// yet to return through YqcFacesReduceStart.
int YqcFacesStopReduction() {
  YqsFaces* op = faces();
  if (!op || !op->isReducing()) return 0;
  op->reduceStop();
  return 1;
}

void YqcChiselCancelFaces(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  YqsFaces* op = faces();
  // A run in progress is stopped first; the window closes on the next try.
  if (YqcFacesStopReduction()) return;
  // With shell null, a nested close, YqcFacesSetCount and YqcFacesReduceThresInit all return at
  // once, so whatever the steps below set off does not write into the closing window.
  Widget closing = shell;
  shell = nullptr;  // ending the operation may ask for this close again
  YqmXt::destroyShell(closing, clientData, 1);
  YqcFacesReduceCancel(nullptr, nullptr, nullptr);
  if (op) op->deactivate(0);
}

void YqcFacesObjectName(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* text = XmTextFieldGetString(yqiFacesObjectName);
  YqsFaces* op = faces();
  // An empty field keeps the old name.
  if (op && text && *text) op->setName(text);
  XtFree(text);
}

void YqcFacesOldFaces(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsFaces* op = faces();
  // The state is tested so that a toggle going off does not set its mode.
  if (op && XmToggleButtonGetState(yqiFacesEdit)) op->setMode(YqsFaces::POLYGONS);
  YqcFacesLabelInit();
}

void YqcFacesIdle(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsFaces* op = faces();
  if (op && XmToggleButtonGetState(yqiFacesIdle)) op->setMode(YqsFaces::IDLE);
  YqcFacesLabelInit();
}

void YqcFacesEdges(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsFaces* op = faces()) op->setDoEdges(XmToggleButtonGetState(yqiFacesEdges) ? 1 : 0);
}

void YqcFacesSelBox(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsFaces* op = faces()) op->setDoSelBox(XmToggleButtonGetState(yqiFacesSelBox) ? 1 : 0);
}

namespace {
// Runs one editing method of the operation, given as a member pointer, under the busy cursor. The
// operation is looked up first, so the cursor is not changed when there is none.
void busy(void (YqsFaces::*edit)()) {
  YqsFaces* op = faces();
  if (!op) return;
  YqmXt::setCursor(YqmXt::BUSY, shell);
  (op->*edit)();
  YqmXt::setCursor(YqmXt::NORMAL, shell);
}
}  // namespace

void YqcFacesFlipFaces(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  busy(&YqsFaces::flipSelFaces);
}

void YqcFacesDeleteFace(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  busy(&YqsFaces::deleteSelFaces);
}

void YqcFacesSplitFace(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  busy(&YqsFaces::splitSelFaces);
}

void YqcFacesDetachFace(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsFaces* op = faces()) op->detachSelFaces();
}

void YqcFacesReduceFace(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (!yqiFacesReduction) return;
  XtManageChild(yqiFacesReduction);
  // The count at the moment the panel opens becomes its 100 %.
  YqcFacesReduceThresInit(-1, 1);
}

void YqcFacesNew(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsFaces* op = faces();
  // When the operation refuses to start afresh, the controls keep what they show.
  if (op && op->reactivate()) YqcFacesInitUI();
}

void YqcFacesReduceType(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsFaces* op = faces();
  if (!op) return;
  const Widget toggles[4] = {yqiFacesReduceDelete, yqiFacesReduceSelected, yqiFacesPreserveSelected,
                             yqiFacesReduceAll};
  for (int i = 0; i < 4; i++)
    if (toggles[i] == w) op->reduceType = i;
}

void YqcFacesReduceThres(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsFaces* op = faces();
  if (!op) return;
  int percent = YqcSliderGetValue(yqiFacesReduceThres, nullptr, 1);
  // The operation answers with a count, which is shown against the unchanged reference. If 25 % of
  // 2000 comes back as 498, the text reads 498 and the scale 25, from 24.9 + 0.5. Passing 1
  // instead of 0 would put the scale back to 100 after each move.
  YqcFacesReduceThresInit(op->reduceSetThreshold(percent, 1), 0);
}

void YqcFacesReduceThresDrag(Widget, XtPointer, XtPointer) { YqcFacesReduceThres(nullptr, nullptr, nullptr); }

void YqcFacesReduceThresText(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsFaces* op = faces();
  if (!op) return;
  int target = (int)YqcGetTextValue(yqiFacesReduceThresText);
  // The second argument 0 marks the number as a triangle count, where the scale's callback passes
  // 1 with a percentage.
  YqcFacesReduceThresInit(op->reduceSetThreshold(target, 0), 0);
}

void YqcFacesPreserveEdges(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsFaces* op = faces()) op->preserveEdges = XmToggleButtonGetState(yqiFacesPreserveEdges) ? 1 : 0;
}

void YqcFacesReduceCrease(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsFaces* op = faces()) op->setMode(YqsFaces::IDLE);
  YqcDisplayStyleInit();
}

// The first press stays inside reduceStart for the whole run. A press on "Stop " during it enters
// this function again, finds startFlag 0, skips the block and goes straight to reduceAbort. The
// first press then resumes after reduceStart and runs the closing steps again, so reduceAbort and
// the refill must bear being called twice for one run.
void YqcFacesReduceStart(Widget button, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsFaces* op = faces();
  if (!op) return;
  YqmXt::setCursor(YqmXt::BUSY, button);
  if (startFlag == 1) {
    if (yqiReduceStart) YqcLabelSetString(yqiReduceStart, "Stop ");
    // Flag, label and sensitivity must change before reduceStart, which returns only when the run
    // is over.
    startFlag = 0;
    setRunning(1);
    op->reduceStart();
    setRunning(0);
  }
  if (yqiReduceStart) YqcLabelSetString(yqiReduceStart, "Start");
  op->reduceAbort();
  startFlag = 1;
  // The count reached becomes the new base: after a run from 2000 down to 500, the scale stands at
  // 100 beside the number 500.
  YqcFacesReduceThresInit(-1, 1);
  YqmXt::setCursor(YqmXt::NORMAL, button);
}

void YqcFacesReduceCancel(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (yqiFacesReduction) {
    XtUnmanageChild(yqiFacesReduction);
    // An unrealized shell has no X window to unmap, hence the test.
    if (XtIsRealized(yqiFacesReductionShell)) XtUnmapWidget(yqiFacesReductionShell);
  }
  if (YqsFaces* op = faces()) op->reduceClose();
}

void YqcChiselerFaces(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcFacesInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

// Edit > Merge: the selected objects become one Faces object.
void YqcMerge(Widget, XtPointer, XtPointer) {
  // YqcHelpModeRule has the opposite sense to YqcHelpModeShown: zero ends the command here.
  if (!YqcHelpModeRule("Merge")) return;
  if (YqsFaces* op = faces()) op->merge(1, 1);
}
