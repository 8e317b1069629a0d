/*
 * Checks the mirror arithmetic by numbers, with no scene or window. Points are sent through a
 * reflection matrix, a tetrahedron is mirrored as transform plus residual, and a small point grid
 * is mirrored with and without its rows reversed. For the tetrahedron, the residual matrix goes
 * into the copied points and the copy's transform then places them, so the two results must be
 * used together. A signed volume tells whether the faces still point outward.
 */
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "YqsMirrorMath.h"

namespace {

class MirrorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initScene(); }
};

SbMatrix transformMatrix(const SoTransform& t) {
  SbMatrix m;
  m.setTransform(t.translation.getValue(), t.rotation.getValue(), t.scaleFactor.getValue(),
                 t.scaleOrientation.getValue(), t.center.getValue());
  return m;
}

TEST_F(MirrorTest, ReflectionMatrixMapsPointsAcrossThePlane) {
  // With r = sqrt(0.5) the normal (r, -r, 0) has length 1, and the reflection swaps x and y:
  // (1,0,0) - 2r(r,-r,0) = (0,1,0).
  const float r = std::sqrt(0.5f);
  struct Case {
    SbVec3f normal, point, image;
  } cases[] = {
      {SbVec3f(1, 0, 0), SbVec3f(1, 2, 3), SbVec3f(-1, 2, 3)},
      {SbVec3f(0, 0, 1), SbVec3f(1, 2, 3), SbVec3f(1, 2, -3)},
      {SbVec3f(r, -r, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0)},  // 45 degrees between x and y
      {SbVec3f(r, -r, 0), SbVec3f(0, 0, 5), SbVec3f(0, 0, 5)},
  };
  for (const Case& c : cases) {
    SbMatrix m;
    YqsMirrorMath::computeMirrorMatrix(SbPlane(c.normal, 0), m);
    SbVec3f image;
    m.multVecMatrix(c.point, image);
    EXPECT_TRUE(image.equals(c.image, 1e-5f)) << image[0] << " " << image[1] << " " << image[2];
  }
}

TEST_F(MirrorTest, CopyLiesAtTheSourcesMirrorImageFacingOutward) {
  // A tetrahedron off the origin, once as four triangles and once as one
  // strip of six, mirrored across x = 0 and across x = 3 and a tilted plane.
  SbVec3f corners[4] = {SbVec3f(1, 0, 0), SbVec3f(2, 0, 0), SbVec3f(1, 1, 0), SbVec3f(1, 0, 1)};
  SoMFVec3f points;
  points.setValues(0, 4, corners);
  SoMFInt32 triangleIndex, stripIndex;
  const int32_t tris[16] = {0, 2, 1, -1, 0, 1, 3, -1, 0, 3, 2, -1, 1, 2, 3, -1};
  triangleIndex.setValues(0, 16, tris);
  // Every second triangle of a strip is flipped, so this gives (0,2,1), (1,2,3), (1,3,0) and
  // (0,3,2), the same outward faces as tris.
  const int32_t strip[7] = {0, 2, 1, 3, 0, 2, -1};
  stripIndex.setValues(0, 7, strip);
  ASSERT_TRUE(isClosedManifold(stripIndex));
  for (const SoMFInt32* index : {&triangleIndex, &stripIndex}) {
    double sourceVolume = volume(points, *index);
    ASSERT_GT(sourceVolume, 0);
    const SbPlane planes[] = {SbPlane(SbVec3f(1, 0, 0), 0), SbPlane(SbVec3f(1, 0, 0), 3),
                              SbPlane(SbVec3f(1, 1, 1) / std::sqrt(3.0f), 0.7f)};
    for (const SbPlane& plane : planes) {
      SoTransform* source = new SoTransform;
      SoTransform* copy = new SoTransform;
      source->ref();
      copy->ref();
      SbMatrix residual;
      YqsMirrorMath::computeMirrorTransform(plane, *source, *copy, residual);
      SoMFVec3f copyPoints;
      SoMFInt32 copyIndex;
      YqsMirrorMath::computeMirrorFaces(residual, points, *index, copyPoints, copyIndex);
      SbMatrix world = transformMatrix(*copy);
      const SbVec3f& n = plane.getNormal();
      for (int i = 0; i < 4; i++) {
        // The image is p - 2(n.p - d)n. For the plane x = 3 and corner (2,0,0) the signed distance
        // is -1, which gives (4,0,0).
        SbVec3f placed, expected = corners[i] - n * (2 * (n.dot(corners[i]) - plane.getDistanceFromOrigin()));
        world.multVecMatrix(copyPoints[i], placed);
        EXPECT_TRUE(placed.equals(expected, 1e-4f)) << i;
      }
      EXPECT_TRUE(isClosedManifold(copyIndex));
      // A reflection alone turns faces inside out and would make the signed volume negative, so
      // the positive value needs the winding reversed as well.
      EXPECT_NEAR(volume(copyPoints, copyIndex, world), sourceVolume, 1e-4) << "faces outward";
      source->unref();
      copy->unref();
    }
  }
}

TEST_F(MirrorTest, PointRowsAreMirroredInReverseOrder) {
  SoMFVec3f source, target;
  // Read as two rows of three, x is 0 1 2 and 3 4 5. Negated and reversed within each row, that
  // becomes -2 -1 0 and -5 -4 -3.
  for (int i = 0; i < 6; i++) source.set1Value(i, SbVec3f(float(i), 1, 0));
  SbMatrix m;
  YqsMirrorMath::computeMirrorMatrix(SbPlane(SbVec3f(1, 0, 0), 0), m);
  YqsMirrorMath::computeMirror2DMesh(m, 2, 3, 0, source, target);
  ASSERT_EQ(target.getNum(), 6);
  const float expected[6] = {-2, -1, 0, -5, -4, -3};
  for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(target[i][0], expected[i]) << i;
  // Plain coordinates keep their order, so here point i stays at index i.
  YqsMirrorMath::computeMirrorCoords(m, 6, 0, source, target);
  for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(target[i][0], -float(i));
}

}  // namespace
