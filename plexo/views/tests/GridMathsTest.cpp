// The grid's and the work area's arithmetic without a display: the fit of
// the grid to a model, the dial, typed numbers, and the work area's
// transform of a view matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/DisplaySettings.h"
#include "views/GridGizmo.h"
#include "views/GridServices.h"
#include "store/Clipping.h"
#include "toolkit/Maths.h"
#include "views/Projection.h"
#include "store/ViewRecord.h"
#include "views/WorkArea.h"

namespace {

// One windowless set-up serves the whole suite, while the isolation flag and the grid scale are
// put back before each test, because the tests write to them.
class GridMaths : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    noDisplayMode();
    prefsize(400, 400);
    OpenWindow("grid", 0, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    InitialiseStorage();
  }
  void SetUp() override {
    // The size of one square follows this flag, and the major line test clears it, so the later
    // tests rely on it being set again here.
    ObjectIsolated = 1;
    *GridIndex() = 9;
    *GridSteps() = 10;
  }
};

TEST_F(GridMaths, TheFitAimsAtTenSquaresAndSurvivesHugeSizes) {
  // The squares run 1, 2, 5 in each decade with 1.0 at index 9, so a size of 3 takes the 0.5
  // square at index 8 and 3 / 0.5 = 6 steps. At the last index, 23, the square is 50000: 1e12
  // gives 20000000 steps, and 1e300 is held at 1000000000.
  struct Case {
    double size;
    int index, steps;
  } cases[] = {{3.0, 8, 6},     {10.0, 9, 10},  {0.0001, 0, 0}, {1e-12, 0, 0},
               {1e12, 23, 20000000}, {1e300, 23, 1000000000}};
  for (const Case &c : cases) {
    // Neither -1 is a valid answer, so an output left unwritten shows up.
    int index = -1, steps = -1;
    FitGrid(c.size, &index, &steps);
    EXPECT_EQ(index, c.index) << c.size;
    EXPECT_EQ(steps, c.steps) << c.size;
  }
  int index, steps;
  FitGrid(NAN, &index, &steps);  // broken sizes still give a defined grid
  EXPECT_EQ(steps, 0);
  // Infinity ends at the same limit as 1e300; converting it to an int unchecked would be
  // undefined.
  FitGrid(HUGE_VAL, &index, &steps);
  EXPECT_EQ(steps, 1000000000);
}

TEST_F(GridMaths, MajorLinesFallOnPowersOfTen) {
  const int expected[6] = {10, 5, 2, 10, 5, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SquaresPerMajor(9 + i), expected[i]) << i;
  // A whole logarithm means a power of ten: at index 11 two squares of 5.0 make 10. The slack is
  // for squares such as 0.05, which a double can't hold exactly.
  for (int i = 0; i < 24; ++i) {
    double major = std::log10(GridSquare(i) * SquaresPerMajor(i));
    EXPECT_NEAR(major, std::round(major), 1e-9) << i;
  }
  EXPECT_EQ(OneGridSquare(), 1.0);
  // With no object isolated the square comes from SceneGridIndex, not from the 9 stored by SetUp.
  ObjectIsolated = 0;
  SceneGridIndex = 11;
  EXPECT_EQ(OneGridSquare(), 5.0);
}

TEST_F(GridMaths, TheDialReadsWholeDegreesAndHalfCirclesAsOneEighty) {
  // A refused reading must leave the caller's angle as it was, which the 7 shows.
  int angle = 7;
  EXPECT_FALSE(GridDialReading(10, 0, &angle)) << "level with the centre";
  EXPECT_FALSE(GridDialReading(0, 10, &angle)) << "straight above";
  EXPECT_EQ(angle, 7);
  // Both sides of the half circle are covered: 179.6 and -179.95 meet at 180, while -179.6 stays
  // negative and reads -179.
  struct Case {
    double degrees;  // 90 - the pointer's angle
    int reads;
  } cases[] = {{45, 45}, {179.6, 180}, {-179.95, 180}, {-179.6, -179}, {-90.5, -90}, {0.4, 0}};
  for (const Case &c : cases) {
    double a = (90 - c.degrees) * M_PI / 180;
    ASSERT_TRUE(GridDialReading(40 * std::cos(a), 40 * std::sin(a), &angle));
    EXPECT_EQ(angle, c.reads) << c.degrees;
  }
}

TEST_F(GridMaths, TypedOffsetsAndAnglesThatAreNotFiniteChangeNothing) {
  View *view = ObjectView(0);
  SetDefaultObjectView(view, 61);
  CopyMatrix(view->gridMatrix, IdentityMatrix);
  strcpy(GridOffsetText(), "2");
  GridOffsetReturn();
  // Elements 12 to 14 hold the grid's origin, so two squares of 1.0 along z add 2.0 to element 14.
  EXPECT_EQ(view->gridMatrix[14], 2.0) << "two squares up the normal";
  double before[16];
  memcpy(before, view->gridMatrix, sizeof before);
  // The first two overflow a double, the third parses as not a number, and the last two hold no
  // number.
  for (const char *text : {"1e999", "-1e999", "nan", "", "x"}) {
    strcpy(GridOffsetText(), text);
    GridOffsetReturn();
    strcpy(GridAngleText(), text);
    GridAngleReturn();
    EXPECT_EQ(memcmp(before, view->gridMatrix, sizeof before), 0) << text;
  }
  EXPECT_EQ(GridDialAngle(), 0.0);
  strcpy(GridAngleText(), "90");
  GridAngleReturn();  // a twist of the 3D view's grid
  EXPECT_EQ(GridDialAngle(), 90.0);
  EXPECT_NEAR(std::fabs(view->gridMatrix[1]), 1.0, 1e-12);

  // A 2D view's axis buttons only bring the grid back to the origin.
  SetDefaultObjectView(view, 0);
  view->gridMatrix[12] = 3;
  // Twelve doubles cover the three axis rows and stop short of the origin, which is the only part
  // expected to change.
  double rows[12];
  memcpy(rows, view->gridMatrix, sizeof rows);
  GridAxisChoice() = 1;
  GridAxisChosen();
  EXPECT_EQ(view->gridMatrix[12], 0.0);
  EXPECT_EQ(memcmp(rows, view->gridMatrix, sizeof rows), 0);
}

TEST_F(GridMaths, TheOpenWorkAreaMovesThenMagnifiesTheModel) {
  static Window gizmo{}, picture{};
  WorkAreaApplies(&gizmo, &picture);
  WorkAreaBlock *area = CurrentWorkArea();
  area->areaCentre[0] = 1, area->areaCentre[1] = 2, area->areaCentre[2] = 3;
  area->areaMagnification = 4;
  area->halfSize = 0.5;
  double m[16], p[3] = {1.5, 2, 3}, q[3];
  CopyMatrix(m, IdentityMatrix);
  SetWorkArea(m, 1);
  TransformCoordinate(p, m, q);
  EXPECT_NEAR(q[0], 2.0, 1e-12) << "(1.5 - 1) x 4";
  EXPECT_NEAR(q[1], 0.0, 1e-12);
  // The edges are the centre plus the half size, 1 + 0.5 and 2 + 0.5; the magnification doesn't
  // enter into them.
  EXPECT_NEAR(WorkAreaRight, 1.5, 1e-12);
  EXPECT_NEAR(WorkAreaBottom, 2.5, 1e-12);
  // A grid laid in the 3D view snaps its origin to the area's centre.
  View *view = ObjectView(0);
  SetDefaultObjectView(view, 61);
  // With squares of 1.0, -2.6 must go to -3; merely dropping the fraction would give -2.
  area->areaCentre[0] = 1.4, area->areaCentre[1] = -2.6;
  SetGridAxis(view, 'y');
  EXPECT_EQ(view->gridMatrix[12], 1.0);
  EXPECT_EQ(view->gridMatrix[13], -3.0);
  // Taking the windows away closes the area, and the magnification reads 1 again.
  WorkAreaApplies(nullptr, nullptr);
  EXPECT_EQ(WorkAreaMagnification(), 1.0);
}

}  // namespace
