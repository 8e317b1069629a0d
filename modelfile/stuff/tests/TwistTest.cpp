/*
 * Checks the quarter turn about the x axis that converts between the old and new coordinates,
 * first on single vectors and then on a whole model. The model is flattened into a list of floats,
 * converted to the new coordinates, spot checked, converted back and compared with the list taken
 * before. The turn just swaps and negates components, so the comparison can be exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ModelTesting.h"

namespace {

// Adds a triangle to the current sub object. `base` keeps the coordinates of different polygons
// apart: the first corner is (base, base + 10, base + 20).
MPolygonPtr Polygon(int lighting, float base) {
  MPolygonBeadPtr list = nullptr;
  for (int i = 0; i < 3; ++i) {
    real v[3] = {base + i, base + 10 + i, base + 20 + i};
    MPolygonBeadPtr b = Plexo_AddPolygonBead(&list, v, nullptr);
    b->Normal[0] = 0.1f * i;
    b->Normal[1] = 0.2f;
    b->Normal[2] = -0.3f;
  }
  MPolygonPtr p = Plexo_AddPolygon(list, nullptr);
  p->Lighting = lighting;
  p->Normal[0] = 1;
  p->Normal[1] = 2;
  p->Normal[2] = 3;
  return p;
}

// The turn maps (x, y, z) to (x, -z, y), so (1, 2, 3) becomes (1, -3, 2).
TEST(Twist, TurnsAQuarterAboutX) {
  real v[3] = {1, 2, 3};
  Twist(v);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], -3);
  EXPECT_EQ(v[2], 2);
  Untwist(v);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  real zero[3] = {0, 0, 0};
  Twist(zero);
  EXPECT_TRUE(std::signbit(zero[1]));  // negation flips the sign bit
}

TEST(Twist, ConversionRoundTripIsExact) {
  NewPlexoFile();
  PlexoObjectPtr o = Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  MPolygonPtr unlit = Polygon(Unlit, 0);
  MPolygonPtr lit = Polygon(Lit, 100);
  MPolygonPtr smooth = Polygon(Smooth, 200);
  // A child without corners, so the conversion also meets an empty bead list.
  Plexo_AddPolygon(nullptr, smooth)->Lighting = Unlit;
  Plexo_AddLod("near")->SwitchOut = 250;
  MMatrix m = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}};
  Plexo_AttachObject(CurrentPlexoFile->Scene, o, m);
  // This branch has a matrix but no object, unlike the one beside it.
  MBranchPtr group = Plexo_AddBranch(CurrentPlexoFile->Scene->Across, 1);
  memcpy(group->Trans, m, sizeof m);

  auto snapshot = [&] {
    std::vector<float> all;
    for (MPolygonPtr p : {unlit, lit, smooth}) {
      all.insert(all.end(), p->Normal, p->Normal + 3);
      for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
        all.insert(all.end(), b->Coordinate, b->Coordinate + 3);
        all.insert(all.end(), b->Normal, b->Normal + 3);
      }
    }
    MBranchPtr placed = CurrentPlexoFile->Scene->Across;
    all.insert(all.end(), &placed->Trans[0][0], &placed->Trans[0][0] + 16);
    // The distance goes in last so that it can be reached with back() below.
    all.push_back(o->FirstLod->SwitchOut);
    return all;
  };
  std::vector<float> before = snapshot();

  Plexo_ConvertToNewCoordinates();
  EXPECT_EQ(o->FirstLod->SwitchOut, -250);
  // Bead coordinates always turn; normals only where the lighting uses them.
  EXPECT_EQ(unlit->FirstBead->Coordinate[1], -20);
  EXPECT_EQ(unlit->Normal[1], 2);
  EXPECT_EQ(lit->Normal[1], -3);
  // A lit polygon uses its own normal, so its corner normals stay. A smooth one is the reverse:
  // (0, 0.2, -0.3) at the corner becomes (0, 0.3, 0.2) and the polygon's normal stays.
  EXPECT_EQ(lit->FirstBead->Normal[1], 0.2f);
  EXPECT_EQ(smooth->FirstBead->Normal[1], 0.3f);
  EXPECT_EQ(smooth->Normal[1], 2);
  EXPECT_EQ(memcmp(group->Trans, m, sizeof m), 0);  // no object: matrix untouched
  MBranchPtr placed = CurrentPlexoFile->Scene->Across;
  EXPECT_EQ(placed->Trans[3][1], -12);  // the translation row turns too
  EXPECT_EQ(placed->Trans[3][2], 11);

  Plexo_ConvertToOldCoordinates();
  std::vector<float> after = snapshot();
  // The sign of the distance is left out of the comparison and checked by itself at the end.
  after.back() = std::fabs(after.back());
  before.back() = std::fabs(before.back());
  EXPECT_EQ(after, before);
  EXPECT_EQ(o->FirstLod->SwitchOut, 250);  // negated twice
}

}  // namespace
