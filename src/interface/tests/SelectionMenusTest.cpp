// The modelling items and icons that follow the selected object, the
// edit-object dispatch and the closing of tool windows with a project.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Xm/ToggleB.h>

#include "SceneTestWindow.h"
#include "YqcCommands.h"
#include "YqcDisplayStyle.h"
#include "YqcFaceBuilder.h"
#include "YqcFileDialogs.h"
#include "YqcGrid.h"
#include "YqcDialogFrame.h"
#include "YqcProjectWindows.h"
#include "YqcStatistics.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"

using namespace scenetest;

namespace {

class SelectionMenus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override {
    newScene();
    YqcSelectObjSensitive(nullptr);
  }
  void TearDown() override { YqmXt::closeWindows({}); }
  static YqnTarvoKit* addCube(const char* name) {
    YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
    cube->setPart("shape", new SoCube);
    manager()->addObj(cube, name, nullptr);
    return cube;
  }
  static void select(const char* name) {
    manager()->deselectAll();
    manager()->selectObj(name);
  }
};

// The items of the table, each with its icon (or none).
const struct {
  Widget* item;
  Widget* icon;
} kRows[] = {
    {&yqiTitleMirror, &yqiIconMirror}, {&yqiTitlePotter, &yqiIconPotter},
    {&yqiTitleMold, nullptr},          {&yqiTitleSplineSurfer, &yqiIconSplineSurfer},
    {&yqiTitleFaces, &yqiIconFaceBuilder}, {&yqiTitleText2D, &yqiIconText2D},
    {&yqiTitleText3D, &yqiIconText3D}, {&yqiTitleLines, nullptr},
    {&yqiTitleSlice, &yqiIconSlice},   {&yqiTitlePrimitives, &yqiIconPrimitives},
    {&yqiTitleLod, &yqiIconLod},
};

TEST_F(SelectionMenus, ItemsAreSetOncePerKindAndAllSensitiveWithNothingSelected) {
  addObject("first");
  YqnTarvoKit* second = addObject("second", 3);
  addCube("cube");
  int runs = YqcSelectObjSensitiveRuns();
  select("first");
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), runs + 1);
  EXPECT_TRUE(XtIsSensitive(yqiTitleFaces));
  EXPECT_TRUE(XtIsSensitive(yqiIconFaceBuilder));
  EXPECT_FALSE(XtIsSensitive(yqiTitlePrimitives)) << "a primitive tool cannot edit faces";
  EXPECT_FALSE(XtIsSensitive(yqiIconPrimitives));
  EXPECT_FALSE(XtIsSensitive(yqiTitleText2D));
  runs = YqcSelectObjSensitiveRuns();
  YqcSelectObjSensitive(second);
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), runs) << "the same kind: set already";
  select("cube");
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), runs + 2) << "the deselection, then the cube";
  EXPECT_TRUE(XtIsSensitive(yqiTitlePrimitives));
  EXPECT_FALSE(XtIsSensitive(yqiTitleText2D));
  EXPECT_TRUE(XtIsSensitive(yqiIconMold)) << "not in the table";
  EXPECT_TRUE(XtIsSensitive(yqiIconLine));

  YqcSelectObjSensitive(nullptr);
  for (const auto& row : kRows) {
    EXPECT_TRUE(XtIsSensitive(*row.item)) << XtName(*row.item);
    if (row.icon) EXPECT_TRUE(XtIsSensitive(*row.icon)) << XtName(*row.icon);
  }
  int afterDeselect = YqcSelectObjSensitiveRuns();
  YqcSelectObjSensitive(nullptr);
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), afterDeselect) << "a second deselection changes nothing";
}

TEST_F(SelectionMenus, SelectAllSetsTheItemsOnceForItsFirstObject) {
  for (const char* name : {"a", "b", "c", "d"}) addObject(name);
  addCube("e");
  manager()->deselectAll();
  int runs = YqcSelectObjSensitiveRuns();
  manager()->selectAll();
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), runs + 1);
}

TEST_F(SelectionMenus, EditObjectOpensTheObjectsDialogOrComplexity) {
  EXPECT_EQ(YqcEditObject(), 0) << "nothing selected";
  EXPECT_EQ(YqcStatisticsGetDialog(), nullptr);

  addObject("one");
  addObject("two", 3);
  group("pair", {"one", "two"});
  select("pair");
  ASSERT_EQ(YqnTarvoKit::getType(manager()->getSelectedObj(-1)), 41);
  EXPECT_EQ(YqcEditObject(), 0);
  EXPECT_NE(YqcStatisticsGetDialog(), nullptr);
  YqcStatisticsCancel(nullptr, nullptr, nullptr);

  YqnTarvoKit* foreign = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FOREIGN);
  foreign->setPart("shape", new SoCube);
  manager()->addObj(foreign, "foreign", nullptr);
  select("foreign");
  ASSERT_EQ(YqnTarvoKit::getType(manager()->getSelectedObj(-1)), 100);
  EXPECT_EQ(YqcEditObject(), 0);
  EXPECT_NE(YqcStatisticsGetDialog(), nullptr);

  // The Complexity window's "Edit..." opens the selected cube's own dialog.
  addCube("cube");
  select("cube");
  YqcStatisticsEdit(nullptr, nullptr, nullptr);
  EXPECT_NE(YqcPrimitivesGetDialog(), nullptr);
}

TEST_F(SelectionMenus, TheDrawStyleCommandsRestyleTheSelectionAndShowInTheOpenWindow) {
  YqnTarvoKit* cube = addCube("cube");
  select("cube");
  YqcWardrobeDisplayStyle(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcDisplayStyleGetDialog(), nullptr);
  YqcWardrobeDisplayPoints(nullptr, nullptr, nullptr);
  EXPECT_EQ(((SoDrawStyle*)cube->getPart("appearance.drawStyle", TRUE))->style.getValue(),
            SoDrawStyle::POINTS);
  EXPECT_TRUE(XmToggleButtonGetState(yqiDisplayDrawPoints));
  EXPECT_FALSE(XmToggleButtonGetState(yqiDisplayDrawShaded));
  YqcWardrobeDisplayShaded(nullptr, nullptr, nullptr);
  EXPECT_EQ(((SoDrawStyle*)cube->getPart("appearance.drawStyle", TRUE))->style.getValue(),
            SoDrawStyle::FILLED);
  EXPECT_TRUE(XmToggleButtonGetState(yqiDisplayDrawShaded));
  EXPECT_FALSE(XmToggleButtonGetState(yqiDisplayDrawPoints));
}

TEST_F(SelectionMenus, ClosingAProjectLeavesTransformAndTheProjectDialogOpen) {
  YqcTransform(nullptr, nullptr, nullptr);
  YqcOpen(nullptr, (XtPointer)-1, nullptr);
  YqcGridControl(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcGridGetDialog(), nullptr);
  YqcCloseWindows(1);
  EXPECT_NE(YqcTransformGetDialog(), nullptr);
  EXPECT_NE(YqcProjectGetDialog(), nullptr);
  EXPECT_EQ(YqcGridGetDialog(), nullptr);
  EXPECT_EQ(yqiDestroyOnNew, 0);
}

}  // namespace
