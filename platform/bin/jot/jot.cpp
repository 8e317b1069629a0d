// jot stand-in: "jot file" shows the file in an editor window.
#include <Xm/Xm.h>
#include <stdio.h>

#include "JotEditor.h"

int main(int argc, char** argv) {
  XtAppContext app;
  Widget top = XtVaOpenApplication(&app, "Jot", nullptr, 0, &argc, argv, nullptr,
                                   applicationShellWidgetClass, nullptr);
  if (argc != 2) {
    fprintf(stderr, "usage: jot file\n");
    return 1;
  }
  jotCreate(top, argv[1]);
  XtRealizeWidget(top);
  XtAppMainLoop(app);
  return 0;
}
