// Tarvo_support: writes support requests into a log and sends the log.
#include <Xm/Xm.h>
#include <stdlib.h>

#include "TarvoApp.h"
#include "YqcSupport.h"
#include "YqiSupport.h"

int main(int argc, char** argv) {
  TarvoAppInit("Tarvo_support");
  XtToolkitInitialize();
  XtAppContext app = XtCreateApplicationContext();
  Display* display = XtOpenDisplay(app, nullptr, "Tarvo_support", "Tarvo_support", nullptr, 0,
                                   &argc, argv);
  TarvoAppClose();
  if (!display) {
    XtAppWarning(app, "cannot open display");
    exit(1);
  }
  Widget top = XtVaAppCreateShell("Tarvo_support", "Tarvo_support",
                                  applicationShellWidgetClass, display, nullptr);
  Widget shell = XtVaCreatePopupShell("Support", topLevelShellWidgetClass, top, XmNx, 16, XmNy,
                                      69, XmNtitle, "Tarvo Support", nullptr);
  YqiSupport = CreateyqiSupport(shell);
  TarvoAppSetCloseCB(shell, YqcSupportDismiss);
  XtManageChild(YqiSupport);
  XtPopup(shell, XtGrabNone);

  YqcSupportInit();
  XtAppMainLoop(app);
  return 0;
}
