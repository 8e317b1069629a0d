/*
 * Checks the matrix, angle, arc and colour helpers against values worked out by hand, mostly
 * within a small tolerance. Matrices are indexed by row and then column, act on column vectors and
 * keep their translation in column 3. The colour table is global and has to be filled by
 * SetupColors before it is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawingMath.h"
#include "DrawingWalk.h"
#include "EntityPrimitives.h"

namespace {

// Each inner list is one column of m, so the expected values read as the images of the x, y and z
// axes. The translation is not compared.
void expectColumns(const DmMat m, const std::vector<std::vector<double>>& columns) {
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 3; r++) EXPECT_NEAR(m[r][c], columns[c][r], 1e-12) << "row " << r << " column " << c;
}

TEST(DrawingMath, ExtrusionDirectionsGiveTheArbitraryAxisMatrix) {
  DmMat m;
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, east[3] = {1, 0, 0};
  dm_ecs2wcs(m, up);
  EXPECT_TRUE(dm_is_identity(m));
  dm_ecs2wcs(m, down);
  expectColumns(m, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}});
  // Here x is world z crossed with the direction, (0, 1, 0), and y is the direction crossed with
  // x, (0, 0, 1).
  dm_ecs2wcs(m, east);
  expectColumns(m, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
}

TEST(DrawingMath, GuardedFunctionsStayInRange) {
  EXPECT_NEAR(dm_fixangle(-M_PI / 2), 3 * M_PI / 2, 1e-12);
  EXPECT_NEAR(dm_fixangle(7), 7 - 2 * M_PI, 1e-12);
  EXPECT_DOUBLE_EQ(dmatan2(0, 0), M_PI / 2);
  EXPECT_EQ(dmacos(1.0000001), 0);
  EXPECT_EQ(dmasin(-2), -M_PI / 2);
  EXPECT_EQ(dmsqrt(-1e-13), 0);
  double r[3];
  const double zero[3] = {0, 0, 0};
  // A zero vector has no direction: the length comes back as 0 and the result still gets z = 1.
  EXPECT_EQ(dm_univec(r, zero), 0);
  EXPECT_EQ(r[2], 1);
}

TEST(DrawingMath, ComposedMatricesApplyTheRightFactorFirst) {
  DmMat t, s, m;
  dm_translate(10, 0, 0, t);
  dm_scale(2, 2, 2, s);
  // (1, 1, 1) is scaled to (2, 2, 2) and then moved to x = 12; the other order would give 22.
  dm_compose(t, s, m);
  const double p[3] = {1, 1, 1};
  double q[3];
  dm_vtx_matmul(q, m, p);
  EXPECT_DOUBLE_EQ(q[0], 12);
  EXPECT_DOUBLE_EQ(q[1], 2);
  DmMat inverse;
  dm_rotz(30, m);
  m[0][3] = 5;
  dm_inv_rm(m, inverse);
  double back[3];
  dm_vtx_matmul(q, m, p);
  dm_vtx_matmul(back, inverse, q);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(back[i], p[i], 1e-12);
}

TEST(DrawingMath, CircleThroughThreePoints) {
  const double a[3] = {1, 0, 2}, b[3] = {0, 1, 2}, c[3] = {-1, 0, 2};
  double centre[3];
  dm_arc_center(a, b, c, centre);
  EXPECT_NEAR(centre[0], 0, 1e-12);
  EXPECT_NEAR(centre[1], 0, 1e-12);
  EXPECT_EQ(centre[2], 2);
}

TEST(DrawingMath, BulgeOfOneIsAHalfCircle) {
  const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0};
  double centre[3], start, end, radius;
  // Bulge is the tangent of a quarter of the swept angle, so 1 sweeps 4 * atan(1) = pi and the
  // chord of length 2 is a diameter.
  Calc_Arc(1, p1, p2, centre, &start, &end, &radius);
  EXPECT_NEAR(centre[0], 1, 1e-12);
  EXPECT_NEAR(centre[1], 0, 1e-12);
  EXPECT_NEAR(radius, 1, 1e-12);
  EXPECT_NEAR(dm_fixangle(end - start), M_PI, 1e-9);
  Calc_Arc(-1, p1, p2, centre, &start, &end, &radius);
  EXPECT_NEAR(dm_fixangle(end - start), M_PI, 1e-9);
}

TEST(ColourTable, NumbersGiveTheirHueSaturationAndValue) {
  SetupColors();
  struct {
    int number;
    float r, g, b;
  } cases[] = {{1, 1, 0, 0},        {5, 0, 0, 1},        {7, 1, 1, 1},          {8, 0.33f, 0.33f, 0.33f},
               {10, 0.84f, 0, 0},  {11, 0.84f, 0.42f, 0.42f}, {30, 0.84f, 0.42f, 0}, {50, 0.84f, 0.84f, 0}, {255, 1, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_NEAR(colorTable[c.number][0], c.r, 1e-6) << c.number;
    EXPECT_NEAR(colorTable[c.number][1], c.g, 1e-6) << c.number;
    EXPECT_NEAR(colorTable[c.number][2], c.b, 1e-6) << c.number;
  }
}

}  // namespace
