// The Level Of Detail window's functions: each control calls the
// level-of-detail operation and then shows its state again.
#include "YqcLod.h"

#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <initializer_list>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcStatistics.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsLod.h"

namespace {

// Drives the level-of-detail operation from its window. Most control callbacks go through act,
// which checks help mode and that the operation is active, runs the given action and then calls
// YqcLodInitUI to show the resulting state. Levels count from 0 in the operation but from 1 on the
// scale, so values are shifted by one on the way in and out. YqcLodInit activates the operation
// before creating the window, and YqcLodCancel destroys the window before ending it.
const char* const kContext = "LevelOfDetail";
Widget shell = nullptr;

YqsLod* tool() {
  return YqmToolMgr::toolOf<YqsLod>(YqmToolMgr::LOD);
}

bool isSet(Widget w, XtPointer callData) {
  if (callData) return ((XmToggleButtonCallbackStruct*)callData)->set != 0;
  return XmToggleButtonGetState(w) != 0;
}

// Each callback: the help-mode rule, the action, then the refill.
template <typename Action>
void act(Widget w, bool busy, Action action) {
  if (!YqcHelpModeRule(kContext)) return;
  YqsLod* t = tool();
  // The action can rely on a tool that exists and is active.
  if (!t || !t->active) return;
  if (busy) YqmXt::setCursor(YqmXt::BUSY, w);
  action(t);
  if (busy) YqmXt::setCursor(YqmXt::NORMAL, w);
  // Refilling from the operation replaces whatever the user entered with what was accepted.
  YqcLodInitUI();
}

}  // namespace

Widget YqcLodGetDialog() { return shell; }

void YqcLevelOfDetail(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcLodInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcLodInit() {
  if (!YqcHelpModeRule(kContext)) return;
  YqsLod* t = tool();
  if (!t || !t->activate()) return;
  YqmXt::createShell(shell, "LevelOfDetail", CreateyqiLod, YqcLodCancel, 1);
  YqcLodInitUI();
  YqcStatisticsInit();
}

void YqcLodInitUI() {
  YqsLod* t = tool();
  if (!shell || !t) return;
  XmTextFieldSetString(yqiLodObjectName, t->objectName);
  YqcSetRadio(t->getMode() == YqsLod::EDIT ? 0 : 1, yqiLodEdit, yqiLodIdle);
  int levels = t->getNumLevels();
  // The scale reaches one past the last level and at least 11: 3 levels give 11, 14 levels give
  // 15. The maximum is set before the value, which has to lie within it.
  int maximum = std::max(11, levels + 1);
  XtVaSetValues(yqiLodLevel, XmNmaximum, maximum, nullptr);
  XmScaleSetValue(yqiLodLevel, std::min(t->getCurrLevel() + 1, maximum));
  std::string stars;
  // Draws a bar that grows by three stars a level and ends in the number: 1 level gives "**1", 3
  // levels give "********3".
  for (int i = 1; i < levels; i++) stars += "***";
  stars += "**" + std::to_string(levels);
  YqcLabelSetString(yqiLodNumLabel, stars.c_str());
  char range[64];
  snprintf(range, sizeof range, "%f", t->getRange(-1));
  XmTextFieldSetString(yqiLodRange, range);
  XmToggleButtonSetState(yqiLodEmpty, t->isLastEmpty() ? True : False, False);
  int edit = t->getMode() == YqsLod::EDIT;
  for (Widget w : {yqiLodLevel, yqiLodEmpty, yqiLodRange, yqiLodRangeSet, yqiLodSet, yqiLodInsert})
    YqcSetSensitive(w, edit);
  // The first level cannot be removed, and in idle mode none can.
  YqcSetSensitive(yqiLodRemove, edit && t->getCurrLevel() != 0);
}

void YqcLodObjectName(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  YqsLod* t = tool();
  if (!t || !t->active) return;
  char* name = XmTextFieldGetString(yqiLodObjectName);
  t->setName(name);
  XtFree(name);
}

void YqcLodMode(Widget w, XtPointer, XtPointer callData) {
  // A toggle going off is ignored; otherwise switching from edit to idle could also set the edit
  // mode again through the button being released.
  if (!isSet(w, callData)) return;
  act(w, false, [w](YqsLod* t) { t->setMode(w == yqiLodIdle ? YqsLod::IDLE : YqsLod::EDIT); });
}

void YqcLodLevel(Widget w, XtPointer, XtPointer callData) {
  int value = callData ? ((XmScaleCallbackStruct*)callData)->value : 1;
  if (!callData) XmScaleGetValue(yqiLodLevel, &value);
  // Scale position 1 is level 0. The 0 that follows only moves to the level, while YqcLodInsert
  // passes 1 there to insert at the current one.
  act(w, true, [value](YqsLod* t) { t->setCurrLevel(value - 1, 0, nullptr); });
}

void YqcLodEmpty(Widget w, XtPointer, XtPointer callData) {
  bool on = isSet(w, callData);
  act(w, false, [on](YqsLod* t) { t->setLastEmpty(on ? 1 : 0); });
}

// A text that is no number keeps the level's distance.
void YqcLodRange(Widget w, XtPointer, XtPointer) {
  act(w, false, [](YqsLod* t) {
    float distance = 0;
    // When the text does not parse, setRange is skipped and the refill in act puts the old
    // distance back into the field.
    if (YqcGetTextNumber(yqiLodRange, distance)) t->setRange(distance, -1);
  });
}

void YqcLodRangeSet(Widget w, XtPointer, XtPointer) {
  act(w, false, [](YqsLod* t) { t->setRangeView(-1); });
}

void YqcLodInsert(Widget w, XtPointer, XtPointer) {
  act(w, true, [](YqsLod* t) { t->setCurrLevel(t->getCurrLevel(), 1, nullptr); });
}

void YqcLodSet(Widget w, XtPointer, XtPointer) {
  act(w, false, [](YqsLod* t) { t->setLod(nullptr); });
}

void YqcLodRemove(Widget w, XtPointer, XtPointer) {
  act(w, false, [](YqsLod* t) { t->remove(-1); });
}

void YqcLodCancel(Widget, XtPointer clientData, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!shell) return;
  Widget closing = shell;
  // Cleared first, so that a nested cancel or a YqcLodInitUI set off by the steps below returns
  // without touching destroyed widgets.
  shell = nullptr;
  YqmXt::destroyShell(closing, clientData, 1);
  if (YqsLod* t = tool()) t->deactivate(0);
  if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->deselectAll();
}
