// Tarvo_support: writes support requests into a log and sends the log.
#include <Xm/Xm.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TarvoApp.h"
#include "YqcSupport.h"
#include "YqiSupport.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: Tarvo_support [X toolkit options]\n"
      "Opens the window that records support requests into the support log and sends it.\n";
  // Help is answered before a display is opened, so it works without an X server. A failed flush
  // gives status 1.
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    fputs(usage, stdout);
    return fflush(stdout) == 0 ? 0 : 1;
  }
  TarvoAppInit("Tarvo_support");
  XtToolkitInitialize();
  XtAppContext app = XtCreateApplicationContext();
  // The toolkit removes the options it knows from argc and argv, which is why the arguments are
  // checked only after this call.
  Display* display = XtOpenDisplay(app, nullptr, "Tarvo_support", "Tarvo_support", nullptr, 0,
                                   &argc, argv);
  TarvoAppClose();
  if (!display) {
    XtAppWarning(app, "cannot open display");
    exit(1);
  }
  if (argc > 1) {  // what the toolkit did not take
    fprintf(stderr, "Tarvo_support: unexpected argument '%s'\n%s", argv[1], usage);
    exit(2);
  }
  Widget top = XtVaAppCreateShell("Tarvo_support", "Tarvo_support",
                                  applicationShellWidgetClass, display, nullptr);
  Widget shell = XtVaCreatePopupShell("Support", topLevelShellWidgetClass, top, XmNx, 16, XmNy,
                                      69, XmNtitle, "Tarvo Support", nullptr);
  YqiSupport = CreateyqiSupport(shell);
  // The shell gets the same callback as the Close button, which adds a pending description and
  // writes the settings.
  TarvoAppSetCloseCB(shell, YqcSupportDismiss);
  XtManageChild(YqiSupport);
  XtPopup(shell, XtGrabNone);

  // This has to follow CreateyqiSupport, since it fills the fields and menus created there.
  YqcSupportInit();
  XtAppMainLoop(app);
  return 0;
}
