// The Display Style dialog's functions: opening and closing it with its two
// tools, and one callback per control.
#include "YqcDisplayStyle.h"

#include <Xm/Scale.h>
#include <Inventor/nodekits/SoSeparatorKit.h>
#include <Xm/ToggleB.h>

#include <initializer_list>

#include "YqcDialogHelpers.h"
#include "YqlDisplayStyle.h"
#include "YqlShading.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"

namespace {

const char* const kContext = "DisplayStyle";
// Null while the dialog is closed; the functions that change the dialog's controls from outside
// test it first.
Widget shell = nullptr;

YqlDisplayStyle* styleTool() {
  return YqmToolMgr::toolOf<YqlDisplayStyle>(YqmToolMgr::DISPLAY_STYLE);
}

YqlShading* shadingTool() {
  return YqmToolMgr::toolOf<YqlShading>(YqmToolMgr::SHADING);
}

// Shared by the four drawing style callbacks. In help mode the click is used up by the help
// display and the style stays as it was.
void drawStyle(int style) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqlDisplayStyle* tool = styleTool()) tool->setDrawStyle(style, 1);
}

// A nonzero fromScale takes the angle from the slider, zero takes it from the text field.
void setAngle(int fromScale) {
  if (YqcHelpModeShown(kContext)) return;
  float typed = 0;
  // A typed angle that is not a number keeps the angle shown.
  if (!fromScale && !YqcGetTextNumber(yqiShadingAngleText, typed)) {
    // Called with 1 so that the slider, which still has the last good angle, overwrites the bad
    // text.
    YqcSliderGetValue(yqiShadingAngle, yqiShadingAngleText, 1);
    return;
  }
  int value = YqcSliderGetValue(yqiShadingAngle, yqiShadingAngleText, fromScale);
  if (YqlShading* tool = shadingTool()) tool->setAngle((float)value);
}

}  // namespace

Widget YqcDisplayStyleGetDialog() { return shell; }

// In help mode the command explains itself instead of opening. The tools are activated only after
// the shell was created, because activating leads to updates of its widgets; on any result but 1
// from createShell they are left alone.
void YqcDisplayStyleInit() {
  if (YQM_MAIN.help && YQM_MAIN.help->isHelpMode()) {
    YQM_MAIN.help->onTopic(kContext);
    return;
  }
  if (YQM_MAIN.help) YQM_MAIN.help->registerContext(kContext);
  if (YqmXt::createShell(shell, "DisplayStyle", CreateyqiDisplayStyle, YqcDisplayStyleDismiss, 1) != 1)
    return;
  if (YqlDisplayStyle* tool = styleTool()) tool->activate();
  if (YqlShading* tool = shadingTool())
    if (tool->activate()) YqcShadingUpdateUI();
}

// The shell variable is cleared before the tools are deactivated, so a sensitivity call they make
// on the way out returns at once instead of reaching destroyed widgets. A second call finds no
// shell and does nothing.
void YqcDisplayStyleDismiss(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
  if (YqlDisplayStyle* tool = styleTool()) tool->deactivate();
  if (YqlShading* tool = shadingTool()) tool->deactivate();
  if (YqmHelp* help = YQM_MAIN.help) {
    if (help->isHelpMode())
      help->onTopic(kContext);
    else
      help->unregisterContext(kContext);
  }
}

// Does nothing while the dialog is closed, so a caller needn't know whether it is open.
void YqcSetShadingSensitivity(int sensitive) {
  if (shell && yqiShadingType) XtSetSensitive(yqiShadingType, sensitive ? True : False);
}

void YqcSetLineWidthSensitivity(int sensitive) {
  if (!shell) return;
  if (yqiDisplayLineWidthLabel) XtSetSensitive(yqiDisplayLineWidthLabel, sensitive ? True : False);
  if (yqiDisplayLineWidth) XtSetSensitive(yqiDisplayLineWidth, sensitive ? True : False);
}

// Copies the shading tool's state into the controls. When the object can't be edited, the controls
// are greyed and keep their old values.
void YqcShadingUpdateUI() {
  YqlShading* tool = shadingTool();
  if (!tool || !yqiShadingAngle) return;
  int editable = tool->canEditObject(tool->object, 0) ? 1 : 0;
  for (Widget w : {yqiShadingAngleText, yqiShadingAngle, yqiShadingOutside, yqiShadingInside,
                   yqiShadingBoth, yqiShadingSmooth, yqiShadingFaceted})
    YqcSetSensitive(w, editable);
  if (!editable) return;
  // The order of the widgets is the meaning of the numbers: shading 0 is smooth and 1 faceted,
  // sides 0 is inside, 1 outside and 2 both. YqcShadingShading and YqcShadingSides map the widgets
  // back the same way, so the lists must change together.
  YqcSetRadio(tool->shading, yqiShadingSmooth, yqiShadingFaceted);
  YqcSetRadio(tool->sides, yqiShadingInside, yqiShadingOutside, yqiShadingBoth);
  // The slider takes whole numbers, so 30.7 shows as 30; the text is then filled from the slider
  // and agrees with it.
  YqcSliderSetValue(yqiShadingAngle, (int)tool->angle);
  YqcSliderGetValue(yqiShadingAngle, yqiShadingAngleText, 1);
}

void YqcDisplayDrawShaded(Widget, XtPointer, XtPointer) { drawStyle(YqlDisplayStyle::SHADED); }
void YqcDisplayDrawWireframe(Widget, XtPointer, XtPointer) { drawStyle(YqlDisplayStyle::WIREFRAME); }
void YqcDisplayDrawPoints(Widget, XtPointer, XtPointer) { drawStyle(YqlDisplayStyle::POINTS); }
void YqcDisplayDrawBoundingBox(Widget, XtPointer, XtPointer) {
  drawStyle(YqlDisplayStyle::BOUNDING_BOX);
}

void YqcDisplayLineWidth(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  int value = 1;
  XmScaleGetValue(w, &value);
  if (YqlDisplayStyle* tool = styleTool()) tool->setLineWidth(value);
}

void YqcShadingShading(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqlShading* tool = shadingTool()) tool->setShading(w == yqiShadingFaceted ? 1 : 0);
}

void YqcShadingSides(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  // One callback serves three toggles and tells them apart by widget; a widget that is neither
  // inside nor outside counts as both, 2.
  int sides = w == yqiShadingInside ? 0 : w == yqiShadingOutside ? 1 : 2;
  if (YqlShading* tool = shadingTool()) tool->setSides(sides);
}

void YqcShadingAngle(Widget, XtPointer, XtPointer) { setAngle(1); }
void YqcShadingAngleText(Widget, XtPointer, XtPointer) { setAngle(0); }

void YqcDisplayStyleUseAsDefault(Widget, XtPointer, XtPointer) {
  if (YqlDisplayStyle* tool = styleTool()) tool->useAsDefaults();
  if (YqlShading* tool = shadingTool()) tool->useAsDefaults();
}

void YqcWardrobeDisplayStyle(Widget w, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcDisplayStyleInit();
  YqmXt::setCursor(YqmXt::NORMAL);
  (void)w;
}
