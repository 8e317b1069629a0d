/*
 * Checks how vertex positions become texture coordinates when a square is painted, when squares
 * are projected flat or by cube face, and when a selection is wrapped by a cylinder. Each test
 * builds polygons, applies a mapping and reads the coordinates back from the beads in vertex
 * order. Positions go through a frame matrix first, then are divided by the square size; the flat
 * and cubic mappings also multiply v by the texture's aspect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "StoreTest.h"
#include "materials/TextureMapping.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "toolkit/Maths.h"

namespace {

// The body runs before the test because the walk begins at the bead that also ends it. It stops at
// a null link too, so open and closed chains both work, but the polygon needs at least one bead.
std::vector<std::vector<float>> Coordinates(Polygon *polygon) {
  std::vector<std::vector<float>> uv;
  PolygonBead *bead = polygon->FirstBead;
  do {
    uv.push_back({bead->TextureCoord[0], bead->TextureCoord[1]});
    bead = bead->Next;
  } while (bead && bead != polygon->FirstBead);
  return uv;
}

class TextureMapping : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    texture = NewTexture();
    // An aspect other than 1 makes a missing or doubled aspect factor show up in v.
    texture->Aspect = 1.5f;
    material = NewMaterial();
  }
  void TearDown() override {
    FreeTexture(texture);
    FreeMaterial(material);
  }
  Texture *texture;
  Material *material;
};

TEST_F(TextureMapping, PaintingGivesTheSquareAtEachRotation) {
  Polygon *square = MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  square->Flags = 1;
  PaintSquare(square, 0, texture, material);
  EXPECT_EQ(Coordinates(square), (std::vector<std::vector<float>>{{0, 0}, {0.99f, 0}, {0.99f, 0.99f}, {0, 0.99f}}));
  // Three quarter turns give each vertex what the one before it had at rotation 0: the first now
  // has the (0, 0.99) of the fourth.
  PaintSquare(square, 3, texture, material);
  EXPECT_EQ(Coordinates(square), (std::vector<std::vector<float>>{{0, 0.99f}, {0, 0}, {0.99f, 0}, {0.99f, 0.99f}}));
  EXPECT_EQ(square->Texture, texture);
  EXPECT_EQ(square->TextureMaterial, material);
  EXPECT_EQ(square->Flags, 1);  // still environment mapped
}

TEST_F(TextureMapping, PlanarMapsGridSquaresAndClearsEnvironmentMapping) {
  const double s = 0.5;
  // The first vertex is at (1, 1.5, 7). Divided by 0.5 that gives 2 and 3, and the aspect turns v
  // into 4.5. The height of 7 plays no part.
  Polygon *polygon = MakePolygon({{2 * s, 3 * s, 7}, {0, 0, -2}, {s, 0, 0}});
  polygon->Flags = 1;
  ApplyPositionedMapping(&polygon, 1, IdentityMatrix, s, false, texture, material);
  std::vector<std::vector<float>> uv = Coordinates(polygon);
  EXPECT_FLOAT_EQ(uv[0][0], 2.0f);
  EXPECT_FLOAT_EQ(uv[0][1], 3.0f * 1.5f);
  EXPECT_FLOAT_EQ(uv[1][0], 0.0f);
  EXPECT_FLOAT_EQ(uv[2][0], 1.0f);
  EXPECT_EQ(polygon->Flags, 0);
  EXPECT_EQ(polygon->Texture, texture);

  // A frame shifted by one square moves u by one.
  ApplyPositionedMapping(&polygon, 1, TranslationMatrix(-s, 0, 0), s, false, texture, material);
  EXPECT_FLOAT_EQ(Coordinates(polygon)[0][0], 1.0f);
}

TEST_F(TextureMapping, CubicPicksTheFaceTheNormalLooksAt) {
  // X or Y wins only when its magnitude is strictly the largest; otherwise the face is on Z, even
  // when Z is the smallest, as in the first case. A zero normal gives MinusZ because its Z is not
  // positive.
  struct Case {
    float normal[3];
    CubeFace face;
  } cases[] = {
      {{0.7f, 0.7f, 0.1f}, PlusZ},  // a tie of X and Y falls to Z
      {{-1, 0, 0}, MinusX}, {{0.9f, 0.1f, 0.1f}, PlusX}, {{0, -0.8f, 0.5f}, MinusY},
      {{0.1f, 0.6f, -0.2f}, PlusY}, {{0, 0, -1}, MinusZ}, {{0, 0, 0}, MinusZ},
  };
  for (const Case &c : cases) EXPECT_EQ(CubicFace(c.normal, IdentityMatrix), c.face) << c.normal[0];
  // The normal is turned by the frame: a yaw of 90 degrees makes X look along Y or back.
  float x[3] = {1, 0, 0};
  CubeFace turned = CubicFace(x, YawMatrix(90));
  // Either sign is accepted, so the test does not depend on the sense in which the yaw turns.
  EXPECT_TRUE(turned == PlusY || turned == MinusY);

  const double s = 2;
  Polygon *side = MakePolygon({{0, 4, 6}, {0, 2, 6}, {0, 2, 2}});
  // The normal is set by hand, so the choice of MinusX does not depend on the order of the
  // vertices.
  side->Normal[0] = -1;
  side->Normal[1] = side->Normal[2] = 0;
  ApplyPositionedMapping(&side, 1, IdentityMatrix, s, true, texture, material);
  // The first vertex has y = 4 and z = 6, so u is -4 / 2 = -2 and v is 6 / 2 = 3 times the aspect,
  // 4.5.
  std::vector<std::vector<float>> uv = Coordinates(side);
  EXPECT_FLOAT_EQ(uv[0][0], -2.0f);  // u = -y / s
  EXPECT_FLOAT_EQ(uv[0][1], 3.0f * 1.5f);
}

TEST_F(TextureMapping, CylindricalWrapsAroundTheSelectionsAxis) {
  const double s = 1, repeat = 8, stretch = 2;
  double r = 3, a = 170 * M_PI / 180;
  // A quad across the seam, centred on (10, 10): the frame puts the axis there.
  Polygon *quad = MakePolygon({{10 + r * cos(a), 10 + r * sin(a), 0},
                               {10 + r * cos(-a), 10 + r * sin(-a), 0},
                               {10 + r * cos(-a), 10 + r * sin(-a), 4},
                               {10 + r * cos(a), 10 + r * sin(a), 4}});
  Polygon *opposite = MakePolygon({{10 + r, 10, 0}, {10 + r, 10, 1}, {10 + r, 10.5, 1}});
  // Linking the second polygon makes it part of the selection, so both the frame and the mapping
  // cover the two together.
  quad->NextSelected = opposite;
  double frame[16];
  CylinderFrame(quad, IdentityMatrix, frame);
  // The box runs from x = 10 - 2.95 to 13, so its centre sits a little off 10.
  double frameAt10[16];
  // This frame puts the axis exactly at (10, 10), so the expected angles are exact: 170 degrees
  // gives u of about 3.78 and 190 gives about 4.22 with 8 repeats. The frame computed above is
  // checked separately.
  MultMatrix(IdentityMatrix, TranslationMatrix(-10, -10, 0), frameAt10);
  ApplyCylindricalMapping(quad, frameAt10, s, repeat, stretch, texture, material);
  std::vector<std::vector<float>> uv = Coordinates(quad);
  EXPECT_NEAR(uv[0][0], 170.0 / 360 * repeat, 1e-4);
  EXPECT_NEAR(uv[1][0], 190.0 / 360 * repeat, 1e-4);  // not -170/360: continuous across the seam
  EXPECT_NEAR(uv[2][1], 4 / s / stretch, 1e-6);
  EXPECT_NEAR(Coordinates(opposite)[0][0], 0, 1e-6);

  // The box reaches from 10 - 3 cos 10° to 13, so its centre is at x of about 10.023. In y it is
  // symmetrical about 10, and the computed frame must take that point to the origin.
  double probe[3], centred[3] = {10 + (r - r * cos(M_PI - a)) / 2, 10, 0};
  TransformCoordinate(centred, frame, probe);
  EXPECT_NEAR(probe[0], 0, 1e-9);
  EXPECT_NEAR(probe[1], 0, 1e-9);

  // On the axis: (0, 0).
  Polygon *axis = MakePolygon({{10, 10, 5}, {11, 10, 5}, {10, 11, 5}});
  // Cutting the link makes this polygon a selection of its own. Its first vertex lies on the axis
  // and has no angle, and v is expected to be 0 there too, although z is 5.
  axis->NextSelected = nullptr;
  ApplyCylindricalMapping(axis, frameAt10, s, repeat, stretch, texture, material);
  EXPECT_EQ(Coordinates(axis)[0], (std::vector<float>{0, 0}));
}

}  // namespace
