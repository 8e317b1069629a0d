// The clipboard window and the drop pockets in the running modeller: what
// Copy puts on the display's clipboard shows there while the window is open,
// Import's preview of an Inventor file shows its scene there, and files
// dropped on a view load or become its background.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoSelection.h>
#include <X11/Shell.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "YqcCommands.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmMainWindow.h"
#include "YqxClipboard.h"
#include "YqxDesktop.h"
#include "sgwidgets/SgDropPocket.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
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

namespace {

using namespace scenetest;

class Drops : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override { newScene(); }
  static Widget view() { return YQM_MAIN.mainWindow->getViewer()->getDrawArea(); }
  static void drop(const std::string& uris) {
    sg::deliverDrop(view(), "text/uri-list", uris.data(), uris.size());
  }
};

TEST_F(Drops, SceneFilesLoadAndImagesBecomeTheBackground) {
  std::string file = scratch->write("drop me.iv", "#Inventor V2.1 ascii\nDEF Dropped Cube {}\n");
  drop("# a comment line\r\nfile://localhost" + std::string(file).replace(file.find(' '), 1, "%20") +
       "\r\n");
  EXPECT_NE(manager()->getObj("Dropped"), nullptr);

  std::string image = tvtest::fixturePath("sgi/hopper.rgb");
  drop("file://" + image + "\n");
  EXPECT_STREQ(YQM_MAIN.mainWindow->getViewer()->getImageName(), image.c_str());

  // Other hosts and schemes are refused; a plain FILE_NAME is taken.
  std::string other = scratch->write("other.iv", "#Inventor V2.1 ascii\nDEF Elsewhere Cone {}\n");
  drop("file://otherhost.example" + other + "\nhttp://example.org/x.iv\n");
  EXPECT_EQ(manager()->getObj("Elsewhere"), nullptr);
  sg::deliverDrop(view(), "FILE_NAME", other.c_str(), other.size());
  EXPECT_NE(manager()->getObj("Elsewhere"), nullptr);
}

TEST_F(Drops, FileTypesGiveTheDropTypesOfTheTable) {
  mkdir(scratch->file("folder").c_str(), 0755);
  mkdir(scratch->file("house.tarvo").c_str(), 0755);
  struct Case {
    std::string path;
    int drop;
  } cases[] = {
      {scratch->file("folder"), 2},
      {scratch->file("house.tarvo"), 0},
      {scratch->write("cone.iv", "#Inventor V2.1 ascii\nCone {}\n"), 0},
      {tvtest::fixturePath("sgi/hopper.rgb"), 1},
      {scratch->write("page.html", "<html></html>\n"), 3},
      {scratch->write("tone.aifc", std::string("FORM\0\0\0\4AIFC", 12)), 4},
      {scratch->write("run.sh", "#!/bin/sh\necho\n"), 7},
      {scratch->write("notes.txt", "plain words\n"), 7},
      {scratch->write("blob.bin", std::string("\x7f\x01\x02\x03", 4)), 8},
      {scratch->file("missing"), 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(YqxDesktop::dropType(sg::typeWords(c.path.c_str()).c_str()), c.drop) << c.path;
  EXPECT_EQ(YqxDesktop::dropType(nullptr), 8);
  EXPECT_EQ(YqxDesktop::dropType("# File \"x\" Type:Inventor"), 8);
  int refused = 0;
  EXPECT_EQ(sg::decodeUriList("file:///a%2Fb%20c\nfile:///bad%0\nfile:///nul%00x\n", &refused),
            (std::vector<std::string>{"/a/b c"}));
  EXPECT_EQ(refused, 2);
}

}  // namespace
