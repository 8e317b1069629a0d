// The sweep mesh: counts, closing, caps, folds and creases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SolidsTesting.h"
#include "ModelBuilders.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "solids/SweepMesh.h"
#include "store/Structure.h"
#include "toolkit/Maths.h"

namespace {

using Beads = std::vector<std::vector<double>>;

// Replaces the list's beads, so one test can fill the same list again and again. A bead is {x, y},
// {x, y, z} or {x, y, z, s}, where a nonzero s makes it a curve point; the z has to be written out
// to reach the s. A short bead gets z = 0.
void Fill(Elist *list, const Beads &beads, int closed, int basis = MSpline) {
  ResetElist(list);
  for (auto &b : beads) {
    double p[3] = {b[0], b[1], b.size() > 2 ? b[2] : 0};
    AppendEbead(list, p)->CurvePoint = b.size() > 3 && b[3] != 0;
  }
  list->Closed = closed;
  list->Basis = basis;
}

// CurrentLighting is a global that several tests change, so it is saved before each test and put
// back after it. The lists and the mesh hang off the record by pointers and have to be released by
// hand; the record going out of scope would not do that.
class SweepMesh : public SolidsTest {
 protected:
  void SetUp() override {
    SolidsTest::SetUp();
    InitialiseSweep(&sweep);
    lighting = CurrentLighting;
  }
  void TearDown() override {
    ResetElist(&sweep.PathList);
    ResetElist(&sweep.ProfileList);
    FreeSweepMesh(&sweep);
    CurrentLighting = lighting;
  }
  // Row r follows the profile and column c the path, with the first quad at (1, 1). Pos lies at
  // the column's start and End at its far side, so without a fold End of column c meets Pos of
  // column c + 1. Mesh is null after a build that made no polygons, so check that before calling
  // this.
  SweepCell &Cell(int r, int c) { return sweep.Mesh[r][c]; }
  static double Gap(const double *a, const double *b) { return DistanceBetweenCoords(a, b); }
  SweepRecord sweep{};
  int lighting = 0;
};

TEST_F(SweepMesh, TwoBeadsEachWithoutCapsMakeOneQuad) {
  sweep.CapEnds = 0;
  Fill(&sweep.PathList, {{0, 0, 0}, {5, 0, 0}}, 0);
  Fill(&sweep.ProfileList, {{-1, 0}, {1, 0}}, 0);
  BuildSweep(&sweep);
  // Both counts are 4 for two beads, so they are not the number of quads; PolygonCount is.
  EXPECT_EQ(sweep.PathCount, 4);
  EXPECT_EQ(sweep.ProfileCount, 4);
  EXPECT_EQ(sweep.PolygonCount, 1);
  // The profile's x runs to the right of the way along the path, its y up.
  EXPECT_NEAR(Cell(1, 1).Pos[0], 0, 1e-9);
  // The path runs along +x, so right of it is -y: the first profile point, x = -1, lands at y = 1,
  // and the second, x = 1, at y = -1.
  EXPECT_NEAR(Cell(1, 1).Pos[1], 1, 1e-9);
  EXPECT_NEAR(Cell(2, 1).Pos[1], -1, 1e-9);
  EXPECT_NEAR(Cell(1, 1).End[0], 5, 1e-9);
}

// The first three cases lack something to sweep: a second path bead, a profile, or a path with any
// length. The last asks for closed lists of two beads and has to come back with both Closed flags
// cleared, so the flags in the record tell how the mesh was really built.
TEST_F(SweepMesh, TooFewPointsMakeNoMeshAndTwoBeadListsAreBuiltOpen) {
  struct Case {
    Beads path, profile;
    int closed, polygons;
  } cases[] = {
      // (The path is a "B-spline", as a new path is: coincident beads trace
      // one point.)
      {{{0, 0, 0}}, {{-1, 0}, {1, 0}}, 0, 0},
      {{{0, 0, 0}, {5, 0, 0}}, {}, 0, 0},
      {{{0, 0, 0}, {0, 0, 0}}, {{-1, 0}, {1, 0}}, 0, 0},
      {{{0, 0, 0}, {5, 0, 0}}, {{-1, 0}, {1, 0}}, 1, 1},
  };
  sweep.CapEnds = 0;
  for (const Case &c : cases) {
    Fill(&sweep.PathList, c.path, c.closed, BSpline);
    Fill(&sweep.ProfileList, c.profile, c.closed);
    BuildSweep(&sweep);
    EXPECT_EQ(sweep.PolygonCount, c.polygons);
    // A null Mesh goes with a PolygonCount of 0, so either can be tested before cells are read.
    EXPECT_EQ(sweep.Mesh != nullptr, c.polygons > 0);
    EXPECT_EQ(sweep.PathList.Closed, 0);
    EXPECT_EQ(sweep.ProfileList.Closed, 0);
  }
}

// The third bead lies 3 above the plane of the other three. Four beads built open give three path
// steps, and with one profile step that is 3 polygons; a closed path would have given 4.
TEST_F(SweepMesh, AClosedPathOffItsPlaneIsBuiltOpen) {
  sweep.CapEnds = 0;
  Fill(&sweep.PathList, {{0, 0, 0}, {4, 0, 0}, {4, 4, 3}, {0, 4, 0}}, 1);
  Fill(&sweep.ProfileList, {{-1, 0}, {1, 0}}, 0);
  BuildSweep(&sweep);
  EXPECT_EQ(sweep.PathPlanar, 0);
  EXPECT_EQ(sweep.PathList.Closed, 0);
  EXPECT_EQ(sweep.PolygonCount, 3);
}

// Four path steps times four profile steps give 16 quads. CapEnds stays as InitialiseSweep sets
// it, the setting with which the open path in the next test does get caps, so here it is the
// closing that leaves them out.
TEST_F(SweepMesh, ASquareClosedPathAndProfileMakeATubeWhoseRingsMeet) {
  Fill(&sweep.PathList, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 1, BSpline);
  // Column 4 must end where column 1 starts, and the fourth row of quads needs a fifth row of
  // points equal to the first; a gap in either would leave the tube split along a seam.
  Fill(&sweep.ProfileList, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 1);
  BuildSweep(&sweep);
  EXPECT_EQ(sweep.PathPlanar, 1);
  EXPECT_EQ(sweep.PolygonCount, 16) << "no caps on a closed path with a closed profile";
  EXPECT_EQ(sweep.Caps, nullptr);
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 3; ++c) EXPECT_LT(Gap(Cell(r, c).End, Cell(r, c + 1).Pos), 1e-9);
    EXPECT_LT(Gap(Cell(r, 4).End, Cell(r, 1).Pos), 1e-9) << "the last quad meets the first";
  }
  // Rows of the tube wrap too: the fifth row is the first again.
  for (int c = 1; c <= 4; ++c) EXPECT_LT(Gap(Cell(5, c).Pos, Cell(1, c).Pos), 1e-9);
}

// The open four-point profile gives three walls, and a cap at each end makes 5 polygons. The
// second build uses the same record with a two-point profile, so it also shows that the caps of
// the first build do not linger.
TEST_F(SweepMesh, AnOpenPathGetsCapsOnlyWithThreeProfilePointsOrMore) {
  Fill(&sweep.PathList, {{0, 0, 0}, {10, 0, 0}}, 0);
  Fill(&sweep.ProfileList, {{0, 0}, {0, 3}, {0.25, 3}, {0.25, 0}}, 0);  // "Wall"
  BuildSweep(&sweep);
  ASSERT_NE(sweep.Caps, nullptr);
  int caps = 0;
  for (WorkPoly *cap = sweep.Caps; cap; cap = cap->Next) {
    ++caps;
    double x = cap->FirstBead->Coordinate[0];
    EXPECT_TRUE(std::fabs(x) < 1e-9 || std::fabs(x - 10) < 1e-9) << "at the first and last path point";
    // The path runs along x, so a cap square to it has the same x at all its beads.
    for (WorkPolyBead *b = cap->FirstBead; b; b = b->Next) EXPECT_NEAR(b->Coordinate[0], x, 1e-9);
  }
  EXPECT_EQ(caps, 2);
  EXPECT_EQ(sweep.PolygonCount, 3 + 2);
  // A two-point profile ("Road") would make caps of two beads: none.
  Fill(&sweep.ProfileList, {{-1, 0}, {1, 0}}, 0);
  BuildSweep(&sweep);
  EXPECT_EQ(sweep.Caps, nullptr);
  EXPECT_EQ(sweep.PolygonCount, 1);
}

// Up to the limit two path steps share one ring on the mitre plane; beyond it the next column
// starts with that ring mirrored. The angles stop short of 180, where the two directions cancel
// and the n computed below would have no length; the next test covers that turn.
TEST_F(SweepMesh, ATurnBackOfMoreThan165DegreesMirrorsTheRing) {
  CurrentLighting = Lit;  // only folds set crease flags then
  sweep.CapEnds = 0;
  Fill(&sweep.ProfileList, {{-1, 0}, {1, 0}}, 0);
  for (double turn : {160.0, 170.0, 179.0}) {
    double a = turn * M_PI / 180;
    Fill(&sweep.PathList, {{0, 0, 0}, {10, 0, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a), 0}}, 0, BSpline);
    BuildSweep(&sweep);
    double tin[3] = {1, 0, 0}, tout[3] = {std::cos(a), std::sin(a), 0}, b[3], n[3];
    for (int i = 0; i < 3; ++i) b[i] = tout[i] - tin[i];
    // For unit directions k comes out as 1/2, so n is the normalised mean of the incoming and
    // outgoing directions. At 170 degrees it points along 85 degrees. It is the normal of the
    // mitre plane through the corner at (10, 0, 0).
    double k = Dot(tout, b) / Dot(b, b);
    for (int i = 0; i < 3; ++i) n[i] = tout[i] - k * b[i];
    Normalise(n);
    bool fold = turn > 165;
    EXPECT_EQ((Cell(1, 2).CreaseFlags & PathCrease) != 0, fold) << turn;
    for (int r = 1; r <= 2; ++r) {
      const double *end = Cell(r, 1).End, *pos = Cell(r, 2).Pos;
      if (!fold) {
        EXPECT_LT(Gap(end, pos), 1e-9) << "a mitre joint";
        continue;
      }
      // The signed distance of the ring point from the mitre plane. Taking off twice that distance
      // along n reflects the point; z is left alone because n lies in the xy plane.
      double d = (end[0] - 10) * n[0] + end[1] * n[1];
      double mirrored[3] = {end[0] - 2 * d * n[0], end[1] - 2 * d * n[1], end[2]};
      EXPECT_LT(Gap(pos, mirrored), 1e-9) << turn;
      // Without this a ring lying on the mitre plane would pass too, being its own mirror image.
      EXPECT_GT(Gap(end, pos), 0.1) << turn;
    }
  }
}

// At exactly 180 degrees the two directions give no mitre plane to mirror in. The ring then goes
// on unchanged, unlike at 170 or 179 degrees, but the joint still counts as a fold and carries the
// crease flag.
TEST_F(SweepMesh, DoublingStraightBackWithNoTurnBeforeCarriesTheRingOver) {
  sweep.CapEnds = 0;
  Fill(&sweep.PathList, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, 0, BSpline);
  Fill(&sweep.ProfileList, {{-1, 0}, {1, 0}}, 0);
  BuildSweep(&sweep);
  for (int r = 1; r <= 2; ++r) EXPECT_LT(Gap(Cell(r, 1).End, Cell(r, 2).Pos), 1e-9);
  EXPECT_TRUE(Cell(1, 2).CreaseFlags & PathCrease);
}

// With CircularPath set the columns come from Sides, and PathList stays empty. The profile's x is
// the distance from the axis and its y the height, so {1, 0} to {1, 1} makes a wall of radius 1
// from z = 0 to z = 1. Neighbouring walls meet at 90 degrees, which is a crease under Smooth but
// sets no flag under Lit.
TEST_F(SweepMesh, ARevolveOfFourSidesIsABoxWallWithACreaseInEveryColumnWhenSmooth) {
  for (int lit : {Lit, Smooth}) {
    CurrentLighting = lit;
    sweep.CircularPath = 1;
    sweep.CapEnds = 0;
    sweep.Sides = 4;
    Fill(&sweep.ProfileList, {{1, 0}, {1, 1}}, 0, BSpline);
    BuildSweep(&sweep);
    EXPECT_EQ(sweep.PolygonCount, 4);
    for (int c = 1; c <= 4; ++c) {
      EXPECT_NEAR(std::hypot(Cell(1, c).Pos[0], Cell(1, c).Pos[1]), 1, 1e-9);
      EXPECT_NEAR(Cell(1, c).Pos[2], 0, 1e-9);
      EXPECT_NEAR(Cell(2, c).Pos[2], 1, 1e-9);
      EXPECT_EQ((Cell(1, c).CreaseFlags & PathCrease) != 0, lit == Smooth) << "column " << c;
      // Each wall faces along the radius through its middle.
      double centre[2] = {(Cell(1, c).Pos[0] + Cell(1, c).End[0]) / 2,
                          (Cell(1, c).Pos[1] + Cell(1, c).End[1]) / 2};
      double along = Cell(1, c).FaceNormal[0] * centre[0] + Cell(1, c).FaceNormal[1] * centre[1];
      // A unit normal parallel to the radius has a dot product with the middle point as long as
      // that point's own distance, here about 0.707. The absolute value leaves open whether the
      // wall faces in or out.
      EXPECT_NEAR(std::fabs(along), std::hypot(centre[0], centre[1]), 1e-6);
    }
  }
}

// A crease flag sits on the cell after the joint: the path bend is read from column 2, the profile
// corner from row 2. Corner 0 is at the cell's Pos and corner 3 at its End.
TEST_F(SweepMesh, SmoothNormalsBlendAcrossGentleBendsOnly) {
  CurrentLighting = Smooth;
  sweep.CapEnds = 0;
  // A gentle path bend (20 degrees) and a sharp profile corner (90).
  double a = 20 * M_PI / 180;
  Fill(&sweep.PathList, {{0, 0, 0}, {10, 0, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a), 0}}, 0, BSpline);
  Fill(&sweep.ProfileList, {{0, 0}, {0, 2}, {2, 2}}, 0);
  BuildSweep(&sweep);
  EXPECT_EQ(Cell(1, 2).CreaseFlags & PathCrease, 0);
  EXPECT_TRUE(Cell(2, 1).CreaseFlags & ProfileCrease);
  // Across the bend the corner normals are shared: the end corners of
  // column 1 equal the start corners of column 2.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(Cell(1, 1).CornerNormal[3][k], Cell(1, 2).CornerNormal[0][k], 1e-6);
    EXPECT_NEAR(Cell(1, 1).CornerNormal[0][k], Cell(1, 1).FaceNormal[k], 1e-6) << "no neighbour at the start";
  }
  // Across the profile corner they stay each face's own.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(Cell(2, 1).CornerNormal[0][k], Cell(2, 1).FaceNormal[k], 1e-6);
}

}  // namespace
