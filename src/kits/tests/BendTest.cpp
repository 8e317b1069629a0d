// The bend cache: the default axis, parameters along it, and points that
// follow the axis with their distance from it scaled.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include "KitInit.h"
#include "YqnBendKit.h"
#include "YqnSplineSetKit.h"

namespace {

class Bend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  void SetUp() override {
    // A ring of points at several heights around the y axis.
    for (int h = 0; h < 5; h++)
      for (int a = 0; a < 4; a++) {
        // Each ring has radius 1, and point a of ring h has index 4 * h + a; ring 0 is at height
        // 2, ring 4 at -2.
        float angle = a * M_PI / 2;
        points.set1Value(points.getNum(), SbVec3f(cosf(angle), 2 - h, sinf(angle)));
      }
  }
  static float distanceFromYAxis(const SbVec3f& p) { return SbVec2f(p[0], p[2]).length(); }
  SoMFVec3f points;
};

TEST_F(Bend, DefaultAxisRunsDownTheMiddle) {
  YqnSplineSetKit* axis = YqnBendKit::computeAxis(points);
  axis->ref();
  ASSERT_EQ(axis->getCtrl().getNum(), 2);
  EXPECT_EQ(axis->getCtrl()[0], SbVec3f(0, 2, 0));
  EXPECT_EQ(axis->getCtrl()[1], SbVec3f(0, -2, 0));
  float param;
  SbVec3f direction, offset;
  // The point at height 3 lies beyond the upper end, so the call returns 0 and the parameter stays
  // at 0.
  EXPECT_EQ(YqnBendKit::computeCacheCoord(axis, SbVec3f(1, 3, 0), param, direction, offset), 0);
  EXPECT_EQ(param, 0.0f);
  EXPECT_NEAR((direction - SbVec3f(0, -1, 0)).length(), 0, 1e-5);
  EXPECT_EQ(YqnBendKit::computeCacheCoord(axis, SbVec3f(1, 1, 0), param, direction, offset), 1);
  // Height 1 is one unit down an axis four units long, hence 0.25.
  EXPECT_NEAR(param, 0.25f, 0.01f);
  EXPECT_NEAR((offset - SbVec3f(1, 0, 0)).length(), 0, 0.02f);
  axis->unref();
}

TEST_F(Bend, ScaledPointsMoveAwayFromTheAxis) {
  SoMFVec3f before;
  before.copyFrom(points);
  YqnBendKit bend(&points, nullptr);
  // A scale of 1 must give the points back nearly unchanged.
  bend.compute(1);
  for (int i = 0; i < points.getNum(); i++)
    EXPECT_NEAR((points[i] - before[i]).length(), 0, 0.02f) << i;
  bend.compute(2);
  // Indices 4 to 15 are the three middle rings; the end rings are left out of the check.
  for (int i = 4; i < 16; i++) EXPECT_NEAR(distanceFromYAxis(points[i]), 2, 0.05f) << i;
  bend.compute(2);
  // The second call scales the points the first one left, so the distance goes from 2 to 4.
  for (int i = 4; i < 16; i++) EXPECT_NEAR(distanceFromYAxis(points[i]), 4, 0.1f) << i;
}

TEST_F(Bend, PointsFollowAMovedAxis) {
  YqnBendKit bend(&points, nullptr);
  // The cache must be taken before the axis moves, since it ties the points to the old axis; the
  // curve is then tessellated again so the new control points count.
  bend.computeCache();
  SoMFVec3f& ctrl = bend.getAxisCurve()->getCtrl();
  for (int i = 0; i < ctrl.getNum(); i++) ctrl.set1Value(i, ctrl[i] + SbVec3f(5, 0, 0));
  bend.getAxisCurve()->tessellate(nullptr);
  bend.compute(1);
  // Points 9 and 8 are on the middle ring with x of 0 and 1, so a shift of 5 puts them at 5 and 6.
  EXPECT_NEAR(points[9][0], 5 + cosf(M_PI / 2), 0.05f);
  EXPECT_NEAR(points[8][0], 6, 0.05f);
}

}  // namespace
