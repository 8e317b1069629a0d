// The Spline Surfer on a project of its own, without its window; the
// confirm program of the test's installation answers as the test tells it.
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "ToolRoot.h"
#include "YqmToolMgr.h"
#include "YqnBendKit.h"
#include "YqnPotterKit.h"
#include "YqnSplineSurfCatRomKit.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsSplineSurfer.h"
#include "YqtBoxManip.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

class SplineSurfer : public ToolRootFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    // The cube is the only primitive these tests convert, so its lathe form is the only file
    // staged.
    makeRoot({"resources", "resources/primitivesPrivate"},
             {"resources/primitivesPrivate/Cube.primitive.object.iv"}, true);
    op = YqmToolMgr::toolOf<YqsSplineSurfer>(YqmToolMgr::SPLINE_SURFER);
  }
  void TearDown() override {
    // Most tests end with the tool still active, so it is shut down here, before the base class
    // does its own clean-up.
    if (op->active) op->deactivate(0);
    ToolRootFixture::TearDown();
  }
  // One smooth patch over an nu x nv net in the plane z = 0.
  YqnSplineSurfSetKit* surface(int nu, int nv, int stepsU, int stepsV) {
    YqnSplineSurfSetKit* set = new YqnSplineSurfSetKit;
    set->type = YqnTarvoKit::SPLINE;
    SoMFVec3f& ctrl = set->getCtrl();
    ctrl.setNum(nu * nv);
    for (int v = 0; v < nv; v++)
      for (int u = 0; u < nu; u++) ctrl.set1Value(v * nu + u, SbVec3f(u, v, 0));
    YqnSplineSurfCatRomKit* patch = new YqnSplineSurfCatRomKit;
    // The step from one row of the net to the next. The single patch covers the whole net, so it
    // equals nu.
    patch->numCtrlPtsRow = nu;
    patch->numCtrlPtsU = nu;
    patch->numCtrlPtsV = nv;
    patch->numTessStepsU = stepsU;
    patch->numTessStepsV = stepsV;
    set->addSplineSurf(patch);
    set->numSurfU = 1;
    set->numSurfV = 1;
    set->numCtrlPtsRow = nu;
    // Comes after the net, the patch and the counts are set, because the tessellated points are
    // computed from them.
    set->tessellate(nullptr);
    manager->addObj(set, "surface", nullptr);
    return set;
  }
  int edit(SoSeparatorKit* kit) {
    // Leaves kit as the only selected object, since activate works on the selection.
    manager->deselectAll();
    manager->selectObj(kit);
    return op->activate();
  }
  // The points computed by the tessellation, as opposed to the control points from getCtrl.
  static SoMFVec3f& tess(YqnSplineSurfSetKit* kit) {
    return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  }

  YqsSplineSurfer* op = nullptr;
};

TEST_F(SplineSurfer, ALatheOrPrimitiveAsksIsConvertedAndUndoBringsItBack) {
  struct Case {
    const char* name;
    YqnTarvoKit* (*make)();
    int type;
  } cases[] = {
      {"lathe", [] { return (YqnTarvoKit*)YqnPotterKit::newDefault(); }, YqnTarvoKit::POTTER},
      {"cube",
       [] {
         YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
         cube->setPart("shape", new SoCube);
         return cube;
       },
       YqnTarvoKit::PRIMITIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YqnTarvoKit* kit = c.make();
    manager->addObj(kit, c.name, nullptr);
    // The reply has to be set before edit, because the question is asked during activate.
    answer("Cancel");
    EXPECT_EQ(edit(kit), 0);
    EXPECT_EQ(YqnTarvoKit::getType(manager->getObj(c.name)), c.type);

    answer("Ok");
    ASSERT_EQ(edit(kit), 1);
    // Conversion puts a new object under the same name, so from here on the test goes by
    // op->object and the name, no longer by kit.
    SoSeparatorKit* surface = op->object;
    ASSERT_NE(op->getSurface(), nullptr);
    EXPECT_EQ(YqnTarvoKit::getType(surface), YqnTarvoKit::SPLINE);
    EXPECT_EQ(manager->getObj(c.name), surface);
    EXPECT_GT(tess(op->getSurface()).getNum(), 0);
    EXPECT_EQ(op->getMode(), YqsSplineSurfer::TWEAK);
    EXPECT_EQ(undoLabel(), "Spline Surfer");
    // Undo runs while the tool is still active on the surface, so the deactivate that follows must
    // cope with its object having been replaced.
    YqtUndo::undo(1);
    op->deactivate(0);
    SoSeparatorKit* back = manager->getObj(c.name);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(YqnTarvoKit::getType(back), c.type);
    EXPECT_NE(back, surface) << "the surface is gone";
  }
  // Other kinds are refused.
  YqnTarvoKit* faces = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  manager->addObj(faces, "faces", nullptr);
  EXPECT_EQ(edit(faces), 0);
  EXPECT_EQ(std::string(YqmError::lastMessage()), " Selected object cannot be edited by \"SplineSurfer\"");
}

TEST_F(SplineSurfer, ComplexitySplitsTheFactorAndUndoTakesTheOldSteps) {
  struct Case {
    int u, v;
    float factor;
    int newU, newV;
  } cases[] = {{4, 1, 2, 8, 1}, {4, 6, 0.25f, 2, 3}};
  for (const Case& c : cases) {
    YqnSplineSurfSetKit* kit = surface(4, 4, c.u, c.v);
    EXPECT_EQ(op->changeComplexity(kit, c.factor), 1);
    // The argument 1 asks for the steps along u and 0 for those along v.
    EXPECT_EQ(kit->getTessSteps(1), c.newU);
    EXPECT_EQ(kit->getTessSteps(0), c.newV);
    EXPECT_EQ(undoLabel(), "Change Complexity");
    YqtUndo::undo(1);
    EXPECT_EQ(kit->getTessSteps(1), c.u);
    EXPECT_EQ(kit->getTessSteps(0), c.v);
  }
  YqnSplineSurfSetKit* flat = surface(4, 4, 1, 1);
  // With one step each way neither direction can take the factor, so nothing is changed and 0 is
  // returned.
  EXPECT_EQ(op->changeComplexity(flat, 4), 0);
}

TEST_F(SplineSurfer, ATweakRetessellatesOnlyTheCellsOfTheMovedPoints) {
  YqnSplineSurfSetKit* kit = surface(10, 10, 4, 4);
  ASSERT_EQ(edit(kit), 1);
  ASSERT_NE(op->getManip(), nullptr);
  SoMFVec3f& ctrl = kit->getCtrl();
  SoMFVec3f& points = tess(kit);
  // Ten control points make 9 spans of 4 steps each, plus the closing point: 37.
  const int row = 9 * 4 + 1;  // tessellated points in a row
  // Control point (4, 4) has index 44 and falls on tessellated point (16, 16), index 16 * 37 + 16
  // = 608. The surface passes through its control points, so their heights can be compared
  // directly.
  const int inner = 4 * 10 + 4, innerTess = 16 * row + 16, corner = points.getNum() - 1;
  SbVec3f farCorner = points[corner];
  // Both points move unseen; a drag reports only the inner one.
  SoNode* node = kit->getPart("ctrlCoordinate3", TRUE);
  // With notification off, the two writes do not reach anything that watches the node, so only the
  // callbacks below can rebuild cells. The former state is put back afterwards.
  SbBool was = node->enableNotify(FALSE);
  ctrl.set1Value(99, SbVec3f(9, 9, 5));
  ctrl.set1Value(inner, SbVec3f(4, 4, 1));
  node->enableNotify(was);
  int index = inner;
  YqsSplineSurfer::tweakVertValCB(op, index);
  EXPECT_FLOAT_EQ(points[innerTess][2], 1.0f);
  EXPECT_EQ(points[corner], farCorner) << "the far cells were not rebuilt";
  // A null list means that all points may have moved, so the whole surface is rebuilt and the far
  // corner at last shows its height of 5.
  SoMFInt32* all = nullptr;
  YqsSplineSurfer::tweakBoxValCB(op, all);
  EXPECT_FLOAT_EQ(points[corner][2], 5.0f);
}

TEST_F(SplineSurfer, StepsAreHeldToTheScalesAndFinerRegionWorksOnlyInTweakMode) {
  YqnSplineSurfSetKit* kit = surface(4, 4, 4, 4);
  ASSERT_EQ(edit(kit), 1);
  struct Case {
    int typed, steps;
  } cases[] = {{0, 1}, {99, 51}, {6, 6}};
  for (const Case& c : cases) {
    op->setSplineSteps(c.typed, 1);
    EXPECT_EQ(op->getSplineSteps(1), c.steps) << c.typed;
    op->setSplineSteps(c.typed, 0);
    EXPECT_EQ(op->getSplineSteps(0), c.steps) << c.typed;
  }
  EXPECT_EQ(undoLabel(), "Spline Steps");

  ASSERT_EQ(op->setMode(YqsSplineSurfer::IDLE, 0), 1);
  int before = kit->getCtrl().getNum();
  EXPECT_EQ(op->subdivide(), 0);
  EXPECT_EQ(kit->getCtrl().getNum(), before);
  ASSERT_EQ(op->setMode(YqsSplineSurfer::TWEAK, 0), 1);
  SoMFInt32 chosen;
  // In the 4 x 4 net, 5 and 10 are the points (1, 1) and (2, 2), opposite corners of the middle
  // cell. subdivide works on the points selected in the manipulator.
  chosen.setValues(0, 2, std::vector<int32_t>{5, 10}.data());
  ((YqtBoxManip*)op->getManip())->selectCoords(&chosen, 0);
  EXPECT_EQ(op->subdivide(), 1);
  EXPECT_GT(op->getSurface()->getCtrl().getNum(), before);
  EXPECT_EQ(undoLabel(), "Finer Region");
}

TEST_F(SplineSurfer, TheSectionSizeScalesAboutTheAxisAndRatioOneRecordsNothing) {
  YqnSplineSurfSetKit* kit = surface(4, 4, 2, 2);
  ASSERT_EQ(edit(kit), 1);
  ASSERT_EQ(op->setMode(YqsSplineSurfer::AXIS, 0), 1);
  ASSERT_NE(op->getBendCache(), nullptr);
  EXPECT_TRUE(op->isAxisActive());
  // The computed axis runs down the middle of the net: x = 1.5.
  float before = kit->getCtrl()[0][0];
  // The corner starts at x = 0, which is 1.5 from the axis, so a ratio of 2 takes it to 1.5 - 3 =
  // -1.5.
  op->computeAxis(2.0f, 0);
  EXPECT_EQ(undoLabel(), "Section Size");
  EXPECT_NEAR(kit->getCtrl()[0][0] - 1.5f, 2 * (before - 1.5f), 1e-3);
  size_t steps = YqtUndo::getList(1)->size();
  // The ratio is relative to the present shape: 1 moves nothing, leaves the corner at -1.5 and
  // adds no undo step.
  op->computeAxis(1.0f, 0);
  EXPECT_EQ(YqtUndo::getList(1)->size(), steps);
  EXPECT_NEAR(kit->getCtrl()[0][0] - 1.5f, 2 * (before - 1.5f), 1e-3);

  // A new axis is recorded and bends from the present shape.
  op->resetAxis();
  EXPECT_EQ(undoLabel(), "New Axis");
  EXPECT_EQ(op->getMode(), YqsSplineSurfer::AXIS);
  ASSERT_NE(op->getBendCache(), nullptr);
}

TEST_F(SplineSurfer, StepsPastThePointLimitKeepTheOldOnes) {
  YqnSplineSurfSetKit* kit = surface(40, 40, 1, 1);
  ASSERT_EQ(edit(kit), 1);
  op->setSplineSteps(6, 1);
  ASSERT_EQ(op->getSplineSteps(1), 6);
  // With 6 steps along u, 51 along v would need (39 * 6 + 1) * (39 * 51 + 1) = 235 * 1990 = 467650
  // points. That is past the limit, so v stays at 1 and the old tessellation remains.
  op->setSplineSteps(51, 0);
  EXPECT_EQ(op->getSplineSteps(0), 1);
  EXPECT_NE(std::string(YqmError::lastMessage()).find("the steps stay at 1"), std::string::npos)
      << YqmError::lastMessage();
  EXPECT_GT(tess(op->getSurface()).getNum(), 0);
  // The same limit holds for a change by factor: 400 times the points is refused as a whole, and u
  // keeps its 6 steps.
  op->changeComplexity(op->getSurface(), 400.0f);
  EXPECT_EQ(op->getSplineSteps(1), 6);
  EXPECT_GT(tess(op->getSurface()).getNum(), 0);
}

}  // namespace
