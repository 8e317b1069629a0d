// The clipboard window in the running modeller: what Copy puts on the
// display's clipboard shows there while the window is open, and Import's
// preview of an Inventor file shows its scene there.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoSelection.h>
#include <X11/Shell.h>

#include <string>

#include "SceneTestWindow.h"
#include "YqcCommands.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqxClipboard.h"
#include "YqxViewer.h"

using namespace scenetest;

namespace {

class ClipboardWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override { newScene(); }
  static int shown() {
    SoSelection* scene = YQM_MAIN.clipboard->getScene();
    return scene && YqcClipboardGetDialog() ? scene->getNumChildren() : -1;
  }
  static std::string firstShownName() {
    SoSelection* scene = YQM_MAIN.clipboard->getScene();
    if (!scene || scene->getNumChildren() == 0) return "";
    return scene->getChild(0)->getName().getString();
  }
};

TEST_F(ClipboardWindow, CopiesShowOnlyWhileTheWindowIsOpen) {
  addObject("Vase");
  addObject("Bowl", 2);
  manager()->selectObj("Vase");
  YqcCopy(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcClipboardGetDialog(), nullptr) << "a copy does not open the window";

  press(XtNameToWidget(YQM_MAIN.shell, "*showClipboard"));
  ASSERT_NE(YqcClipboardGetDialog(), nullptr);
  YqxViewer* viewer = YQM_MAIN.clipboard->getViewer();
  EXPECT_EQ(viewer->getSize(), SbVec2s(440, 314));
  char* title = nullptr;
  XtVaGetValues(YqcClipboardGetDialog(), XtNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Tarvo Clipboard");
  ASSERT_TRUE(waitFor([] { return shown() > 0; }));
  EXPECT_EQ(YQM_MAIN.clipboard->getScene()->getNumSelected(), shown()) << "all shown selected";

  manager()->deselectAll();
  manager()->selectObj("Bowl");
  YqcCopy(nullptr, nullptr, nullptr);
  EXPECT_TRUE(waitFor([] { return firstShownName().find("Bowl") != std::string::npos; }))
      << firstShownName();

  // Showing it again reuses the window.
  YqcShowClipboard(nullptr, nullptr, nullptr);
  EXPECT_EQ(YQM_MAIN.clipboard->getViewer(), viewer);
}

TEST_F(ClipboardWindow, PreviewOfAnInventorFileShowsItsScene) {
  std::string file = scratch->write("pot.iv", "#Inventor V2.1 ascii\nDEF Pot Cone {}\n");
  ASSERT_EQ(manager()->previewFile(file.c_str()), 1);
  ASSERT_NE(YqcClipboardGetDialog(), nullptr);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(manager()->getObj("Pot"), nullptr) << "the project keeps its objects";
}

}  // namespace
