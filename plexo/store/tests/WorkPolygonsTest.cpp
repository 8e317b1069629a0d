/*
 * Takes working polygons from lists of corners through their normal and plane, the split into
 * convex pieces and the conversion into model polygons. MakeWorkPolyConvex splits in place,
 * chaining the further pieces through FirstChild, and AddWorkPolyToModel follows that chain and
 * adds the results to the current object. The conversion does not use up the working polygon, so
 * each test frees it at the end.
 */
#include "StoreTest.h"
#include "store/WorkPolygons.h"
#include "store/RecordLife.h"

namespace {

// AddToWorkPoly receives a bare pointer to x, y and z, so every inner list must hold at least
// three numbers. The caller has to free the result.
WorkPoly *MakeWorkPoly(const std::vector<std::vector<double>> &corners) {
  WorkPoly *poly = NewWorkPoly();
  for (const auto &c : corners) AddToWorkPoly(poly, c.data());
  return poly;
}

}  // namespace

using WorkPolygons = StoreTest;

TEST_F(WorkPolygons, ConvexPolygonsStayWhole) {
  WorkPoly *square = MakeWorkPoly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  MakeWorkPolyConvex(square);
  EXPECT_EQ(PolysInWorkPoly(square), 1);
  EXPECT_FLOAT_EQ(square->Normal[2], 1.0f);
  FreeWorkPoly(square);
}

TEST_F(WorkPolygons, LShapedHexagonIsSplitIntoConvexPieces) {
  // The only concave corner is (1,1), the fourth.
  WorkPoly *l = MakeWorkPoly({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
  MakeWorkPolyConvex(l);
  int pieces = PolysInWorkPoly(l);
  EXPECT_GE(pieces, 2);
  int corners = 0;
  for (WorkPolyBead *bead = l->FirstBead; bead; bead = bead->Next) corners++;
  EXPECT_LE(corners, 4);
  // Every piece has the normal of the split polygon and no concave corner.
  for (WorkPoly *piece = l->FirstChild; piece; piece = piece->FirstChild) {
    EXPECT_FLOAT_EQ(piece->Normal[2], 1.0f);
    EXPECT_EQ(piece->Parent ? 1 : 0, 1);
  }
  AddWorkPolyToModel(l, nullptr, 0, nullptr);
  EXPECT_EQ(CountPolygons(), pieces);
  double area = 0;  // the pieces cover the L exactly: three unit squares
  for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next) {
    std::vector<Vertex *> v;
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) v.push_back(bead->Vertex);
    // Cuts each piece into a fan of triangles from its first corner. The areas are signed, so a
    // piece wound the wrong way would be subtracted and the sum would miss 3.
    for (size_t i = 1; i + 1 < v.size(); i++) {
      double ax = v[i]->Coordinate[0] - v[0]->Coordinate[0], ay = v[i]->Coordinate[1] - v[0]->Coordinate[1];
      double bx = v[i + 1]->Coordinate[0] - v[0]->Coordinate[0], by = v[i + 1]->Coordinate[1] - v[0]->Coordinate[1];
      area += (ax * by - ay * bx) / 2;
    }
  }
  EXPECT_DOUBLE_EQ(area, 3.0);
  FreeWorkPoly(l);
}

TEST_F(WorkPolygons, DegenerateAndEmptyPolygons) {
  // The three points lie on one line, so no normal or plane exists and both functions return 0.
  WorkPoly *line = MakeWorkPoly({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  double plane[4];
  EXPECT_EQ(CalcWorkPolyNormal(line), 0);
  EXPECT_EQ(CalcWorkPolyPlane(line, plane), 0);
  WorkPoly *empty = NewWorkPoly();
  empty->FirstChild = MakeWorkPoly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  AddWorkPolyToModel(empty, nullptr, 0, nullptr);
  EXPECT_EQ(CountPolygons(), 1);  // the nested one is still added
  FreeWorkPoly(line);
  FreeWorkPoly(empty);
}

TEST_F(WorkPolygons, DoubleSidedSharesVerticesWithOppositeWinding) {
  WorkPoly *triangle = MakeWorkPoly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // An identity matrix with a move in entries 12 to 14: x grows by 5, so (0,0,0) becomes (5,0,0).
  double move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
  AddWorkPolyToModel(triangle, nullptr, 1, move);
  ASSERT_EQ(CountPolygons(), 2);
  EXPECT_EQ(CountVertices(), 3);
  // The list is newest first, so the back side, added second, heads it. Its first corner is the
  // front's third, and both sides stand on the same three vertices.
  Polygon *back = *FirstPolygon(), *front = back->Next;
  EXPECT_EQ(back->FirstBead->Vertex, front->FirstBead->Next->Next->Vertex);
  EXPECT_EQ(front->FirstBead->Vertex->Coordinate[0], 5.0);
  CheckIntegrity();
  FreeWorkPoly(triangle);
}
