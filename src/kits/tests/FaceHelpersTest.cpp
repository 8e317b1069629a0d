// The face-list helpers: purging, degenerate faces, area, normal,
// point in convex polygon and flushing near-zero values.
#include <gtest/gtest.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <vector>

#include "YqnFacesUtil.h"

namespace {

// Tests the YqnFacesUtil functions that work on bare coordinate and index fields, without a kit.
// They change the fields they are given, so a test fills a field, calls one and compares the same
// field afterwards. This helper empties the field before filling it, because setValues alone would
// leave the tail of a longer list behind.
void set(SoMFInt32& field, const std::vector<int32_t>& values) {
  field.setNum(0);
  if (!values.empty()) field.setValues(0, (int)values.size(), values.data());
}
std::vector<int32_t> get(const SoMFInt32& field) {
  return std::vector<int32_t>(field.getValues(0), field.getValues(0) + field.getNum());
}

TEST(FaceHelpers, PurgeIndexAndCoordinates) {
  SoMFInt32 index;
  set(index, {-1, -1, 5, 6, 7, -1, -1, -1});
  // Each run of -1 shrinks to a single one, also at the front, where one stays.
  YqnFacesUtil::purgeIx(index);
  EXPECT_EQ(get(index), (std::vector<int32_t>{-1, 5, 6, 7, -1}));

  SoMFVec3f coords;
  for (int i = 0; i < 6; i++) coords.set1Value(i, SbVec3f((float)i, 0, 0));
  set(index, {1, 3, 5, -1, 5, 3, 1, -1});
  // Only points 1, 3 and 5 are used. They keep their order and become 0, 1 and 2, and the index is
  // rewritten to match.
  YqnFacesUtil::purgeCoords(coords, index);
  ASSERT_EQ(coords.getNum(), 3);
  EXPECT_EQ(coords[0], SbVec3f(1, 0, 0));
  EXPECT_EQ(coords[2], SbVec3f(5, 0, 0));
  EXPECT_EQ(get(index), (std::vector<int32_t>{0, 1, 2, -1, 2, 1, 0, -1}));

  // Nothing unused: nothing changes.
  SoMFVec3f all;
  all.setValues(0, 3, coords.getValues(0));
  // Writing to a field clears this flag, so finding it still set shows that the points were not
  // written again, even with equal values. It has to be set after setValues, which clears it too.
  all.setDefault(TRUE);
  YqnFacesUtil::purgeCoords(all, index);
  EXPECT_TRUE(all.isDefault());
  EXPECT_EQ(all.getNum(), 3);
}

TEST(FaceHelpers, DegenerateFaces) {
  SoMFVec3f coords;
  // The last point lies 0.0005 from the first, near enough to count as the same corner.
  const SbVec3f points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0.0005f, 0, 0}};
  coords.setValues(0, 5, points);
  SoMFInt32 index;
  // A good face, a collinear one, one with two coinciding corners.
  set(index, {0, 1, 2, -1, 0, 1, 3, -1, 0, 4, 2, -1, 0, 1, -1});
  EXPECT_EQ(YqnFacesUtil::isDegenFace(coords, index.getValues(0)), 0);
  EXPECT_EQ(YqnFacesUtil::isDegenFace(coords, index.getValues(0) + 4), 1);
  EXPECT_EQ(YqnFacesUtil::isDegenFace(coords, index.getValues(0) + 8), 1);
  // An entry with only two corners is not reported as degenerate, and removeDegen leaves it in the
  // list as well.
  EXPECT_EQ(YqnFacesUtil::isDegenFace(coords, index.getValues(0) + 12), 0);
  YqnFacesUtil::removeDegen(coords, index, 1);
  EXPECT_EQ(get(index), (std::vector<int32_t>{0, 1, 2, -1, 0, 1, -1}));
}

TEST(FaceHelpers, AreaNormalAndCentre) {
  SoMFVec3f coords;
  const SbVec3f points[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}};
  coords.setValues(0, 4, points);
  const int32_t face[] = {0, 1, 2, -1};
  // A right triangle with two sides of 2: 2 * 2 / 2 = 2.
  EXPECT_NEAR(YqnFacesUtil::getFaceArea(coords, face), 2.0f, 1e-5);
  SbVec3f normal, centre;
  YqnFacesUtil::getFaceNormal(coords, face, normal, &centre);
  EXPECT_EQ(normal, SbVec3f(0, 0, 1));
  const int32_t coinciding[] = {0, 3, 2, -1};
  // Points 0 and 3 are the same, so the face has no direction and the normal is zero. The centre
  // is still worked out: y is (0 + 0 + 2) / 3.
  YqnFacesUtil::getFaceNormal(coords, coinciding, normal, &centre);
  EXPECT_EQ(normal, SbVec3f(0, 0, 0));
  EXPECT_NEAR(centre[1], 2.0f * 0.33333334f, 1e-6);
}

TEST(FaceHelpers, PointInConvexPolygon) {
  SoMFVec3f coords;
  const SbVec3f square[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  coords.setValues(0, 4, square);
  const int32_t polygon[] = {0, 1, 2, 3, -1};
  // This point and the next lie on either side of the diagonal from corner 0 to corner 2, so both
  // halves of the square are tried.
  EXPECT_EQ(YqnFacesUtil::isPtInConvexPolygon(SbVec3f(1, 2, 0), 4, polygon, coords), 1);
  EXPECT_EQ(YqnFacesUtil::isPtInConvexPolygon(SbVec3f(3, 1, 0), 4, polygon, coords), 1);
  EXPECT_EQ(YqnFacesUtil::isPtInConvexPolygon(SbVec3f(5, 2, 0), 4, polygon, coords), 0);
  EXPECT_EQ(YqnFacesUtil::isPtInConvexPolygon(SbVec3f(-1, -1, 0), 4, polygon, coords), 0);
}

TEST(FaceHelpers, CleanZeroFlushesOnlyValuesStrictlyInside) {
  SoMFVec3f vectors;
  // The limit is 1e-6. Smaller values of either sign become 0, while 1e-6 and -1e-6 themselves
  // stay.
  vectors.set1Value(0, SbVec3f(1e-7f, -5e-7f, 1e-6f));
  vectors.set1Value(1, SbVec3f(-1e-6f, 0.5f, 2e-6f));
  YqnFacesUtil::cleanZero(&vectors);
  EXPECT_EQ(vectors[0], SbVec3f(0, 0, 1e-6f));
  EXPECT_EQ(vectors[1], SbVec3f(-1e-6f, 0.5f, 2e-6f));
  SoMFVec2f flat;
  flat.set1Value(0, SbVec2f(3e-7f, 1));
  YqnFacesUtil::cleanZero(&flat);
  EXPECT_EQ(flat[0], SbVec2f(0, 1));
}

}  // namespace
