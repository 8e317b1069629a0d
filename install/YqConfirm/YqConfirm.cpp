// YqConfirm: shows one question and prints the label of the button pressed.
#include <Xm/AtomMgr.h>
#include <Xm/Xm.h>
#include <stdio.h>

#include "TarvoApp.h"
#include "YqConfirm.h"

int main(int argc, char** argv) {
  if (!parseArgs(argc, argv)) return 1;  // after the usage, no label
  TarvoAppInit("YqConfirm");
  XtAppContext app;
  Widget top = XtVaAppInitialize(&app, "YqConfirm", nullptr, 0, &argc, argv, nullptr, nullptr);
  WM_DELETE_WINDOW = XmInternAtom(XtDisplay(top), (char*)"WM_DELETE_WINDOW", False);
  if (!WM_DELETE_WINDOW) {
    printf("Internal Error: Could not create protocol atom.\n");
    fflush(stdout);
  }
  TarvoAppClose();

  Widget form = YqNumButtons == 3 ? CreateyqConfirmBox(top) : CreateyqConfirmBox1(top);
  XtRealizeWidget(XtParent(form));
  XtManageChild(form);
  XtAppMainLoop(app);
  return 0;
}
