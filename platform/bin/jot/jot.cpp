// jot stand-in: "jot file" shows the file in an editor window. A file that
// is not there yet is said, and the window starts empty; a folder is refused.
#include <Xm/Xm.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "JotEditor.h"

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("usage: jot file\nShows the file in an editor window, to change and save.\n");
    return fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc != 2) {
    fprintf(stderr, "usage: jot file\n");
    return 1;
  }
  struct stat st;
  if (stat(argv[1], &st) == 0 && S_ISDIR(st.st_mode)) {
    fprintf(stderr, "jot: %s: %s\n", argv[1], strerror(EISDIR));
    return 1;
  }
  if (stat(argv[1], &st) != 0) fprintf(stderr, "jot: %s: %s; a new file\n", argv[1], strerror(errno));
  XtAppContext app;
  Widget top = XtVaOpenApplication(&app, "Jot", nullptr, 0, &argc, argv, nullptr,
                                   applicationShellWidgetClass, nullptr);
  jotCreate(top, argv[1]);
  XtRealizeWidget(top);
  XtAppMainLoop(app);
  return 0;
}
