#include "TarvoStart.h"

#include <sys/stat.h>

#include <cstdlib>

#include "TestInstallation.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "tvtest/XEvents.h"

std::string useTestInstallation(const tvtest::ScratchDir& scratch) {
  mkdir(scratch.file("home").c_str(), 0755);
  std::string root = makeTestInstallation(scratch.file("root"));
  setenv("HOME", scratch.file("home").c_str(), 1);
  setenv("PATH", (root + "/bin:/usr/bin:/bin").c_str(), 1);
  setenv("VADADEVIZ", root.c_str(), 1);
  setenv("TMPDIR", scratch.path().c_str(), 1);  // a confirm reply file of its own
  return root;
}

XtAppContext startTarvo(int settleMs) {
  Widget shell = YqmXt::init();
  char name[] = "Tarvo";
  char* argv[] = {name, nullptr};
  YQM_MAIN.init(1, argv, shell);
  XtAppContext app = XtWidgetToApplicationContext(shell);
  tvtest::processEvents(app, settleMs);
  return app;
}
