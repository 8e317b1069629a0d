/*
 * Cuts closed triangle meshes with a plane and checks the half that remains, with and without caps
 * over the opening. The slice helper runs the tool in its order: caps and output arrays first,
 * then initBoolean with the input, doBoolean with the plane, and finishBoolean, after which the
 * result is read from the Cut. Most tests start from a cube of side 1 about the origin and judge
 * the result by closedness, volume and counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "YqtBooleanTool.h"

namespace {

// setOutput hands the tool the addresses of points and index, so a Cut must stay where it is once
// sliced. The tool is declared last and so is destroyed before the arrays it points to.
struct Cut {
  SoMFVec3f points;
  SoMFInt32 index;
  YqtBooleanTool tool;
};

void slice(Cut& cut, const SoMFVec3f& in, const SoMFInt32& inIndex, const SbPlane& plane, int caps) {
  cut.tool.setEndCaps(caps);
  cut.tool.setOutput(&cut.points, &cut.index);
  // A failed ASSERT leaves only this helper; the calling test goes on with whatever the Cut holds.
  ASSERT_TRUE(cut.tool.initBoolean(&in, &inIndex, YqtBooleanTool::PLANE));
  cut.tool.doBoolean(plane);
  cut.tool.finishBoolean();
}

class SliceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initScene(); }
  void SetUp() override { addCube(cube, cubeIndex, 0.5f); }
  SoMFVec3f cube;
  SoMFInt32 cubeIndex;
};

TEST_F(SliceTest, CubeCutWithCapsKeepsAClosedHalfCappedOutward) {
  for (float direction : {1.0f, -1.0f}) {  // -1 is the flipped plane
    SCOPED_TRACE(direction);
    Cut cut;
    slice(cut, cube, cubeIndex, SbPlane(SbVec3f(direction, 0, 0), 0), 1);
    // Four edges and four face diagonals cross the plane, each once.
    EXPECT_EQ(cut.tool.getNumAdded(), 8) << "a cut point is shared by its edge's triangles";
    EXPECT_EQ(cut.points.getNum(), 16);
    EXPECT_TRUE(isClosedManifold(cut.index));
    EXPECT_NEAR(volume(cut.points, cut.index), 0.5, 1e-5);
    EXPECT_EQ(cut.tool.getNumCapLoops(), 1);
    SbVec3f capFacing(0, 0, 0);
    for (const auto& t : triangles(cut.index)) {
      for (int32_t i : t) EXPECT_LE(cut.points[i][0] * direction, 1e-6f) << "kept the side away from the normal";
      bool onCut = true;
      // Points 0 to 7 are the cube's corners and 8 to 15 were added on the plane, so a triangle
      // with all three indices from 8 up belongs to the cap.
      for (int32_t i : t) onCut = onCut && i >= 8;
      if (!onCut) continue;
      // The cross product is twice the triangle's area along its normal, so a cap of area 1 sums
      // to 2.
      SbVec3f facing = (cut.points[t[1]] - cut.points[t[0]]).cross(cut.points[t[2]] - cut.points[t[0]]);
      EXPECT_GE(facing[0] * direction, -1e-6f) << "cap faces out of the kept half";
      capFacing += facing;
    }
    EXPECT_NEAR(capFacing[0] * direction, 2.0f, 1e-4f) << "the cap covers the unit square once";
  }
}

TEST_F(SliceTest, WithoutCapsTheHalfStaysOpen) {
  Cut cut;
  slice(cut, cube, cubeIndex, SbPlane(SbVec3f(1, 0, 0), 0.1f), 0);
  EXPECT_FALSE(isClosedManifold(cut.index));
  for (const auto& t : triangles(cut.index))
    for (int32_t i : t) EXPECT_LE(cut.points[i][0], 0.1f + 1e-6f);
}

TEST_F(SliceTest, PlaneBesideTheObjectKeepsAllOrNothing) {
  struct Case {
    float distance;
    int triangles;
  } cases[] = {{2.0f, 12}, {-2.0f, 0}};
  for (const Case& c : cases) {
    Cut cut;
    slice(cut, cube, cubeIndex, SbPlane(SbVec3f(0, 1, 0), c.distance), 1);
    EXPECT_EQ((int)triangles(cut.index).size(), c.triangles) << c.distance;
    // All 8 input points are passed on in both cases, even when no triangle uses them.
    EXPECT_EQ(cut.points.getNum(), 8);
  }
}

TEST_F(SliceTest, HollowCrossSectionGetsACapWithAHole) {
  // addCube appends, and true makes this cube a cavity in the outer one. Its cross section is 0.5
  // * 0.5 = 0.25, so the kept volume is 0.55 - 0.075 = 0.475.
  addCube(cube, cubeIndex, 0.25f, true);
  Cut cut;
  slice(cut, cube, cubeIndex, SbPlane(SbVec3f(0, 0, 1), 0.05f), 1);
  EXPECT_EQ(cut.tool.getNumCapLoops(), 1) << "the inner loop is the outer's hole";
  EXPECT_TRUE(isClosedManifold(cut.index));
  // Kept: z from -0.5 to 0.05 of the outer cube less the inner's z -0.25 to 0.05.
  EXPECT_NEAR(volume(cut.points, cut.index), 1.0 * 0.55 - 0.25 * 0.30, 1e-5);
}

TEST_F(SliceTest, ManyOpeningsAreAllCapped) {
  // Sixty cubes in a row, cut lengthwise: sixty loops, each closed.
  SoMFVec3f row;
  SoMFInt32 rowIndex;
  for (int i = 0; i < 60; i++) {
    int from = row.getNum();
    addCube(row, rowIndex, 0.4f);
    // Shifts only the points just appended, from index from onwards. Cubes 0.8 wide at a spacing
    // of 1 leave gaps of 0.2, so the sixty loops stay apart.
    for (int k = from; k < row.getNum(); k++) row.set1Value(k, row[k] + SbVec3f(float(i), 0, 0));
  }
  Cut cut;
  slice(cut, row, rowIndex, SbPlane(SbVec3f(0, 1, 0), 0), 1);
  EXPECT_EQ(cut.tool.getNumCapLoops(), 60);
  EXPECT_TRUE(isClosedManifold(cut.index));
  EXPECT_NEAR(volume(cut.points, cut.index), 60 * 0.8 * 0.8 * 0.4, 1e-3);
}

TEST_F(SliceTest, OnlyThePlaneCutIsBuilt) {
  Cut cut;
  cut.tool.setOutput(&cut.points, &cut.index);
  EXPECT_TRUE(YqtBooleanTool::isBuildable(YqtBooleanTool::PLANE));
  for (int type : {int(YqtBooleanTool::SPHERE), int(YqtBooleanTool::ANY), 7}) {
    EXPECT_FALSE(YqtBooleanTool::isBuildable(type));
    // initBoolean has to refuse by itself, for callers that did not ask isBuildable first.
    EXPECT_FALSE(cut.tool.initBoolean(&cube, &cubeIndex, type));
  }
}

}  // namespace
