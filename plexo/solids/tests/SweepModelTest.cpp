// Adding a sweep to the object: light groups, reversal and doubling, caps,
// placement and the one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SolidsTesting.h"
#include "ModelBuilders.h"
#include "store/Accessors.h"
#include "solids/SweepMesh.h"
#include "solids/SweepModel.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/DisplaySettings.h"
#include "toolkit/Maths.h"

namespace {

// Sums a term for each edge, the last bead wrapping to the first, so it serves quads and caps of
// more corners alike. The triangle (0, 0), (1, 0), (1, 1) at one height sums to (0, 0, 1): a
// polygon that runs anticlockwise seen from above points up. The polygon must have some area, or
// there is no direction to normalise.
void NormalOf(Polygon *p, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
    const double *a = b->Vertex->Coordinate, *c = (b->Next ? b->Next : p->FirstBead)->Vertex->Coordinate;
    out[0] += (a[1] - c[1]) * (a[2] + c[2]);
    out[1] += (a[2] - c[2]) * (a[0] + c[0]);
    out[2] += (a[0] - c[0]) * (a[1] + c[1]);
  }
  Normalise(out);
}

// Polygons need a level of detail to go into, hence FirstLod after the fresh store. ObjectIsolated
// must be 1 or AddSweepToModel refuses; both it and the lighting are globals, so they are set back
// after each test, also after one that stopped at a failed assertion.
class AddSweep : public SolidsTest {
 protected:
  void SetUp() override {
    SolidsTest::SetUp();
    FirstLod();
    ObjectIsolated = 1;
    InitialiseSweep(&sweep);
    lighting = CurrentLighting;
  }
  void TearDown() override {
    ResetElist(&sweep.PathList);
    ResetElist(&sweep.ProfileList);
    FreeSweepMesh(&sweep);
    CurrentLighting = lighting;
    ObjectIsolated = 1;
  }
  // Appends to the profile and does not empty it first, so a test that has already filled it must
  // reset the list. CircularPath stays set in the record afterwards. The profile is a straight
  // upright line, which gives one wall per side.
  void Revolve(int sides, int caps) {
    sweep.CircularPath = 1;
    sweep.Sides = sides;
    sweep.CapEnds = caps;
    double a[3] = {1, 0, 0}, b[3] = {1, 1, 0};
    AppendEbead(&sweep.ProfileList, a);
    AppendEbead(&sweep.ProfileList, b);
    BuildSweep(&sweep);
  }
  // Two path steps that meet at 20 degrees, with a flat two-point profile: two quads and,
  // uncapped, nothing else. Like Revolve it appends to what the lists hold.
  void Bend() {
    double a = 20 * M_PI / 180;
    double p[3][3] = {{0, 0, 0}, {10, 0, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a), 0}};
    for (auto &q : p) AppendEbead(&sweep.PathList, q);
    double r[2][3] = {{-1, 0, 0}, {1, 0, 0}};
    for (auto &q : r) AppendEbead(&sweep.ProfileList, q);
    sweep.CapEnds = 0;
    BuildSweep(&sweep);
  }
  static std::set<int> Groups() {
    std::set<int> g;
    for (Polygon *p = *FirstPolygon(); p; p = p->Next) g.insert(p->LightGroup);
    return g;
  }
  SweepRecord sweep{};
  int lighting = 0;
};

// The 20 degree bend is too gentle for a crease, so both quads share a group; the four walls at 90
// degrees get one each.
TEST_F(AddSweep, UnderSmoothLightingEachPatchBetweenCreasesIsOneLightGroup) {
  CurrentLighting = Smooth;
  Bend();
  AddSweepToModel(&sweep, nullptr);
  EXPECT_EQ(CountPolygons(), 2);
  EXPECT_EQ(CountLightGroups(), 1) << "no crease: one patch";
  InitialiseStorage();
  FirstLod();
  FreeSweepMesh(&sweep);
  // Left in place, Bend's two profile beads would join the two of Revolve into a longer profile.
  // Its path beads may stay, as a circular path does not use them.
  ResetElist(&sweep.ProfileList);
  Revolve(4, 0);
  AddSweepToModel(&sweep, nullptr);
  EXPECT_EQ(CountPolygons(), 4);
  EXPECT_EQ(CountLightGroups(), 4) << "a crease in every column of a four-sided revolve";
}

// The four walls are four patches. They fill the gap at 2 first and then go on past the highest
// used number with 4, 5 and 6, so together with 0, 1 and 3 the set runs from 0 to 6 without a
// hole.
TEST_F(AddSweep, PatchesTakeTheLowestFreeLightGroupsAsEachRescanWould) {
  // Polygons of groups 0, 1 and 3 are there already.
  for (int g : {0, 1, 3}) MakePolygon({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}})->LightGroup = g;
  CurrentLighting = Smooth;
  Revolve(4, 0);
  AddSweepToModel(&sweep, nullptr);
  EXPECT_EQ(Groups(), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(AddSweep, InsideOutReversesTheQuadsAndWithDoubleSidedAddsReversedCopiesInOneUndoStep) {
  // New polygons go to the front of the list, so the oldest is at its tail.
  auto firstCorner = [] {
    Polygon *p = *FirstPolygon();
    while (p->Next) p = p->Next;  // the first one added
    return p;
  };
  Bend();
  AddSweepToModel(&sweep, nullptr);
  double plain[3];
  NormalOf(firstCorner(), plain);

  InitialiseStorage();
  FirstLod();
  sweep.InsideOut = 1;
  AddSweepToModel(&sweep, nullptr);
  double inside[3];
  NormalOf(firstCorner(), inside);
  EXPECT_LT(Dot(plain, inside), -0.99) << "reversed";

  InitialiseStorage();
  FirstLod();
  // A polygon from before the sweep lets the undo show that it goes back to the earlier object and
  // not to an empty one.
  MakePolygon({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}});
  CopyCurrentObject();
  sweep.DoubleSided = 1;
  AddSweepToModel(&sweep, nullptr);
  // The triangle, plus two quads with a reversed copy of each. InsideOut is still 1 from the step
  // before, so both options are on.
  EXPECT_EQ(CountPolygons(), 1 + 2 * 2);
  double kept[3];
  // The tail is now the triangle, and the polygon before it is the first quad the sweep added.
  NormalOf(firstCorner()->Prev, kept);
  EXPECT_GT(Dot(plain, kept), 0.99) << "with both, the quads keep their turn";
  Undo();
  EXPECT_EQ(CountPolygons(), 1) << "one undo takes the whole sweep, back faces and all";
}

// Four walls and two caps. The walls take the current Smooth lighting while the caps are Lit, and
// the sweep must leave CurrentLighting as it found it, or whatever is drawn next would take the
// caps' setting.
TEST_F(AddSweep, CapsAreLitAndThePlacementMovesEveryVertex) {
  CurrentLighting = Smooth;
  double p[2][3] = {{0, 0, 0}, {10, 0, 0}};
  for (auto &q : p) AppendEbead(&sweep.PathList, q);
  double r[4][3] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  for (auto &q : r) AppendEbead(&sweep.ProfileList, q);
  sweep.ProfileList.Closed = 1;
  BuildSweep(&sweep);
  ASSERT_EQ(sweep.PolygonCount, 6);
  AddSweepToModel(&sweep, TranslationMatrix(100, 0, 0));
  EXPECT_EQ(CountPolygons(), 6);
  int lit = 0;
  for (Polygon *q = *FirstPolygon(); q; q = q->Next) lit += q->Lighting == Lit;
  EXPECT_EQ(lit, 2);
  // The path starts at x = 0, so after the move by 100 nothing may lie below 100; the small margin
  // is for rounding.
  for (Vertex *v = *FirstVertex(); v; v = v->Next) EXPECT_GE(v->Coordinate[0], 100 - 1e-9);
  EXPECT_TRUE(EdgeManifold()) << "a closed box, caps turned as the walls";
  EXPECT_EQ(CurrentLighting, Smooth);
}

// Only the capped revolve is added to the object. For the open one the polygon count of the mesh
// is enough, and the old mesh and profile are cleared before it is built.
TEST_F(AddSweep, ARevolveWithCapEndsIsClosed) {
  Revolve(6, 1);
  EXPECT_EQ(sweep.PolygonCount, 6 + 2) << "and two hexagons";
  AddSweepToModel(&sweep, nullptr);
  EXPECT_TRUE(EdgeManifold());
  InitialiseStorage();
  FirstLod();
  FreeSweepMesh(&sweep);
  ResetElist(&sweep.ProfileList);
  Revolve(6, 0);
  EXPECT_EQ(sweep.PolygonCount, 6) << "without Cap ends the rings stay open";
}

// The sweep is built first, so there is a mesh that could be added and the refusal is due to the
// mode alone.
TEST_F(AddSweep, SceneModeIsRefusedAndAddsNothing) {
  Bend();
  ObjectIsolated = 0;
  AddSweepToModel(&sweep, nullptr);
  EXPECT_EQ(TakeMessage(), "You can't create things in scene mode...");
  ObjectIsolated = 1;
  EXPECT_EQ(CountPolygons(), 0);
}

// The start matrix holds a distance of 50 in element 13. Each call works from that start and not
// from the last result, so the steps do not add up. The upward drags reach just short of the half
// height of 100, exactly to it and far past it, where the distance would otherwise shrink to
// nothing or turn negative.
TEST(ManipulateStep, ZoomNeverBringsTheDistanceBelowAHundredth) {
  double start[16], m[16];
  CopyMatrix(start, TranslationMatrix(0, 50, 0));
  for (double dy : {10.0, 100.0, 99.9, 1000.0}) {
    ManipulateStep(m, start, 0, 1, 0, 0, 0, dy, 0, 100, 100);
    EXPECT_GE(m[13], 0.01) << dy;
  }
  ManipulateStep(m, start, 0, 1, 0, 0, 0, -100, 0, 100, 100);
  EXPECT_DOUBLE_EQ(m[13], 100) << "down by the half height doubles it";
  ManipulateStep(m, start, 1, 0, 0, 0, 25, 0, 0, 100, 100);
  EXPECT_DOUBLE_EQ(m[12], 25 * 50 / 250.0) << "a pan scales with the distance";
  // A roll turns by exactly the angle swept round the centre.
  ManipulateStep(m, start, 0, 0, 1, 10, 0, 0, 40, 100, 100);
  double expected[16];
  // The angle goes from 10 to 40, a roll of 30 degrees, applied after the start matrix.
  MultMatrix(start, RollMatrix(30), expected);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-12);
}

}  // namespace
