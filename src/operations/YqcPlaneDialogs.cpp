// The Mirror and Slice dialogs' functions. Each window exists only while its
// operation is active: opening activates it first, closing ends it.
#include "YqcPlaneDialogs.h"

#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcDialogHelpers.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsMirror.h"
#include "YqsSlice.h"

namespace {

// Each is null while its window is closed, and the cancel functions use that to ignore a second
// close.
Widget mirrorShell = nullptr;
Widget sliceShell = nullptr;

YqsMirror* mirror() {
  return YqmToolMgr::toolOf<YqsMirror>(YqmToolMgr::MIRROR);
}
YqsSlice* slice() {
  return YqmToolMgr::toolOf<YqsSlice>(YqmToolMgr::SLICE);
}

// Sets the toggle without notification, so filling a window from the operation does not run the
// toggles' own callbacks.
void setToggle(Widget toggle, int on) { XmToggleButtonSetState(toggle, on ? True : False, False); }

// The position of the calling toggle, 0 Front to 5 Bottom, or -1.
int positionOf(Widget w, const Widget (&toggles)[6]) {
  // Compares widgets by identity; the index found is the position itself, so the third toggle in
  // the array, Top, gives 2.
  for (int i = 0; i < 6; i++)
    if (toggles[i] == w) return i;
  return -1;
}

// Exactly one toggle comes on for a position from 0 to 5; a value outside that range turns all six
// off.
void showPositions(const Widget (&toggles)[6], int position) {
  for (int i = 0; i < 6; i++) setToggle(toggles[i], i == position);
}

// The object the tool works on: Slice's, or the one Mirror copies until
// its copy is made.
void showName(Widget field, YqmTool* tool) {
  // An absent or inactive tool shows an empty field, and its objectName is then not read at all.
  XmTextFieldSetString(field, (char*)(tool && tool->active ? tool->objectName : ""));
}

// Mirror's name field names its copy: nothing to rename before it is made.
void rename(Widget field, YqmTool* tool) {
  // Motif returns a copy that belongs to the caller, hence the XtFree on every path. An empty
  // field leaves the present name alone.
  char* text = XmTextFieldGetString(field);
  if (tool && tool->object && text && *text) tool->setName(text);
  XtFree(text);
}

}  // namespace

Widget YqcChiselMirrorGetDialog() { return mirrorShell; }
Widget YqcChiselSliceGetDialog() { return sliceShell; }

// ---- Mirror --------------------------------------------------------------------------------

void YqcMirrorInit() {
  if (YqcHelpModeShown("Mirror")) return;
  YqsMirror* op = mirror();
  // Activation comes first, so a refusal returns before there is a window to fill or take down
  // again.
  if (!op || !op->activate()) return;
  YqmXt::createShell(mirrorShell, "Mirror", CreateyqiMirror, YqcChiselCancelMirror, 1);
  showName(yqiMirrorObjectName, op);
  // The order carries meaning: the operation's position type indexes this array here, and
  // YqcMirrorPos turns an index back into that type. Both arrays must keep the same order.
  const Widget toggles[6] = {yqiMirrorFront, yqiMirrorRight, yqiMirrorTop,
                             yqiMirrorBack,  yqiMirrorLeft,  yqiMirrorBot};
  showPositions(toggles, op->getDefaultPositionType());
  setToggle(yqiMirrorAutomaticUpdate, op->getAutoUpdate());
  // The Update button is only usable while automatic update is off.
  XtSetSensitive(yqiMirrorUpdate, op->getAutoUpdate() ? False : True);
}

void YqcChiselCancelMirror(Widget, XtPointer, XtPointer) {
  // In help mode, closing shows the topic instead and leaves both the window and the operation as
  // they are.
  if (YQM_MAIN.help && YQM_MAIN.help->isHelpMode()) {
    YQM_MAIN.help->onTopic("Mirror");
    return;
  }
  if (!mirrorShell) return;
  YqmXt::destroyShell(mirrorShell, nullptr, 1);
  if (YqsMirror* op = mirror()) op->deactivate(0);
  mirrorShell = nullptr;
}

void YqcMirrorObjectName(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown("Mirror")) return;
  rename(yqiMirrorObjectName, mirror());
}

// The position toggles, Update and Interactive act in help mode too.
void YqcMirrorPos(Widget w, XtPointer, XtPointer) {
  const Widget toggles[6] = {yqiMirrorFront, yqiMirrorRight, yqiMirrorTop,
                             yqiMirrorBack,  yqiMirrorLeft,  yqiMirrorBot};
  int position = positionOf(w, toggles);
  YqsMirror* op = mirror();
  // The -1 of an unknown widget is dropped here, so the cast only sees 0 to 5.
  if (op && position >= 0) op->setDefaultPosition((YqmPlaneOperation::positionType)position);
}

void YqcMirrorShowName() {
  // The field may only be written while the window is open; the operation can be running or not,
  // as showName copes with both.
  if (mirrorShell) showName(yqiMirrorObjectName, mirror());
}

void YqcMirrorUpdate(Widget, XtPointer, XtPointer) {
  if (YqsMirror* op = mirror()) op->update();
}

// Interactive brings an existing copy to the plane; it makes none.
void YqcMirrorAutomaticUpdate(Widget, XtPointer, XtPointer) {
  YqsMirror* op = mirror();
  if (!op) return;
  int on = XmToggleButtonGetState(yqiMirrorAutomaticUpdate) ? 1 : 0;
  op->setAutoUpdate(on);
  // Runs when the toggle is switched off as well as on, provided the copy exists. The flag is
  // stored first, so update already works under the new setting.
  if (op->object) op->update();
  XtSetSensitive(yqiMirrorUpdate, on ? False : True);
}

void YqcChiselerMirror(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcMirrorInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

// ---- Slice ---------------------------------------------------------------------------------

void YqcSliceInit() {
  if (YqcHelpModeShown("Slice")) return;
  YqsSlice* op = slice();
  // Same order as in YqcMirrorInit: the operation must be active before its name, position and
  // flags are read into the new window.
  if (!op || !op->activate()) return;
  YqmXt::createShell(sliceShell, "Slice", CreateyqiSlice, YqcChiselCancelSlice, 1);
  showName(yqiSliceObjectName, op);
  // Same order as in YqcSlicePos, since the index is the position type in both directions.
  const Widget toggles[6] = {yqiSliceFront, yqiSliceRight, yqiSliceTop, yqiSliceBack, yqiSliceLeft, yqiSliceBot};
  showPositions(toggles, op->getDefaultPositionType());
  setToggle(yqiSliceAutomaticUpdate, op->getAutoUpdate());
  XtSetSensitive(yqiSliceUpdate, op->getAutoUpdate() ? False : True);
  setToggle(yqiSliceContinuous, op->getContinuous());
  setToggle(yqiSliceEndcaps, op->getEndCaps());
}

void YqcChiselCancelSlice(Widget, XtPointer, XtPointer) {
  // The topic replaces the close, so neither the shell nor the operation changes while help mode
  // is on.
  if (YQM_MAIN.help && YQM_MAIN.help->isHelpMode()) {
    YQM_MAIN.help->onTopic("Slice");
    return;
  }
  if (!sliceShell) return;
  YqmXt::destroyShell(sliceShell, nullptr, 1);
  if (YqsSlice* op = slice()) op->deactivate(0);
  sliceShell = nullptr;
}

void YqcSliceObjectName(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown("Slice")) return;
  rename(yqiSliceObjectName, slice());
}

void YqcSlicePos(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown("Slice")) return;
  const Widget toggles[6] = {yqiSliceFront, yqiSliceRight, yqiSliceTop, yqiSliceBack, yqiSliceLeft, yqiSliceBot};
  // The Left toggle, for example, is entry 4 and sets position type 4; a widget outside the array
  // gives -1 and changes nothing.
  int position = positionOf(w, toggles);
  YqsSlice* op = slice();
  if (op && position >= 0) op->setDefaultPosition((YqmPlaneOperation::positionType)position);
}

void YqcSliceUpdate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown("Slice")) return;
  if (YqsSlice* op = slice()) op->update();
}

void YqcSliceAutomaticUpdate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown("Slice")) return;
  YqsSlice* op = slice();
  if (!op) return;
  int on = XmToggleButtonGetState(yqiSliceAutomaticUpdate) ? 1 : 0;
  op->setAutoUpdate(on);
  XtSetSensitive(yqiSliceUpdate, on ? False : True);
  // Unlike Mirror's toggle, this updates only when switched on; switching off keeps the last cut
  // and makes the Update button usable.
  if (on) op->update();
}

void YqcSliceContinuous(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown("Slice")) return;
  if (YqsSlice* op = slice()) op->setContinuous(XmToggleButtonGetState(yqiSliceContinuous) ? 1 : 0);
}

void YqcSliceEndcaps(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown("Slice")) return;
  YqsSlice* op = slice();
  if (!op) return;
  op->setEndCaps(XmToggleButtonGetState(yqiSliceEndcaps) ? 1 : 0);
  // Called whatever the automatic setting is, so new end caps do not wait for the Update button.
  op->update();
}

void YqcSliceFlipDirection(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown("Slice")) return;
  if (YqsSlice* op = slice()) op->flipDirection();
}

void YqcChiselerSlice(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcSliceInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}
