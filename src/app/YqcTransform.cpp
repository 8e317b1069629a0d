// The Transform dialog's functions: opening it with its three thumb wheels,
// showing the transform tool's values and sending it what the user typed,
// turned or chose.
#include "YqcTransform.h"

#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>

#include "YqcDialogHelpers.h"
#include "YqiTitleBarWidgets.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqmXt.h"
#include "sgwidgets/SgThumbWheel.h"

namespace {

// Key of this dialog in the help system. YqcTransformInit registers it, and the callbacks hand it
// to YqcHelpModeShown before they touch the tool.
const char* const kContext = "Transform";
Widget shell = nullptr;
// Indexed by axis in the order X, Y, Z, like lastSeen and field(). YqcTransformInit tests only
// wheels[0] to decide whether to build all three, so they have to be filled and cleared together.
SgThumbWheel* wheels[3] = {nullptr, nullptr, nullptr};
// The value each wheel last reported. YqcTransformWheelCB subtracts it to turn an absolute wheel
// value into a movement.
float lastSeen[3] = {0, 0, 0};

YqmTransform* tool() {
  return YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
}

Widget field(int axis) {
  return axis == 0 ? yqiTransformTextX : axis == 1 ? yqiTransformTextY : yqiTransformTextZ;
}

// Tells the tool that a wheel turn begins, before the value changes arrive. In help mode the start
// is swallowed, in step with YqcTransformWheelCB, which drops the movement too.
void wheelStart(void*, float value) {
  if (YqmHelp* help = YQM_MAIN.help)
    if (help->isHelpMode()) return;
  YqmTransform::wheelStartCB(nullptr, value);
}

}  // namespace

Widget YqcTransformGetDialog() { return shell; }

SgThumbWheel* YqcTransformWheel(int axis) { return axis >= 0 && axis < 3 ? wheels[axis] : nullptr; }

// In help mode this shows the help topic and opens nothing. Otherwise the shell comes first,
// because the wheels need the frames that CreateyqiTransform makes, and the tool is activated
// last, when the widgets it may fill already exist.
void YqcTransformInit() {
  if (YQM_MAIN.help && YQM_MAIN.help->isHelpMode()) {
    YQM_MAIN.help->onTopic(kContext);
    return;
  }
  if (YQM_MAIN.help) YQM_MAIN.help->registerContext(kContext);
  YqmXt::createShell(shell, "Transform", CreateyqiTransform, YqcTransformCancel, 1);
  if (!wheels[0]) {
    Widget frames[3] = {yqiTransformFrameX, yqiTransformFrameY, yqiTransformFrameZ};
    const char* names[3] = {"transformWheelX", "transformWheelY", "transformWheelZ"};
    for (int i = 0; i < 3; i++) {
      // A new wheel has reported nothing yet, so its first movement is measured from 0.
      lastSeen[i] = 0;
      wheels[i] = new SgThumbWheel(frames[i], names[i]);
      wheels[i]->setSize(100, 20);
      wheels[i]->addValueChangedCallback(YqcTransformWheelCB, wheels[i]);
      wheels[i]->addStartCallback(wheelStart, nullptr);
      wheels[i]->show();
    }
  }
  if (YqmTransform* t = tool()) t->activate();
}

// Called with the tool's values to show them. With valuesOnly set it stops after the three text
// fields and leaves the type, uniform and mode controls alone.
void YqcTransformUpdateUI(float x, float y, float z, int valuesOnly) {
  float values[3] = {x, y, z};
  char text[64];
  for (int i = 0; i < 3; i++) {
    Widget f = field(i);
    // An axis that is switched off keeps its old text.
    if (!f || !XtIsSensitive(f)) continue;
    // "%f" writes six decimals. The largest float has 39 digits before the point, so with sign,
    // point and terminator it needs 48 of the 64 bytes.
    snprintf(text, sizeof text, "%f", values[i]);
    XmTextFieldSetString(f, text);
  }
  if (valuesOnly || !yqiTransformUniform) return;
  YqmTransform* t = tool();
  if (!t) return;
  // The widgets stand in the order of the type numbers that YqcTransformType sends: translate 0,
  // scale 1, size 2, rotate 3. Both places must change together.
  YqcSetRadio(t->getType(), yqiTransformTranslate, yqiTransformScale, yqiTransformSize,
              yqiTransformRotate);
  // The last argument False suppresses the value-changed callback, so showing the state does not
  // send it back to the tool through YqcTransformUniform.
  XmToggleButtonSetState(yqiTransformUniform, t->getUniform() ? True : False, False);
  YqcSetSensitive(yqiTransformUniform,
                  t->getType() == YqmTransform::SCALE || t->getType() == YqmTransform::SIZE);
  // The entries follow the mode numbers of YqcTransformMult, from separate 0 to snap to grid 4.
  YqcSetOption(t->getMode(), yqiTransformMultiple, yqiTransformMultSeparate,
               yqiTransformMultTogether, yqiTransformMultSnapObject, yqiTransformMultSnapRotate,
               yqiTransformMultSnapGrid);
}

void YqcTransformGetValues(float& x, float& y, float& z) {
  float* values[3] = {&x, &y, &z};
  for (int i = 0; i < 3; i++) YqcGetTextNumber(field(i), *values[i]);
}

// The parameters run translate, rotate, scale, size, which is not the order of the type numbers;
// mixing them up compiles without complaint.
void YqcTransformTypeSensitive(int translate, int rotate, int scale, int size) {
  if (!shell) return;
  YqcSetSensitive(yqiTransformTranslate, translate);
  YqcSetSensitive(yqiTransformRotate, rotate);
  YqcSetSensitive(yqiTransformScale, scale);
  YqcSetSensitive(yqiTransformSize, size);
}

void YqcTransformXYZSensitive(int x, int y, int z) {
  if (!shell) return;
  int flags[3] = {x, y, z};
  Widget frames[3] = {yqiTransformFrameX, yqiTransformFrameY, yqiTransformFrameZ};
  for (int i = 0; i < 3; i++) {
    // The field and the frame around the wheel switch together, so an axis cannot be typed while
    // its wheel is off or the reverse.
    YqcSetSensitive(field(i), flags[i]);
    YqcSetSensitive(frames[i], flags[i]);
  }
}

void YqcTransformWheelCB(void* wheel, float value) {
  if (YqcHelpModeShown(kContext)) return;
  int axis = wheel == wheels[0] ? 0 : wheel == wheels[1] ? 1 : wheel == wheels[2] ? 2 : -1;
  if (axis < 0) return;
  // The tool wants the step, not the position: reports of 0.5 and then 0.8 send 0.5 and then 0.3.
  float movement = value - lastSeen[axis];
  lastSeen[axis] = value;
  if (YqmTransform* t = tool()) t->setValueWheel(axis, movement);
}

// Returns at once when no shell exists, so a repeated cancel does not deactivate the tool twice.
void YqcTransformCancel(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  if (!clientData)
    for (SgThumbWheel*& w : wheels) {
      delete w;
      // Cleared so that the next YqcTransformInit builds new wheels.
      w = nullptr;
    }
  YqmXt::destroyShell(shell, clientData, 1);
  if (YqmTransform* t = tool()) t->deactivate();
  shell = nullptr;
}

void YqcTransformText(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqmTransform* t = tool();
  if (!t) return;
  float value = 0;
  // Text that is not a number keeps the value the tool has.
  if (!YqcGetTextNumber(w, value)) {
    // Passes 1 so the tool rewrites the text it can and the bad entry disappears.
    t->updateUI(1);
    return;
  }
  int axis = w == yqiTransformTextX ? 0 : w == yqiTransformTextY ? 1 : 2;
  t->setValue(axis, value);
}

void YqcTransformType(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // Translate has no test of its own: it is the 0 that remains when no other button matches.
  int type = w == yqiTransformScale ? 1 : w == yqiTransformSize ? 2 : w == yqiTransformRotate ? 3 : 0;
  if (YqmTransform* t = tool()) t->setType((YqmTransform::Type)type);
}

void YqcTransformMult(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  int mode = w == yqiTransformMultTogether     ? 1
             : w == yqiTransformMultSnapObject ? 2
             : w == yqiTransformMultSnapRotate ? 3
             : w == yqiTransformMultSnapGrid   ? 4
                                               : 0;
  if (YqmTransform* t = tool()) t->setMode((YqmTransform::Mode)mode);
}

void YqcTransformUniform(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // Motif has already flipped the toggle when this callback runs, so the state read here is the
  // new one.
  if (YqmTransform* t = tool()) t->setUniform(XmToggleButtonGetState(w));
}

void YqcTransformReset(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqmTransform* t = tool()) t->reset();
}

void YqcTransformCopy(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqmTransform* t = tool()) t->copy();
}

void YqcTransformPaste(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqmTransform* t = tool()) t->paste();
}

void YqcTransform(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcTransformInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

// Options menu, Selection Highlight: the item that fired gives the mode.
void YqcTitleSelect(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown("SelectionHighlight")) return;
  // A radio group reports both the item switched off and the one switched on. Only the latter may
  // set the mode, or the result would depend on the order of the two calls.
  if (w && !XmToggleButtonGetState(w)) return;
  YqmTransform::SelectHilite mode = w == yqiTitleSelectTball    ? YqmTransform::TRACKBALL
                                    : w == yqiTitleSelectHilite ? YqmTransform::BOX
                                    : w == yqiTitleSelectNone   ? YqmTransform::NONE
                                                                : YqmTransform::MANIP;
  if (YqmTransform* t = tool()) t->setSelectHilite(mode);
}

void YqcTitleSelectInit() {
  YqmTransform* t = tool();
  if (!t) return;
  // The items are listed as manipulator, box, none, trackball, the same pairing of widget and mode
  // that YqcTitleSelect uses.
  YqcSetRadio(t->getSelectHilite(), yqiTitleSelectManip, yqiTitleSelectHilite, yqiTitleSelectNone,
              yqiTitleSelectTball);
}
