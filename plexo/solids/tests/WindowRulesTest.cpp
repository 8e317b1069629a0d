// The rules of the sweeper windows that need no window: presets, curve
// keys, typed numbers, the grid-size box, sides and the revolve profile's
// limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolkit/WindowManager.h"
#include "solids/Revolve.h"
#include "solids/VolumeSweeper.h"
#include "shell/StartUp.h"

namespace {

// These tests work on the global VolumeSweep that the window code uses. It is initialised afresh
// before each test, and its lists are emptied afterwards so that no beads outlive the test.
class SweeperRules : public testing::Test {
 protected:
  void SetUp() override {
    ConnectSubsystems();
    InitialiseSweep(&VolumeSweep);
  }
  void TearDown() override {
    ResetElist(&VolumeSweep.PathList);
    ResetElist(&VolumeSweep.ProfileList);
  }
  // Writes the beads as text such as "(0 2)(1 1 s)(0 0)", where s marks a curve point, so a whole
  // list can be compared at once. z is left out.
  static std::string Beads(const Elist &l) {
    std::string s;
    char text[64];
    for (Ebead *b = l.First; b; b = b->Next) {
      snprintf(text, sizeof text, "(%g %g%s)", b->Point[0], b->Point[1], b->CurvePoint ? " s" : "");
      s += text;
    }
    return s;
  }
};

// Basis and NeedsRebuild are set to the wrong values before each key, so each preset has to set
// them itself. Smoothness is set once, ahead of the loop, and must survive all four. The exact
// match of the beads also shows that a preset replaces those of the one before.
TEST_F(SweeperRules, PresetsSetTheirPointsAndMSplineAndKeepTheSmoothness) {
  Elist &profile = VolumeSweep.ProfileList;
  profile.Smoothness = 2;
  struct Case {
    int key;
    const char *beads;
    int closed;
  } cases[] = {{SweepWall, "(0 0)(0 3)(0.25 3)(0.25 0)", 0},
               {SweepRoad, "(-1 0)(1 0)", 0},
               {SweepBevel, "(0 2)(1 1 s)(0 0)", 0},
               {SweepCircle, "(-1 -1 s)(-1 1 s)(1 1 s)(1 -1 s)", 1}};
  for (const Case &c : cases) {
    profile.Basis = BSpline;
    VolumeSweep.NeedsRebuild = 0;
    ProfileKey(c.key);
    EXPECT_EQ(Beads(profile), c.beads);
    EXPECT_EQ(profile.Closed, c.closed);
    EXPECT_EQ(profile.Basis, MSpline);
    EXPECT_EQ(profile.Smoothness, 2);
    EXPECT_EQ(VolumeSweep.NeedsRebuild, 1);
    EXPECT_EQ(profile.Current, LastElistBead(&profile));
  }
}

// The path is empty, so it has no current bead. Delete, clear and curve point are still recognised
// (result 1) but report no change; 'x' is no curve key and gives 0.
TEST_F(SweeperRules, CurveKeysToggleAndChangeNothingWithoutACurrentBead) {
  Elist &path = VolumeSweep.PathList;
  struct Case {
    int key, result, changed;
  } none[] = {{SweepDelete, 1, 0}, {SweepAltX, 1, 0}, {SweepCurvePoint, 1, 0}, {'x', 0, 0}};
  for (const Case &c : none) {
    // Starting at -1 shows that the function writes the flag itself, even for a key it does not
    // know.
    int changed = -1;
    VolumeSweep.NeedsRebuild = 0;
    EXPECT_EQ(EdgeListKey(&path, c.key, &changed), c.result) << c.key;
    EXPECT_EQ(changed, c.changed) << c.key;
    SweepKey(nullptr, c.key == 'x' ? 0 : c.key);
    EXPECT_EQ(VolumeSweep.NeedsRebuild, 0) << "no rebuild for " << c.key;
  }
  // "B-spline" chosen while ticked sends the toggle: "M-spline".
  path.Basis = BSpline;
  SweepKey(nullptr, 'b');
  EXPECT_EQ(path.Basis, MSpline);
  EXPECT_EQ(VolumeSweep.NeedsRebuild, 1);
  SweepKey(nullptr, 'b');
  EXPECT_EQ(path.Basis, BSpline);
  for (auto [key, smoothness] : {std::pair<int, int>{'l', 0}, {'h', 2}, {'n', 1}}) {
    SweepKey(nullptr, key);
    EXPECT_EQ(path.Smoothness, smoothness);
  }
  double p[3] = {1, 2, 3};
  AppendEbead(&path, p);
  SweepKey(nullptr, SweepCurvePoint);
  EXPECT_EQ(path.Current->CurvePoint, 1);
  SweepKey(nullptr, SweepAltX);
  EXPECT_EQ(path.First, nullptr);
  SweepKey(nullptr, 'c');
  EXPECT_EQ(path.Closed, 1);
}

// A number below the least value is raised to 0.01 and the text rewritten with two decimals. Text
// that is no number leaves the value, the text and the callback alone.
TEST(ParseFloatInput, ReadsAtLeastAHundredthAndKeepsTheValueOnNonsense) {
  struct Case {
    const char *typed;
    float stored;
    const char *shown;
  } cases[] = {{"0", 0.01f, "0.01"},
               {"2.5", 2.5f, "2.50"},
               {".004", 0.01f, "0.01"},
               {"abc", 7.0f, "abc"},
               {"", 7.0f, ""}};
  for (const Case &c : cases) {
    float value = 7;
    char text[20];
    snprintf(text, sizeof text, "%s", c.typed);
    int called = 0;
    static int *calls;
    // The callback is a lambda without captures, so it reaches the counter through a static
    // pointer, which is set anew for each case.
    calls = &called;
    ParseFloatInput(&value, text, nullptr, [] { ++*calls; });
    EXPECT_FLOAT_EQ(value, c.stored) << c.typed;
    EXPECT_STREQ(text, c.shown) << c.typed;
    EXPECT_EQ(called, c.stored != 7.0f) << c.typed;
  }
}

// Sizes run 1, 2, 5 and then ten times that, so three indices make a factor of ten: 9 is 1 m and
// 12 is 10 m. 0 and 23 are the ends, and an index beyond them is held there.
TEST(GridSize, TheBoxShowsTheSquareInItsUnitAndStopsAtBothEnds) {
  struct Case {
    int index;
    const char *text;
  } cases[] = {{0, "1 mm"}, {1, "2 mm"}, {5, "5 cm"}, {9, "1 m"}, {12, "10 m"}, {23, "50 km"}};
  for (const Case &c : cases) EXPECT_STREQ(GridIndexText(c.index), c.text) << c.index;
  for (auto [given, kept] : {std::pair<int, int>{-1, 0}, {0, 0}, {23, 23}, {24, 23}}) {
    int index = given;
    ClampGridSize(&index);
    EXPECT_EQ(index, kept);
  }
}

// Sides are held between 3, the fewest that enclose an area, and 128.
TEST(RevolveRules, DefaultsSidesAndProfileLimits) {
  InitRevolve();
  EXPECT_EQ(RevolveSweep.Sides, 16);
  EXPECT_EQ(RevolveSweep.ProfileList.Basis, BSpline);
  EXPECT_EQ(RevolveSweep.CapEnds, 0);
  EXPECT_EQ(RevolveSweep.CircularPath, 1);
  for (auto [given, kept] : {std::pair<int, int>{2, 3}, {3, 3}, {64, 64}, {128, 128}, {129, 128}}) {
    RevolveSweep.Sides = given;
    SidesChanged(0, 0);
    EXPECT_EQ(RevolveSweep.Sides, kept);
  }
  RevolveSweep.Sides = 16;
  // With the window at its first size the profile pane is 302 pixels: one
  // unit is 302 / 16 pixels, x = -1 at its left edge and y = -8 at its foot.
  const double unit = 302 / 16.0;
  // The pane starts 4 pixels in. The fourth case is 3.05 units from the left, so x = 2.05, and 9.1
  // from the foot, so y = 1.1; snapping to quarters gives 2.0 and 1.0. x is held at 0.1 or more,
  // keeping the profile off the axis.
  struct Case {
    double mouseX, mouseY;
    int snap;
    double x, y;
  } cases[] = {{4 + 1 * unit, 4 + 8 * unit, 0, 0.1, 0},         // on the axis: held off it
               {4, 4 + 20 * unit, 0, 0.1, 8},                   // beyond the top
               {4 + 17 * unit, 4 - unit, 0, 15, -8},            // beyond the right and the foot
               {4 + 3.05 * unit, 4 + 9.1 * unit, 1, 2.0, 1.0},  // snapped to quarters
               {4 + 3.05 * unit, 4 + 9.1 * unit, 0, 2.05, 1.1}};
  for (const Case &c : cases) {
    MouseX = int(c.mouseX + 0.5);
    MouseY = int(c.mouseY + 0.5);
    double p[3];
    RevolveMouseToProfile(p, c.snap, 0, 0);
    // Mouse positions are whole pixels. Rounding can shift one by half a pixel, 0.5 / 18.875 or
    // about 0.027 units, which the tolerance has to allow.
    EXPECT_NEAR(p[0], c.x, 0.03) << c.mouseX;
    EXPECT_NEAR(p[1], c.y, 0.03) << c.mouseY;
  }
  ResetElist(&RevolveSweep.ProfileList);
}

// Half the pane is 150 pixels, and a zoom of 0.5 makes one unit 75. The middle of the pane maps to
// minus the pan, (-0.5, 1), and 75 pixels to the right adds 1, giving x = 0.5.
TEST(ProfileView, MouseMapsToUnitsOfHalfThePaneTimesTheZoom) {
  float pan[2] = {0.5f, -1};
  MouseX = 4 + 150, MouseY = 4 + 150;
  double p[3];
  ProfileMouseToCoord(4, 4, 300, 300, 0.5f, pan, p);
  EXPECT_DOUBLE_EQ(p[0], -0.5);
  EXPECT_DOUBLE_EQ(p[1], 1);
  MouseX += 75;
  ProfileMouseToCoord(4, 4, 300, 300, 0.5f, pan, p);
  EXPECT_DOUBLE_EQ(p[0], 0.5);
}

}  // namespace
