// Regions of quad-mesh objects: rows and columns between selected vertices,
// refining, showing a block of rows, and the point at a texture coordinate.
#include <gtest/gtest.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>

#include <vector>

#include "KitInit.h"
#include "YqnTarvoKit.h"

namespace {

// Checks row and column picking, refinement, row-block display and texture lookup on small flat
// meshes whose answers can be worked out by hand. Each test first calls mesh(), which builds the
// kit and numbers the vertices row by row, then reads the changed mesh back through quads() and
// points(). TearDown() drops the reference mesh() took without a null check, so a test must call
// mesh() once.
class Region : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  // A w x h mesh in the plane z = 0, texture u along rows, v down them.
  void mesh(int w, int h) {
    kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::QMESH);
    kit->ref();
    SoQuadMesh* quads = new SoQuadMesh;
    quads->verticesPerRow = w;
    quads->verticesPerColumn = h;
    kit->setPart("shape", quads);
    SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
    SoTextureCoordinate2* tex = (SoTextureCoordinate2*)kit->getPart("textureCoordinate2", TRUE);
    SoNormal* normals = (SoNormal*)kit->getPart("normal", TRUE);
    for (int r = 0; r < h; r++)
      for (int j = 0; j < w; j++) {
        points.set1Value(r * w + j, SbVec3f(j, r, 0));
        // v runs against the rows: with h = 3, rows 0, 1 and 2 get 1, 0.5 and 0. Both w and h must
        // be at least 2, or this divides by zero.
        tex->point.set1Value(r * w + j, SbVec2f(j / float(w - 1), 1 - r / float(h - 1)));
        normals->vector.set1Value(r * w + j, SbVec3f(0, 0, 1));
      }
  }
  void TearDown() override { kit->unref(); }
  SoQuadMesh* quads() { return (SoQuadMesh*)kit->getPart("shape", FALSE); }
  SoMFVec3f& points() { return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point; }
  static SoMFInt32 list(std::vector<int32_t> v) {
    SoMFInt32 field;
    field.setValues(0, (int)v.size(), v.data());
    return field;
  }
  YqnTarvoKit* kit = nullptr;
};

TEST_F(Region, RowsAndColumnsBetweenSelectedVertices) {
  mesh(5, 2);
  // With 5 vertices a row, 6 and 11 are column 1 of rows 1 and 2, and the gap goes by its higher
  // row, 2. Vertices 0 and 10 are two rows apart, so they give nothing.
  const struct { std::vector<int32_t> selected; std::vector<int> rows, cols; } cases[] = {
      {{6, 11}, {2}, {}}, {{0, 1, 5, 6}, {1}, {1}}, {{0, 10}, {}, {}}};
  for (const auto& c : cases) {
    SoMFInt32 selection = list(c.selected);
    std::vector<int> rows, cols;
    kit->getSelRowCol(5, &selection, rows, cols, 0);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(cols, c.cols);
  }
}

TEST_F(Region, SubdivideAddsAMiddleRowAndColumn) {
  mesh(5, 2);
  SoMFInt32 selection = list({0, 1, 5, 6});
  EXPECT_EQ(kit->subdivide(&selection, 1, 1), 1);
  EXPECT_EQ(quads()->verticesPerRow.getValue(), 6);
  EXPECT_EQ(quads()->verticesPerColumn.getValue(), 3);
  ASSERT_EQ(points().getNum(), 18);
  // Rows now hold 6 vertices: index 1 is in the new column, 6 starts the new row and 7 is where
  // they cross.
  EXPECT_EQ(points()[1], SbVec3f(0.5f, 0, 0));
  EXPECT_EQ(points()[6], SbVec3f(0, 0.5f, 0));
  EXPECT_EQ(points()[7], SbVec3f(0.5f, 0.5f, 0));
  // Vertices 0 and 12 are now column 0 of rows 0 and 2, not neighbours: the call still returns 1
  // but adds no points.
  SoMFInt32 apart = list({0, 12});
  EXPECT_EQ(kit->subdivide(&apart, 1, 0), 1);
  EXPECT_EQ(points().getNum(), 18);
}

TEST_F(Region, ShowingABlockOfRowsAndRestoring) {
  mesh(3, 6);
  SoMFInt32 selection = list({7, 10});  // rows 2 and 3
  EXPECT_EQ(kit->showRegion(&selection), 1);
  EXPECT_EQ(quads()->startIndex.getValue(), 2 * 3);
  EXPECT_EQ(quads()->verticesPerColumn.getValue(), 2);
  EXPECT_EQ(kit->showRegion(nullptr), 1);
  EXPECT_EQ(quads()->verticesPerColumn.getValue(), 6);
  // One vertex from each of the six rows selects the whole mesh, which is answered with 0.
  SoMFInt32 everything = list({0, 3, 6, 9, 12, 15});
  EXPECT_EQ(kit->showRegion(&everything), 0);
}

TEST_F(Region, PointAtATextureCoordinate) {
  mesh(3, 3);
  SbVec3f point, normal;
  EXPECT_EQ(YqnTarvoKit::computeParamPoint(kit, SbVec2f(0.5f, 0.5f), point, normal), 1);
  EXPECT_EQ(point, SbVec3f(1, 1, 0));
  EXPECT_EQ(normal, SbVec3f(0, 0, 1));
  // Between vertices the point is interpolated, x = 0.25 * 2 and y = (1 - 0.75) * 2, hence the
  // tolerance.
  EXPECT_EQ(YqnTarvoKit::computeParamPoint(kit, SbVec2f(0.25f, 0.75f), point, normal), 1);
  EXPECT_NEAR((point - SbVec3f(0.5f, 0.5f, 0)).length(), 0, 1e-5);
  // Outside every cell: no point.
  EXPECT_EQ(YqnTarvoKit::computeParamPoint(kit, SbVec2f(1.5f, 0.5f), point, normal), 0);
  YqnTarvoKit* faces = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  faces->ref();
  EXPECT_EQ(YqnTarvoKit::computeParamPoint(faces, SbVec2f(0, 0), point, normal), 0);
  faces->unref();
}

}  // namespace
