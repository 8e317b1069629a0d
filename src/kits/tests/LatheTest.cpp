// Lathe objects: the default tube, sweeping, twist, holes, local sections
// and leaving the lathe.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include <cmath>

#include "CaughtMessages.h"
#include "KitInit.h"
#include "YqnPotterKit.h"
#include "YqnSplineCatRomKit.h"
#include "YqnSplineSetKit.h"
#include "YqnSplineSurfBezKit.h"

namespace {

class Lathe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  void SetUp() override {
    kit = YqnPotterKit::newDefault();
    kit->ref();
  }
  void TearDown() override { kit->unref(); }

  // Compares by the length of the difference, since the net comes out of floating point sums and
  // turns; on failure it prints the first vector.
  static void expectNear(const SbVec3f& a, const SbVec3f& b) {
    EXPECT_NEAR((a - b).length(), 0, 1e-5) << a[0] << " " << a[1] << " " << a[2];
  }
  YqnPotterKit* kit = nullptr;
};

TEST_F(Lathe, DefaultTubeNetAndPatch) {
  EXPECT_EQ(kit->type.getValue(), YqnTarvoKit::POTTER);
  SoMFVec3f& net = kit->getCtrl();
  // The net is two rows of five points, the row at y = 1 first, so point i of the second row is
  // entry 5 + i. The first and last points of a row coincide, which closes the square section.
  ASSERT_EQ(net.getNum(), 10);
  const SbVec3f row[] = {SbVec3f(-1, 1, 1), SbVec3f(1, 1, 1), SbVec3f(1, 1, -1),
                         SbVec3f(-1, 1, -1), SbVec3f(-1, 1, 1)};
  for (int i = 0; i < 5; i++) {
    expectNear(net[i], row[i]);
    expectNear(net[5 + i], SbVec3f(row[i][0], -1, row[i][2]));
  }
  ASSERT_EQ(kit->getNumSplineSurf(), 1);
  YqnSplineSurfBezKit* patch = (YqnSplineSurfBezKit*)kit->getSplineSurf(0, 0, 0);
  EXPECT_EQ(patch->numCtrlPtsU.getValue(), 5);
  EXPECT_EQ(patch->numCtrlPtsV.getValue(), 2);
  EXPECT_EQ(patch->orderU.getValue(), 4);
  EXPECT_EQ(patch->orderV.getValue(), 2);
  EXPECT_EQ(patch->numTessStepsU.getValue(), 1);
  EXPECT_EQ(patch->numTessStepsV.getValue(), 4);
  EXPECT_EQ(kit->isJoinEndsU.getValue(), 1);
  EXPECT_EQ(kit->isJoinEndsV.getValue(), 0);
  // No test code has called tessellate here: a new default tube already has its surface points.
  EXPECT_GT(((SoCoordinate3*)kit->getPart("coordinate3", FALSE))->point.getNum(), 0);
}

TEST_F(Lathe, TwistTurnsEveryRowAndGoesAway) {
  kit->setDoTwist(1);
  YqnSplineSetKit* twist = kit->getTwist();
  // Turning on a twist that is already on must keep the existing one, or its edited points would
  // be lost.
  kit->setDoTwist(1);
  EXPECT_EQ(kit->getTwist(), twist);
  // The x of a twist point is an angle and its y a height. A quarter turn at both y = 1 and y =
  // -1, the two ends of the tube, turns the whole tube by the same amount.
  SbVec3f quarter[2] = {SbVec3f(M_PI / 2, 1, 0), SbVec3f(M_PI / 2, -1, 0)};
  twist->getCtrl().setValues(0, 2, quarter);
  kit->tessellate(nullptr);
  // (w a, y, w b) becomes (-w b, y, w a).
  expectNear(kit->getCtrl()[1], SbVec3f(-1, 1, 1));
  kit->setDoTwist(0);
  kit->tessellate(nullptr);
  // The untwisted corner comes back, so the twist changes the computed net and not the curves it
  // is made from.
  expectNear(kit->getCtrl()[1], SbVec3f(1, 1, 1));
}

TEST_F(Lathe, StraightDownAxisLeavesTheShape) {
  kit->setDoAxis(1);
  YqnSplineSetKit* axis = kit->getAxis();
  ASSERT_NE(axis, nullptr);
  YqnSplineKit* spline = new YqnSplineKit;
  spline->numCtrlPts = 2;
  axis->addSpline(spline);
  kit->tessellate(nullptr);
  // Entries 1 and 6 are the same corner in the top and bottom rows (6 = 5 + 1); both must stay
  // where the default tube has them.
  expectNear(kit->getCtrl()[1], SbVec3f(1, 1, 1));
  expectNear(kit->getCtrl()[6], SbVec3f(1, -1, 1));
}

TEST_F(Lathe, SectionWithAHoleGivesTwoPieces) {
  // The section is changed as a copy, and the reference keeps it alive until the end of the test.
  YqnSplineSetKit* section = (YqnSplineSetKit*)YqnUtil::copyNode(kit->getSection(0));
  section->ref();
  SoMFVec3f& ctrl = section->getCtrl();
  // Entries 5 to 9 become the outer five points at half size, and the hole's spline starts at 5 to
  // use them.
  for (int i = 0; i < 5; i++) ctrl.set1Value(5 + i, ctrl[i] * 0.5f);
  YqnSplineCatRomKit* hole = new YqnSplineCatRomKit;
  hole->numCtrlPts = 5;
  hole->startCtrlPts = 5;
  // Starts a separate piece instead of carrying on the outer curve.
  hole->isStartNew = 1;
  hole->numTessSteps = 1;
  section->addSpline(hole);
  kit->insertProfile((YqnSplineSetKit*)YqnUtil::copyNode(kit->getProfile(0)), -1);
  kit->setSection(section, 0);
  kit->tessellate(nullptr);
  ASSERT_EQ(kit->pieceIx.getNum(), 2);
  EXPECT_EQ(kit->isHole[0], 0);
  EXPECT_EQ(kit->isHole[1], 1);
  // The outer piece takes net entries 0 to 9, two rows of five, so the hole starts at 10. Entry 11
  // is its second point: the corner (1, 1, 1) with x and z halved and the height kept.
  EXPECT_EQ(kit->getSplineSurf(0, 0, 1)->startCtrlPts.getValue(), 10);
  expectNear(kit->getCtrl()[11], SbVec3f(0.5f, 1, 0.5f));
  section->unref();
}

TEST_F(Lathe, LocalSectionsAreCopiedCheckedAndRenumbered) {
  SoMFInt32 points;
  points.setValue(0);
  // Section 0 is the main one, so the first local section is number 1. Asking again for the same
  // point returns that section and adds no other.
  EXPECT_EQ(kit->getLocalSectionIndex(&points), 1);
  EXPECT_EQ(kit->getNumSections(), 2);
  EXPECT_EQ(kit->getLocalSectionIndex(&points), 1);
  EXPECT_EQ(kit->getNumSections(), 2);
  EXPECT_EQ(kit->isLocalSectionOk(kit->getSection(1)), nullptr);
  YqnSplineSetKit* shorter = new YqnSplineSetKit;
  shorter->ref();
  // The main section has five points, so four are refused. The answer is a message to show, or
  // null when the section fits.
  shorter->getCtrl().setNum(4);
  EXPECT_STREQ(kit->isLocalSectionOk(shorter),
               "Local section should have same # points as main section");
  shorter->unref();
  // Point 1 gets section 2; point 0 back to 0 drops section 1 and renumbers.
  points.setValue(1);
  kit->getLocalSectionIndex(&points);
  EXPECT_EQ(kit->sectionIndex[1], 2);
  points.setValue(0);
  kit->setLocalSectionIndex(&points, 0);
  // Three sections become two, and the entry of point 1 follows its section from number 2 to
  // number 1.
  EXPECT_EQ(kit->getNumSections(), 2);
  EXPECT_EQ(kit->sectionIndex[1], 1);
  // Removing the only user of section 1 removes it.
  kit->updateSectionIndex(1, 0);
  EXPECT_EQ(kit->getNumSections(), 1);
  EXPECT_EQ(kit->sectionIndex.getNum(), 1);
  kit->updateSectionIndex(0, 1);
  EXPECT_EQ(kit->sectionIndex[0], 0);
}

TEST_F(Lathe, LeavingTheLatheKeepsTheSurfaceAndPackingTwiceIsHarmless) {
  kit->pack(1);
  kit->pack(1);
  EXPECT_TRUE(kit->isPacked());
  kit->pack(0);
  // Leaving the lathe drops the profiles and sections but keeps the patch and its ten control
  // points, now as an ordinary spline object.
  kit->setIsPotter(0);
  EXPECT_EQ(kit->type.getValue(), YqnTarvoKit::SPLINE);
  EXPECT_EQ(kit->getNumProfiles(), 0);
  EXPECT_EQ(kit->getNumSections(), 0);
  EXPECT_EQ(kit->getNumSplineSurf(), 1);
  EXPECT_EQ(kit->getCtrl().getNum(), 10);
}

TEST_F(Lathe, TooLargeANetIsRefused) {
  YqnSplineSetKit* profile = kit->getProfile(0);
  SoMFVec3f& ctrl = profile->getCtrl();
  // 7000 profile points times five section points ask for a net of 35,000 points.
  ctrl.setNum(7000);
  for (int i = 0; i < 7000; i++) ctrl.set1Value(i, SbVec3f(1, 1 - i * 0.001f, 0));
  profile->getSpline(0)->numCtrlPts = 7000;
  profile->getSpline(0)->numTessSteps = 1;
  // Set up right before the call, so that the one message counted below comes from tessellate.
  CaughtMessages caught;
  kit->tessellate(nullptr);
  // A refusal leaves an empty net and no patch, not the ten points of the earlier tube.
  EXPECT_EQ(kit->getCtrl().getNum(), 0);
  EXPECT_EQ(kit->getNumSplineSurf(), 0);
  std::vector<CaughtMessages::Message> said = caught.take();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, YqnMessage::REFUSED);
}

}  // namespace
