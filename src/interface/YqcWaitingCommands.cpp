// Commands and window queries whose windows and actions come with the
// dialogs, tools and project management still waiting to be built. Each
// command says on the information line that it is not available yet, and
// each window query answers that its window is not open; the module that
// builds the window replaces its line here.
#include "YqcCommands.h"
#include "YqcMoldDialog.h"
#include "YqmInfo.h"
#include "YqmMain.h"

namespace {
void notAvailableYet() {
  if (YQM_MAIN.info) YQM_MAIN.info->info("This command is not available yet.\n", nullptr, nullptr, nullptr, 1);
}
}  // namespace

#define WAITING_COMMAND(name) \
  void name(Widget, XtPointer, XtPointer) { notAvailableYet(); }
#define WAITING_QUERY(name) \
  Widget name() { return nullptr; }

// Waiting for the installer and tool-window commands of the File menu.
WAITING_COMMAND(YqcInstallSubsystems) WAITING_COMMAND(YqcInstallDesktopIcons)
WAITING_COMMAND(YqcHideShowTools)
// Waiting for the modelling dialogs.
WAITING_COMMAND(YqcChiselerPotter)
WAITING_COMMAND(YqcChiselerSplineSurfer)
WAITING_COMMAND(YqcChiselerMold)
// Waiting for the mold operation: its window's tool list, "Hot" toggle and
// close button (the window's layout exists).
WAITING_COMMAND(YqcMoldToolSelect) WAITING_COMMAND(YqcMoldActive) WAITING_COMMAND(YqcMoldCancel)
// Waiting for the tips of the Help menu.
WAITING_COMMAND(YqcTips)
// Waiting for the preferences.
WAITING_COMMAND(YqcPreferences)
// Waiting for the help windows.
WAITING_COMMAND(YqcGetHelpOnContext) WAITING_COMMAND(YqcGetHelpOnTopic)
WAITING_COMMAND(YqcAboutHelp) WAITING_COMMAND(YqcHelpMode) WAITING_COMMAND(YqcHelpTutorial)
WAITING_COMMAND(YqcHelpManual) WAITING_COMMAND(YqcAboutTarvo) WAITING_COMMAND(YqcAboutCompany)
WAITING_COMMAND(YqcHomePage) WAITING_COMMAND(YqcProductSupport)

WAITING_QUERY(YqcPrintGetDialog)
WAITING_QUERY(YqcPotterGetDialog)
WAITING_QUERY(YqcHelpTopicGetDialog)
WAITING_QUERY(YqcHelpOnContextGetDialog)

