// Edge lists and curves: tracing "B-spline" and "M-spline", and the clicks
// that select, insert and add beads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solids/Sweeper.h"

namespace {

using Points = std::vector<std::vector<double>>;

// Serves as the callback of both TraceElistCurve and FlattenBezier. data must point to a Points;
// each call appends one point, so the result keeps the order of the trace.
void Collect(const double p[3], void *data) { static_cast<Points *>(data)->push_back({p[0], p[1], p[2]}); }

Points Trace(const Elist &list) {
  Points out;
  TraceElistCurve(&list, Collect, &out);
  return out;
}

// An edge list that empties itself at the end of its scope. It must not be copied: the copy would
// share the beads, and both destructors would reset them.
struct List {
  Elist list{};
  List(std::initializer_list<std::vector<double>> beads, int basis, int closed = 0) {
    list.Basis = basis;
    list.Closed = closed;
    list.Smoothness = 1;
    // A bead needs at least three numbers, as AppendEbead gets a bare pointer to them. A fourth
    // that isn't 0 makes a curve point: {1, 0, 0, 1} is smooth, {1, 0, 0} a corner.
    for (auto &b : beads) AppendEbead(&list, b.data())->CurvePoint = b.size() > 3 && b[3] != 0;
  }
  ~List() { ResetElist(&list); }
};

TEST(Curves, CornerBeadsTraceTheControlPolygonAndOneBeadTracesNothing) {
  for (int basis : {BSpline, MSpline}) {
    List two({{0, 0, 0}, {3, 4, 0}}, basis);
    EXPECT_EQ(Trace(two.list), (Points{{0, 0, 0}, {3, 4, 0}})) << basis;
    List corners({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, basis);
    EXPECT_EQ(Trace(corners.list), (Points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})) << basis;
    List one({{5, 5, 0}}, basis);
    EXPECT_TRUE(Trace(one.list).empty());
  }
}

TEST(Curves, AnMSplineOfThreeBeadsWithASmoothMiddleIsOneQuarterArc) {
  List bend({{0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0}}, MSpline);
  Points traced = Trace(bend.list);
  // The arc's control points: the end beads and 0.552 of the way from each
  // towards the middle bead; the last bead ends the curve.
  float c0[3] = {0, 0, 0}, c1[3] = {0.552f, 0, 0}, c2[3] = {1, 0.448f, 0}, c3[3] = {1, 1, 0};
  Points expected;
  FlattenBezier(c0, c1, c2, c3, 1, Collect, &expected);
  // FlattenBezier's points stop before c3, so the end point is added by hand to match the trace.
  expected.push_back({1, 1, 0});
  ASSERT_EQ(traced.size(), expected.size());
  for (size_t i = 0; i < traced.size(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(traced[i][k], expected[i][k], 1e-6);
  EXPECT_GT(traced.size(), 4u) << "at 10 degrees a quarter circle takes several pieces";
  // Near a circle of radius 1 round (0, 1).
  for (auto &p : traced) EXPECT_NEAR(std::hypot(p[0], p[1] - 1), 1, 0.03);
}

TEST(Curves, AClosedBSplineOfSmoothBeadsPassesThroughNoneOfThem) {
  List square({{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, 1, 0, 1}, {1, -1, 0, 1}}, BSpline, 1);
  Points traced = Trace(square.list);
  ASSERT_GT(traced.size(), 8u);
  // Next to the bead (-1, 1) the curve reaches x = (-1 - 4 + 1) / 6 = -2/3 and y = 2/3, about 0.47
  // from the bead, so the limit of 0.1 leaves ample room.
  for (auto &p : traced) {
    for (Ebead *b = square.list.First; b; b = b->Next)
      EXPECT_GT(std::hypot(p[0] - b->Point[0], p[1] - b->Point[1]), 0.1);
    // The uniform cubic B-spline of a square stays inside it.
    EXPECT_LT(std::fabs(p[0]), 1);
    EXPECT_LT(std::fabs(p[1]), 1);
  }
  // Higher smoothness gives more points.
  square.list.Smoothness = 2;
  EXPECT_GT(Trace(square.list).size(), traced.size());
}

TEST(Curves, ClicksSelectInsertAndAddBeads) {
  // The click at (0.5, 0.01) is about 0.5001 from the beads at 0 and 1, just out of reach, so it
  // goes to the edge instead of selecting a bead.
  const double tolerance = 0.5;
  const std::vector<std::vector<double>> line = {{0, 0}, {1, 0}, {2, 0}}, loop = {{0, 0}, {2, 0}, {2, -2}};
  struct Case {
    const char *what;
    std::vector<std::vector<double>> beads;
    int closed;
    std::vector<double> click;
    int current;                    // index of the current bead before the click
    std::vector<double> expectedX;  // x of every bead after the click
    int expectedCurrent;
  } cases[] = {
      {"the current bead wins within reach though another is nearer",
       {{0, 0}, {0.6, 0}, {2, 0}},
       0,
       {0.4, 0, 0},
       0,
       {0, 0.6, 2},
       0},
      {"a bead out of reach of the current one is selected", line, 0, {1.9, 0, 0}, 0, {0, 1, 2}, 2},
      {"a click on an edge inserts after its first bead", line, 0, {0.5, 0.01, 0}, 2, {0, 0.5, 1, 2}, 1},
      {"a click on the closing edge inserts after the last bead", loop, 1, {1, -1, 0}, 0, {0, 2, 2, 1}, 3},
      {"beyond the first bead: prepended", line, 0, {-3, 0, 0}, 2, {-3, 0, 1, 2}, 0},
      {"beyond the last bead: appended", line, 0, {5, 0, 0}, 0, {0, 1, 2, 5}, 3},
  };
  // In the first case the click is 0.4 from the current bead and 0.2 from its neighbour, both
  // within reach. On the loop, (1, -1) is the middle of the edge from (2, -2) back to (0, 0),
  // which exists only because closed is 1.
  for (const Case &c : cases) {
    Elist list{};
    list.Closed = c.closed;
    for (auto &b : c.beads) {
      double p[3] = {b[0], b[1], 0};
      AppendEbead(&list, p);
    }
    Ebead *b = list.First;
    for (int i = 0; i < c.current; ++i) b = b->Next;
    list.Current = b;
    ElistClick(nullptr, &list, c.click.data(), tolerance);
    std::vector<double> xs;
    // Stays -1 if list.Current is not a bead of the list, which fails the case.
    int current = -1, i = 0;
    for (Ebead *e = list.First; e; e = e->Next, ++i) {
      xs.push_back(e->Point[0]);
      if (e == list.Current) current = i;
    }
    EXPECT_EQ(xs, c.expectedX) << c.what;
    EXPECT_EQ(current, c.expectedCurrent) << c.what;
    ResetElist(&list);
  }
}

TEST(Curves, ANewEndBeadCopiesTheCurrentFlagAndEqualDistancesAppend) {
  // The second bead is current after the appends and alone has the flag, so a copied 1 can only
  // come from it. The click at (0, 5) is sqrt(26), about 5.1, from both ends and too far from the
  // edge to insert.
  List l({{-1, 0, 0}, {1, 0, 0, 1}}, MSpline);
  double middleAbove[3] = {0, 5, 0};
  ElistClick(nullptr, &l.list, middleAbove, 0.5);
  EXPECT_EQ(LastElistBead(&l.list)->Point[1], 5) << "equally far from both ends: appended";
  EXPECT_EQ(l.list.Current->CurvePoint, 1) << "copied from the bead that was current";
}

TEST(Curves, DeletingMovesTheCurrentBeadToANeighbour) {
  List l({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, MSpline);
  ElistDelete(&l.list);  // the last bead is current
  EXPECT_EQ(l.list.Current->Point[0], 1) << "its predecessor";
  // The first bead has no predecessor, so here the bead after it has to become current.
  l.list.Current = l.list.First;
  ElistDelete(&l.list);
  EXPECT_EQ(l.list.First->Point[0], 1);
  EXPECT_EQ(l.list.Current, l.list.First) << "the next bead";
  ElistDelete(&l.list);
  EXPECT_EQ(l.list.First, nullptr);
  EXPECT_EQ(l.list.Current, nullptr);
  ElistDelete(&l.list);  // nothing to delete
  // Inserting after a bead of another list changes nothing.
  List other({{9, 9, 0}}, MSpline);
  double p[3] = {0, 0, 0};
  // l.list is empty by now, so the bead of the other list can't be found in it.
  EXPECT_EQ(InsertEbeadAfter(&l.list, other.list.First, p), nullptr);
  EXPECT_EQ(l.list.First, nullptr);
}

}  // namespace
