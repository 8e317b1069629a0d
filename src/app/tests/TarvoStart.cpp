/*
 * Points the process at a scratch installation, brings the modeller up inside the test and opens a
 * second window beside it. The steps share the process environment and YQM_MAIN, so
 * openPeerRenderArea needs startTarvo to have run.
 */
#include "TarvoStart.h"

#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <X11/Shell.h>
#include <sys/stat.h>

#include <cstdlib>

#include "TestInstallation.h"
#include "YqcRegistration.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmXt.h"
#include "YqxViewer.h"
#include "tvtest/XEvents.h"

std::string useTestInstallation(const tvtest::ScratchDir& scratch) {
  mkdir(scratch.file("home").c_str(), 0755);
  std::string root = makeTestInstallation(scratch.file("root"));
  setenv("HOME", scratch.file("home").c_str(), 1);
  // The root's bin comes first, so its YqConfirm and xconfirm are found before programs of the
  // same name in the system folders.
  setenv("PATH", (root + "/bin:/usr/bin:/bin").c_str(), 1);
  setenv("VADADEVIZ", root.c_str(), 1);
  setenv("TMPDIR", scratch.path().c_str(), 1);  // a confirm reply file of its own
  return root;
}

XtAppContext startTarvo(int settleMs) {
  YqcRegisterCallbacks();
  Widget shell = YqmXt::init();
  // A writable array, because argv holds char* and a string literal is const.
  char name[] = "Tarvo";
  char* argv[] = {name, nullptr};
  YQM_MAIN.init(1, argv, shell);
  XtAppContext app = XtWidgetToApplicationContext(shell);
  tvtest::processEvents(app, settleMs);
  return app;
}

SoXtRenderArea* openPeerRenderArea(XtAppContext app) {
  SoXtViewer* main = YQM_MAIN.mainWindow->getViewer()->getToolkitViewer();
  Widget shell = XtVaAppCreateShell("peer", "Peer", topLevelShellWidgetClass, XtDisplay(YQM_MAIN.shell),
                                    nullptr);
  SoXtRenderArea* area = new SoXtRenderArea(shell);
  // The size of the main view's drawing area, without the viewer's
  // decoration or the render area's border: both draw as many pixels.
  area->setBorder(FALSE);
  area->setSize(main->getViewportRegion().getWindowSize());
  area->show();
  // Realizing creates the X windows; the 300 ms of event handling then lets them appear before the
  // caller draws.
  XtRealizeWidget(shell);
  tvtest::processEvents(app, 300);
  return area;
}
