// Face and smoothed corner normals, boxes and radius.
#include <cmath>

#include "StoreTest.h"
#include "store/CleanUp.h"
#include "store/Normals.h"

using Normals = StoreTest;

namespace {

// Two smooth triangles sharing the edge along x, folded by `degrees` between
// their normals.
void MakeFold(double degrees, int secondGroup, Polygon **a, Polygon **b) {
  CurrentLighting = Smooth;
  // Both polygons use the same p and q, so the corners to compare meet at one vertex. The second
  // lists them as q, p: a shared edge has to run opposite ways for both faces to look to the same
  // side.
  Vertex *p = AddVertex(0, 0, 0), *q = AddVertex(1, 0, 0);
  // a's normal is (0, 0, 1) and b's is (0, -sin r, cos r), so the angle between them is r: 0 lays
  // the pair flat, 100 tucks b below a.
  double r = degrees * M_PI / 180;
  *a = MakePolygonOf({p, q, AddVertex(0, 1, 0)});
  *b = MakePolygonOf({q, p, AddVertex(0, -std::cos(r), -std::sin(r))});
  (*b)->LightGroup = secondGroup;
}

}  // namespace

TEST_F(Normals, FaceNormalFollowsTheWinding) {
  Polygon *up = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Polygon *down = MakePolygon({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}});
  ASSERT_EQ(GeneratePolygonNormal(up), 1);
  ASSERT_EQ(GeneratePolygonNormal(down), 1);
  EXPECT_FLOAT_EQ(up->Normal[2], 1.0f);
  EXPECT_FLOAT_EQ(down->Normal[2], -1.0f);
}

TEST_F(Normals, SmoothCornersShareBelow120Degrees) {
  struct Case {
    double fold;
    int group;
    bool shared;
  };
  for (const Case &c : {Case{100, 0, true}, Case{130, 0, false}, Case{100, 5, false}}) {
    SetUp();
    Polygon *a, *b;
    MakeFold(c.fold, c.group, &a, &b);
    CleanUpObject();
    PolygonBead *cornerA = a->FirstBead;  // at p
    PolygonBead *cornerB = b->FirstBead->Next;  // at p
    ASSERT_EQ(cornerA->Vertex, cornerB->Vertex);
    bool same = cornerA->Normal[0] == cornerB->Normal[0] && cornerA->Normal[1] == cornerB->Normal[1] &&
                cornerA->Normal[2] == cornerB->Normal[2];
    EXPECT_EQ(same, c.shared) << c.fold << " " << c.group;
    if (!c.shared) {
      EXPECT_FLOAT_EQ(cornerA->Normal[2], a->Normal[2]);
    }
  }
}

TEST_F(Normals, FlatPolygonsKeepTheirCornerNormals) {
  (void)*CurrentObject();  // makes the default materials, which set smooth lighting
  CurrentLighting = Lit;
  Polygon *flat = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // No unit normal has a 7 in it, so the mark survives only if the clean-up leaves this corner
  // alone.
  flat->FirstBead->Normal[0] = 7.0f;
  CleanUpObject();
  EXPECT_EQ(flat->FirstBead->Normal[0], 7.0f);
}

TEST_F(Normals, BoxesAndRadius) {
  CleanUpObject();
  EXPECT_EQ((*CurrentObject())->Radius, 10.0);
  MakePolygon({{-1, -2, -3}, {4, 1, 2}, {0, 1, 2}});
  *NormalsOK() = 0;
  CleanUpObject();
  // The radius comes from the largest extent on each axis, not from the farthest corner: 4, 2 and
  // 3 give sqrt(29) * 1.1, about 5.92, though (4, 1, 2) is only sqrt(21) away.
  EXPECT_DOUBLE_EQ((*CurrentObject())->Radius, std::sqrt(16.0 + 4 + 9) * 1.1);
  EXPECT_EQ((*SelectedSubObject())->Max[0], 4.0);
}
