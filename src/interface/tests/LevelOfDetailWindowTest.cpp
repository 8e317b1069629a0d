// The Level Of Detail window and its operation in the running modeller,
// through the window's widgets and the Attribute menu's entry.
#include <gtest/gtest.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "YqcLod.h"
#include "YqcCommands.h"
#include "YqcTransform.h"
#include "YqcPrimitives.h"
#include <Xm/List.h>
#include "YqcObjectList.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqcDialogHelpers.h"
#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsLod.h"
#include "YqmTransform.h"
#include "YqtManipList.h"
#include "YqtSurroundScale.h"
#include "tvtest/ScratchDir.h"

using namespace scenetest;

namespace {

class LevelOfDetailWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override { newScene(); }
  void TearDown() override { YqcLodCancel(nullptr, nullptr, nullptr); }
  static YqsLod* lod() { return YqmToolMgr::toolOf<YqsLod>(YqmToolMgr::LOD); }
  // Opens the window on the named object through the Attribute menu.
  static void openOn(const char* name) {
    manager()->deselectAll();
    manager()->selectObj(name);
    press(yqiTitleLod);
    ASSERT_NE(YqcLodGetDialog(), nullptr);
  }
  static void slide(int value) {
    XmScaleSetValue(yqiLodLevel, value);
    XmScaleCallbackStruct call = {};
    call.reason = XmCR_VALUE_CHANGED;
    call.value = value;
    XtCallCallbacks(yqiLodLevel, XmNvalueChangedCallback, &call);
  }
  static std::vector<std::string> levelNames() {
    std::vector<std::string> names;
    SoLOD* levels = lod()->getLevelGroup();
    for (int i = 0; levels && i < levels->getNumChildren(); i++)
      names.push_back(levels->getChild(i)->getName().getString());
    return names;
  }
  static std::vector<float> ranges() {
    const SoMFFloat& r = lod()->getRangeLOD()->range;
    return std::vector<float>(r.getValues(0), r.getValues(0) + r.getNum());
  }
  static int scaleValue() {
    int value = 0;
    XmScaleGetValue(yqiLodLevel, &value);
    return value;
  }
  static void countTriangle(void* count, SoCallbackAction*, const SoPrimitiveVertex*,
                            const SoPrimitiveVertex*, const SoPrimitiveVertex*) {
    ++*(int*)count;
  }
  // Triangles of the object seen from a camera on the z axis.
  static int trianglesFrom(SoNode* object, float z) {
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoPerspectiveCamera* camera = new SoPerspectiveCamera;
    camera->position.setValue(0.5f, 0.5f, z);
    root->addChild(camera);
    root->addChild(object);
    SoCallbackAction action;
    int count = 0;
    action.addTriangleCallback(SoShape::getClassTypeId(), countTriangle, &count);
    action.apply(root);
    root->unref();
    return count;
  }
};

TEST_F(LevelOfDetailWindow, AnObjectBecomesALevelAtTheViewDistanceAndLevelsAreAddedAroundIt) {
  addObject("Car");
  openOn("Car");
  YqnTarvoKit* car = (YqnTarvoKit*)manager()->getObj("Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(car), YqnTarvoKit::LOD);
  YqnTarvoKit* first = (YqnTarvoKit*)manager()->getObj("Car_LOD_1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->isLOD.getValue(), 1);
  EXPECT_EQ(levelNames(), (std::vector<std::string>{"Car_LOD_1"}));
  ASSERT_EQ(ranges().size(), 1u);
  SbVec3f eye = YQM_MAIN.mainWindow->getCamera()->position.getValue();
  SbVec3f centre(0.5f, 0.5f, 0);  // the middle of the object's triangle
  EXPECT_NEAR(ranges()[0], (centre - eye).length(), 1e-3);
  EXPECT_EQ(fieldText(yqiLodRange).substr(0, 4), std::to_string(ranges()[0]).substr(0, 4));
  EXPECT_EQ(manager()->getNumSelected(), 1) << "the level being edited is selected";
  EXPECT_FALSE(XtIsSensitive(yqiLodRemove)) << "level 1 is never removed";

  YqcObjectListInit();
  EXPECT_EQ(YqcObjectListLines(), (std::vector<std::string>{"v Car", "        l Car_LOD_1"}));
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);

  // Past the end: one copy of the last level at twice its distance.
  float d = ranges()[0];
  slide(9);
  EXPECT_EQ(levelNames(), (std::vector<std::string>{"Car_LOD_1", "Car_LOD_2"}));
  EXPECT_NEAR(ranges()[1], 2 * d, 1e-3);
  EXPECT_EQ(scaleValue(), 2);
  char* stars = YqcLabelGetString(yqiLodNumLabel);
  EXPECT_STREQ(stars, "*****2");
  XtFree(stars);
  // Insert at level 2: a copy before it at half its distance.
  press(yqiLodInsert);
  EXPECT_EQ(levelNames(), (std::vector<std::string>{"Car_LOD_1", "Car_LOD_3", "Car_LOD_2"}));
  EXPECT_NEAR(ranges()[1], d, 1e-3);
  EXPECT_NEAR(ranges()[2], 2 * d, 1e-3);
  EXPECT_EQ(lod()->getCurrLevel(), 1);
  // With an empty last level, new levels go before it and it is never current.
  toggle(yqiLodEmpty, true);
  slide(9);
  EXPECT_EQ(levelNames(), (std::vector<std::string>{"Car_LOD_1", "Car_LOD_3", "Car_LOD_2",
                                                    "Car_LOD_4", "Car_LOD"}));
  EXPECT_EQ(lod()->getCurrLevel(), 3);
  EXPECT_EQ(ranges().size(), 4u);
  // Remove takes the current level and its distance; at level 1 nothing.
  press(yqiLodRemove);
  EXPECT_EQ(levelNames().size(), 4u);
  EXPECT_EQ(ranges().size(), 3u);
  slide(1);
  lod()->remove(-1);
  EXPECT_EQ(levelNames().size(), 4u);

  // Typed distances; text that is no number keeps the distance.
  type(yqiLodRange, "12.5");
  EXPECT_FLOAT_EQ(ranges()[0], 12.5f);
  type(yqiLodRange, "far");
  EXPECT_FLOAT_EQ(ranges()[0], 12.5f);
  EXPECT_EQ(fieldText(yqiLodRange), "12.500000");

  // Idle: every level control off; closing leaves nothing selected.
  toggle(yqiLodIdle, true);
  EXPECT_EQ(lod()->getMode(), YqsLod::IDLE);
  EXPECT_FALSE(XtIsSensitive(yqiLodLevel));
  EXPECT_FALSE(XtIsSensitive(yqiLodInsert));
  EXPECT_TRUE(XtIsSensitive(yqiLodObjectName));
  YqcLodCancel(nullptr, nullptr, nullptr);
  EXPECT_EQ(manager()->getNumSelected(), 0);
  EXPECT_EQ(lod()->getLevelGroup()->range.getNum(), 3) << "the object switches by distance again";
}

TEST_F(LevelOfDetailWindow, SetSelectedRefusesWithTheThreeMessagesAndReplacesTheLevel) {
  addObject("Chair");
  addObject("Stool", 3, 2);
  addObject("Bench", 6);
  openOn("Chair");
  manager()->deselectAll();
  press(yqiLodSet);
  EXPECT_EQ(lastMessage(), " Please select an object to set current level of detail");
  manager()->selectObj("Chair_LOD_1");
  press(yqiLodSet);
  EXPECT_EQ(lastMessage(), " Cannot set to an object that is already a level of detail");
  manager()->deselectAll();
  manager()->selectObj("Chair");
  press(yqiLodSet);
  EXPECT_EQ(lastMessage(), " Cannot set to an object that is already a level of detail")
      << "the object cannot become its own level";
  ((YqnTarvoKit*)manager()->getObj("Chair"))->setAlternate(new SoWWWAnchor, 1);
  ((YqnTarvoKit*)manager()->getObj("Bench"))->setAlternate(new SoWWWAnchor, 1);
  manager()->deselectAll();
  manager()->selectObj("Bench");
  press(yqiLodSet);
  EXPECT_EQ(lastMessage(),
            " Selected object has a WWW Anchor, that may confilct with the existing anchor. "
            "Please remove its anchor before setting level of detail");
  EXPECT_NE(manager()->getObj("Bench"), nullptr) << "nothing changed";

  // Stool (two triangles) replaces level 2; from near the first level
  // shows, from far the second.
  slide(2);
  manager()->deselectAll();
  manager()->selectObj("Stool");
  press(yqiLodSet);
  EXPECT_EQ(manager()->getObj("Stool"), nullptr);
  EXPECT_EQ(levelNames(), (std::vector<std::string>{"Chair_LOD_1", "Chair_LOD_2"}));
  YqnTarvoKit* level = (YqnTarvoKit*)manager()->getObj("Chair_LOD_2");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->isLOD.getValue(), 1);
  lod()->setRange(10, 0);
  lod()->setRange(1000, 1);
  toggle(yqiLodIdle, true);
  SoNode* chair = manager()->getObj("Chair");
  EXPECT_EQ(trianglesFrom(chair, 5), 1);
  EXPECT_EQ(trianglesFrom(chair, 100), 2);

  // The distances are kept with the scene and in the object's VRML form,
  // made after saving as Publish does.
  std::string file = scratch->file("lod.scene.iv");
  ASSERT_EQ(manager()->saveSceneFile(file.c_str(), 0, 1, 0), 1);
  std::string saved = tvtest::readFile(file);
  EXPECT_NE(saved.find("[ 10, 1000 ]"), std::string::npos) << saved;
  SoNode* vrml = YqnTarvoKit::makeNonTarvoKit(chair, 1, 0, nullptr);
  vrml->ref();
  SoSearchAction search;
  search.setType(SoLOD::getClassTypeId());
  search.apply(vrml);
  ASSERT_NE(search.getPath(), nullptr);
  SoLOD* exported = (SoLOD*)search.getPath()->getTail();
  ASSERT_EQ(exported->range.getNum(), 2);
  EXPECT_FLOAT_EQ(exported->range[1], 1000);
  vrml->unref();
}

// With another object at the origin, the edit mode's handles surround the
// level edited, not a unit box at the origin: the handles measure their
// box through the level of detail the level lies in.
TEST_F(LevelOfDetailWindow, TheEditModesHandlesSurroundTheEditedLevel) {
  addObject("MyBall", 0, 2);
  addObject("triangle", 10, 1);
  openOn("triangle");
  YqnTarvoKit* level = (YqnTarvoKit*)manager()->getObj("triangle_LOD_1");
  ASSERT_NE(level, nullptr);
  YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
  ASSERT_NE(transform, nullptr);
  YqtManipList* manips = transform->getManipList();
  ASSERT_EQ(manips->getLength(), 1);
  YqtManipList::Entry* entry = manips->get(0);
  ASSERT_NE(entry->manip, nullptr);
  EXPECT_EQ(YqnTarvoKit::getTarvoKitFromTail(entry->path, 0), level);
  SoNode* part = entry->manip->getDragger()->getPart("surroundScale", FALSE);
  ASSERT_TRUE(part && part->isOfType(YqtSurroundScale::getClassTypeId()));
  YqtSurroundScale* scale = (YqtSurroundScale*)part;
  // Measured again as a traversal of the scene meets it.
  scale->invalidate();
  SoCallbackAction walk;
  walk.apply(manager()->getSelection());
  // The triangle's points run from x 10 to 11.
  EXPECT_GT(scale->getMeasuredCentre()[0], 9.0f) << "the handles surround x " << scale->getMeasuredCentre()[0];
}

TEST_F(LevelOfDetailWindow, ALevelMovesAloneOnlyWhileItsLevelsAreEdited) {
  addObject("Car");
  openOn("Car");
  SoPath* path = manager()->getSelectedPath(0)->copy();
  path->ref();
  int length = yqnFullLength(path);
  EXPECT_EQ(lod()->truncateLODFromTail(path, 1), 0) << "edited: the level itself";
  // A range list shorter than the levels (as a file may hold) is not read
  // past its end.
  press(yqiLodInsert);
  lod()->getRangeLOD()->range.setNum(1);
  EXPECT_EQ(lod()->getRange(1), 0.0f);
  EXPECT_EQ(yqnFullLength(path), length);
  YqcLodCancel(nullptr, nullptr, nullptr);
  EXPECT_EQ(lod()->truncateLODFromTail(path, 1), 1);
  EXPECT_EQ(yqnFullTail(path), manager()->getObj("Car"));
  path->unref();
}

}  // namespace
namespace {

// As a user does it: a cube from the Primitives window (its objects are
// copied before a tool changes them), the Transform window used once, then
// levels. The object list shows each level under its object, and the
// levels keep their names through save and reopen.
TEST_F(LevelOfDetailWindow, APrimitiveBecomesLevelsListedUnderItsObjectAndKeepsTheirNames) {
  YqcChiselerPrimitives(nullptr, nullptr, nullptr);
  XmListSelectPos(yqiPrimitivesList, 2, True);
  press(XtNameToWidget(yqiPrimitives, "create"));
  press(XtNameToWidget(yqiPrimitives, "close"));
  YqcTransformInit();
  YqcTransformCancel(nullptr, nullptr, nullptr);
  YqcObjectListInit();
  openOn("Cube001");
  EXPECT_EQ(YqcObjectListLines(), (std::vector<std::string>{"v Cube001", "        l Cube001_LOD_1"}));
  press(yqiLodInsert);
  EXPECT_EQ(levelNames(), (std::vector<std::string>{"Cube001_LOD_2", "Cube001_LOD_1"}));
  YqcObjectListInit();
  const std::vector<std::string> listed = {"v Cube001", "        l Cube001_LOD_2", "        l Cube001_LOD_1"};
  EXPECT_EQ(YqcObjectListLines(), listed) << "in the order of the levels";
  // Every name the list holds stands for an object in the scene.
  for (const char* name : {"Cube001", "Cube001_LOD_1", "Cube001_LOD_2"}) {
    SoNode* object = (SoNode*)manager()->getObj(name);
    ASSERT_NE(object, nullptr) << name;
    SoSearchAction search;
    search.setNode(object);
    search.setSearchingAll(TRUE);
    search.apply((SoNode*)manager()->getSelection());
    EXPECT_NE(search.getPath(), nullptr) << name;
  }
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);
  YqcLodCancel(nullptr, nullptr, nullptr);

  std::string file = scratch->file("levels.scene.iv");
  ASSERT_EQ(manager()->saveSceneFile(file.c_str(), 0, 1, 0), 1);
  ASSERT_TRUE(manager()->newProject(file.c_str(), 0));
  ASSERT_NE(manager()->getObj("Cube001_LOD_1"), nullptr);
  EXPECT_NE(manager()->getObj("Cube001_LOD_2"), nullptr);
  EXPECT_EQ(manager()->getObj("Cube001_2"), nullptr);
  YqcObjectListInit();
  EXPECT_EQ(YqcObjectListLines(), listed) << "the same order after reopening";
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);
}

}  // namespace
