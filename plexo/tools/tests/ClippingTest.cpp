// Clip polygons against the work area and the drag box.
#include <gtest/gtest.h>

#include <vector>

#include "StoreTest.h"
#include "store/RecordLife.h"
#include "store/Clipping.h"

namespace {

class Clipping : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    WorkAreaClipping = 1;
    WorkAreaLeft = WorkAreaFront = WorkAreaBottom = -1;
    WorkAreaRight = WorkAreaBack = WorkAreaTop = 1;
  }
  void TearDown() override { WorkAreaClipping = 0; }
};

std::vector<std::vector<float>> Corners(PolyClipBead *ring) {
  std::vector<std::vector<float>> out;
  for (PolyClipBead *b = ring; b; b = b->Next)
    out.push_back({b->Coordinate[0], b->Coordinate[1], b->Coordinate[2]});
  return out;
}

TEST_F(Clipping, InsideComesBackAsItIsAndOutsideAsNothing) {
  Polygon *inside = MakePolygon({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});  // corners on the edge
  inside->Lighting = Lit;
  inside->Normal[2] = 2;  // not renormalised when nothing is cut
  PolyClipBead *ring = MakeClipPolygon(inside, 0);
  EXPECT_EQ(ClipPolygonToWorkArea(ring), ring);
  EXPECT_EQ(ring->Normal[2], 2);
  FreeClippedPolygon(ring);

  // Left of the area, though it crosses its front and back.
  Polygon *left = MakePolygon({{-3, -2, 0}, {-2, -2, 0}, {-2, 2, 0}});
  EXPECT_EQ(ClipPolygonToWorkArea(MakeClipPolygon(left, 0)), nullptr);

  WorkAreaClipping = 0;
  ring = MakeClipPolygon(left, 0);
  EXPECT_EQ(ClipPolygonToWorkArea(ring), ring);
  FreeClippedPolygon(ring);
}

TEST_F(Clipping, ACornerOutsideBecomesTwoOnTheBoundaryWithItsValuesBlended) {
  Polygon *p = MakePolygon({{0, 0, 0}, {3, 0, 0}, {0, 0.5, 0}});
  p->Lighting = Smooth;
  float u[3] = {0, 1, 0};
  int i = 0;
  for (PolygonBead *b = p->FirstBead; b; b = b->Next, ++i) {
    b->TextureCoord[0] = u[i];
    b->Normal[2] = 1;
  }
  PolyClipBead *ring = ClipPolygonToWorkArea(MakeClipPolygon(p, 1));
  std::vector<std::vector<float>> expected = {{0, 0, 0}, {1, 0, 0}, {1, 1.0f / 3, 0}, {0, 0.5, 0}};
  std::vector<std::vector<float>> got = Corners(ring);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k)
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[k][a], expected[k][a], 1e-6) << k << " " << a;
  // u runs 0 to 1 along the cut edge: a third of the way at x = 1.
  EXPECT_NEAR(ring->Next->TextureCoord[0], 1.0f / 3, 1e-6);
  FreeClippedPolygon(ring);

  // Across a corner of the area: cut twice, every corner ends inside.
  Polygon *big = MakePolygon({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}});
  ring = ClipPolygonToWorkArea(MakeClipPolygon(big, 0));
  ASSERT_NE(ring, nullptr);
  for (auto &c : Corners(ring)) {
    EXPECT_LE(c[0], 1);
    EXPECT_LE(c[1], 1);
  }
  EXPECT_EQ(Corners(ring).size(), 4u);
  FreeClippedPolygon(ring);
}

TEST_F(Clipping, TheDragBoxCutsWindowPositions) {
  DragLeft = 10, DragRight = 20, DragBottom = 10, DragTop = 20;
  // A ring whose window positions enclose the box: what is left is the box.
  PolyClipBead *ring = nullptr, *last = nullptr;
  float screen[4][2] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};
  for (auto &s : screen) {
    PolyClipBead *b = NewPolyClipBead();
    b->Next = nullptr;
    b->Screen[0] = s[0];
    b->Screen[1] = s[1];
    (last ? last->Next : ring) = b;
    last = b;
  }
  ring = ClipPolygonToDragBox(ring);
  ASSERT_NE(ring, nullptr);
  int count = 0;
  for (PolyClipBead *b = ring; b; b = b->Next, ++count) {
    EXPECT_TRUE(b->Screen[0] == 10 || b->Screen[0] == 20);
    EXPECT_TRUE(b->Screen[1] == 10 || b->Screen[1] == 20);
  }
  EXPECT_EQ(count, 4);
  FreeClippedPolygon(ring);
}

}  // namespace
