// Triangles, lines and their lists: the constructor layouts, the face-normal
// rule, the segment tests with the box pre-test, and box stamps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WDB_Line_List.h"
#include "WDB_Tri_List.h"

namespace {

// Checks how triangles and lines fill in the normals, colours and texture points a caller leaves
// out, how segment queries answer for one element and for a list, and when a list's box counts as
// current. The two layout tests run tables of constructor calls built from these shared constants,
// whose values differ from corner to corner so that a mixed-up corner shows. The list tests put
// elements, end the editing and then query: a list asks its box first, so an outdated box hides
// elements that would be hit. Stamps count changes and tell whether the box still fits.
const Point P0(0, 0, 0), P1(2, 0, 0), P2(0, 2, 0);
const Vector N0(1, 0, 0), N1(0, 1, 0), N2(0, 0, 1);
const Color C0(1, 0, 0), C1(0, 1, 0), C2(0, 0, 1), COL(0.1f, 0.2f, 0.3f);
const Point T0(0.1f, 0, 0), T1(0.2f, 0, 0), T2(0.3f, 0, 0);
const Vector FACE(0, 0, 1);  // of P0, P1, P2
const Color GREY(0.5f, 0.5f, 0.5f);

// Texture points that are not given take the numbers of the corner's normal, so the expected
// values need the same numbers in the other type.
Point as_point(const Vector& v) { return Point(v[0], v[1], v[2]); }

// One row of the table: a label naming the parts passed, the constructor call, and the values
// expected at the three corners. The call is kept as a function so that it runs inside the loop,
// under its own trace label.
struct TriangleLayout {
  std::string parts;
  std::function<WDB_Triangle()> make;
  Vector n[3];
  Color c[3];
  Point t[3];
};

TEST(Triangle, TwelveLayoutsFillWhatIsMissing) {
  Point from_normals[3] = {as_point(N0), as_point(N1), as_point(N2)};
  Point from_face[3] = {as_point(FACE), as_point(FACE), as_point(FACE)};
  const std::vector<TriangleLayout> layouts = {
      {"p n c(3) t", [] { return WDB_Triangle(P0, P1, P2, N0, N1, N2, C0, C1, C2, T0, T1, T2); },
       {N0, N1, N2}, {C0, C1, C2}, {T0, T1, T2}},
      {"p n c(1) t", [] { return WDB_Triangle(P0, P1, P2, N0, N1, N2, COL, T0, T1, T2); },
       {N0, N1, N2}, {COL, COL, COL}, {T0, T1, T2}},
      {"p n t", [] { return WDB_Triangle(P0, P1, P2, N0, N1, N2, T0, T1, T2); },
       {N0, N1, N2}, {GREY, GREY, GREY}, {T0, T1, T2}},
      {"p n c(3)", [] { return WDB_Triangle(P0, P1, P2, N0, N1, N2, C0, C1, C2); },
       {N0, N1, N2}, {C0, C1, C2}, {from_normals[0], from_normals[1], from_normals[2]}},
      {"p n c(1)", [] { return WDB_Triangle(P0, P1, P2, N0, N1, N2, COL); },
       {N0, N1, N2}, {COL, COL, COL}, {from_normals[0], from_normals[1], from_normals[2]}},
      {"p n", [] { return WDB_Triangle(P0, P1, P2, N0, N1, N2); },
       {N0, N1, N2}, {GREY, GREY, GREY}, {from_normals[0], from_normals[1], from_normals[2]}},
      {"p c(3) t", [] { return WDB_Triangle(P0, P1, P2, C0, C1, C2, T0, T1, T2); },
       {FACE, FACE, FACE}, {C0, C1, C2}, {T0, T1, T2}},
      {"p c(1) t", [] { return WDB_Triangle(P0, P1, P2, COL, T0, T1, T2); },
       {FACE, FACE, FACE}, {COL, COL, COL}, {T0, T1, T2}},
      {"p t", [] { return WDB_Triangle(P0, P1, P2, T0, T1, T2); },
       {FACE, FACE, FACE}, {GREY, GREY, GREY}, {T0, T1, T2}},
      {"p c(3)", [] { return WDB_Triangle(P0, P1, P2, C0, C1, C2); },
       {FACE, FACE, FACE}, {C0, C1, C2}, {from_face[0], from_face[1], from_face[2]}},
      {"p c(1)", [] { return WDB_Triangle(P0, P1, P2, COL); },
       {FACE, FACE, FACE}, {COL, COL, COL}, {from_face[0], from_face[1], from_face[2]}},
      {"p", [] { return WDB_Triangle(P0, P1, P2); },
       {FACE, FACE, FACE}, {GREY, GREY, GREY}, {from_face[0], from_face[1], from_face[2]}},
  };
  // The label goes into the trace because the checks below are shared by all rows, and a failure
  // would not otherwise say which layout it came from.
  for (const TriangleLayout& l : layouts) {
    SCOPED_TRACE(l.parts);
    WDB_Triangle t = l.make();
    EXPECT_EQ(t.p0, P0);
    EXPECT_EQ(t.p1, P1);
    EXPECT_EQ(t.p2, P2);
    EXPECT_EQ(t.n0, l.n[0]);
    EXPECT_EQ(t.n1, l.n[1]);
    EXPECT_EQ(t.n2, l.n[2]);
    EXPECT_EQ(t.c0, l.c[0]);
    EXPECT_EQ(t.c1, l.c[1]);
    EXPECT_EQ(t.c2, l.c[2]);
    EXPECT_EQ(t.t0, l.t[0]);
    EXPECT_EQ(t.t1, l.t[1]);
    EXPECT_EQ(t.t2, l.t[2]);
  }
}

TEST(Triangle, FaceNormalIsUnitOrZero) {
  // The order of the corners decides the side: the edges (0, 3, 0) and (3, 0, 0) have the cross
  // product (0, 0, -9), which scales to (0, 0, -1).
  WDB_Triangle clockwise(Point(0, 0, 0), Point(0, 3, 0), Point(3, 0, 0));
  EXPECT_EQ(clockwise.n0, Vector(0, 0, -1));
  // Here the edges (1, 0, 0) and (0, 1, 1) give (0, -1, 1) of length sqrt(2), so y becomes -0.7071
  // once the normal has unit length.
  WDB_Triangle slanted(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 1));
  EXPECT_NEAR(mag(slanted.n1), 1.0f, 1e-6f);
  EXPECT_NEAR(slanted.n1[1], -0.70710678f, 1e-6f);
  // Corners on one line have a zero cross product, which cannot be scaled to unit length. The
  // normal stays zero, and the texture points filled in from it are zero too.
  WDB_Triangle collinear(Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2));
  EXPECT_EQ(collinear.n2, Vector(0, 0, 0));
  EXPECT_EQ(collinear.t2, Point(0, 0, 0));
}

TEST(Triangle, SegmentTestIsClosedAndTwoSided) {
  WDB_Triangle t(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0));
  // The result is the fraction of the way from the first point to the second. From z = 1 down to
  // -1 the plane is met halfway; the next query comes from below, from z = -1 up to 3, and meets
  // it after 1/4.
  EXPECT_FLOAT_EQ(t.line_intersection(Point(0.25f, 0.25f, 1), Point(0.25f, 0.25f, -1), 0), 0.5f);
  EXPECT_FLOAT_EQ(t.line_intersection(Point(0.25f, 0.25f, -1), Point(0.25f, 0.25f, 3), 0), 0.25f);
  EXPECT_FLOAT_EQ(t.line_intersection(Point(0.5f, 0.5f, 1), Point(0.5f, 0.5f, -1), 0), 0.5f)
      << "a point on the long edge counts";
  EXPECT_FLOAT_EQ(t.line_intersection(Point(1, 0, 1), Point(1, 0, -1), 0), 0.5f) << "a corner counts";
  // Both ends of the segment belong to it: ending on the plane gives 1, starting on it gives 0.
  EXPECT_FLOAT_EQ(t.line_intersection(Point(0.2f, 0.2f, 1), Point(0.2f, 0.2f, 0), 0), 1.0f);
  EXPECT_FLOAT_EQ(t.line_intersection(Point(0.2f, 0.2f, 0), Point(0.2f, 0.2f, 1), 0), 0.0f);
  // Outside the long edge, since 0.6 + 0.6 is more than 1.
  EXPECT_EQ(t.line_intersection(Point(0.6f, 0.6f, 1), Point(0.6f, 0.6f, -1), 0), WDB_NO_HIT);
  EXPECT_EQ(t.line_intersection(Point(0.2f, 0.2f, 2), Point(0.2f, 0.2f, 1), 0), WDB_NO_HIT)
      << "the plane lies beyond the segment";
  EXPECT_EQ(t.line_intersection(Point(-1, 0.1f, 0), Point(2, 0.1f, 0), 0), WDB_NO_HIT)
      << "in the plane";

  // Neither the normal nor the segment is normalised: a tiny triangle is
  // never hit by a unit segment.
  WDB_Triangle tiny(Point(0, 0, 0), Point(0.005f, 0, 0), Point(0, 0.005f, 0));
  // The segment does pass through the triangle, but the edges' cross product is only 0.005 * 0.005
  // = 0.000025 long, and a segment of length 1 does not make up for that.
  EXPECT_EQ(tiny.line_intersection(Point(0.001f, 0.001f, 0.5f), Point(0.001f, 0.001f, -0.5f), 0),
            WDB_NO_HIT);
  // The segment goes right through the middle corner, yet a triangle without area has no plane to
  // meet.
  WDB_Triangle degenerate(Point(0, 0, 0), Point(1, 1, 0), Point(2, 2, 0));
  EXPECT_EQ(degenerate.line_intersection(Point(1, 1, 1), Point(1, 1, -1), 0), WDB_NO_HIT);
}

TEST(TriList, BoxPreTestAndSmallestHit) {
  WDB_Tri_List* list = new WDB_Tri_List(2);
  list->begin_editing();
  // The farther triangle, as seen from the query below, is put first, so returning the first hit
  // in list order would give 2/3 and fail.
  list->put(WDB_Triangle(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)), 0);
  list->put(WDB_Triangle(Point(0, 0, 1), Point(1, 0, 1), Point(0, 1, 1)), 1);
  EXPECT_EQ(list->line_intersection(Point(0.2f, 0.2f, 2), Point(0.2f, 0.2f, -1), 0), WDB_NO_HIT)
      << "the box was never brought up to date";
  list->end_editing();
  EXPECT_EQ(list->get_bbox()[0], Point(0, 0, 0));
  EXPECT_EQ(list->get_bbox()[1], Point(1, 1, 1));
  // The query runs from z = 2 to -1, a length of 3. It meets the triangle at z = 1 after 1/3 and
  // the one at z = 0 after 2/3, and the smaller value is returned.
  EXPECT_FLOAT_EQ(list->line_intersection(Point(0.2f, 0.2f, 2), Point(0.2f, 0.2f, -1), 0), 1.0f / 3);
  // Reaching the box just at its end is no crossing, though the triangle
  // alone counts an end point on it.
  EXPECT_FLOAT_EQ((*list)[1].line_intersection(Point(0.2f, 0.2f, 3), Point(0.2f, 0.2f, 1), 0), 1.0f);
  EXPECT_EQ(list->line_intersection(Point(0.2f, 0.2f, 3), Point(0.2f, 0.2f, 1), 0), WDB_NO_HIT);
}

TEST(TriList, StampsKeepTrackOfTheBox) {
  WDB_Tri_List* list = new WDB_Tri_List(1);
  EXPECT_EQ(list->get_stamp(), 0);
  EXPECT_TRUE(list->is_bbox_up_to_date());
  list->begin_editing();
  list->end_editing();
  // A new list's box starts with 1.0e30 in its low corner. Finding that value still there shows
  // that ending an edit without changes computes nothing.
  EXPECT_EQ(list->get_bbox()[0][0], 1.0e30f) << "no change, so no update";
  list->put(WDB_Triangle(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)), 0);
  EXPECT_FALSE(list->is_bbox_up_to_date());
  list->end_editing();
  EXPECT_TRUE(list->is_bbox_up_to_date());
  int stamp = list->get_stamp();
  // The flag already has this value, so nothing changes and the stamp stays. Only the switch to
  // true below counts as a change.
  list->set_with_colors(false);
  EXPECT_EQ(list->get_stamp(), stamp);
  list->set_with_colors(true);
  EXPECT_EQ(list->get_stamp(), stamp + 1);
  EXPECT_TRUE(list->is_bbox_up_to_date()) << "a flag moves no point";
  EXPECT_TRUE(list->get_with_colors());

  WDB_Tri_List* empty = new WDB_Tri_List(0);
  // With no points to take in, the update must replace the huge starting values by a box at the
  // origin.
  empty->update_bbox();
  EXPECT_EQ(empty->get_bbox()[0], Point(0, 0, 0));
  EXPECT_EQ(empty->get_bbox()[1], Point(0, 0, 0));
  // The segment runs through that box at the origin with a tolerance of 1, and still nothing is
  // hit, as there is no element to test.
  EXPECT_EQ(empty->detailed_line_intersection(Point(0, 0, 1), Point(0, 0, -1), 1), WDB_NO_HIT);
}

struct LineLayout {
  std::string parts;
  std::function<WDB_Line()> make;
  Vector n[2];
  Color c[2];
  Point t[2];
};

TEST(Line, TwelveLayoutsFillWhatIsMissing) {
  // The normal a line gets when none is given, here for a line along x. The texture points then
  // take the same numbers.
  const Vector D(0, 0, -1);
  const Point DT(0, 0, -1);
  const std::vector<LineLayout> layouts = {
      {"p n c(2) t", [] { return WDB_Line(P0, P1, N0, N1, C0, C1, T0, T1); }, {N0, N1}, {C0, C1}, {T0, T1}},
      {"p n c(1) t", [] { return WDB_Line(P0, P1, N0, N1, COL, T0, T1); }, {N0, N1}, {COL, COL}, {T0, T1}},
      {"p n t", [] { return WDB_Line(P0, P1, N0, N1, T0, T1); }, {N0, N1}, {GREY, GREY}, {T0, T1}},
      {"p n c(2)", [] { return WDB_Line(P0, P1, N0, N1, C0, C1); }, {N0, N1}, {C0, C1},
       {as_point(N0), as_point(N1)}},
      {"p n c(1)", [] { return WDB_Line(P0, P1, N0, N1, COL); }, {N0, N1}, {COL, COL},
       {as_point(N0), as_point(N1)}},
      {"p n", [] { return WDB_Line(P0, P1, N0, N1); }, {N0, N1}, {GREY, GREY}, {as_point(N0), as_point(N1)}},
      {"p c(2) t", [] { return WDB_Line(P0, P1, C0, C1, T0, T1); }, {D, D}, {C0, C1}, {T0, T1}},
      {"p c(1) t", [] { return WDB_Line(P0, P1, COL, T0, T1); }, {D, D}, {COL, COL}, {T0, T1}},
      {"p t", [] { return WDB_Line(P0, P1, T0, T1); }, {D, D}, {GREY, GREY}, {T0, T1}},
      {"p c(2)", [] { return WDB_Line(P0, P1, C0, C1); }, {D, D}, {C0, C1}, {DT, DT}},
      {"p c(1)", [] { return WDB_Line(P0, P1, COL); }, {D, D}, {COL, COL}, {DT, DT}},
      {"p", [] { return WDB_Line(P0, P1); }, {D, D}, {GREY, GREY}, {DT, DT}},
  };
  for (const LineLayout& l : layouts) {
    SCOPED_TRACE(l.parts);
    WDB_Line line = l.make();
    EXPECT_EQ(line.p0, P0);
    EXPECT_EQ(line.p1, P1);
    EXPECT_EQ(line.n0, l.n[0]);
    EXPECT_EQ(line.n1, l.n[1]);
    EXPECT_EQ(line.c0, l.c[0]);
    EXPECT_EQ(line.c1, l.c[1]);
    EXPECT_EQ(line.t0, l.t[0]);
    EXPECT_EQ(line.t1, l.t[1]);
  }
}

TEST(Line, SegmentTestUsesTheTolerance) {
  WDB_Line element(Point(0, 0, 0), Point(1, 0, 0));
  // The query passes the element at a distance of 0.05, which lies between the two tolerances
  // tried next.
  Point a(0.5f, -1, 0.05f), b(0.5f, 1, 0.05f);
  EXPECT_FLOAT_EQ(element.line_intersection(a, b, 0.1f), 0.5f);
  EXPECT_EQ(element.line_intersection(a, b, 0.01f), WDB_NO_HIT);
  // The distance here is exactly 0: a tolerance of 0 accepts it, a negative one refuses even that.
  EXPECT_EQ(element.line_intersection(Point(0.5f, -1, 0), Point(0.5f, 1, 0), -0.1f), WDB_NO_HIT);
  EXPECT_FLOAT_EQ(element.line_intersection(Point(0.5f, -1, 0), Point(0.5f, 1, 0), 0), 0.5f);
  EXPECT_EQ(element.line_intersection(Point(1.5f, -1, 0), Point(1.5f, 1, 0), 0.1f), WDB_NO_HIT)
      << "beyond the element's end";
  EXPECT_EQ(element.line_intersection(Point(0, 0, 0), Point(2, 0, 0), 1), WDB_NO_HIT) << "parallel";
  // An element of length zero has no direction and is never hit, although the query passes about
  // 0.502 from it, within the tolerance of 1.
  WDB_Line point_like(Point(0, 0, 0), Point(0, 0, 0));
  EXPECT_EQ(point_like.line_intersection(a, b, 1), WDB_NO_HIT);

  // The list's flat box lies beside the query, and the box test takes no
  // tolerance.
  WDB_Line_List* list = new WDB_Line_List(1);
  list->put(element, 0);
  list->end_editing();
  // The element alone was hit with this same query and tolerance. In the list, the box is flat at
  // z = 0 and the query runs at z = 0.05, so the element is not reached, however large the
  // tolerance.
  EXPECT_EQ(list->line_intersection(a, b, 0.1f), WDB_NO_HIT);
  EXPECT_EQ(list->line_intersection(a, b, 10), WDB_NO_HIT);
  EXPECT_FLOAT_EQ(list->line_intersection(Point(0.5f, -1, 0), Point(0.5f, 1, 0), 0.1f), 0.5f);
}

TEST(LineList, FlagSettersKeepTheBox) {
  WDB_Line_List* list = new WDB_Line_List(1);
  list->put(WDB_Line(Point(0, 0, 0), Point(1, 2, 3)), 0);
  list->end_editing();
  int stamp = list->get_stamp();
  list->set_with_normals(false);
  list->set_with_colors(false);
  list->set_with_textures(false);
  EXPECT_EQ(list->get_stamp(), stamp);
  // Each of the three flags really changes here, so each setter adds one to the stamp, while the
  // box remains current and keeps its corners.
  list->set_with_normals(true);
  list->set_with_colors(true);
  list->set_with_textures(true);
  EXPECT_EQ(list->get_stamp(), stamp + 3);
  EXPECT_TRUE(list->is_bbox_up_to_date());
  EXPECT_TRUE(list->get_with_normals() && list->get_with_colors() && list->get_with_textures());
  EXPECT_EQ(list->get_bbox()[1], Point(1, 2, 3));
}

}  // namespace
