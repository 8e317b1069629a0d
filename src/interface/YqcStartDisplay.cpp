// Start-up of the program: product identity, the exit hook, the toolkit and
// the modeller's own node classes.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <X11/Shell.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "YqmError.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YqtUtil.h"
#include "YqxDriverLoad.h"
#include "YquExit.h"
#include "YquImageUtil.h"
#include "YquUtil.h"

namespace {

// The product's notice line, printed with the farewell.
const char* const kNotice = "(c) Quennel Software. All rights reserved.";

// The application shell on the display, as the toolkit's own start would
// make it (the program's name and class, none of its arguments), with the
// GL driver set opening in a helper thread as early as it can.
Widget openShell() {
  XtToolkitInitialize();
  XtAppContext app = XtCreateApplicationContext();
  static char name[] = "Tarvo";
  static char* words[] = {name, nullptr};
  int count = 1;
  Display* display = XtOpenDisplay(app, nullptr, nullptr, "Tarvo2rc", nullptr, 0, &count, words);
  if (!display) {
    String where = XDisplayName(nullptr);
    Cardinal one = 1;
    XtAppErrorMsg(app, "invalidDisplay", "xtInitialize", "XtToolkitError", "Can't open display: %s",
                  &where, &one);
  }
  // After the shell, whose making opens the cursor library: a library opened
  // while the helper opens the driver waits for all of the driver's loading.
  Arg args[2];
  XtSetArg(args[0], XtNargc, count);
  XtSetArg(args[1], XtNargv, words);
  Widget shell = XtAppCreateShell(nullptr, "Tarvo2rc", applicationShellWidgetClass, display, args, 2);
  YqxDriverLoad::start(display);
  return shell;
}

}  // namespace

// The starters the installer writes beside this program ("sbin/Tarvo-Velmar"
// and the other editions), which set VADADEVIZ: the way in for a user who
// started bin/Tarvo directly. Empty when there is none.
static std::string installedStarter() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string bin(self, size_t(n));
  bin.erase(bin.find_last_of('/'));
  std::string sbin = bin.substr(0, bin.find_last_of('/')) + "/sbin";
  for (const char* edition : {"Tarvo-Velmar", "Tarvo-Koster", "Tarvo-Brissa", "Tarvo-Orlent"})
    if (access((sbin + "/" + edition).c_str(), X_OK) == 0) return sbin + "/" + edition;
  return "";
}

Widget YqmXt::init(int argc, char** argv) {
  if (!getenv("VADADEVIZ")) {
    std::string starter = installedStarter();
    if (!starter.empty()) starter = "\nStart it with " + starter + ", which sets it.";
    YquExit::fatalError("Environment variable VADADEVIZ not defined. Cannot run Tarvo.", starter.c_str(),
                        nullptr, nullptr);
  }
  YqmXt::useInstalledFonts();
  YqmError::initClass();
  YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", kNotice, "Tarvo2rc");
  YquImageUtil::initClass();
  YquExit::initClass(nullptr, YqmMain::exit);
  // Inventor and the modeller's node classes come first, without a display:
  // the scene named on the command line is read ahead in a child forked now,
  // while the process is small and has no other thread (a fork beside the
  // helper thread that opens the GL driver could leave the child waiting on
  // the loader's lock).
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  initTarvoClass();
  if (argv) YqmMain::readCommandLineAhead(argc, argv);
  Widget shell = openShell();
  SoXt::init(shell);
  return shell;
}

void YqmXt::initTarvoClass() { YqtUtil::init(); }

// Inventor reads its text fonts once, at the first text drawn (the logo's
// caption), from the one folder FL_FONT_PATH names: the installation's, which
// always holds the fallback "Utopia-Regular", unless the user named another.
// (A folder without the fallback crashes Inventor's first text: an
// installation that lacks its fonts keeps Inventor's own folder.)
void YqmXt::useInstalledFonts() {
  const char* own = getenv("FL_FONT_PATH");
  const char* root = getenv("VADADEVIZ");
  if ((own && *own) || !root) return;
  std::string fonts = std::string(root) + "/fonts";
  if (access((fonts + "/Utopia-Regular").c_str(), R_OK) == 0) setenv("FL_FONT_PATH", fonts.c_str(), 1);
}

