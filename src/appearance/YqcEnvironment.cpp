// The Environment dialog: shows the environment tool's state, which the
// tool refreshes itself, and forwards the user's choices to it.
#include "YqcEnvironment.h"

#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqlEnvironment.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"

namespace {

const char* const kContext = "Environment";
// Null while the dialog is closed. It is set back to null on closing, so that a repeated close
// stops early.
Widget shell = nullptr;

YqlEnvironment* tool() {
  return YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT);
}

int scaleValue(Widget scale) {
  int value = 0;
  XmScaleGetValue(scale, &value);
  return value;
}

// Choosing one toggle of a radio group also reports the one that went off. Only the report with
// set on goes further, so a choice applies one type and, in help mode, raises one topic. Without
// callback data the state is read from the widget itself.
void chooseKind(Widget w, XtPointer callData, int kind) {
  XmToggleButtonCallbackStruct* data = (XmToggleButtonCallbackStruct*)callData;
  int set = data ? data->set : XmToggleButtonGetState(w);
  if (!set) return;
  if (!YqcHelpModeRule(kContext)) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (YqlEnvironment* t = tool()) t->setType(kind);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// Enter in a text: a number applies and moves the scale; any other text
// keeps the value in force, and the field shows it again.
void typed(Widget scale, Widget field, int divisor, void (YqlEnvironment::*apply)(float),
           float (YqlEnvironment::*current)() const) {
  // The member pointers let visibility and refraction share this code: apply is the setter and
  // current the getter of the same value.
  YqlEnvironment* t = tool();
  if (!t) return;
  float value = 0;
  YqmXt::setCursor(YqmXt::BUSY, field);
  if (YqcGetTextNumber(field, value)) {
    (t->*apply)(value);
    // The final 0 makes the text the source and the scale the follower; the scale callbacks pass 1
    // for the opposite direction.
    YqcSliderGetFloatValue(scale, field, divisor, 0);
  } else {
    char text[64];
    // Divisor 1 prints one decimal and any other three: a visibility of 25 comes back as 25.0, a
    // refraction of 1.333 as 1.333.
    snprintf(text, sizeof text, "%.*f", divisor == 1 ? 1 : 3, (t->*current)());
    XmTextFieldSetString(field, text);
  }
  YqmXt::setCursor(YqmXt::NORMAL, field);
}

}  // namespace

Widget YqcEnvironmentGetDialog() { return shell; }

// The colour editor is attached after activation and only once the shell was created, since the
// frame it is given belongs to that shell.
void YqcEnvironmentInit() {
  if (!YqcHelpModeRule(kContext)) return;
  if (YqmXt::createShell(shell, "Environment", CreateyqiEnvironment, YqcCancelEnvironment, 1) != 1)
    return;
  if (YqlEnvironment* t = tool()) {
    t->activate();
    t->activateColorEditor(yqiEnvironmentColorFrame);
  }
}

void YqcEnvironment(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcEnvironmentInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

// The help rule can refuse the close, and then nothing changes. The tool is deactivated while the
// widgets still exist, because it was handed the colour frame inside this shell.
void YqcCancelEnvironment(Widget, XtPointer clientData, XtPointer) {
  if (!YqcHelpCloseRule(kContext)) return;
  if (!shell) return;
  if (YqlEnvironment* t = tool()) t->deactivate(0);
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
}

void YqcEnvironmentDefaults(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // Sets no control here: the tool shows its restored values in the dialog itself.
  if (YqlEnvironment* t = tool()) t->setDefault();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcEnvironmentFog(Widget w, XtPointer, XtPointer c) { chooseKind(w, c, YqlEnvironment::FOG); }
void YqcEnvironmentHaze(Widget w, XtPointer, XtPointer c) { chooseKind(w, c, YqlEnvironment::HAZE); }
void YqcEnvironmentSmoke(Widget w, XtPointer, XtPointer c) { chooseKind(w, c, YqlEnvironment::SMOKE); }
void YqcEnvironmentMist(Widget w, XtPointer, XtPointer c) { chooseKind(w, c, YqlEnvironment::MIST); }
void YqcEnvironmentNone(Widget w, XtPointer, XtPointer c) { chooseKind(w, c, YqlEnvironment::NONE); }

// The scale's whole number is the visibility itself, so the factor and the divisor are both 1. The
// text is brought in line with the scale after the tool has its value.
void YqcEnvironmentVisibility(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (YqlEnvironment* t = tool()) t->setVisibility(1.0f * scaleValue(yqiEnvironmentDensity));
  YqcSliderGetFloatValue(yqiEnvironmentDensity, yqiEnvironmentDensityText, 1, 1);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// Keeps the number beside the scale current without calling the tool, so the scene doesn't change
// until YqcEnvironmentVisibility runs.
void YqcEnvironmentVisibilityDrag(Widget, XtPointer, XtPointer) {
  YqcSliderGetFloatValue(yqiEnvironmentDensity, yqiEnvironmentDensityText, 1, 1);
}

void YqcEnvironmentVisibilityText(Widget, XtPointer, XtPointer) {
  typed(yqiEnvironmentDensity, yqiEnvironmentDensityText, 1, &YqlEnvironment::setVisibility,
        &YqlEnvironment::getVisibility);
}

void YqcEnvironmentRefraction(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // The scale holds hundredths because it has whole steps only: 133 sets a refraction of 1.33. The
  // divisor 100 below applies the same conversion to the text, so the two must change together.
  if (YqlEnvironment* t = tool()) t->setRefraction(0.01f * scaleValue(yqiEnvironmentRefraction));
  YqcSliderGetFloatValue(yqiEnvironmentRefraction, yqiEnvironmentRefractionText, 100, 1);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcEnvironmentRefractionDrag(Widget, XtPointer, XtPointer) {
  YqcSliderGetFloatValue(yqiEnvironmentRefraction, yqiEnvironmentRefractionText, 100, 1);
}

void YqcEnvironmentRefractionText(Widget, XtPointer, XtPointer) {
  // Divisor 100 also selects three decimals when a text that isn't a number is put back.
  typed(yqiEnvironmentRefraction, yqiEnvironmentRefractionText, 100, &YqlEnvironment::setRefraction,
        &YqlEnvironment::getRefraction);
}
