// The window settings of a user's settings file at start-up: a window saved
// as open ("VISIBLE") opens again through its command when the modeller
// starts.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <sys/stat.h>

#include <string>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcAnchor.h"
#include "YqcCommands.h"
#include "YqcRegistration.h"
#include "YqcInline.h"
#include "YqcObjectList.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqmXt.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

bool shown(Widget shell) {
  if (!shell || !XtIsRealized(shell)) return false;
  XWindowAttributes a;
  return XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a) && a.map_state == IsViewable;
}

TEST(WindowSettings, WindowsSavedAsOpenOpenAtStartUp) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  tvtest::ScratchDir scratch;
  useTestInstallation(scratch);
  mkdir(scratch.file("home/.Tarvo2.0").c_str(), 0755);
  const char* open[] = {"Scene.objectList", "Edit.clipboard", "Scene.wwwInline",
                        "Scene.wwwAnchor", "Footlamp.lights", "Footlamp.environment",
                        "Footlamp.cameraViewpoints"};
  std::string settings;
  for (const char* name : open) settings += std::string("*") + name + ": \"VISIBLE\"\n";
  scratch.write("home/.Tarvo2.0/Tarvo2rc", settings);

  YqcRegisterCallbacks();
  Widget shell = YqmXt::init();
  XtAppContext app = XtWidgetToApplicationContext(shell);
  startAnsweringBoxes(app);
  char name[] = "Tarvo";
  char* argv[] = {name, nullptr};
  YQM_MAIN.init(1, argv, shell);

  struct Window {
    const char* setting;
    Widget (*query)();
  } windows[] = {
      {"Scene.objectList", YqcObjectListGetDialog},
      {"Edit.clipboard", YqcClipboardGetDialog},
      {"Scene.wwwInline", YqcInlineGetDialog},
      {"Footlamp.lights", YqcLightEditorGetDialog},
      {"Footlamp.environment", YqcEnvironmentGetDialog},
      {"Footlamp.cameraViewpoints", YqcCameraControlGetDialog},
  };
  for (const Window& w : windows)
    EXPECT_TRUE(tvtest::processEventsUntil(app, [&] { return shown(w.query()); })) << w.setting;
  // The anchor window edits the selected object's anchor: a new session has
  // none, so its command says so and leaves no window.
  EXPECT_TRUE(tvtest::processEventsUntil(
      app, [] { return boxSaid("Please create/select an object first!"); }));
  EXPECT_EQ(YqcAnchorGetDialog(), nullptr);
}

}  // namespace
