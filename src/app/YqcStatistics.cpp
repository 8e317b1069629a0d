// The Complexity dialog's functions: the figures of the complexity tool, the
// wanted triangle count from the wheel or the field, and applying it.
#include "YqcStatistics.h"


#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cstdio>

#include "YqcDialogHelpers.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmStatistics.h"
#include "YqmToolMgr.h"
#include "YqmWindowHooks.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "sgwidgets/SgThumbWheel.h"

namespace {

const char* const kContext = "Complexity";
Widget shell = nullptr;
SgThumbWheel* wheel = nullptr;

YqmStatistics* tool() {
  return YqmToolMgr::toolOf<YqmStatistics>(YqmToolMgr::STATISTICS);
}

void showCount(int count) {
  char text[32];
  snprintf(text, sizeof text, "%d", count);
  XmTextFieldSetString(yqiStatisticsChangeText, text);
}

}  // namespace

Widget YqcStatisticsGetDialog() { return shell; }
SgThumbWheel* YqcStatisticsWheel() { return wheel; }

void YqcStatisticsInit() {
  if (YQM_MAIN.help && YQM_MAIN.help->isHelpMode()) {
    YQM_MAIN.help->onTopic(kContext);
    return;
  }
  if (YQM_MAIN.help) YQM_MAIN.help->registerContext(kContext);
  YqmXt::createShell(shell, "Object Statistics", CreateyqiStatistics, YqcStatisticsCancel, 1);
  if (!wheel) {
    wheel = new SgThumbWheel(yqiStatisticsFrame, "statisticsFrame");
    wheel->setSize(100, 20);
    wheel->addValueChangedCallback(YqcStatisticsChangeCB, wheel);
    wheel->show();
  }
  if (YqmStatistics* t = tool()) t->activate();
  YqcStatisticsChangeInit();
}

void YqcStatisticsChangeInit() {
  if (!yqiStatisticsOk) return;
  // Setting the field reports a change; Ok stays off until the user acts.
  if (wheel) wheel->setValue(0);
  YqmStatistics* t = tool();
  showCount(t ? t->getTriangles() : 0);
  XtSetSensitive(yqiStatisticsOk, False);
}

void YqcStatisticsUpdateUI(const char* text, int anySelected) {
  if (!shell) return;
  if (text) XmTextSetString(yqiStatisticsText, (char*)text);
  Boolean on = anySelected ? True : False;
  XtSetSensitive(yqiStatisticsFrame, on);
  XtSetSensitive(yqiStatisticsChangeText, on);
  XtSetSensitive(yqiStatisticsEdit, on);
  YqcStatisticsChangeInit();
}

void YqcStatisticsChangeCB(void*, float value) {
  if (value == 0.0f) return;
  YqmStatistics* t = tool();
  double total = t ? t->getTriangles() : 0;
  int count = (int)(total * (0.005 * value / 0.033421 + 1.0));
  if (count < 0) count = 0;
  showCount(count);
  XtSetSensitive(yqiStatisticsOk, True);
}

void YqcStatisticsChangeText(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  XtSetSensitive(yqiStatisticsOk, True);
}

void YqcStatisticsOk(Widget w, XtPointer, XtPointer) {
  float wanted = 0;
  // Nothing, a negative count or text that is not a number would change
  // every selected object by the ratio 0: refused.
  if (!YqcGetTextNumber(yqiStatisticsChangeText, wanted) || wanted < 1.0f) {
    XBell(XtDisplay(yqiStatisticsChangeText), 0);
    YqcStatisticsChangeInit();
    return;
  }
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (YqmStatistics* t = tool()) t->change(wanted);
  YqcStatisticsChangeInit();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcStatisticsUpdate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqmStatistics* t = tool()) t->update();
}

// "Edit..." opens the dialog that edits the selected object; a Faces object
// opens in the Face Builder with its reduction panel.
void YqcStatisticsEdit(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  SoSeparatorKit* selected = manager ? manager->getSelectedObj(-1) : nullptr;
  if (!selected) return;
  YQU_HOOK(YqmWindowHooks, editObject)(YqnTarvoKit::getType(selected) == YqnTarvoKit::FACES);
}

void YqcStatisticsCancel(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  if (YqmStatistics* t = tool()) t->deactivate();
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
}

void YqcChiselerStatistics(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcStatisticsInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}
