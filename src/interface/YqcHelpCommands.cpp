// The Help menu's commands and the optimisation tips.
#include <Xm/ToggleB.h>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcHelpWindows.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqmStatistics.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YquUtil.h"

namespace {

// Runs a help action between the busy and the normal cursor on w.
template <typename Action>
void busyHelp(Widget w, Action action) {
  // Returning before the cursor changes means that a missing help object has no visible effect.
  // The action can therefore use its pointer untested.
  if (!YQM_MAIN.help) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // The action runs to its end before the cursor returns to normal, so work it merely starts is
  // not covered.
  action(YQM_MAIN.help);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

}  // namespace

void YqcGetHelpOnContext(Widget w, XtPointer, XtPointer) {
  busyHelp(w, [](YqmHelp* h) { h->onContext(); });
}

void YqcGetHelpOnTopic(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  // Needs no help test of its own, because YqcHelpTopicInit makes one before it fills the list.
  YqcHelpTopicInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcAboutHelp(Widget w, XtPointer, XtPointer) {
  busyHelp(w, [](YqmHelp* h) { h->help("Help"); });
}

void YqcHelpMode(Widget w, XtPointer, XtPointer callData) {
  if (!YQM_MAIN.help) return;
  // A toggle's callback data carries the new state. A caller without it falls back on the widget's
  // state, and with neither the mode is switched off.
  int on = callData ? ((XmToggleButtonCallbackStruct*)callData)->set
                    : (w && XmToggleButtonGetState(w));
  // Reduces the state to 1 or 0, since a Motif toggle can also report an indeterminate value of 2.
  YQM_MAIN.help->setHelpMode(on ? 1 : 0);
}

void YqcHelpTutorial(Widget w, XtPointer, XtPointer) {
  busyHelp(w, [](YqmHelp* h) { h->onTutorial(); });
}

void YqcHelpManual(Widget w, XtPointer, XtPointer) {
  busyHelp(w, [](YqmHelp* h) { h->onManual(); });
}

void YqcAboutTarvo(Widget w, XtPointer, XtPointer) {
  // The product name doubles as the topic's key, so changing that string changes which topic is
  // looked up.
  busyHelp(w, [](YqmHelp* h) { h->help(YquUtil::_productName); });
}

void YqcAboutCompany(Widget w, XtPointer, XtPointer) {
  busyHelp(w, [](YqmHelp* h) { h->help("YQI"); });
}

void YqcHomePage(Widget, XtPointer, XtPointer) {
  const char* page = YQM_MAIN.resourceMgr ? YQM_MAIN.resourceMgr->getString("Help.homePage") : nullptr;
  // A missing or empty resource makes the command do nothing.
  if (YQM_MAIN.help && page && *page) YQM_MAIN.help->helpHtmlType(page);
}

void YqcTips(Widget, XtPointer, XtPointer) {
  // The help rule is asked first, so help mode can take the click even when there is no tool
  // manager.
  if (!YqcHelpModeRule("OptimizationTips") || !YQM_MAIN.toolMgr) return;
  YqmToolMgr::toolOf<YqmStatistics>(YqmToolMgr::STATISTICS)->tips();
}
