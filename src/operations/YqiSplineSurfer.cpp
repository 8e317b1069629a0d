// The layout of the Spline Surfer window.
#include <Xm/Form.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include <initializer_list>

#include "YqcSplineSurfer.h"
#include "YqiLayout.h"

// Builds a form for editing a spline surface: a mode switch, surface parts, joined ends, spline
// steps in X and Y, and a lower area with two alternative panels. Small helpers create the paired
// step controls and the forms inside the panels. CreateyqiSplineSurfer places everything by
// coordinates first and attaches a few widgets afterwards. The callbacks reach the controls
// through the globals declared here, which hold nothing useful before that call.
Widget yqiSplineSurfer, yqiSplineSurferSplineStepsText1, yqiSplineSurferSplineSteps1, yqiSplineSurferSplineStepsText,
    yqiSplineSurferSplineSteps, yqiSplineSurferPartBotCap, yqiSplineSurferPartTopCap, yqiSplineSurferPartSides,
    yqiSplineSurferJoinLabel, yqiSplineSurferJoinY, yqiSplineSurferJoinX, yqiSplineSurferToggleTweak,
    yqiSplineSurferToggleBendAxis, yqiSplineSurferToggleIdle, yqiSplineSurferObjectName, yqiSplineSurferFrameAxis,
    yqiSplineSurferAutoUpdate, yqiSplineSurferSectionSizeFrame, yqiSplineSurferFrameSpline,
    yqiSplineSurferSubdivideSpline, yqiSplineSurferNew, yqiSplineSurferClose;

namespace {

// Covers x 1 to 221 of the 222-pixel form, the same one-pixel margins that the attachments at the
// end of the Create function maintain.
Widget separator(Widget parent, int y, int h) {
  return XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, 1, XmNy, y, XmNwidth, 220,
                                 XmNheight, h, nullptr);
}

// Both directions use this helper and so share their callbacks, which must work out from the
// widget whether X or Y moved. Dragging goes to a callback of its own.
Widget stepsScale(Widget parent, int x, int y, const char* name) {
  Widget s = yqi::scale(parent, x, y, 125, 20, 1, 51, 1, name);
  XtVaSetValues(s, XmNshowValue, True, nullptr);
  XtAddCallback(s, XmNvalueChangedCallback, YqcSplineSurferSplineSteps, nullptr);
  XtAddCallback(s, XmNdragCallback, YqcSplineSurferDragSteps, nullptr);
  return s;
}

// Shares one callback between the X and Y fields; it runs on Return, not on each key.
Widget stepsText(Widget parent, int x, int y, const char* name) {
  Widget t = yqi::textField(parent, x, y, 50, 34, name);
  XtAddCallback(t, XmNactivateCallback, YqcSplineSurferSplineStepsText, nullptr);
  return t;
}

// A frame holds one work child, so this form is what lets a panel contain several widgets. It is
// inset by 3 on each side: 200 - 6 = 194 wide, and h is the frame height less 6, as in 80 - 6 =
// 74.
Widget innerForm(Widget frame, int h) {
  return XtVaCreateManagedWidget("form", xmFormWidgetClass, frame, XmNx, 3, XmNy, 3, XmNwidth, 194, XmNheight, h,
                                 XmNresizePolicy, XmRESIZE_GROW, nullptr);
}

}  // namespace

Widget CreateyqiSplineSurfer(Widget parent) {
  using namespace yqi;
  yqiSplineSurfer = XtVaCreateWidget("yqiSplineSurfer", xmFormWidgetClass, parent, XmNx, 59, XmNy, 66, XmNwidth,
                                     222, XmNheight, 497, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  Widget form = yqiSplineSurfer;
  setTitle(form, "SplineSurfer");
  label(form, "Name", 10, 26, 51, 24, XmALIGNMENT_END);
  Widget lower = separator(form, 249, 20);
  Widget upper = separator(form, 145, 10);
  // The names ending in 1 belong to the Y row and those without a number to the X row, as the
  // labels beside them show.
  yqiSplineSurferSplineStepsText1 = stepsText(form, 161, 324, "yqiSplineSurferSplineStepsText1");
  yqiSplineSurferSplineSteps1 = stepsScale(form, 31, 335, "yqiSplineSurferSplineSteps1");
  label(form, "Y", 10, 322, 20, 42, XmALIGNMENT_BEGINNING);
  label(form, "X", 12, 286, 20, 42, XmALIGNMENT_BEGINNING);
  yqiSplineSurferSplineStepsText = stepsText(form, 161, 284, "yqiSplineSurferSplineStepsText");
  yqiSplineSurferSplineSteps = stepsScale(form, 31, 296, "yqiSplineSurferSplineSteps");
  label(form, "Spline Steps", 8, 268, 94, 20, XmALIGNMENT_BEGINNING);
  yqiSplineSurferPartBotCap =
      toggleAt(form, "yqiSplineSurferPartBotCap", "Bottom Cap", 16, 228, 129, 21, YqcSplineSurferPart);
  yqiSplineSurferPartTopCap =
      toggleAt(form, "yqiSplineSurferPartTopCap", "Top Cap", 16, 205, 117, 24, YqcSplineSurferPart);
  yqiSplineSurferPartSides = toggleAt(form, "yqiSplineSurferPartSides", "Sides", 16, 181, 98, 20, YqcSplineSurferPart);
  // Aligns the three labels to the left, so that their indicators line up although the toggles
  // differ in width.
  for (Widget w : {yqiSplineSurferPartBotCap, yqiSplineSurferPartTopCap, yqiSplineSurferPartSides})
    XtVaSetValues(w, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  label(form, "Parts", 14, 157, 50, 20);
  yqiSplineSurferJoinLabel = label(form, "Join Ends", 129, 156, 69, 20);
  yqiSplineSurferJoinY = toggleAt(form, "yqiSplineSurferJoinY", "Y", 134, 207, 39, 20, YqcSplineSurferJoinEndsY);
  yqiSplineSurferJoinX = toggleAt(form, "yqiSplineSurferJoinX", "X", 134, 183, 40, 20, YqcSplineSurferJoinEndsX);
  Widget modeFrame = frame(form, 56, 53, 160, 92);
  Widget radio = radioBox(modeFrame, 3, 3, 154, 86);
  // Each mode has its own callback, and no mode is switched on here, so the initial choice has to
  // be made elsewhere.
  yqiSplineSurferToggleTweak =
      toggle(radio, "Tweak Spline Pts", 148, 24, YqcSplineSurferToggleTweak, "yqiSplineSurferToggleTweak");
  yqiSplineSurferToggleBendAxis =
      toggle(radio, "Bend Axis", 148, 24, YqcSplineSurferToggleBendAxis, "yqiSplineSurferToggleBendAxis");
  yqiSplineSurferToggleIdle = toggle(radio, "Idle", 148, 24, YqcSplineSurferToggleIdle, "yqiSplineSurferToggleIdle");
  label(form, "Mode", 4, 62, 50, 20);
  yqiSplineSurferNew = button(form, "New", 23, 462, 72, 33, YqcSplineSurferNew, "yqiSplineSurferNew");
  yqiSplineSurferClose = button(form, "Close", 117, 461, 76, 34, YqcSplineSurferCancel, "yqiSplineSurferClose");
  label(form, "Object", 10, 5, 51, 24, XmALIGNMENT_END);
  yqiSplineSurferObjectName = textField(form, 64, 11, 149, 34, "yqiSplineSurferObjectName");
  // The field only displays the name: the user cannot type in it, which is why no callbacks are
  // added, but code can still set its text.
  XtVaSetValues(yqiSplineSurferObjectName, XmNeditable, False, nullptr);

  // This panel and yqiSplineSurferFrameSpline occupy the same place at 10, 373, so they cover each
  // other if both are managed. Nothing here selects one of them.
  yqiSplineSurferFrameAxis = frame(form, 10, 373, 200, 80);
  Widget axis = innerForm(yqiSplineSurferFrameAxis, 74);
  yqiSplineSurferAutoUpdate =
      toggleAt(axis, "yqiSplineSurferAutoUpdate", "Auto update", 38, 46, 114, 20, YqcSplineSurferAutoUpdate);
  // Set without notification, so YqcSplineSurferAutoUpdate does not run before the section size
  // frame and the second panel exist.
  XmToggleButtonSetState(yqiSplineSurferAutoUpdate, True, False);
  yqiSplineSurferSectionSizeFrame = frame(axis, 89, 12, 100, 28);
  label(axis, "Section size", 3, 8, 82, 31);
  yqiSplineSurferFrameSpline = frame(form, 10, 373, 200, 81);
  Widget spline = innerForm(yqiSplineSurferFrameSpline, 75);
  label(spline, "Region", 19, 22, 59, 20);
  yqiSplineSurferSubdivideSpline =
      button(spline, "Finer", 103, 18, 76, 31, YqcSplineSurferSubdivide, "yqiSplineSurferSubdivideSpline");

  // Attaching both sides makes the rules stretch with the form. Only the upper one also gets a top
  // attachment, since the mode frame depends on its position.
  for (Widget s : {upper, lower})
    XtVaSetValues(s, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 1, XmNrightAttachment, XmATTACH_FORM,
                  XmNrightOffset, 1, nullptr);
  XtVaSetValues(upper, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 145, nullptr);
  // The frame fills the space between its top offset and the upper rule, 145 - 53 = 92 pixels. The
  // bottom link needs the rule to exist, which is why it is made here and not when the frame is
  // created.
  XtVaSetValues(modeFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 53, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, 56, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, upper, XmNbottomOffset, 0,
                nullptr);
  XtVaSetValues(yqiSplineSurferObjectName, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 64,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 9, nullptr);
  XtVaSetValues(yqiSplineSurferSplineStepsText, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 161, nullptr);
  // Attached on all sides, the frame follows the panel's inner form: 194 - 89 - 5 = 100 wide and
  // 74 - 12 - 34 = 28 high, its initial size.
  XtVaSetValues(yqiSplineSurferSectionSizeFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 12,
                XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 34, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, 89, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5, nullptr);
  return yqiSplineSurfer;
}
