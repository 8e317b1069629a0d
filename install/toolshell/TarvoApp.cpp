/*
 * Gives a tool its look through a temporary resource file. Initialising writes the fallback
 * resources into a fresh private folder and points XFILESEARCHPATH at it, the toolkit reads the
 * file while starting, and closing deletes both. Two path buffers carry the state between these
 * calls, and an empty one means nothing to remove. The icon and close helpers work on a shell
 * alone and leave that state untouched.
 */
#include "TarvoApp.h"

#include <Xm/Protocols.h>
#include <Xm/Xm.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

char appDefaultsFile[1024] = "";

extern const unsigned char tarvoIconBits[];
extern const int tarvoIconWidth, tarvoIconHeight;

namespace {

// The private folder that holds the file, removed with it.
char appDefaultsFolder[1024] = "";

// write may take only part of the text, so the loop goes on from where it stopped and retries
// after a signal.
bool writeAll(int fd, const char* text) {
  size_t left = strlen(text);
  while (left > 0) {
    ssize_t written = write(fd, text, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    left -= size_t(written);
  }
  return true;
}

}  // namespace

int TarvoAppInitIn(const char* folder, const char* className) {
  if (!folder || !className || !*className || strchr(className, '/')) return 0;
  // The buffers hold one path each, so an earlier file goes before a new one is made.
  TarvoAppClose();
  // A fixed name in a shared folder could be planted beforehand: the file
  // goes into a folder of our own, named after the class as Xt looks for it.
  char privateFolder[1024];
  if (snprintf(privateFolder, sizeof privateFolder, "%s/tarvoResXXXXXX", folder) >=
      int(sizeof privateFolder))
    return 0;
  if (!mkdtemp(privateFolder)) return 0;
  char path[1024];
  if (snprintf(path, sizeof path, "%s/%s", privateFolder, className) >= int(sizeof path)) {
    rmdir(privateFolder);
    return 0;
  }
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool written = fd >= 0 && writeAll(fd, tarvoFallbackResources);
  // close can still report a failed write, so its result counts too.
  if (fd >= 0 && close(fd) != 0) written = false;
  if (!written) {
    unlink(path);
    rmdir(privateFolder);
    return 0;
  }
  snprintf(appDefaultsFolder, sizeof appDefaultsFolder, "%s", privateFolder);
  snprintf(appDefaultsFile, sizeof appDefaultsFile, "%s", path);
  char searchPath[2048];
  // The doubled percent signs leave %N in the value, where Xt puts the class name.
  snprintf(searchPath, sizeof searchPath, "/usr/lib/X11/app-defaults/%%N:%s/%%N", privateFolder);
  setenv("XFILESEARCHPATH", searchPath, 1);
  return 1;
}

int TarvoAppInit(const char* className) { return TarvoAppInitIn("/tmp", className); }

void TarvoAppClose() {
  // The file goes first, since rmdir takes only an empty folder.
  if (appDefaultsFile[0]) unlink(appDefaultsFile);
  if (appDefaultsFolder[0]) rmdir(appDefaultsFolder);
  appDefaultsFile[0] = 0;
  appDefaultsFolder[0] = 0;
}

void TarvoAppSetIcon(Widget shell) {
  if (!shell) return;
  Pixmap icon = XCreateBitmapFromData(XtDisplay(shell), RootWindowOfScreen(XtScreen(shell)),
                                      (const char*)tarvoIconBits, tarvoIconWidth, tarvoIconHeight);
  if (icon) XtVaSetValues(shell, XmNiconPixmap, icon, nullptr);
}

void TarvoAppSetCloseCB(Widget shell, XtCallbackProc callback) {
  if (!shell) return;
  TarvoAppSetIcon(shell);
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom deleteWindow = XmInternAtom(XtDisplay(shell), (char*)"WM_DELETE_WINDOW", False);
  if (deleteWindow != None && callback)
    XmAddWMProtocolCallback(shell, deleteWindow, callback, nullptr);
}
