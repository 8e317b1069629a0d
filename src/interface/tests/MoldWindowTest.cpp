// The Mold window in the running modeller on the test display, driven
// through the callbacks of its real widgets.
#include <gtest/gtest.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Xm/List.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqcMoldDialog.h"
#include "YqtUndo.h"
#include "YqcMaterialEditor.h"
#include "YqlMaterialEditor.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqsMold.h"
#include "tvtest/MotifText.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

tvtest::ScratchDir* scratch;
XtAppContext app;

class MoldWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    std::string root = useTestInstallation(*scratch);
    // Folders of its own in place of the links to the staged ones, which the
    // copies below would otherwise rewrite under other tests reading them.
    for (const char* folder : {"/moldtool", "/primitives"}) {
      unlink((root + folder).c_str());
      mkdir((root + folder).c_str(), 0755);
    }
    for (const char* name : {"Sphere", "Cube", "Cone", "Cylinder"}) {
      std::string file = std::string(name) + ".object.iv";
      tvtest::writeFile(root + "/moldtool/" + file, tvtest::readFile(tvtest::stagePath("moldtool/" + file)));
      tvtest::writeFile(root + "/primitives/" + file, tvtest::readFile(tvtest::stagePath("primitives/" + file)));
    }
    app = startTarvo();
    startAnsweringBoxes(app);
  }
  void TearDown() override {
    YqcMoldCancel(nullptr, nullptr, nullptr);
    tvtest::processEvents(app, 30);
  }
  static YqsMold* op() { return YqmToolMgr::toolOf<YqsMold>(YqmToolMgr::MOLD); }
  // One triangle, selected.
  static YqnTarvoKit* triangle() {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
    SbVec3f corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point.setValues(0, 3, corners);
    SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
    int32_t index[4] = {0, 1, 2, -1};
    strips->coordIndex.setValues(0, 4, index);
    kit->setPart("shape", strips);
    YQM_MAIN.projectMgr->addObj(kit, "triangle", nullptr);
    YQM_MAIN.projectMgr->deselectAll();
    YQM_MAIN.projectMgr->selectObj(kit);
    return kit;
  }
  static void press(Widget button) {
    XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(button, XmNactivateCallback, &call);
  }
  static std::vector<std::string> items(Widget list) { return tvtest::listItems(list); }
  static std::string selectedItem(Widget list) {
    int* positions = nullptr;
    int count = 0;
    std::string result;
    if (XmListGetSelectedPos(list, &positions, &count) && count) result = items(list)[positions[0] - 1];
    XtFree((char*)positions);
    return result;
  }
};

TEST_F(MoldWindow, TheListHoldsTheToolsAndHotFollowsTheOperation) {
  // The second opening keeps the tool chosen in the first.
  const char* chosen = "Sphere";
  for (Widget w : {yqiTitleMold, yqiIconMold}) {
    SCOPED_TRACE(XtName(w));
    YqnTarvoKit* kit = triangle();
    press(w);
    tvtest::processEvents(app, 100);
    ASSERT_NE(YqcMoldGetDialog(), nullptr);
    EXPECT_EQ(op()->object, kit);
    EXPECT_EQ(items(yqiMoldToolList), (std::vector<std::string>{"Cone", "Cube", "Cylinder", "Sphere"}));
    EXPECT_EQ(selectedItem(yqiMoldToolList), chosen);
    EXPECT_TRUE(XmToggleButtonGetState(yqiMoldActive));

    // Hot follows the operation both ways.
    XmToggleButtonSetState(yqiMoldActive, False, True);
    EXPECT_EQ(op()->getToolActive(), 0);
    op()->setToolActive(1);
    EXPECT_TRUE(XmToggleButtonGetState(yqiMoldActive));
    op()->setToolActive(0);
    EXPECT_FALSE(XmToggleButtonGetState(yqiMoldActive));
    // Choosing an entry makes it the tool and turns Hot on.
    XmString cube = XmStringCreateLocalized((char*)"Cube");
    XmListSelectItem(yqiMoldToolList, cube, True);
    XmStringFree(cube);
    EXPECT_STREQ(op()->getToolName(), "Cube");
    EXPECT_TRUE(XmToggleButtonGetState(yqiMoldActive));
    chosen = "Cube";

    YQM_MAIN.projectMgr->deselectAll();
    press(XtNameToWidget(yqiMold, "close"));
    EXPECT_EQ(YqcMoldGetDialog(), nullptr);
    EXPECT_FALSE(op()->active);
    EXPECT_EQ(YQM_MAIN.projectMgr->getSelectedObj(-1), kit);
    EXPECT_EQ(op()->getToolObject(), nullptr);
  }
  // The window manager's close ends it too.
  YqnTarvoKit* kit = triangle();
  press(yqiIconMold);
  ASSERT_NE(YqcMoldGetDialog(), nullptr);
  ASSERT_TRUE(closeWindowTitled("Mold", 10));
  tvtest::processEvents(app, 100);
  EXPECT_EQ(YqcMoldGetDialog(), nullptr);
  EXPECT_FALSE(op()->active);
  EXPECT_EQ(YQM_MAIN.projectMgr->getSelectedObj(-1), kit);
  // Without a selection nothing opens.
  YQM_MAIN.projectMgr->deselectAll();
  press(yqiTitleMold);
  EXPECT_EQ(YqcMoldGetDialog(), nullptr);
}

// The mold tool picked in the view during a session is what the Material
// editor edits then; once the session ends by the window manager (the tool
// goes), the editor names it no more, before and after a Delete, and its
// Update records nothing.
TEST_F(MoldWindow, TheMaterialEditorLetsGoOfTheToolWhenTheSessionEnds) {
  triangle();
  press(yqiTitleMold);
  tvtest::processEvents(app, 100);
  ASSERT_NE(YqcMoldGetDialog(), nullptr);
  SoSeparatorKit* tool = op()->getToolObject();
  ASSERT_NE(tool, nullptr);
  YqcWardrobeMaterial(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  Widget editor = YqcMaterialEditorGetDialog();
  ASSERT_NE(editor, nullptr);
  auto title = [&] {
    char* text = nullptr;
    XtVaGetValues(XtIsShell(editor) ? editor : XtParent(editor), XmNtitle, &text, nullptr);
    return std::string(text ? text : "");
  };
  // Picked in the view: its path in the selection.
  SoSearchAction search;
  search.setNode(tool);
  search.setSearchingAll(TRUE);
  search.apply(YQM_MAIN.projectMgr->getSelection());
  ASSERT_NE(search.getPath(), nullptr);
  YQM_MAIN.projectMgr->getSelection()->select(search.getPath());
  tvtest::processEvents(app, 50);
  ASSERT_NE(title().find("MoldTool"), std::string::npos) << title();

  // Closed by the window manager: the session ends, the selection is left.
  ASSERT_TRUE(closeWindowTitled("Mold", 30));
  ASSERT_TRUE(tvtest::processEventsUntil(app, [] { return YqcMoldGetDialog() == nullptr; }, 10000));
  EXPECT_EQ(title().find("MoldTool"), std::string::npos) << title();
  YqcDelete(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  EXPECT_EQ(title().find("MoldTool"), std::string::npos) << title();
  // A colour applied as the editor's Update applies it.
  YqtUndo::reset(1);
  SoMaterial* red = new SoMaterial;
  red->ref();
  red->diffuseColor.setValue(1, 0, 0);
  YqlMaterialEditor::materialChangedCB(YQM_MAIN.toolMgr->getTool(YqmToolMgr::MATERIAL), red);
  red->unref();
  tvtest::processEvents(app, 50);
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr) << "a step recorded with nothing selected";
  YqcCancelMaterialEditor(nullptr, nullptr, nullptr);
}

}  // namespace
