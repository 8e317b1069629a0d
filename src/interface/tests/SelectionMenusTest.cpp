// The modelling items and icons that follow the selected object, the
// edit-object dispatch and the closing of tool windows with a project.
#include <gtest/gtest.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Xm/ToggleB.h>

#include "SceneTestWindow.h"
#include "YqcCommands.h"
#include "YqcDisplayStyle.h"
#include "YqcFaceBuilder.h"
#include "YqcFileDialogs.h"
#include "YqcGrid.h"
#include "YqcDialogFrame.h"
#include "YqcObjectList.h"
#include "YqcProjectWindows.h"
#include "YqcStatistics.h"
#include "YqiTitleBar.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqtUndo.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

// Each test begins with a new project and the menu items set for no selection, so counts of item
// updates start from a known state.
class SelectionMenus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override {
    newScene();
    // A call for the kind already set adds no run, so a kind left from an earlier test could hide
    // the first update a test counts.
    YqcSelectObjSensitive(nullptr);
  }
  // A window left open would upset a later test in the same process that expects a dialog to be
  // null at its start.
  void TearDown() override { YqmXt::closeWindows({}); }
  // Makes a PRIMITIVE object, where addObject() makes a FACES one; the tests need two kinds to see
  // the items change.
  static YqnTarvoKit* addCube(const char* name) {
    YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
    cube->setPart("shape", new SoCube);
    manager()->addObj(cube, name, nullptr);
    return cube;
  }
  // Two steps that can each update the items: one update if nothing was selected before, two if an
  // object of another kind was.
  static void select(const char* name) {
    manager()->deselectAll();
    manager()->selectObj(name);
  }
};

// The items of the table, each with its icon (or none).
const struct {
  // Addresses of the global widget variables, not the widgets: the table is filled at program
  // start, before start() has created them. They are followed only inside a test.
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
  // Nothing was selected, so the deselection inside select() adds no run and the single one is for
  // the faces object.
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), runs + 1);
  EXPECT_TRUE(XtIsSensitive(yqiTitleFaces));
  EXPECT_TRUE(XtIsSensitive(yqiIconFaceBuilder));
  EXPECT_FALSE(XtIsSensitive(yqiTitlePrimitives)) << "a primitive tool cannot edit faces";
  EXPECT_FALSE(XtIsSensitive(yqiIconPrimitives));
  EXPECT_FALSE(XtIsSensitive(yqiTitleText2D));
  runs = YqcSelectObjSensitiveRuns();
  // Called directly, without changing the selection: second is a FACES object like first, so the
  // count must stay where it is.
  YqcSelectObjSensitive(second);
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), runs) << "the same kind: set already";
  select("cube");
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), runs + 2) << "the deselection, then the cube";
  EXPECT_TRUE(XtIsSensitive(yqiTitlePrimitives));
  EXPECT_FALSE(XtIsSensitive(yqiTitleText2D));
  // Mold and Lines have no icon in kRows, so these two icons stay sensitive even with a cube
  // selected.
  EXPECT_TRUE(XtIsSensitive(yqiIconMold)) << "not in the table";
  EXPECT_TRUE(XtIsSensitive(yqiIconLine));

  // The argument alone decides: the cube is still selected, yet null has to make every row
  // sensitive again.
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
  // The last object is of another kind on purpose: if each object selected set the items, going
  // from faces to the cube would add a second run.
  addCube("e");
  manager()->deselectAll();
  int runs = YqcSelectObjSensitiveRuns();
  manager()->selectAll();
  EXPECT_EQ(YqcSelectObjSensitiveRuns(), runs + 1);
}

int draws = 0;
// A callback node is also met by actions that draw nothing, such as the bounding box one. Only a
// render action applied to a node counts; one applied to a path does not.
void countDraws(void*, SoAction* action) {
  if (action->isOfType(SoGLRenderAction::getClassTypeId()) && action->getWhatAppliedTo() == SoAction::NODE)
    draws++;
}

// Select All drew the view twice: at once in the command, as its busy spell
// had turned automatic redraws off, and again as the spell ended.
TEST_F(SelectionMenus, SelectAllDrawsTheViewOnce) {
  for (int i = 0; i < 5; i++) addObject(("all" + std::to_string(i)).c_str(), float(i));
  SoCallback* counter = new SoCallback;
  counter->setCallback(countDraws, nullptr);
  manager()->getSceneRoot()->addChild(counter);
  // Adding the counter and the objects can itself call for a redraw, so that is let through before
  // the count is set to zero.
  tvtest::processEvents(app, 100);
  draws = 0;
  YqcSelectAll(nullptr, nullptr, nullptr);
  // A redraw put off by the command happens only once events are processed, so the count is final
  // after this.
  tvtest::processEvents(app, 100);
  EXPECT_EQ(manager()->getNumSelected(), 5);
  EXPECT_EQ(draws, 1);
  manager()->getSceneRoot()->removeChild(counter);
}

// Each object taken off the selection one by one redrew the view with the
// manipulators still on: Delete after Select All of 1,000 objects took
// minutes. The names leave the list and the window, and come back with Undo.
TEST_F(SelectionMenus, DeleteOfManySelectedObjectsDrawsTheViewOnceAndKeepsTheListTrue) {
  for (int i = 0; i < 12; i++) addObject(("many" + std::to_string(i)).c_str(), float(i));
  group("gang", {"many10", "many11"});
  addObject("kept", 20);
  // Opened before the deletion, so that its lines have to follow both the deletion and the undo.
  YqcChiselerObjectList(nullptr, nullptr, nullptr);
  SoCallback* counter = new SoCallback;
  counter->setCallback(countDraws, nullptr);
  manager()->getSceneRoot()->addChild(counter);
  manager()->selectAll();
  manager()->deselectObj("kept");
  manager()->selectObj("many10");  // a member beside its selected group
  // Select All takes many0 to many9, the group and kept, which is 12. Leaving out kept gives 11,
  // and adding the member many10 gives 12 again.
  ASSERT_EQ(manager()->getNumSelected(), 12);
  tvtest::processEvents(app, 100);
  draws = 0;
  manager()->deleteSel(0);
  // Read before events are processed, to tell the drawings made inside deleteSel() from those that
  // follow. At most two may happen inside it and three in all.
  int drawnByDelete = draws;
  tvtest::processEvents(app, 100);
  EXPECT_LE(drawnByDelete, 2);
  EXPECT_LE(draws, 3);
  EXPECT_EQ(manager()->getNumSelected(), 0);
  // Only kept is left at the top level, and it is also the only name in the list: the group's
  // members must go with the group, including many11, which was not selected itself.
  EXPECT_EQ(manager()->getObjectsSwitch()->getNumChildren(), 1);
  YqmObjectList* list = manager()->getObjectList();
  ASSERT_EQ(list->getLength(), 1);
  EXPECT_NE(list->findName("kept"), nullptr);
  for (const char* gone : {"many0", "many9", "gang", "many10", "many11"}) {
    EXPECT_EQ(list->findName(gone), nullptr) << gone;
    EXPECT_EQ(manager()->getObj(gone), nullptr) << gone;
  }
  EXPECT_EQ(YqcObjectListLines().size(), 1u);

  YqtUndo::undo(1);
  // The list counts members as well as top-level objects: 12 numbered ones, the group and kept
  // make 14.
  EXPECT_EQ(list->getLength(), 14);
  for (const char* back : {"many0", "many9", "gang", "many10", "many11", "kept"})
    EXPECT_NE(list->findName(back), nullptr) << back;
  // The undo has to bring back the grouping too, not just the names: many10 is a member again
  // rather than an object on its own.
  EXPECT_EQ(list->isAChild("many10"), 1);
  EXPECT_EQ(YqcObjectListLines().size(), 14u);
  manager()->getSceneRoot()->removeChild(counter);
}

// Edit > Hide > Selected: the information line no longer says the hidden
// object is selected.
TEST_F(SelectionMenus, HidingTheSelectionLeavesNoLineNamingItSelected) {
  addCube("shown");
  addCube("hidden");
  // One matching line anywhere in the history is enough, so a false result means that no such line
  // is left. The name is matched as a beginning, so neither test name may start with the other.
  auto saysSelected = [](const char* name) {
    for (const std::string& line : YQM_MAIN.info->getHistory())
      if (line.find("Selected ") != std::string::npos && line.find(std::string("object: ") + name) != std::string::npos)
        return true;
    return false;
  };
  select("hidden");
  // Without this, the later check that the line is gone would also pass if it had never been
  // written.
  ASSERT_TRUE(saysSelected("hidden"));
  YqcHideThisObject(nullptr, nullptr, nullptr);
  EXPECT_EQ(manager()->getNumSelected(), 0);
  EXPECT_FALSE(saysSelected("hidden"));
  select("shown");
  EXPECT_TRUE(saysSelected("shown"));
}

TEST_F(SelectionMenus, EditObjectOpensTheObjectsDialogOrComplexity) {
  // The return value is 0 in each case tried here, so the tests tell the outcomes apart by which
  // dialog exists.
  EXPECT_EQ(YqcEditObject(), 0) << "nothing selected";
  EXPECT_EQ(YqcStatisticsGetDialog(), nullptr);

  addObject("one");
  addObject("two", 3);
  group("pair", {"one", "two"});
  select("pair");
  ASSERT_EQ(YqnTarvoKit::getType(manager()->getSelectedObj(-1)), 41);
  EXPECT_EQ(YqcEditObject(), 0);
  EXPECT_NE(YqcStatisticsGetDialog(), nullptr);
  // Closed so that the check after the foreign object sees a window opened for that object, not
  // the one left from the group.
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
  // The Complexity window is still open from the foreign object, so its Edit has to act on the
  // object selected now.
  select("cube");
  YqcStatisticsEdit(nullptr, nullptr, nullptr);
  EXPECT_NE(YqcPrimitivesGetDialog(), nullptr);
}

TEST_F(SelectionMenus, TheDrawStyleCommandsRestyleTheSelectionAndShowInTheOpenWindow) {
  YqnTarvoKit* cube = addCube("cube");
  select("cube");
  // Opened before the style commands run, so its toggles must follow changes made outside the
  // window. Both toggles are checked each time, as the old one has to go off when the new one
  // comes on.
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
  // The grid window is the counterpart: it must close, which shows that the call below closes
  // windows at all while sparing the other two.
  YqcGridControl(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcGridGetDialog(), nullptr);
  YqcCloseWindows(1);
  EXPECT_NE(YqcTransformGetDialog(), nullptr);
  EXPECT_NE(YqcProjectGetDialog(), nullptr);
  EXPECT_EQ(YqcGridGetDialog(), nullptr);
  EXPECT_EQ(yqiDestroyOnNew, 0);
}

}  // namespace
