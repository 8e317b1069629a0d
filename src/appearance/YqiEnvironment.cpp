// The layout of the Environment dialog.
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcEnvironment.h"
#include "YqiLayout.h"

// Builds the Environment form and keeps its controls in these global variables for the code that
// updates them. Each child gets a position when it is made and then the same one as form
// attachments, through at. The colour frame has to exist before the refraction slider, which is
// attached to it.
Widget yqiEnvironmentColorLabel, yqiEnvironmentRefractionText, yqiEnvironmentDensityText,
    yqiEnvironmentColorFrame, yqiEnvironmentDensity, yqiEnvironmentRefraction,
    yqiEnvironmentRefractionLabel, yqiEnvironmentDensityLabel, yqiEnvironmentFog, yqiEnvironmentHaze,
    yqiEnvironmentSmoke, yqiEnvironmentMist, yqiEnvironmentNone;

namespace {

// A form places its children by their attachments, so the offsets fix each child at its distance
// from the left and top edges.
void at(Widget w, int left, int top) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, top, nullptr);
}

// The typed argument lets the toolkit convert the colour name to a pixel. The 8 is the string's
// size in bytes: seven characters and the closing null.
void blue(Widget w) { XtVaSetValues(w, XtVaTypedArg, XmNforeground, XmRString, "#0000ab", 8, nullptr); }

}  // namespace

Widget CreateyqiEnvironment(Widget parent) {
  using namespace yqi;
  // With XmNautoUnmanage off, pressing a button doesn't take the form down by itself; closing is
  // left to the Close callback.
  Widget form = XtVaCreateWidget("yqiEnvironment", xmFormWidgetClass, parent, XmNx, 31, XmNy, 73,
                                 XmNwidth, 318, XmNheight, 488, XmNresizePolicy, XmRESIZE_GROW,
                                 XmNautoUnmanage, False, nullptr);
  setTitle(form, "Environment Editor");
  yqiEnvironmentColorLabel = label(form, "Environment Color", 86, 162, 151, 21);
  at(yqiEnvironmentColorLabel, 86, 162);
  yqiEnvironmentRefractionText = textField(form, 247, 113, 57, 33, "yqiEnvironmentRefractionText");
  at(yqiEnvironmentRefractionText, 247, 113);
  XtAddCallback(yqiEnvironmentRefractionText, XmNactivateCallback, YqcEnvironmentRefractionText, nullptr);
  yqiEnvironmentDensityText = textField(form, 247, 41, 59, 34, "yqiEnvironmentDensityText");
  at(yqiEnvironmentDensityText, 247, 41);
  XtAddCallback(yqiEnvironmentDensityText, XmNactivateCallback, YqcEnvironmentVisibilityText, nullptr);
  at(XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 4, XmNy, 425, XmNwidth,
                             306, XmNheight, 20, nullptr),
     4, 425);
  // The button's widget isn't kept, so at is wrapped around its creation.
  at(button(form, "Close", 170, 445, 100, 33, YqcCancelEnvironment, "yqiEnvironmentClose"), 170, 445);
  at(button(form, "Use Defaults", 35, 445, 100, 33, YqcEnvironmentDefaults, "yqiEnvironmentDefaults"), 35,
     445);
  yqiEnvironmentColorFrame = frame(form, 22, 184, 280, 237);
  at(yqiEnvironmentColorFrame, 22, 184);

  yqiEnvironmentDensity = scale(form, 112, 34, 129, 37, 0, 200, 101, "yqiEnvironmentDensity");
  at(yqiEnvironmentDensity, 112, 34);
  // The starting choice is None, and the visibility slider and its label begin greyed out to
  // match.
  XtSetSensitive(yqiEnvironmentDensity, False);
  XtAddCallback(yqiEnvironmentDensity, XmNvalueChangedCallback, YqcEnvironmentVisibility, nullptr);
  // Dragging has a callback of its own, so the moves can be treated differently from the final
  // value.
  XtAddCallback(yqiEnvironmentDensity, XmNdragCallback, YqcEnvironmentVisibilityDrag, nullptr);
  yqiEnvironmentRefraction = scale(form, 112, 101, 129, 44, 0, 1000, 126, "yqiEnvironmentRefraction");
  // The scale holds integers and shows two decimals: the starting 126 reads 1.26 and the limit
  // 1000 reads 10.00. The multiple of 10 makes a large step 0.10.
  XtVaSetValues(yqiEnvironmentRefraction, XmNdecimalPoints, 2, XmNscaleMultiple, 10, nullptr);
  blue(yqiEnvironmentRefraction);
  // The bottom hangs on the colour frame, not on the form. The frame starts at 184, and 184 - 39 =
  // 145, which is the slider's top of 101 plus its height of 44. Moving the frame thus stretches
  // or shrinks the slider unless the offset changes too.
  XtVaSetValues(yqiEnvironmentRefraction, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 112,
                XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 101, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, yqiEnvironmentColorFrame, XmNbottomOffset, 39, nullptr);
  XtAddCallback(yqiEnvironmentRefraction, XmNvalueChangedCallback, YqcEnvironmentRefraction, nullptr);
  XtAddCallback(yqiEnvironmentRefraction, XmNdragCallback, YqcEnvironmentRefractionDrag, nullptr);
  yqiEnvironmentRefractionLabel = label(form, "Refraction Index", 110, 80, 130, 22);
  at(yqiEnvironmentRefractionLabel, 110, 80);
  XtSetSensitive(yqiEnvironmentRefractionLabel, False);
  blue(yqiEnvironmentRefractionLabel);
  yqiEnvironmentDensityLabel = label(form, "Visibility", 110, 12, 129, 20);
  at(yqiEnvironmentDensityLabel, 110, 12);
  XtSetSensitive(yqiEnvironmentDensityLabel, False);

  Widget kindFrame = frame(form, 20, 10, 86, 152);
  at(kindFrame, 20, 10);
  // The toggles share one radio box, so choosing one kind clears the others.
  Widget radio = radioBox(kindFrame, 3, 3, 80, 146);
  yqiEnvironmentFog = toggle(radio, "Fog", 74, 24, YqcEnvironmentFog, "yqiEnvironmentFog");
  yqiEnvironmentHaze = toggle(radio, "Haze", 74, 24, YqcEnvironmentHaze, "yqiEnvironmentHaze");
  yqiEnvironmentSmoke = toggle(radio, "Smoke", 74, 24, YqcEnvironmentSmoke, "yqiEnvironmentSmoke");
  yqiEnvironmentMist = toggle(radio, "Mist", 74, 24, YqcEnvironmentMist, "yqiEnvironmentMist");
  blue(yqiEnvironmentMist);
  yqiEnvironmentNone = toggle(radio, "None", 74, 24, YqcEnvironmentNone, "yqiEnvironmentNone");
  // Set without its callback, so building the dialog doesn't change the environment.
  XmToggleButtonSetState(yqiEnvironmentNone, True, False);
  return form;
}
