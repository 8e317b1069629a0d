// The Load Settings window: reads the user settings back from the factory
// file, the user's own file or a file chosen in its selector.
#include <Xm/FileSB.h>
#include <Xm/ToggleB.h>

#include <string>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcPreferences.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmSettings.h"
#include "YqmXt.h"
#include "YquSystem.h"

namespace {

const char* const kContext = "Preferences";

Widget shell = nullptr;

int allowed() { return YqcHelpModeRule(kContext); }

void hideSelector() {
  XtUnmanageChild(yqiLoadSettingsSelector);
  if (XtIsRealized(yqiLoadSettingsSelector)) XtUnmapWidget(yqiLoadSettingsSelector);
  if (XtIsRealized(yqiLoadSettingsSelectorShell)) XtUnmapWidget(yqiLoadSettingsSelectorShell);
}

// The settings that name programs the modeller starts, as their owners hold
// them now.
const char* const kCommandSettings[] = {"Settings.editor", "Project.savePreviewCmd"};

void commandsNow(std::string commands[2]) {
  commands[0] = YQM_MAIN.settings ? YQM_MAIN.settings->editor : "";
  commands[1] = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->savePreviewCmd : "";
}

// A file of someone else's may change the commands the modeller runs: each
// changed command is kept only when the user agrees.
void confirmCommands(const std::string before[2]) {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  std::string now[2];
  commandsNow(now);
  const char* labels[] = {"Keep", "Don't Keep"};
  for (int i = 0; i < 2; i++) {
    if (before[i] == now[i]) continue;
    std::string question = std::string("The settings file changes the command ") +
                           kCommandSettings[i] + " to:\n" + now[i] + "\nKeep this command?";
    if (YqmError::userAsk(2, labels, question.c_str()) != 0)
      store->setString(kCommandSettings[i], before[i].c_str(), 1);
  }
}

}  // namespace

Widget YqcLoadSettingsGetDialog() { return shell; }

void YqcLoadSettingsInit() {
  if (!allowed()) return;
  if (!YqmXt::createShell(shell, "LoadSettings", CreateyqiLoadSettings, YqcLoadSettingsCancel, 1))
    return;
  if (YQM_MAIN.settings) YQM_MAIN.settings->activate(YqmSettings::LOAD);
}

void YqcLoadSettingsCancel(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
  YqcHelpCloseRule(kContext);
}

// The radio box reports the released toggle first, so the set one's choice
// is the one that stays.
void YqcLoadSettingsFactory(Widget, XtPointer, XtPointer) {
  if (allowed() && YQM_MAIN.settings) YQM_MAIN.settings->loadFrom = 0;
}

void YqcLoadSettingsAutoRestore(Widget, XtPointer, XtPointer) {
  if (allowed() && YQM_MAIN.settings) YQM_MAIN.settings->loadFrom = 1;
}

void YqcLoadSettingsFromFile(Widget, XtPointer, XtPointer) {
  if (!allowed() || !YQM_MAIN.settings || !shell) return;
  YQM_MAIN.settings->loadFrom = 2;
  XtSetSensitive(shell, False);
  XtManageChild(yqiLoadSettingsSelector);
  XtUnmanageChild(XmFileSelectionBoxGetChild(yqiLoadSettingsSelector, XmDIALOG_HELP_BUTTON));
  char folder[YqmSettings::TEXT_SIZE];
  snprintf(folder, sizeof folder, "%s", YQM_MAIN.settings->userFile);
  YqcFileSelectorSetDirectory(yqiLoadSettingsSelector, YquSystem::dirname(folder));
}

void YqcLoadSettingsLoad(Widget, XtPointer, XtPointer) {
  if (!allowed()) return;
  if (YQM_MAIN.settings) YQM_MAIN.settings->load(nullptr);
  YqcLoadSettingsCancel(nullptr, nullptr, nullptr);
}

void YqcLoadSettingsFileOk(Widget, XtPointer, XtPointer callData) {
  if (!allowed()) return;
  char name[1024];
  YqcSelectionText(callData, name);
  if (YQM_MAIN.settings && name[0]) {
    std::string before[2];
    commandsNow(before);
    YQM_MAIN.settings->load(name);
    confirmCommands(before);
  }
  hideSelector();
  if (shell) XtSetSensitive(shell, True);
  YqcLoadSettingsCancel(nullptr, nullptr, nullptr);
}

void YqcLoadSettingsFileCancel(Widget, XtPointer, XtPointer) {
  if (!allowed()) return;
  hideSelector();
  if (shell) XtSetSensitive(shell, True);
  if (YQM_MAIN.settings) YQM_MAIN.settings->loadFrom = 1;
  YqcLoadSettingsCancel(nullptr, nullptr, nullptr);
}
