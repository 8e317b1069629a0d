// The Material dialog's functions: opening and closing it with its two
// tools, the refresh the tools call, one callback per control; and the
// Color... command, which opens the material tool's colour editor.
#include "YqcMaterialEditor.h"

#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>

#include "YqcDialogHelpers.h"
#include "YqlMaterialEditor.h"
#include "YqlPhotorealEditor.h"
#include "YqcDialogFrame.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"

namespace {

// Ties the Motif controls of one window to two tools, which are looked up again at each use, so no
// tool pointer is kept here. YqcMaterialEditorInit builds the shell and activates the material
// tool; after that the callbacks turn a control's state into a call on one of the tools.
// YqcMaterialEditorUpdateUI goes the other way, from the tool's state to the widgets. The shell
// variable tells whether the window exists: it is null before the first opening and again after
// YqcCancelMaterialEditor.
const char* const kContext = "Material";
Widget shell = nullptr;

// May be null; the callers test the result and then leave their work undone.
YqlMaterialEditor* materialTool() {
  return YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
}

YqlPhotorealEditor* photorealTool() {
  return YqmToolMgr::toolOf<YqlPhotorealEditor>(YqmToolMgr::PHOTOREAL);
}

// Prefers the value in the callback data and asks the scale itself when there is none, so a slider
// callback can also be called directly with a null last argument.
int sliderValue(Widget w, XtPointer call) {
  if (call) return ((XmScaleCallbackStruct*)call)->value;
  int value = 0;
  XmScaleGetValue(w, &value);
  return value;
}

}  // namespace

Widget YqcMaterialEditorGetDialog() { return shell; }

void YqcMaterialEditorInit() {
  if (YqcHelpModeShown(kContext)) return;
  // Only a result of exactly 1 goes on to set the minimum size and activate the tool.
  if (YqmXt::createShell(shell, "MaterialEditor", CreateyqiMaterialEditor, YqcCancelMaterialEditor, 1) != 1)
    return;
  XtVaSetValues(shell, XmNminWidth, 466, XmNminHeight, 567, nullptr);
  if (YqlMaterialEditor* tool = materialTool()) tool->activate();
}

void YqcMaterialEditorUpdateUI() {
  YqlMaterialEditor* tool = materialTool();
  // The widget variables are of use only while the window exists, so a closed dialog is left
  // alone.
  if (!shell || !tool) return;
  // The last False keeps the toggle from running its callback, so showing the state does not write
  // it back to the tool.
  XmToggleButtonSetState(yqiMaterialAutomaticUpdate, tool->getAutomaticUpdate() ? True : False, False);
  // The Update button is needed only while changes are not applied automatically.
  XtSetSensitive(yqiMaterialUpdate, tool->getAutomaticUpdate() ? False : True);
  YqcSetRadio(tool->getBindingField(), yqiMaterialOverall, yqiMaterialFace, yqiMaterialVertex);
  YqcSetSensitive(yqiMaterialOverall, tool->canBinding(YqlMaterialEditor::OVERALL));
  YqcSetSensitive(yqiMaterialFace, tool->canBinding(YqlMaterialEditor::PER_FACE));
  YqcSetSensitive(yqiMaterialVertex, tool->canBinding(YqlMaterialEditor::PER_VERTEX));
}

void YqcCancelMaterialEditor(Widget, XtPointer clientData, XtPointer) {
  // The close rule can refuse, and then the window and both tools stay as they are.
  if (!YqcHelpCloseRule(kContext)) return;
  if (!shell) return;
  // Both tools are deactivated while the shell still exists, since they read and write its
  // widgets.
  if (YqlPhotorealEditor* tool = photorealTool()) tool->deactivate();
  if (YqlMaterialEditor* tool = materialTool()) tool->deactivate();
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
}

void YqcMaterialSwitchEditor(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqlMaterialEditor* tool = materialTool()) tool->switchEditor();
}

// Runs for the toggle switched off as well; setBinding finds that binding
// unchanged.
void YqcMaterialBinding(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqlMaterialEditor* tool = materialTool();
  if (!tool) return;
  // One callback serves all three toggles, so the calling widget tells which binding is meant.
  if (w == yqiMaterialOverall) tool->setBinding(YqlMaterialEditor::OVERALL);
  else if (w == yqiMaterialFace) tool->setBinding(YqlMaterialEditor::PER_FACE);
  else if (w == yqiMaterialVertex) tool->setBinding(YqlMaterialEditor::PER_VERTEX);
}

void YqcPhotorealReflectivity(Widget w, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  // The scale counts in hundredths: 35 on the slider reaches the tool as 0.35.
  if (YqlPhotorealEditor* tool = photorealTool()) tool->setReflectivity(sliderValue(w, call) * 0.01f, 0);
}

void YqcPhotorealTranslucency(Widget w, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqlPhotorealEditor* tool = photorealTool()) tool->setTranslucency(sliderValue(w, call) * 0.01f, 0);
}

void YqcPhotorealExtinction(Widget w, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqlPhotorealEditor* tool = photorealTool()) tool->setExtinction(sliderValue(w, call) * 0.01f, 0);
}

void YqcPhotorealRefraction(Widget w, XtPointer, XtPointer) {
  char* text = XmTextFieldGetString(w);
  // Text that does not begin with a number gives 0, while "1.5" gives 1.5. The string belongs to
  // the caller and is freed once it is converted.
  float value = text ? (float)atof(text) : 0;
  XtFree(text);
  if (YqlPhotorealEditor* tool = photorealTool()) tool->setRefractivity(value, 0);
}

void YqcMaterialAutomaticUpdate(Widget w, XtPointer, XtPointer) {
  if (YqlMaterialEditor* tool = materialTool()) tool->setAutomaticUpdate(XmToggleButtonGetState(w) ? 1 : 0);
}

void YqcMaterialUpdate(Widget, XtPointer, XtPointer) {
  if (YqlMaterialEditor* tool = materialTool()) tool->update();
}

void YqcMaterialSwitchListType(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqlMaterialEditor* tool = materialTool()) tool->switchListType();
}

void YqcPhotorealUseDefaults(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqlPhotorealEditor* tool = photorealTool()) tool->setDefault();
}

void YqcWardrobeMaterial(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcMaterialEditorInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcWardrobeColor(Widget w, XtPointer, XtPointer) {
  // The colour editor has its own help context, apart from that of the Material window.
  if (YqcHelpModeShown("Color")) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // The tool opens and owns this window, so the Material dialog need not be open.
  if (YqlMaterialEditor* tool = materialTool()) tool->activateColor();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

Widget YqcColorGetDialog() {
  YqlMaterialEditor* tool = materialTool();
  return tool ? tool->getColorWindow() : nullptr;
}
