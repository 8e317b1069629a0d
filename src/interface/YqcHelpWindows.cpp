/*
 * Runs the window that shows one help topic and the window that lists the topics. Picking a list
 * entry hands its name to YQM_MAIN.help. Saving goes from YqcCueCardsSave, which shows the file
 * dialog, to YqcCueCardsSaveOk, which passes the chosen name to the help object and hides the
 * dialog again. A shell pointer is non-null only while its window exists, so the cancel callbacks
 * destroy the shell, clear the pointer and then tell the help object.
 */
#include "YqcHelpWindows.h"

#include <Xm/FileSB.h>
#include <Xm/List.h>

#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmXt.h"

namespace {

// Set through createShell and cleared by YqcCancelHelpTopic.
Widget topicShell = nullptr;

void hideSaveDialog() {
  if (!yqiCueCardsFileSelection) return;
  XtUnmanageChild(yqiCueCardsFileSelection);
  // Unmapping needs an X window, which a widget has only once realized, hence the test on both box
  // and shell.
  if (XtIsRealized(yqiCueCardsFileSelection)) XtUnmapWidget(yqiCueCardsFileSelection);
  if (XtIsRealized(yqiCueCardsFileSelectionShell)) XtUnmapWidget(yqiCueCardsFileSelectionShell);
}

}  // namespace

void YqcCancelCueCards(Widget, XtPointer clientData, XtPointer) {
  if (yqiCueCards) {
    YqmXt::destroyShell(yqiCueCards, clientData, 1);
    yqiCueCards = nullptr;
  }
  // Runs even when no window was open, so the tutorial state is cleared in either case.
  if (YQM_MAIN.help) YQM_MAIN.help->clearTutorial();
}

void YqcCueCardsSave(Widget, XtPointer, XtPointer) {
  if (!yqiCueCardsFileSelection) return;
  XtManageChild(yqiCueCardsFileSelection);
  // A file selection box comes with a Help button, which is taken out here each time the box is
  // shown.
  XtUnmanageChild(XmFileSelectionBoxGetChild(yqiCueCardsFileSelection, XmDIALOG_HELP_BUTTON));
}

void YqcCueCardsSaveOk(Widget, XtPointer, XtPointer callData) {
  XmFileSelectionBoxCallbackStruct* call = (XmFileSelectionBoxCallbackStruct*)callData;
  char* name = nullptr;
  if (call && call->value)
    name = (char*)XmStringUnparse(call->value, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                  XmOUTPUT_ALL);
  if (name && *name && YQM_MAIN.help) YQM_MAIN.help->save(name);
  // XmStringUnparse returns memory that the caller must free. XtFree accepts null, so the path
  // without a name needs no test.
  XtFree(name);
  // The dialog goes away whether or not a name was given.
  hideSaveDialog();
}

void YqcCancelSaveCuecards(Widget, XtPointer, XtPointer) { hideSaveDialog(); }

Widget YqcHelpTopicGetDialog() { return topicShell; }
Widget YqcHelpOnContextGetDialog() { return yqiCueCards; }

void YqcHelpTopicInit() {
  // The list is filled on each nonzero result, and after createShell, because yqiHelpTopicList
  // belongs to the window it builds.
  if (YqmXt::createShell(topicShell, "CueCards", CreateyqiHelpTopic, YqcCancelHelpTopic, 1) &&
      YQM_MAIN.help) {
    YQM_MAIN.help->listTopics(yqiHelpTopicList);
    YQM_MAIN.help->setTopicWindow(1);
  }
}

void YqcHelpTopicSelect(Widget, XtPointer, XtPointer callData) {
  XmListCallbackStruct* call = (XmListCallbackStruct*)callData;
  if (!call || !call->item || !YQM_MAIN.help) return;
  char* topic = (char*)XmStringUnparse(call->item, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT,
                                       nullptr, 0, XmOUTPUT_ALL);
  if (topic) YQM_MAIN.help->onTopic(topic);
  XtFree(topic);
}

void YqcCancelHelpTopic(Widget, XtPointer clientData, XtPointer) {
  if (topicShell) {
    YqmXt::destroyShell(topicShell, clientData, 1);
    topicShell = nullptr;
  }
  if (YQM_MAIN.help) YQM_MAIN.help->setTopicWindow(0);
}
