// Geodesic spheres: polygon counts, the mesh cache, texture seams and the
// closed surface a sphere adds to the object.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "SolidsTesting.h"
#include "ModelBuilders.h"
#include "store/Accessors.h"
#include "store/Structure.h"
#include "shell/Defaults.h"
#include "solids/SphereTool.h"
#include "solids/Spheres.h"
#include "store/Storage.h"
#include "toolkit/Maths.h"

namespace {

class Spheres : public SolidsTest {
 protected:
  void SetUp() override {
    SolidsTest::SetUp();
    FirstLod();
    InitSpheres();
  }
  void TearDown() override { FreeSpheres(); }
};

TEST(SpherePolygons, CountsTwentyOrTwelveTimesTheDepthSquared) {
  struct Case {
    int flags, depth, polygons;
  } cases[] = {{0, 1, 20},
               {0, 3, 180},
               {0, 32, 20480},
               {SpherePartial, 1, 12},
               {SpherePartial, 5, 300},
               {SphereTextured | SphereFlat, 2, 80}};
  for (const Case &c : cases) EXPECT_EQ(SpherePolygons(c.flags, c.depth), c.polygons) << c.depth;
}

TEST_F(Spheres, TheCacheReusesMeshesAndDropsTheLeastRecentlyUsed) {
  int built = SphereMeshesBuilt;
  SphereMesh *three = CurrentSphereMesh(0, 3);
  CurrentSphereMesh(0, 4);
  EXPECT_EQ(CurrentSphereMesh(0, 3), three);
  EXPECT_EQ(SphereMeshesBuilt, built + 2);
  // A textured or partial mesh of the same depth is another key.
  CurrentSphereMesh(SphereTextured, 3);
  CurrentSphereMesh(SpherePartial, 3);
  EXPECT_EQ(SphereMeshesBuilt, built + 4);
  // Slots now: partial 3, textured 3, 3, 4... a fifth key fills the cache,
  // a sixth drops depth 4, the least recently used.
  CurrentSphereMesh(0, 7);
  CurrentSphereMesh(0, 8);
  EXPECT_EQ(SphereMeshesBuilt, built + 6);
  CurrentSphereMesh(0, 3);
  EXPECT_EQ(SphereMeshesBuilt, built + 6);
  CurrentSphereMesh(0, 4);
  EXPECT_EQ(SphereMeshesBuilt, built + 7);
  // Depths out of range are mapped, not built as asked.
  EXPECT_EQ(CurrentSphereMesh(0, 0)->Depth, 5);
  EXPECT_EQ(CurrentSphereMesh(0, 99)->Depth, 32);
}

TEST_F(Spheres, TexturedStripsHaveNoSeamJumpAndThePoleTakesTheMeanU) {
  SphereMesh *mesh = CurrentSphereMesh(SphereTextured, 6);
  int pastOne = 0, poles = 0;
  for (SpherePatch *patch = mesh->FirstPatch; patch; patch = patch->Next)
    for (SphereStrip *s = patch->FirstStrip; s; s = s->Next) {
      std::vector<float> us = {s->TextureCoord1[0], s->TextureCoord2[0]};
      for (SphereBead *b = s->FirstBead; b; b = b->Next) us.push_back(b->TextureCoord[0]);
      for (size_t i = 1; i < us.size(); ++i) {
        if (i == 1 && s->P2[0] == 0 && s->P2[2] == 0) continue;  // the pole's own value
        EXPECT_LT(std::fabs(us[i] - us[i - 1]), 0.5f) << "a jump inside a strip";
      }
      for (float u : us) pastOne += u > 1;
      if (s->P2[0] == 0 && s->P2[2] == 0) {
        ++poles;
        EXPECT_FLOAT_EQ(s->TextureCoord2[0], (s->TextureCoord1[0] + s->FirstBead->TextureCoord[0]) / 2);
      }
    }
  EXPECT_GT(pastOne, 0) << "strips crossing u = 1 continue past it";
  EXPECT_EQ(poles, 10) << "five faces meet at each pole";
}

TEST_F(Spheres, ADepthThreeSphereIsAClosedSurfaceOnItsRadiusAndOneUndoRemovesIt) {
  NewSphereDepth = 3;
  SolidCentre[0] = 1, SolidCentre[1] = 2, SolidCentre[2] = 3;
  SolidRadius = 2.5;
  SphereTexture = 0;
  CreateNewSphere();
  EXPECT_EQ(CountPolygons(), 180);
  EXPECT_EQ(CountVertices(), 92) << "10 n squared + 2 corners after merging";
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    EXPECT_NEAR(DistanceBetweenCoords(v->Coordinate, SolidCentre), 2.5, 1e-9);
  EXPECT_TRUE(EdgeManifold());
  Undo();
  EXPECT_EQ(CountPolygons(), 0);
}

TEST_F(Spheres, EverySphereFromDepthOneTo32IsClosed) {
  double centre[3] = {0, 0, 0};
  for (int depth = 1; depth <= 32; ++depth) {
    InitialiseStorage();
    FirstLod();
    AddSphereToObject(centre, 1, depth, 0);
    ASSERT_EQ(CountPolygons(), 20 * depth * depth);
    ASSERT_EQ(CountVertices(), 10 * depth * depth + 2) << "depth " << depth;
    ASSERT_TRUE(EdgeManifold()) << "depth " << depth;
  }
}

// Into an object with vertices the merge runs over the whole object: a
// second sphere on the first joins all its corners to the first's, and a
// vertex elsewhere stays as it was.
TEST_F(Spheres, ASphereAddedBesideVerticesJoinsThoseAtItsCorners) {
  double centre[3] = {0, 0, 0};
  AddVertex(5, 5, 5);
  AddSphereToObject(centre, 1, 4, 0);
  EXPECT_EQ(CountVertices(), 10 * 16 + 2 + 1);
  AddSphereToObject(centre, 1, 4, 0);
  EXPECT_EQ(CountPolygons(), 2 * 20 * 16);
  EXPECT_EQ(CountVertices(), 10 * 16 + 2 + 1) << "the second sphere's corners are the first's";

  // A sphere too small for single precision where it lies: its corners that
  // share a single-precision position merge, also in an empty object.
  InitialiseStorage();
  FirstLod();
  double far[3] = {1e6, 0, 0};
  AddSphereToObject(far, 1e-3, 4, 0);
  std::set<std::array<float, 3>> places;
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    EXPECT_TRUE(places.insert({float(v->Coordinate[0]), float(v->Coordinate[1]),
                               float(v->Coordinate[2])}).second)
        << "two vertices at one single-precision position";
  EXPECT_LT(places.size(), 10u * 16 + 2);
}

}  // namespace
