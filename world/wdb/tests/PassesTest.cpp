// The filter passes' own rules, in process: vertex matching through the
// point index, how pieces grow in the split, and how the smoother blends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WDB_Smoother.h"
#include "WDB_Tri_List.h"
#include "wdb_points.h"
#include "wdb_topology_split.h"

namespace {

WDB_Tri_List* list_of(const std::vector<WDB_Triangle>& triangles) {
  WDB_Tri_List* list = new WDB_Tri_List(static_cast<int>(triangles.size()));
  list->begin_editing();
  list->set_name("g");
  for (size_t i = 0; i < triangles.size(); ++i) list->put(triangles[i], static_cast<int>(i));
  list->end_editing();
  return list;
}

TEST(PointIndex, FindsExactlyThePositionsWithinTheTolerance) {
  const float one_below = std::nextafter(1.0f, 0.0f);
  struct Pair {
    Point a, b;
    bool equal;
  };
  const std::vector<Pair> pairs = {
      {Point(1, 2, 3), Point(1, 2, 3), true},
      {Point(1, 0, 0), Point(one_below, 0, 0), true},  // apart by 2^-24, in two cells
      {Point(0, 0, 0), Point(-0.0f, 1e-8f, -1e-8f), true},
      {Point(0.5f, 0, 0), Point(0.5f + std::ldexp(1.0f, -22), 0, 0), false},
      {Point(3, 0, 0), Point(std::nextafter(3.0f, 4.0f), 0, 0), false},  // 2^-22 apart
      {Point(std::ldexp(1.0f, -20), 7, 7), Point(std::ldexp(1.0f, -20) - std::ldexp(1.0f, -23), 7, 7), true},
      {Point(1e20f, -1e20f, 5), Point(1e20f, -1e20f, 5), true},
      {Point(3e38f, 0, 0), Point(-3e38f, 0, 0), false},
  };
  const Point nine(9, 9, 9);
  for (const Pair& p : pairs) {
    WDB_Point_Index index;
    index.add(Point(9, 9, 9));
    index.add(p.a);
    const Point* a = &p.a;
    const Point* b = &p.b;
    auto position_of = [&](int number) -> const Point& { return number == 1 ? p.a : nine; };
    EXPECT_EQ(pnt_equal(a, b), p.equal) << p.a << " " << p.b;
    EXPECT_EQ(index.find_first(p.b, position_of), p.equal ? 1 : -1) << p.a << " " << p.b;
  }
  WDB_Point_Index index;
  const Point nan_point(std::numeric_limits<float>::quiet_NaN(), 0, 0);
  index.add(nan_point);
  EXPECT_EQ(index.find_first(nan_point, [&](int) -> const Point& { return nan_point; }), -1);
}

// Many positions in one cell and its neighbours, filed among others that
// share buckets as the index grows: every equal one is visited once, own
// cell first, each cell in filing order.
TEST(PointIndex, VisitsEveryEqualPositionOnceOwnCellFirstInFilingOrder) {
  const float border = std::ldexp(1.0f, -20) * 3;  // a cell border in x
  const float step = std::ldexp(1.0f, -25);
  std::vector<Point> filed;
  for (int i = 0; i < 3000; ++i) {
    filed.push_back(Point(float(i), 5, 5));  // others, in buckets of their own
    if (i % 100 == 0) filed.push_back(Point(border + step * float(i % 300 / 100 - 1), 5, 5));
  }
  for (int i = 0; i < 40; ++i) filed.push_back(Point(border + (i % 2 ? step : -step), 5, 5));
  WDB_Point_Index index;
  for (const Point& p : filed) index.add(p);
  auto position_of = [&](int number) -> const Point& { return filed[size_t(number)]; };
  std::vector<int> expected_own, expected_other, visited;
  const Point wanted(border, 5, 5);  // in the upper cell, near its border
  for (size_t n = 0; n < filed.size(); ++n) {
    const Point* a = &filed[n];
    const Point* b = &wanted;
    if (!pnt_equal(a, b)) continue;
    (filed[n][0] >= border ? expected_own : expected_other).push_back(int(n));
  }
  index.for_each_equal(wanted, position_of, [&](int number) { visited.push_back(number); });
  std::vector<int> expected = expected_own;
  expected.insert(expected.end(), expected_other.begin(), expected_other.end());
  ASSERT_GT(expected_own.size(), 16u);
  ASSERT_GT(expected_other.size(), 16u);
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(index.find_first(wanted, position_of), expected_own[0]);
}

TEST(SplitPieces, JoinThroughAnyTwoPositionsOfThePiece) {
  std::vector<WDB_Triangle> triangles = {
      WDB_Triangle(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)),
      WDB_Triangle(Point(5, 5, 5), Point(1, 0, 0), Point(-1, 0, 0)),  // one corner of each of the next two
      WDB_Triangle(Point(0, 0, 0), Point(0, 1, 0), Point(-1, 0, 0)),
      WDB_Triangle(Point(9, 9, 9), Point(0, 0, 0), Point(0, 0, 0)),  // two corners at one position
      WDB_Triangle(Point(0, 1, 0), Point(7, 7, 7), Point(8, 8, 8)),  // a single vertex
  };
  testing::internal::CaptureStderr();
  Gap_List<WDB_Tri_List*>* parts = splitted_parts(list_of(triangles));
  std::string messages = testing::internal::GetCapturedStderr();
  ASSERT_EQ(parts->count(), 2);
  const WDB_Tri_List& piece = *(*parts)[0];
  ASSERT_EQ(piece.count(), 4);
  // The seed, then the first pass in list order (the third and fourth
  // triangles), then the second pass (the second triangle).
  EXPECT_EQ(piece[1].p0, Point(0, 0, 0));
  EXPECT_EQ(piece[2].p0, Point(9, 9, 9));
  EXPECT_EQ(piece[3].p0, Point(5, 5, 5));
  EXPECT_STREQ(piece.get_name(), "g");
  EXPECT_EQ((*parts)[1]->count(), 1);
  EXPECT_NE(messages.find("Connected component #1 of geometry g has grown to 3 triangles - reiterating"),
            std::string::npos)
      << messages;
  EXPECT_NE(messages.find("Connected component #1 of geometry g has grown to 4 triangles - reiterating"),
            std::string::npos);
  EXPECT_NE(messages.find("Geometry g splitted into 2 components"), std::string::npos);
}

TEST(SplitPieces, AStripInItsOwnOrderGrowsInOnePass) {
  std::vector<WDB_Triangle> strip;
  for (int i = 0; i < 10; ++i)
    strip.push_back(WDB_Triangle(Point(i, i % 2, 0), Point(i + 1, (i + 1) % 2, 0), Point(i + 2, i % 2, 0)));
  testing::internal::CaptureStderr();
  Gap_List<WDB_Tri_List*>* parts = splitted_parts(list_of(strip));
  std::string messages = testing::internal::GetCapturedStderr();
  ASSERT_EQ(parts->count(), 1);
  EXPECT_EQ((*parts)[0]->count(), 10);
  EXPECT_EQ(messages.find("reiterating"), messages.rfind("reiterating")) << messages;
}

Vector unit(const Vector& v) { return v * static_cast<float>(1.0 / std::sqrt(static_cast<double>(mag2(v)))); }

TEST(Smoother, BlendsOneNeighbourAtATimeAgainstItsOwnFacet) {
  // T lies flat; U and W are tilted 50 degrees about x and about y; all meet
  // at the origin. C carries custom normals.
  const float c = static_cast<float>(std::cos(50 * M_PI / 180)), s = static_cast<float>(std::sin(50 * M_PI / 180));
  WDB_Triangle t(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0));
  WDB_Triangle u(Point(0, 0, 0), Point(-1, 0, 0), Point(0, -c, s));
  WDB_Triangle w(Point(0, 0, 0), Point(0, -1, 0), Point(c, 0, s));
  WDB_Triangle custom(Point(0, 0, 0), Point(0, 1, 0), Point(-1, 0, 0), Vector(1, 0, 0), Vector(1, 0, 0),
                      Vector(1, 0, 0));
  WDB_Tri_List* list = list_of({t, u, w, custom});
  WDB_Smoother smoother;
  WDB_Tri_List* smoothed = smoother.smooth_version(list);
  EXPECT_STREQ(smoothed->get_name(), "WDB_Obj");

  Vector nt = facet_normal(t), nu = facet_normal(u), nw = facet_normal(w), nc = facet_normal(custom);
  ASSERT_GT(dot(nt, nu), min_dot);
  ASSERT_GT(dot(nt, nw), min_dot);
  ASSERT_GT(dot(nt, nc), min_dot);
  Vector expected = unit(unit(unit(unit(nt) + nu) + nw) + nc);
  const WDB_Triangle& smooth_t = (*smoothed)[0];
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(smooth_t.n0[i], expected[i], 1e-6);
  Vector summed = unit(nt + nu + nw + nc);
  EXPECT_GT(std::fabs(smooth_t.n0[2] - summed[2]), 1e-3) << "not the plain sum";
  EXPECT_EQ(smooth_t.n1, nt) << "a corner of its own";
  EXPECT_EQ((*smoothed)[3].n0, Vector(1, 0, 0)) << "custom normals are kept";

  WDB_Tri_List* again = smoother.smooth_version(smoothed);
  for (int k = 0; k < 4; ++k) EXPECT_EQ((*again)[k].n0, (*smoothed)[k].n0) << "smoothing twice, triangle " << k;
}

// Corners are equal within 2^-23, which is not transitive: a corner at
// exactly the position of an earlier one must still join the position the
// point index gives it then. Q and R are 2^-22 apart, P equals both; P's
// first look-up finds Q across a cell border, its second finds R, filed in
// its own cell in between.
TEST(Smoother, ACornerRepeatedExactlyJoinsWhatTheIndexGivesItThen) {
  const float border = std::ldexp(1.0f, -20), q = border - std::ldexp(1.0f, -24), p = border + std::ldexp(1.0f, -24),
              r = p + std::ldexp(1.0f, -23);
  auto tilted = [](float x, int degrees, float size) {
    const float c = static_cast<float>(std::cos(degrees * M_PI / 180)),
                s = static_cast<float>(std::sin(degrees * M_PI / 180));
    Point at(x, 0.35f, 0.35f);
    return WDB_Triangle(at, at + Vector(size, 0, 0), at + Vector(0, size * c, size * s));
  };
  std::vector<WDB_Triangle> triangles = {tilted(q, 0, 1), tilted(p, 10, 2), tilted(r, 20, 3), tilted(p, 30, 4)};
  WDB_Smoother smoother;
  WDB_Tri_List* smoothed = smoother.smooth_version(list_of(triangles));
  Vector a = facet_normal(triangles[0]), b = facet_normal(triangles[1]), c = facet_normal(triangles[2]),
         d = facet_normal(triangles[3]);
  Vector second = unit(unit(b + a)), fourth = unit(unit(d + c));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR((*smoothed)[1].n0[i], second[i], 1e-6) << "P first, with Q";
    EXPECT_NEAR((*smoothed)[3].n0[i], fourth[i], 1e-6) << "P again, with R";
  }
}

// Smoothing where the triangles lie must give what a copy gets: every
// corner reads the recorded facets, never a neighbour's new normals.
TEST(Smoother, TakingOverSmoothsAsACopyAndEmptiesTheSource) {
  std::vector<WDB_Triangle> fan;
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
    fan.emplace_back(Point(0, 0, 0.3f), Point(float(std::cos(a)), float(std::sin(a)), 0),
                     Point(float(std::cos(b)), float(std::sin(b)), 0));
  }
  fan.emplace_back(Point(0, 0, 0.3f), Point(1, 0, 0), Point(0, 0, -1), Vector(0, 1, 0), Vector(0, 1, 0),
                   Vector(0, 1, 0));
  WDB_Smoother smoother;
  WDB_Tri_List* copy = smoother.smooth_version(list_of(fan));
  WDB_Tri_List* source = list_of(fan);
  WDB_Tri_List* taken = smoother.smooth_taking_over(source);
  ASSERT_EQ(taken->count(), copy->count());
  for (int k = 0; k < copy->count(); ++k) EXPECT_EQ((*taken)[k], (*copy)[k]) << "triangle " << k;
  EXPECT_STREQ(taken->get_name(), "WDB_Obj");
  EXPECT_EQ(taken->get_with_colors(), copy->get_with_colors());
  EXPECT_EQ(source->count(), 0);
  // The box places the node in the world's index: a stale empty one put the
  // node into every leaf.
  EXPECT_TRUE(taken->is_bbox_up_to_date());
  EXPECT_EQ(taken->get_bbox()[0], copy->get_bbox()[0]);
  EXPECT_EQ(taken->get_bbox()[1], copy->get_bbox()[1]);
  EXPECT_EQ(taken->get_bbox()[0][2], -1.0f);
  EXPECT_EQ(taken->get_bbox()[1][2], 0.3f);
}

// A list taking over a reader's blocks keeps every triangle when its last,
// partly filled block is fitted to its triangles.
TEST(TriList, TakesOverFilledBlocksOfAnyLength) {
  for (int count : {1, WDB_Tri_List::PER_BLOCK, WDB_Tri_List::PER_BLOCK + 3}) {
    std::vector<WDB_Triangle*> blocks;
    for (int i = 0; i < count; ++i) {
      if (i % WDB_Tri_List::PER_BLOCK == 0) blocks.push_back(WDB_Tri_List::new_block());
      blocks.back()[i % WDB_Tri_List::PER_BLOCK] = WDB_Triangle(Point(float(i), 0, 0), Point(0, 1, 0), Point(0, 0, 1));
    }
    WDB_Tri_List list(count, blocks.data());
    ASSERT_EQ(list.count(), count);
    for (int i : {0, count / 2, count - 1}) EXPECT_EQ(list[i].p0, Point(float(i), 0, 0)) << count << " at " << i;
  }
}

TEST(Smoother, CreaseThresholdIsJustBelowOneHalf) {
  uint32_t bits;
  memcpy(&bits, &min_dot, sizeof bits);
  EXPECT_EQ(bits, 0x3EFFFFFFu);
}

}  // namespace
