// The Potter on a project of its own, without its window, with an
// installation root of the test's own whose confirm program answers as the
// test tells it (the file "answer" in the root: a button label).
#include <Inventor/SbBox.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmStatistics.h"
#include "ToolRoot.h"
#include "YqmToolMgr.h"
#include "YqnPotterKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsPotter.h"
#include "YqtSplineManip.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

class Potter : public ToolRootFixture {
 protected:
  void SetUp() override {
    // The project comes first, then the installation root with the cube primitive, and the
    // operation is fetched last. The operation belongs to the tool manager and is not deleted
    // here.
    ProjectFixture::SetUp();
    makeRoot({"primitives", "resources", "resources/primitivesPrivate"},
             {"resources/primitivesPrivate/Cube.primitive.object.iv"}, true);
    op = YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER);
  }
  void TearDown() override {
    // Some tests close the operation themselves and others leave it running. It is closed before
    // the fixture is taken down, while the object it edits still has its project.
    if (op->active) op->deactivate(0);
    ToolRootFixture::TearDown();
  }
  // The messages start with a blank, which is why the texts expected below do too.
  static std::string said() { return YqmError::lastMessage(); }
  // Asked for afresh at each use, because loading a template or undoing can put another kit in
  // place of the one being edited.
  YqnPotterKit* kit() { return op->getPotter(); }
  // A curve of the points given, closed or not, as one straight spline.
  static YqnSplineSetKit* curve(const std::vector<SbVec3f>& points, int closed) {
    // The set is returned without a reference. A caller that goes on using it after passing it to
    // other code must call ref() first and unref() afterwards.
    YqnSplineSetKit* set = new YqnSplineSetKit;
    set->getCtrl().setValues(0, (int)points.size(), points.data());
    YqnSplineKit* spline = new YqnSplineKit;
    // The single spline covers the whole control point list, from 0 to its size. That range has to
    // be set before tessellate().
    spline->startCtrlPts = 0;
    spline->numCtrlPts = (int)points.size();
    set->addSpline(spline);
    set->isJoinEnds = closed;
    set->tessellate(nullptr);
    return set;
  }
  void selectProfilePoints(std::vector<int32_t> points) {
    SoMFInt32 list;
    list.setValues(0, (int)points.size(), points.data());
    // Works through the profile's manipulator, so the operation must be active when this is
    // called.
    op->getCurveManip(YqsPotter::PROFILE)->selectVerts(&list, 0, 0);
  }
  // The straight two-point profile of the default object, bent: a curve of
  // one step per segment takes steps only from three points on.
  static void bend(YqnSplineSetKit* profile) {
    SbVec3f points[3] = {{1, 1, 0}, {1.5f, 0, 0}, {1, -1, 0}};
    profile->getCtrl().setValues(0, 3, points);
    // The piece still counts two points after the list has grown to three, so its number is raised
    // as well. Without that the middle point would be its end and the bend would be lost.
    profile->getSpline(0)->numCtrlPts = 3;
    profile->tessellate(nullptr);
  }
  // The range is half open: points[to] is left out, and from == to gives an empty box.
  static SbBox3f boxOf(SoMFVec3f& points, int from, int to) {
    SbBox3f box;
    for (int i = from; i < to; i++) box.extendBy(points[i]);
    return box;
  }

  YqsPotter* op = nullptr;
};

TEST_F(Potter, NothingSelectedMakesADefaultObjectAndEditsItsSection) {
  ASSERT_EQ(op->activate(), 1);
  ASSERT_NE(kit(), nullptr);
  EXPECT_STREQ(YqnUtil::getName(kit()), "Potter001");
  EXPECT_EQ(YqnTarvoKit::getType(kit()), YqnTarvoKit::POTTER);
  EXPECT_EQ(undoLabel(), "Create Object");
  EXPECT_EQ(op->getCurrCurve(), YqsPotter::SECTION);
  ASSERT_NE(op->getCurrManip(), nullptr);
  // The section is the curve being edited, but the profile has its manipulator from the start too,
  // which lets the other tests select profile points at once.
  EXPECT_EQ(op->getCurrManip()->getSplineSet(), kit()->getSection(0));
  EXPECT_EQ(op->getCurveManip(YqsPotter::PROFILE)->getSplineSet(), kit()->getProfile(0));
  EXPECT_GT(((SoCoordinate3*)kit()->getPart("coordinate3", TRUE))->point.getNum(), 0);

  // Closing selects it; a second start edits it again.
  SoSeparatorKit* made = kit();
  op->deactivate(0);
  EXPECT_EQ(manager->getSelectedObj(-1), made);
  ASSERT_EQ(op->activate(), 1);
  EXPECT_EQ(op->object, made);
}

TEST_F(Potter, LocalSectionsNeedSelectedProfilePointsAndFollowTheProfile) {
  ASSERT_EQ(op->activate(), 1);
  // With no profile point selected the call returns 0 and adds no section, yet the wish for a
  // local section is remembered.
  EXPECT_EQ(op->setCurrTemplate(YqsPotter::SECTION, 1), 0);
  EXPECT_EQ(said(), " Please box-select one or more profile points for Local Section.");
  EXPECT_EQ(op->getCurrCurve(), YqsPotter::SECTION);
  EXPECT_EQ(op->isLocalSection(), 1) << "the request is held";
  EXPECT_EQ(kit()->getNumSections(), 1);
  ASSERT_EQ(op->setCurrTemplate(YqsPotter::PROFILE, 0), 1);
  EXPECT_EQ(op->getCurrCurve(), YqsPotter::PROFILE);

  // Profile point 1 gets a section of its own, which the section edits.
  selectProfilePoints({1});
  ASSERT_EQ(op->setCurrTemplate(YqsPotter::SECTION, 1), 1);
  EXPECT_EQ(kit()->getNumSections(), 2);
  EXPECT_EQ(op->getCurrSection(), 1);
  EXPECT_EQ(op->getCurrManip()->getSplineSet(), kit()->getSection(1));
  // The index has an entry for each of the two profile points, and the value is the number of the
  // section used there. Entry 1 now names the new section 1.
  ASSERT_EQ(kit()->sectionIndex.getNum(), 2);
  EXPECT_EQ(kit()->sectionIndex[1], 1);

  // A point added at the front of the profile shifts the entries.
  YqtSplineManip* profile = op->getCurveManip(YqsPotter::PROFILE);
  // The old point 1 becomes point 2, and its entry must move along with it. An index that stayed
  // put would hand the local section to the wrong point.
  profile->addVert(0, SbVec3f(0.5f, 1.5f, 0), 0, 0);
  ASSERT_EQ(kit()->sectionIndex.getNum(), 3);
  EXPECT_EQ(kit()->sectionIndex[2], 1);
  EXPECT_EQ(kit()->getNumSections(), 2);
  // Deleting the point of the local section drops it.
  profile->delVert(2, 0);
  // With point 2 gone no entry names section 1 any more, so the section goes too and the count
  // falls back to 1.
  EXPECT_EQ(kit()->sectionIndex.getNum(), 2);
  EXPECT_EQ(kit()->getNumSections(), 1);
}

TEST_F(Potter, HolesNeedFourPointsAndSitAtTheSectionsCentre) {
  ASSERT_EQ(op->activate(), 1);
  YqnSplineSetKit* main = kit()->getSection(0);
  // The hole's points are appended after those of the outer curve, so this count marks where they
  // begin. It is used below to measure the hole and to check that the outer curve survives.
  int outer = main->getCtrl().getNum();
  // Three closed points are too few, four open ones are not a closed curve, and four closed ones
  // pass. Both refusals give the same message.
  struct Case {
    std::vector<SbVec3f> points;
    int closed;
    int accepted;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 0},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, 0},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1, 1},
  };
  for (const Case& c : cases) {
    YqnSplineSetKit* hole = curve(c.points, c.closed);
    // Held by a reference during the check, so that the set cannot be freed by a passing ref and
    // unref inside the call.
    hole->ref();
    EXPECT_EQ(op->isValidHole(hole), c.accepted) << c.points.size() << " points, closed " << c.closed;
    if (!c.accepted) EXPECT_NE(said().find("at least 4 points"), std::string::npos) << said();
    hole->unref();
  }
  // The curve given is the unit square centred on (0.5, 0.5). It must come out centred on the
  // origin and half as large, a quarter of the section's side.
  ASSERT_EQ(op->addHole(curve(cases[2].points, 1)), 1);
  EXPECT_EQ(op->hasHoles(), 1);
  ASSERT_EQ(main->getNumSplinePieces(), 2);
  // The default section is a square of side 2 about the origin: the hole
  // is 0.5 across at its centre.
  SbBox3f box = boxOf(main->getCtrl(), outer, main->getCtrl().getNum());
  float sx, sy, sz;
  box.getSize(sx, sy, sz);
  EXPECT_NEAR(box.getCenter()[0], 0.0f, 1e-5);
  EXPECT_NEAR(box.getCenter()[1], 0.0f, 1e-5);
  EXPECT_NEAR(std::max(sx, sy), 0.5f, 1e-5);
  EXPECT_EQ(op->getCurrManip()->getSelection().getNum(), 4) << "the hole's points are selected";

  // Copy Outer adds the outer curve again; Delete All keeps the outer one.
  op->doubleSkinSection();
  EXPECT_EQ(undoLabel(), "Copy Outer Section");
  // The pieces are now the outer curve, the hole and the second outer curve. Deleting the holes
  // removes the last two together.
  EXPECT_EQ(main->getNumSplinePieces(), 3);
  op->deleteHoles();
  EXPECT_EQ(undoLabel(), "Delete All Holes");
  EXPECT_EQ(kit()->getSection(0)->getNumSplinePieces(), 1);
  EXPECT_EQ(kit()->getSection(0)->getCtrl().getNum(), outer);
  EXPECT_EQ(op->hasHoles(), 0);
}

TEST_F(Potter, ASectionTemplateAsksBeforeDroppingLocalSections) {
  ASSERT_EQ(op->activate(), 1);
  selectProfilePoints({0});
  ASSERT_EQ(op->setCurrTemplate(YqsPotter::SECTION, 1), 1);
  ASSERT_EQ(kit()->getNumSections(), 2);
  op->getCurveManip(YqsPotter::PROFILE)->selectVerts(nullptr, 0, 0);
  SoMFInt32 none;
  op->getCurveManip(YqsPotter::PROFILE)->selectVerts(&none, 0, 0);
  // Back to the main section with no profile points selected, so that the template is loaded for
  // the whole object and the local section is at stake.
  ASSERT_EQ(op->setCurrTemplate(YqsPotter::SECTION, 0), 1);

  std::string file = dir.file("triangle.spline.iv");
  // The first point is repeated at the end, which is why the section has four control points after
  // loading rather than three.
  YqnSplineSetKit* triangle = curve({{0, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, 1);
  triangle->ref();
  ASSERT_EQ(YqnUtil::writeFile(file.c_str(), triangle, 0, 6), 1);
  triangle->unref();

  // Sets the reply to the confirmation in advance. Cancel must leave both sections, and Ok lets
  // the load replace them by the one from the file.
  answer("Cancel");
  EXPECT_EQ(op->loadTemplate(file.c_str()), 0);
  EXPECT_EQ(kit()->getNumSections(), 2);
  answer("Ok");
  ASSERT_EQ(op->loadTemplate(file.c_str()), 1);
  EXPECT_EQ(kit()->getNumSections(), 1);
  EXPECT_EQ(kit()->getSection(0)->getCtrl().getNum(), 4);
  EXPECT_EQ(undoLabel(), "Load Spline");
  EXPECT_EQ(op->getCurrManip()->getSplineSet(), kit()->getSection(0));

  // The whole-object step brings the old object back, edited again.
  YqtUndo::undo(1);
  ASSERT_TRUE(op->active);
  ASSERT_NE(kit(), nullptr);
  EXPECT_EQ(kit()->getNumSections(), 2);
  EXPECT_STREQ(YqnUtil::getName(kit()), "Potter001");

  EXPECT_EQ(op->loadTemplate(dir.file("missing.spline.iv").c_str()), 0);
  EXPECT_EQ(said(), " Could not read file " + dir.file("missing.spline.iv"));
  // A readable Inventor file without a spline set gets a different message from a file that cannot
  // be read.
  tvtest::writeFile(dir.file("cube.iv"), "#Inventor V2.1 ascii\n\nCube {}\n");
  EXPECT_EQ(op->loadTemplate(dir.file("cube.iv").c_str()), 0);
  EXPECT_EQ(said(), " File does not contain a valid spline template. Please load another file");
}

// A template must have spline pieces on its own points, whatever role it is
// loaded as; one that has not is refused and nothing changes.
TEST_F(Potter, TemplatesWithoutWholeSplinePiecesAreRefusedInEveryRole) {
  ASSERT_EQ(op->activate(), 1);
  std::vector<SbVec3f> points = {{0, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
  // Control points but no spline piece, so nothing says how the points form a curve.
  YqnSplineSetKit* bare = new YqnSplineSetKit;
  bare->ref();
  bare->getCtrl().setValues(0, 3, points.data());
  YqnSplineSetKit* beyond = curve(points, 0);
  beyond->ref();
  // The piece now claims nine control points where the set has three. It is changed after curve()
  // has tessellated, so the wrong count is never tessellated here and just goes into the file.
  beyond->getSpline(0)->numCtrlPts = 9;
  std::string files[] = {dir.file("bare.spline.iv"), dir.file("beyond.spline.iv")};
  ASSERT_EQ(YqnUtil::writeFile(files[0].c_str(), bare, 0, 6), 1);
  ASSERT_EQ(YqnUtil::writeFile(files[1].c_str(), beyond, 0, 6), 1);
  bare->unref();
  beyond->unref();
  struct Role {
    int curve, hole;
  } roles[] = {{YqsPotter::PROFILE, 0}, {YqsPotter::SECTION, 0}, {YqsPotter::SECTION, 1}, {YqsPotter::AXIS, 0}};
  // Four roles with two files each make eight loads, each of which must fail and leave the curves
  // alone.
  for (const Role& role : roles)
    for (const std::string& file : files) {
      SCOPED_TRACE(file + " as " + std::to_string(role.curve) + (role.hole ? " hole" : ""));
      ASSERT_EQ(op->setCurrTemplate(role.curve, 0), 1);
      op->setHoleMode(role.hole);
      SoMFVec3f profile, section;
      profile.copyFrom(kit()->getProfile(0)->getCtrl());
      section.copyFrom(kit()->getSection(0)->getCtrl());
      // Replaces the last message before each load. The expected text is the same every time, so
      // one left from the round before would otherwise pass for a new one.
      YqmError::userError("before");
      EXPECT_EQ(op->loadTemplate(file.c_str()), 0);
      EXPECT_EQ(said(), " File does not contain a valid spline template. Please load another file");
      EXPECT_TRUE(kit()->getProfile(0)->getCtrl() == profile);
      EXPECT_TRUE(kit()->getSection(0)->getCtrl() == section);
      // Hole mode outlasts the load, so it is switched off before the next role is chosen.
      op->setHoleMode(0);
    }
}

TEST_F(Potter, ATemplateIsSavedAndLoadedBackAsTheSameCurve) {
  ASSERT_EQ(op->activate(), 1);
  ASSERT_EQ(op->setCurrTemplate(YqsPotter::PROFILE, 0), 1);
  YqtSplineManip* profile = op->getCurrManip();
  // Adds a third point to the default profile, so that a freshly made default could not be
  // mistaken for the loaded curve.
  profile->addVert(2, SbVec3f(0.5f, -1.5f, 0), 0, 0);
  SoMFVec3f saved;
  saved.copyFrom(kit()->getProfile(0)->getCtrl());
  std::string base = dir.file("vase");
  // Saving takes the name without its ending and appends .spline.iv, while loading takes the full
  // file name.
  ASSERT_EQ(op->saveTemplate(base.c_str()), 1);
  ASSERT_TRUE(tvtest::fileExists(base + ".spline.iv"));

  // Clearing leaves the profile with no points at all, so the points compared below must have come
  // from the file.
  op->clear();
  EXPECT_EQ(kit()->getProfile(0)->getCtrl().getNum(), 0);
  ASSERT_EQ(op->loadTemplate((base + ".spline.iv").c_str()), 1);
  EXPECT_TRUE(kit()->getProfile(0)->getCtrl() == saved);
  EXPECT_EQ(op->getCurrManip()->getSplineSet(), kit()->getProfile(0));

  ASSERT_EQ(op->setCurrTemplate(YqsPotter::TWIST, 0), 1);
  EXPECT_EQ(op->saveTemplate(dir.file("twist").c_str()), 0);
  EXPECT_EQ(said(), " No potter template to save");
}

TEST_F(Potter, ComplexitySplitsTheFactorBetweenProfileAndSection) {
  // A factor of 4 is shared as its square root: 3 and 5 steps become 6 and 10. A curve of one step
  // stays as it is, so 3 and 1 become 12 and 1 with the profile taking the whole factor. With one
  // step in both nothing changes and the call returns 0.
  struct Case {
    int profile, section;
    float factor;
    int newProfile, newSection, changed;
  } cases[] = {{3, 5, 4, 6, 10, 1}, {3, 1, 4, 12, 1, 1}, {1, 1, 4, 1, 1, 0}};
  for (const Case& c : cases) {
    YqnPotterKit* lathe = YqnPotterKit::newDefault();
    manager->addObj(lathe, "lathe", nullptr);
    bend(lathe->getProfile(0));
    lathe->getProfile(0)->setNumSteps(c.profile);
    lathe->getSection(0)->setNumSteps(c.section);
    lathe->tessellate(nullptr);
    EXPECT_EQ(op->changeComplexity(lathe, c.factor), c.changed) << c.profile << " " << c.section;
    EXPECT_EQ(lathe->getProfile(0)->getNumSteps1(), c.newProfile);
    EXPECT_EQ(lathe->getSection(0)->getNumSteps1(), c.newSection);
  }
  // The last case changed nothing, so this label comes from an earlier one.
  EXPECT_EQ(undoLabel(), "Change Complexity");
}

TEST_F(Potter, StepsPastThePointLimitAreRefusedAndTheOldOnesKept) {
  ASSERT_EQ(op->activate(), 1);
  ASSERT_EQ(op->setCurrTemplate(YqsPotter::PROFILE, 0), 1);
  // A third point bends the two-point profile, since a straight one would take no extra steps and
  // the limit could not be reached.
  op->getCurrManip()->addVert(1, SbVec3f(1.5f, 0, 0), 0, 0);
  op->setTemplateSteps(8);
  EXPECT_EQ(undoLabel(), "Spline Steps");
  int points = ((SoCoordinate3*)kit()->getPart("coordinate3", TRUE))->point.getNum();
  ASSERT_GT(points, 0);
  op->setTemplateSteps(20000);
  EXPECT_EQ(op->getTemplateSteps(), 8);
  EXPECT_NE(said().find("the steps stay at 8"), std::string::npos) << said();
  EXPECT_EQ(((SoCoordinate3*)kit()->getPart("coordinate3", TRUE))->point.getNum(), points);
  // Undoes the change to 8 steps. Had the refused change recorded a step, this would undo that one
  // instead and the count would still be 8.
  YqtUndo::undo(1);
  EXPECT_NE(op->getTemplateSteps(), 8) << "the refused change left no step of its own";

  // The complexity tool keeps the steps as well.
  YqnPotterKit* lathe = YqnPotterKit::newDefault();
  manager->addObj(lathe, "big", nullptr);
  bend(lathe->getProfile(0));
  lathe->getProfile(0)->setNumSteps(40);
  lathe->tessellate(nullptr);
  // By the square root rule this would raise the 40 profile steps at least a hundredfold, to 4000
  // or more. The refusal must keep the 40 steps and leave the object its points.
  op->changeComplexity(lathe, 10000.0f);
  EXPECT_EQ(lathe->getProfile(0)->getNumSteps1(), 40);
  EXPECT_GT(((SoCoordinate3*)lathe->getPart("coordinate3", TRUE))->point.getNum(), 0);
}

TEST_F(Potter, JoinEndsIsOneStep) {
  ASSERT_EQ(op->activate(), 1);
  ASSERT_EQ(op->setCurrTemplate(YqsPotter::PROFILE, 0), 1);
  op->getCurrManip()->addVert(2, SbVec3f(0.5f, -1.5f, 0), 0, 0);
  // Counted after the point was added, so that the difference of one belongs to joining the ends
  // alone.
  size_t steps = YqtUndo::getList(1)->size();
  op->joinEnds(1);
  EXPECT_EQ(op->getCurrManip()->getJoinEnds(), 1);
  EXPECT_EQ(YqtUndo::getList(1)->size(), steps + 1);
  YqtUndo::undo(1);
  EXPECT_EQ(op->getCurrManip()->getJoinEnds(), 0);
}

TEST_F(Potter, APrimitiveAsksAndBecomesALatheObjectOfItsSize) {
  YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  SoCube* shape = new SoCube;
  // The height and depth keep SoCube's default of 2, so the lathe object must measure 4 by 2 by 2.
  shape->width = 4;
  cube->setPart("shape", shape);
  manager->addObj(cube, "Cube001", nullptr);
  manager->selectObj(cube);
  answer("Cancel");
  EXPECT_EQ(op->activate(), 0);
  EXPECT_EQ(manager->getObj("Cube001"), cube);

  answer("Ok");
  ASSERT_EQ(op->activate(), 1);
  ASSERT_NE(kit(), nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(kit()), YqnTarvoKit::POTTER);
  EXPECT_EQ(manager->getObj("Cube001"), kit()) << "the lathe object takes the primitive's place and name";
  SbBox3f box = YqnUtil::computeBBox(kit());
  float sx, sy, sz;
  box.getSize(sx, sy, sz);
  EXPECT_NEAR(sx, 4.0f, 1e-3);
  EXPECT_NEAR(sy, 2.0f, 1e-3);
  EXPECT_NEAR(sz, 2.0f, 1e-3);
  EXPECT_EQ(undoLabel(), "Potter");
  op->deactivate(0);
  YqtUndo::undo(1);
}

TEST_F(Potter, AxisAndTwistAreMadeWhenChosenAndClearedAfresh) {
  ASSERT_EQ(op->activate(), 1);
  EXPECT_EQ(kit()->getAxis(), nullptr);
  ASSERT_EQ(op->setCurrTemplate(YqsPotter::AXIS, 0), 1);
  ASSERT_NE(kit()->getAxis(), nullptr);
  YqtSplineManip* axis = op->getCurveManip(YqsPotter::AXIS);
  ASSERT_NE(axis, nullptr);
  EXPECT_GE(manager->getSelection()->findChild(axis), 0) << "the axis is edited in the main scene";
  EXPECT_EQ(axis->getSplineSet(), kit()->getAxis());
  // A new axis has two points, so inserting one makes three. After clear() there are two again:
  // unlike the profile, the axis is replaced by a default instead of being left empty.
  axis->addVert(1, SbVec3f(0.5f, 0, 0), 0, 0);
  EXPECT_EQ(kit()->getAxis()->getCtrl().getNum(), 3);
  op->clear();
  ASSERT_NE(kit()->getAxis(), nullptr);
  EXPECT_EQ(kit()->getAxis()->getCtrl().getNum(), 2) << "a fresh default axis";

  ASSERT_EQ(op->setCurrTemplate(YqsPotter::TWIST, 0), 1);
  EXPECT_EQ(op->getCurveManip(YqsPotter::AXIS), nullptr);
  // The old manipulator may be gone by now. The pointer is just compared with the children and not
  // followed.
  EXPECT_LT(manager->getSelection()->findChild(axis), 0);
  ASSERT_NE(kit()->getTwist(), nullptr);
  EXPECT_EQ(op->getCurrManip()->getSplineSet(), kit()->getTwist());
  EXPECT_GT(((SoCoordinate3*)kit()->getPart("coordinate3", TRUE))->point.getNum(), 0);
  // Takes the axis off the object even though the twist is the curve being edited.
  op->setDoAxis(0);
  EXPECT_EQ(kit()->getAxis(), nullptr);
}

TEST_F(Potter, PickingAnotherLatheObjectEditsIt) {
  ASSERT_EQ(op->activate(), 1);
  SoSeparatorKit* first = op->object;
  YqnPotterKit* other = YqnPotterKit::newDefault();
  manager->addObj(other, "other", nullptr);
  // Selecting the object is enough: the running operation moves over to it without a second
  // activate(), and starts on its section.
  manager->selectObj(other);
  EXPECT_EQ(op->object, other);
  EXPECT_TRUE(op->active);
  EXPECT_EQ(op->getCurrCurve(), YqsPotter::SECTION);
  EXPECT_EQ(manager->getObj(YqnUtil::getName(first)), first) << "the first stays in the scene";
}

}  // namespace
