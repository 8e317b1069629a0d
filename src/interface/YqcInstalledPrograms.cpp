// The commands that start programs of the installation's bin folder: the
// installer and the support-request tool.
#include <cstdlib>
#include <string>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YquSystem.h"
#include "YquUtil.h"

namespace {

std::string installationRoot() {
  const char* root = getenv("VADADEVIZ");
  return root && *root ? root : ".";
}

// Starts $VADADEVIZ/bin/<program> with the arguments in the background,
// without a shell; 1 when it started.
int startInstalled(const char* program, const char* first = nullptr, const char* second = nullptr) {
  std::string path = installationRoot() + "/bin/" + program;
  const char* argv[] = {path.c_str(), first, second, nullptr};
  return YquSystem::run(argv, 0, -1, -1, 1) == 0;
}

void startInstaller(const char* option) {
  std::string root = installationRoot();
  if (!startInstalled("Tarvo_install", option, root.c_str()))
    YqmError::userError("Could not start the installer ", (root + "/bin/Tarvo_install").c_str(),
                        ".\n", nullptr, 1);
}

}  // namespace

void YqcInstallSubsystems(Widget, XtPointer, XtPointer) { startInstaller("-subsystems"); }

void YqcInstallDesktopIcons(Widget, XtPointer, XtPointer) { startInstaller("-icons"); }

void YqcProductSupport(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("ProductSupport")) return;
  YqmXt::setCursor(YqmXt::BUSY);
  if (!startInstalled("Tarvo_support")) {
    YqmError::userError("Could not bring invoke support support program", nullptr, nullptr,
                        nullptr, 1);
    if (YQM_MAIN.help) YQM_MAIN.help->help(YquUtil::_productName);
  }
  YqmXt::setCursor(YqmXt::NORMAL);
}
