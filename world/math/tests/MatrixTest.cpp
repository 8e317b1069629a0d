/*
 * Checks 4 by 4 matrices and homogeneous vectors, mainly through results that can be derived by
 * hand or by multiplying back to the identity. Vectors are rows on the left of a matrix, so
 * translation sits in row 3 and the perspective term in column 3. Affine and general matrices are
 * both inverted, since a different path serves each. The tests share only the comparison helper
 * and no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Homogeneous.h"
#include "Matrix4.h"

namespace {

// The row and column are added to a failure message, since one call makes 16 comparisons. A
// tolerance of 0 asks for equal values.
void expect_matrix_near(const Matrix4& a, const Matrix4& b, float tolerance) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a[i][j], b[i][j], tolerance) << i << "," << j;
}

}  // namespace

TEST(Matrix4Test, PerspectiveAndReadBack) {
  // With near 1 and far 3, [2][2] is -(3 + 1) / (3 - 1) = -2 and [3][2] is -2 * 3 * 1 / (3 - 1) =
  // -3. The half angle of 45 degrees has tangent 1, hence the ones on the diagonal.
  Matrix4 p = Matrix4::perspective(static_cast<float>(M_PI / 2), 1, 3);
  EXPECT_FLOAT_EQ(p[0][0], 1);
  EXPECT_FLOAT_EQ(p[1][1], 1);
  EXPECT_EQ(p[2][2], -2);
  EXPECT_EQ(p[2][3], -1);
  EXPECT_EQ(p[3][2], -3);
  EXPECT_EQ(p[3][3], 0);
  EXPECT_TRUE(p.is_std_perspective());
  EXPECT_FLOAT_EQ(Matrix4::fov_from_std_perspective(p), static_cast<float>(M_PI / 2));
  EXPECT_FLOAT_EQ(Matrix4::near_from_std_perspective(p), 1);
  EXPECT_FLOAT_EQ(Matrix4::far_from_std_perspective(p), 3);

  Matrix4 narrow = Matrix4::perspective(0.7853982f, 2, 10000);
  EXPECT_NEAR(Matrix4::fov_from_std_perspective(narrow), 0.7853982f, 1e-6f);
  EXPECT_NEAR(Matrix4::near_from_std_perspective(narrow), 2, 1e-3f);
  // The far distance depends on how far [2][2] is from -1, here about 0.0004, so float rounding is
  // greatly magnified and the tolerance has to be wide.
  EXPECT_NEAR(Matrix4::far_from_std_perspective(narrow), 10000, 20);
  narrow[2][3] = -0.5f;
  EXPECT_FALSE(narrow.is_std_perspective());

  // At near distance 1 a window from -1 to 1 spans 90 degrees, so it must equal the perspective
  // above.
  Matrix4 w = Matrix4::window(-1, 1, -1, 1, 1, 3);
  expect_matrix_near(w, p, 1e-6f);
}

TEST(Matrix4Test, StereoPerspective) {
  Matrix4 p = Matrix4::perspective(0.8f, 1, 11);
  expect_matrix_near(Matrix4::stereo_perspective(p, 1, 0), p, 1e-5f);
  float o = 0.3f;
  Matrix4 eye = Matrix4::stereo_perspective(p, 1, o);
  float n = 1, f = 11;
  float ha = std::tan(0.4f);
  // The two views agree at the middle depth, (1 + 11) / 2 = 6. An eye offset of 0.3 there shifts
  // the near window by 0.3 / 6 * 1 = 0.05. At z = -6 the terms from [2][0] and [3][0] cancel.
  float s = o / ((n + f) / 2) * n;
  EXPECT_NEAR(eye[2][0], -s / (ha * n), 1e-6f);
  EXPECT_NEAR(eye[3][0], -o * eye[0][0], 1e-6f);
  EXPECT_NEAR(eye[3][2], p[3][2], 1e-5f);
  EXPECT_EQ(eye[3][3], 0);
}

TEST(Matrix4Test, Inversion) {
  Matrix4 id = Matrix4::identity(), out;
  EXPECT_EQ(invert(id, out), 1);
  EXPECT_TRUE(out.is_identity());

  Matrix4 general = Matrix4::identity();
  general[3][3] = 2;
  EXPECT_EQ(invert(general, out), 1);
  EXPECT_EQ(out[3][3], 0.5f);

  Matrix4 singular = Matrix4::identity();
  // An empty column 0 leaves no pivot. The 2 in the corner makes the matrix non-affine; setting it
  // to 1 further down repeats the failure for an affine one.
  singular[0][0] = singular[1][0] = singular[2][0] = singular[3][0] = 0;
  singular[3][3] = 2;
  Matrix4 kept = Matrix4::identity();
  EXPECT_EQ(invert(singular, kept), 0);
  EXPECT_TRUE(kept.is_identity());
  singular[3][3] = 1;
  EXPECT_EQ(invert(singular, kept), 0);

  // A permutation that is not affine takes the general path with row swaps.
  Matrix4 permutation(0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0);
  EXPECT_EQ(invert(permutation, out), 1);
  // The inverse of a permutation is its transpose, and only zeros and ones are involved, so the
  // match is exact.
  expect_matrix_near(out, transpose(permutation), 0);

  Matrix4 m(2, 1, 0, 0.5f, 0, 3, 1, 0, 1, 0, 4, 0, 1, 2, 3, 1);
  expect_matrix_near(m * inverse(m), Matrix4::identity(), 1e-5f);
  Matrix4 affine = toMatrix4(Frame::rotation(0, 0.3f) * Frame::translation(1, 2, 3));
  Matrix4 same = affine;
  // Source and output are the same matrix, so the inverse must be complete before the source is
  // overwritten.
  EXPECT_EQ(invert(same, same), 1);
  expect_matrix_near(affine * same, Matrix4::identity(), 1e-5f);
}

TEST(Matrix4Test, FixScaleAndProducts) {
  Matrix4 near_affine = Matrix4::identity();
  // The corner is snapped to 1 when it is off by 0.0005 but kept when it is off by 0.002.
  near_affine[3][3] = 1.0005f;
  near_affine.fix();
  EXPECT_EQ(near_affine[3][3], 1);
  Matrix4 far_off = Matrix4::identity();
  far_off[3][3] = 1.002f;
  far_off.fix();
  EXPECT_EQ(far_off[3][3], 1.002f);

  EXPECT_TRUE(toMatrix4(Frame::rotation(2, 1.1f) * Frame::translation(4, 5, 6)).is_scale_preserving());
  EXPECT_FALSE(toMatrix4(Frame::scaling(2)).is_scale_preserving());
  Matrix4 projective = Matrix4::identity();
  // An entry of 1e-9 in the last column is enough to fail the test.
  projective[0][3] = 1e-9f;
  EXPECT_FALSE(projective.is_scale_preserving());

  Matrix4 translation = toMatrix4(Frame::translation(10, 20, 30));
  Vector4 v(1, 2, 3, 1);
  Vector4 row = v * translation;
  EXPECT_EQ(row[0], 11);
  EXPECT_EQ(row[1], 22);
  EXPECT_EQ(row[2], 33);
  EXPECT_EQ(row[3], 1);
  // As a column, the vector is dotted with each row: row 3 gives 10 * 1 + 20 * 2 + 30 * 3 + 1 =
  // 141.
  Vector4 column = translation * v;
  EXPECT_EQ(column[0], 1);
  EXPECT_EQ(column[3], 141);

  Matrix4 a = toMatrix4(Frame::translation(1, 0, 0)), b = toMatrix4(Frame::scaling(2));
  Matrix4 ab = a * b;
  EXPECT_EQ(ab[3][0], 2);
  EXPECT_TRUE(ab.is_affine());
  Matrix4 p = Matrix4::perspective(1, 1, 10);
  expect_matrix_near(Matrix4::identity() * p, p, 0);
  EXPECT_EQ((Vector4(2, 4, 6, 8) / 2)[3], 4);
}

TEST(HomogeneousTest, PointsAndFrames) {
  Homogeneous none;
  EXPECT_TRUE(none.iszero());
  Homogeneous from_point(Point(1, 2, 3)), from_vector(Vector(1, 2, 3));
  EXPECT_EQ(from_point[3], 1);
  EXPECT_EQ(from_vector[3], 0);
  Homogeneous h(2, 4, 6, 2);
  // toPoint drops w without dividing; normalize is what divides by it, giving (1, 2, 3).
  EXPECT_EQ(toPoint(h), Point(2, 4, 6));
  Homogeneous n = normalize(h);
  EXPECT_EQ(toPoint(n), Point(1, 2, 3));
  EXPECT_EQ(n[3], 1);
  // The scale multiplies w as well, so normalizing restores the same point.
  Homogeneous scaled = Point(1, 2, 3) * 2.0f;
  EXPECT_EQ(scaled[3], 2);
  scaled.normalize();
  EXPECT_EQ(toPoint(scaled), Point(1, 2, 3));

  HFrame move(Frame::translation(5, 0, 0));
  Homogeneous moved = Homogeneous(1, 0, 0, 1) * move;
  EXPECT_EQ(toPoint(moved), Point(6, 0, 0));
  EXPECT_EQ(moved[3], 1);
  // With w = 0 the translation row is multiplied by 0, so a direction does not move.
  Homogeneous direction = Homogeneous(1, 0, 0, 0) * move;
  EXPECT_EQ(toVector(direction), Vector(1, 0, 0));
  EXPECT_EQ(direction[3], 0);

  Frame f = Frame::rotation(1, 0.4f) * Frame::translation(1, 2, 3);
  Frame back = toFrame(toMatrix4(f));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(back[i][j], f[i][j]);
  // The fourth column is discarded with no division, and the other entries are copied as they are.
  Frame dropped = toFrame(Matrix4::perspective(1, 1, 10));
  EXPECT_EQ(dropped[3][2], Matrix4::perspective(1, 1, 10)[3][2]);

  std::ostringstream out;
  out << HFrame::identity() << Homogeneous(1, 2, 3, 4);
  EXPECT_EQ(out.str(),
            "HFrame {\n  Vector4(1,0,0,0)\n  Vector4(0,1,0,0)\n  Vector4(0,0,1,0)\n  Vector4(0,0,0,1)\n}\n"
            "Homogeneous(1,2,3,4)\n");
}
