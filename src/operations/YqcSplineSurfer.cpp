// The Spline Surfer window's functions. The operation starts before the
// window opens; a refused start opens no window.
#include "YqcSplineSurfer.h"

#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcDialogHelpers.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsSplineSurfer.h"
#include "sgwidgets/SgThumbWheel.h"

namespace {

const char* kContext = "SplineSurfer";
Widget shell = nullptr;
// The frame now on display, so that asking for the same one again does no layout work.
Widget frameShown = nullptr;
// Lives as long as one window: made at the first fill and deleted on an ordinary close, then set
// to null for the next opening.
SgThumbWheel* wheel = nullptr;
// The wheel value already applied. The wheel shows an absolute size while computeAxis takes a
// factor, so each factor is measured from here.
float lastSectionSize = 1.0f;

YqsSplineSurfer* surfer() {
  return YqmToolMgr::toolOf<YqsSplineSurfer>(YqmToolMgr::SPLINE_SURFER);
}

void setToggle(Widget toggle, int on) { XmToggleButtonSetState(toggle, on ? True : False, False); }

int isSet(Widget toggle) { return XmToggleButtonGetState(toggle) ? 1 : 0; }

int toggleSet(XtPointer call) {
  XmToggleButtonCallbackStruct* data = (XmToggleButtonCallbackStruct*)call;
  // Missing call data counts as switched on, so a direct call acts like a click.
  return data ? data->set : 1;
}

void busy(int on) { YqmXt::setCursor(on ? YqmXt::BUSY : YqmXt::NORMAL, shell); }

int directionOf(Widget w) {
  // Direction 1 belongs to the first scale and its text field, direction 0 to the pair whose names
  // end in 1. YqcSplineSurferStepsInit uses the same pairing.
  return w == yqiSplineSurferSplineSteps || w == yqiSplineSurferSplineStepsText ? 1 : 0;
}

void joinEnds() {
  if (YqcHelpModeShown(kContext)) return;
  // Both toggles are read whichever was clicked, because the operation takes the two directions in
  // one call.
  if (YqsSplineSurfer* op = surfer()) op->setJoinEnds(isSet(yqiSplineSurferJoinX), isSet(yqiSplineSurferJoinY));
}

}  // namespace

Widget YqcSplineSurferGetDialog() { return shell; }
SgThumbWheel* YqcSplineSurferWheel() { return shell ? wheel : nullptr; }

void YqcSplineSurferInit() {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  if (!op || !op->activate()) return;
  YqmXt::createShell(shell, "SplineSurfer", CreateyqiSplineSurfer, YqcSplineSurferCancel, 1);
  XmTextFieldSetString(yqiSplineSurferObjectName, op->objectName);
  // Forgets the frame of an earlier window; otherwise YqcSplineSurferFrameInit could find it
  // unchanged and return without arranging the new one.
  frameShown = nullptr;
  YqcSplineSurferFrameInit(nullptr);
  YqcSplineSurferToggleInit();
  YqcSplineSurferPartInit();
  YqcSplineSurferStepsInit();
  // This function also runs for an open window, from YqcSplineSurferNew, and must not add a second
  // wheel to the frame.
  if (!wheel) {
    wheel = new SgThumbWheel(yqiSplineSurferSectionSizeFrame, "SplineSurferThumbWheel");
    wheel->setSize(100, 20);
    // Only the end of a turn is reported, so the axis is computed once per release.
    wheel->addFinishCallback(YqcSplineSurferSectionSizeCB, nullptr);
    wheel->show();
  }
  YqcSplineSurferSectionSizeInit();
  setToggle(yqiSplineSurferAutoUpdate, op->getAutoUpdate());
  int u = 0, v = 0;
  op->getJoinEnds(u, v);
  setToggle(yqiSplineSurferJoinX, u);
  setToggle(yqiSplineSurferJoinY, v);
}

void YqcSplineSurferFrameInit(Widget frame) {
  YqsSplineSurfer* op = surfer();
  if (!shell) return;
  // Null means "follow the mode": the axis frame in AXIS mode, the spline frame in any other mode
  // or without an operation.
  if (!frame)
    frame = op && op->getMode() == YqsSplineSurfer::AXIS ? yqiSplineSurferFrameAxis : yqiSplineSurferFrameSpline;
  if (frame == frameShown) return;
  // Both are unmanaged first, so at most one frame is managed whatever was shown before.
  XtUnmanageChild(yqiSplineSurferFrameAxis);
  XtUnmanageChild(yqiSplineSurferFrameSpline);
  XtManageChild(frame);
  frameShown = frame;
}

void YqcSplineSurferToggleInit() {
  YqsSplineSurfer* op = surfer();
  if (!shell || !op) return;
  // All three are set from the mode without notification, which also puts back a toggle whose mode
  // was refused.
  setToggle(yqiSplineSurferToggleTweak, op->getMode() == YqsSplineSurfer::TWEAK);
  setToggle(yqiSplineSurferToggleBendAxis, op->getMode() == YqsSplineSurfer::AXIS);
  setToggle(yqiSplineSurferToggleIdle, op->getMode() == YqsSplineSurfer::IDLE);
}

void YqcSplineSurferPartInit() {
  YqsSplineSurfer* op = surfer();
  if (!shell || !op) return;
  setToggle(yqiSplineSurferPartSides, op->getPart(YqsSplineSurfer::SIDES));
  setToggle(yqiSplineSurferPartTopCap, op->getPart(YqsSplineSurfer::TOP_CAP));
  setToggle(yqiSplineSurferPartBotCap, op->getPart(YqsSplineSurfer::BOT_CAP));
}

void YqcSplineSurferStepsInit() {
  YqsSplineSurfer* op = surfer();
  if (!shell || !op) return;
  YqcSliderSetValue(yqiSplineSurferSplineSteps, yqiSplineSurferSplineStepsText, op->getSplineSteps(1));
  YqcSliderSetValue(yqiSplineSurferSplineSteps1, yqiSplineSurferSplineStepsText1, op->getSplineSteps(0));
}

void YqcSplineSurferSectionSizeInit() {
  // The stored size and the wheel return to 1 together; if they differed, the next release would
  // apply a wrong factor.
  lastSectionSize = 1.0f;
  if (wheel) wheel->setValue(1.0f);
}

// Each release applies the ratio to the previous release. A release at 0
// or below is ignored: the next ratio would divide by it.
void YqcSplineSurferSectionSizeCB(void*, float value) {
  if (YqcHelpModeShown(kContext)) return;
  // Written as a negation so that a NaN is refused too. An unchanged value would be a factor of 1,
  // so it is skipped.
  if (!(value > 0.0f) || value == lastSectionSize) return;
  // From 1, releases at 1.5 and then 3 pass the factors 1.5 and 2, which multiply to the 3 the
  // wheel shows.
  if (YqsSplineSurfer* op = surfer()) op->computeAxis(value / lastSectionSize, 0);
  lastSectionSize = value;
}

void YqcSplineSurferNew(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  // Refills every field through the normal opening path, which also resets the section wheel.
  if (op && op->reactivate()) YqcSplineSurferInit();
}

void YqcSplineSurferCancel(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  if (!clientData) {
    // The wheel is deleted while its parent frame still exists, before the shell is destroyed.
    delete wheel;
    wheel = nullptr;
  }
  Widget closing = shell;
  // Cleared first, so the refresh functions do nothing if they are called while the window and
  // operation are ending.
  shell = nullptr;
  YqmXt::destroyShell(closing, clientData, 1);
  if (YqsSplineSurfer* op = surfer()) op->deactivate(0);
}

void YqcSplineSurferToggleTweak(Widget, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  // On refusal the toggles go back to the mode still in force.
  if (toggleSet(call) && op && !op->setMode(YqsSplineSurfer::TWEAK, 0)) YqcSplineSurferToggleInit();
  YqcSplineSurferFrameInit(nullptr);
}

void YqcSplineSurferToggleBendAxis(Widget, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  busy(1);
  if (toggleSet(call) && op) {
    // The axis frame goes up before the mode changes. If AXIS is refused, the null argument below
    // brings back the frame of the mode that remains.
    YqcSplineSurferFrameInit(yqiSplineSurferFrameAxis);
    if (!op->setMode(YqsSplineSurfer::AXIS, 0)) {
      YqcSplineSurferToggleInit();
      YqcSplineSurferFrameInit(nullptr);
    }
  }
  busy(0);
}

void YqcSplineSurferToggleIdle(Widget, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  if (toggleSet(call) && op) op->setMode(YqsSplineSurfer::IDLE, 0);
  // Runs for switching off as well, and then simply confirms the frame of the current mode.
  YqcSplineSurferFrameInit(nullptr);
}

void YqcSplineSurferPart(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  if (!op) return;
  // Any widget other than the first two counts as the bottom cap.
  int part = w == yqiSplineSurferPartSides    ? YqsSplineSurfer::SIDES
             : w == yqiSplineSurferPartTopCap ? YqsSplineSurfer::TOP_CAP
                                              : YqsSplineSurfer::BOT_CAP;
  op->setPart(part, isSet(w));
}

void YqcSplineSurferJoinEndsX(Widget, XtPointer, XtPointer) { joinEnds(); }
void YqcSplineSurferJoinEndsY(Widget, XtPointer, XtPointer) { joinEnds(); }

void YqcSplineSurferSplineSteps(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  if (!op) return;
  busy(1);
  op->setSplineSteps(YqcSliderGetValue(w, nullptr, 1), directionOf(w));
  // Reads the steps back from the operation, so scale and text show the count it really holds.
  YqcSplineSurferStepsInit();
  busy(0);
}

void YqcSplineSurferDragSteps(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // Updates only the number beside the dragged scale; the surface waits for
  // YqcSplineSurferSplineSteps.
  YqcSliderGetValue(w, w == yqiSplineSurferSplineSteps ? yqiSplineSurferSplineStepsText
                                                       : yqiSplineSurferSplineStepsText1, 1);
}

// Typed steps are held to the scales' range, 1 to 51.
void YqcSplineSurferSplineStepsText(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  if (!op) return;
  busy(1);
  // The typed field selects its own scale, and the same direction then tells the operation which
  // steps to change.
  Widget scale = directionOf(w) ? yqiSplineSurferSplineSteps : yqiSplineSurferSplineSteps1;
  op->setSplineSteps(YqcSliderGetValue(scale, w, 0), directionOf(w));
  YqcSplineSurferStepsInit();
  busy(0);
}

void YqcSplineSurferAutoUpdate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsSplineSurfer* op = surfer()) op->setAutoUpdate(isSet(yqiSplineSurferAutoUpdate));
}

void YqcSplineSurferSubdivide(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsSplineSurfer* op = surfer();
  if (!op) return;
  busy(1);
  op->subdivide();
  busy(0);
}

void YqcChiselerSplineSurfer(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcSplineSurferInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}
