// Object clean-up: connections, duplicate vertices and degenerate beads.
#include <cmath>

#include "StoreTest.h"
#include "store/CleanUp.h"

using CleanUp = StoreTest;

TEST_F(CleanUp, CleanUpRebuildsEverythingStale) {
  Polygon *polygon = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Vertex *loose = AddVertex(5, 5, 5);
  loose->Selected = 0;
  polygon->Selected = 1;
  CleanUpObject();
  Object *object = *CurrentObject();
  EXPECT_EQ(object->ConnectionsOK, 1);
  EXPECT_EQ(object->NormalsOK, 1);
  // One polygon uses this corner, so its count is 1, while the vertex at (5, 5, 5) belongs to no
  // polygon and has to turn up in the loose list.
  EXPECT_EQ(polygon->FirstBead->Vertex->UseCount, 1);
  EXPECT_EQ(object->FirstLooseVertex, loose);
  EXPECT_EQ(object->FirstSelectedPolygon, polygon);
  EXPECT_FLOAT_EQ(polygon->Normal[2], 1.0f);
  // The radius is the distance of the farthest vertex plus a tenth: sqrt(75) is about 8.66, which
  // gives about 9.53. The loose vertex counts too.
  EXPECT_DOUBLE_EQ(object->Radius, std::sqrt(25.0 * 3) * 1.1);
}

TEST_F(CleanUp, DuplicatesMergeInSinglePrecision) {
  Polygon *a = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Floats near 1 are about 1e-7 apart, so 1 + 1e-12 equals 1 once it is rounded to single
  // precision.
  Polygon *b = MakePolygon({{1 + 1e-12, 0, 0}, {1, 1, 0}, {0, 1, 0}});  // shares two corners
  AddVertex(7, 7, 7);
  AddVertex(7, 7, 7);  // two unused at one place become one
  AddVertex(0, 0, 0);  // unused at a used place survives
  DeleteDuplicateVertices();
  // Four distinct corners are in use, one vertex is left at (7, 7, 7), and the unused one at the
  // origin stays beside the used corner there.
  EXPECT_EQ(CountVertices(), 4 + 1 + 1);
  EXPECT_EQ(b->FirstBead->Vertex, a->FirstBead->Next->Vertex);
  EXPECT_EQ(*NormalsOK(), 0);
}

TEST_F(CleanUp, MergedNeighboursLeaveATriangleWithAveragedTexture) {
  Texture texture{};
  for (int lastAndFirst = 0; lastAndFirst < 2; lastAndFirst++) {
    // Each pass needs an empty store, so the fixture is set up again for the second case.
    SetUp();
    std::vector<std::vector<double>> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    if (lastAndFirst)
      corners[3] = corners[0];
    else
      corners[2] = corners[1];
    Polygon *quad = MakePolygon(corners);
    quad->Texture = &texture;
    float u = 0.0f;
    for (PolygonBead *bead = quad->FirstBead; bead; bead = bead->Next) bead->TextureCoord[0] = u++;
    DeleteDuplicateVertices();
    int sides = 0;
    float sum = 0;
    for (PolygonBead *bead = quad->FirstBead; bead; bead = bead->Next, sides++) sum += bead->TextureCoord[0];
    EXPECT_EQ(sides, 3);
    // Corners 0..3 carried u = 0..3; the two merged ones now carry their mean.
    EXPECT_FLOAT_EQ(sum, lastAndFirst ? 1 + 2 + 1.5f : 0 + 1.5f + 3);
    // The texture lives on this function's stack, so the polygon must not keep pointing at it.
    quad->Texture = nullptr;
  }
}

TEST_F(CleanUp, ARepeatedCornerGoesAlsoWithoutAMerge) {
  Vertex *a = AddVertex(0, 0, 0), *b = AddVertex(1, 0, 0), *c = AddVertex(0, 1, 0);
  // Here b is one vertex used twice in a row, so there is no pair to merge, yet the extra bead
  // still has to go.
  Polygon *inside = MakePolygonOf({a, b, b, c});
  Polygon *wrapping = MakePolygonOf({a, b, c, a});  // the last and the first
  DeleteDuplicateVertices();
  EXPECT_EQ(CountVertices(), 3);
  for (Polygon *polygon : {inside, wrapping}) {
    int sides = 0;
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) sides++;
    EXPECT_EQ(sides, 3);
  }
  // The connections are those of the two triangles.
  for (Vertex *vertex : {a, b, c}) EXPECT_EQ(vertex->UseCount, 2);
}

TEST_F(CleanUp, EmptyObjectOnlyRemakesConnections) {
  *NormalsOK() = 1;
  DeleteDuplicateVertices();
  // Nothing was merged, so the normals stay valid, unlike in the duplicates test, where a merge
  // clears the flag.
  EXPECT_EQ(*NormalsOK(), 1);
}

TEST_F(CleanUp, RadiusOnlyGrows) {
  (*CurrentObject())->Radius = 1.0;
  ChangeObjectRadius(3, 4, 0);
  // The distance of (3, 4, 0) is 5, and a tenth more makes 5.5. The next point would give only 1.1
  // and so changes nothing.
  EXPECT_DOUBLE_EQ((*CurrentObject())->Radius, 5.5);
  ChangeObjectRadius(1, 0, 0);
  EXPECT_DOUBLE_EQ((*CurrentObject())->Radius, 5.5);
}

TEST_F(CleanUp, DegeneratePolygonsAreDeletedByTheNormals) {
  MakePolygon({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  Polygon *good = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // The first polygon has its corners on one line and this subpolygon returns to its starting
  // place, so neither encloses an area. Their six vertices go with them.
  MakePolygon({{5, 0, 0}, {6, 0, 0}, {5, 0, 0}}, good);
  CleanUpObject();
  EXPECT_EQ(CountPolygons(), 1);
  EXPECT_EQ(CountVertices(), 3);
}
