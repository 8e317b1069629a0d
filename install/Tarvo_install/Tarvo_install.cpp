// Tarvo_install: installs, extends and removes a Tarvo installation in a
// folder of the user's choice. Started without -noShell it runs itself again
// inside a terminal that shows the copying.
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <stdio.h>
#include <stdlib.h>

#include "TarvoApp.h"
#include "YqcDialogHelpers.h"
#include "YqcInstall.h"
#include "YqiInstall.h"
#include "YqiInstallArgs.h"
#include "YqmInstallMgr.h"
#include "uibuilder/Uib.h"

int main(int argc, char** argv) {
  if (!YqiParseArgs(argc, argv)) YqiRelaunch(argc, argv);

  TarvoAppInit("Tarvo_install");
  XtToolkitInitialize();
  static XtAppContext app = XtCreateApplicationContext();
  int toolkitArgc = argc;
  Display* display = XtOpenDisplay(app, nullptr, "Tarvo_install", "Tarvo_install", nullptr, 0,
                                   &toolkitArgc, argv);
  if (!display) {
    TarvoAppClose();
    fprintf(stderr, "Tarvo_install: cannot open display\n");
    return 1;
  }
  // Said once the installer can show its window.
  printf("\nOk. Running Tarvo installation...\n");
  fflush(stdout);
  Widget top = XtVaAppCreateShell("Tarvo_install", "Tarvo_install", applicationShellWidgetClass,
                                  display, nullptr);
  uib::registerConverters();
  TarvoAppClose();

  YqiInstallWidget = CreateyqiInstallWidget(top);
  XtManageChild(YqiInstallWidget);
  XtPopup(yqiInstallShell, XtGrabNone);
  TarvoAppSetCloseCB(yqiInstallShell, YqcInstallSystemCancel);
  // Boxes show over the installer window.
  YqcInit(yqiInstallShell, &app);

  YqmInstallMgr::start(argc, argv);
  if (YqInvokeSubsystems || YqInvokeIconInstall) YqmInstallMgr::setInstallInfo(YqInvokeLocation);
  if (YqInvokeIconInstall && YqmInstallMgr::isInstalled()) YqcInstallIcon(nullptr, nullptr, nullptr);
  if (YqRequestedSource >= 0) {
    Widget sources[] = {yqiInstallToggleTape, yqiInstallToggleRemoteTape, yqiInstallToggleTarFile,
                        yqiInstallToggleCD};
    for (int kind = 0; kind < 4; kind++)
      if (kind != YqRequestedSource) XmToggleButtonSetState(sources[kind], False, False);
    XmToggleButtonSetState(sources[YqRequestedSource], True, True);
  }
  XtAppMainLoop(app);
  return 0;
}
