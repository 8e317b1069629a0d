/*
 * Checks the matrix helpers against values worked out by hand: view matrices, products, inverses,
 * axis-angle conversion and viewport mapping. Points are row vectors, so in a product the left
 * matrix acts first. Results are compared within a small tolerance where rounding may enter.
 */
#include <gtest/gtest.h>

#include "gl_matrix.h"
#include "matrix_h.h"

namespace {

// The list is read row by row: its seventh value, k = 6, is checked against row 1, column 2. A
// shorter list would leave the remaining entries unchecked.
void expect_matrix(const MH3D_Matrix A, std::initializer_list<float> rows) {
  int k = 0;
  for (float v : rows) {
    EXPECT_NEAR(A[k / 4][k % 4], v, 1e-5f) << "entry " << k / 4 << "," << k % 4;
    ++k;
  }
}

TEST(MatrixHelpers, LookatAlongMinusZIsIdentityAndAlongPlusZTurnsAboutY) {
  MH3D_Matrix R;
  MH3D_gl_lookat(0, 0, 0, 0, 0, -1, 0, R);
  expect_matrix(R, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  MH3D_gl_lookat(0, 0, 0, 0, 0, 1, 0, R);
  expect_matrix(R, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
}

// The view direction is parallel to the Y axis here, so Y can't serve to orient the view. The
// target lies 5 - 2 = 3 below the eye and must land at z = -3.
TEST(MatrixHelpers, LookingStraightDownMapsTheTargetOntoMinusZ) {
  MH3D_Matrix R;
  MH3D_gl_lookat(0, 5, 0, 0, 2, 0, 0, R);
  float p[3] = {0, 2, 0};
  MH3D_transform_point_3D(p, R, p);
  EXPECT_NEAR(p[0], 0, 1e-5f);
  EXPECT_NEAR(p[1], 0, 1e-5f);
  EXPECT_NEAR(p[2], -3, 1e-5f);
}

TEST(MatrixHelpers, ProductsMayOverwriteTheirInputs) {
  MH3D_Matrix A, B, separate;
  MH3D_gl_rot(30, 'x', A);
  MH3D_gl_translate(1, 2, 3, B);
  MH3D_mul(separate, A, B);
  MH3D_mul(A, A, B);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(A[i][j], separate[i][j]);
  // Row vectors: the rotation acts first, the translation after it.
  float p[3] = {0, 1, 0};
  MH3D_transform_point_3D(p, separate, p);
  EXPECT_NEAR(p[0], 1, 1e-5f);
  EXPECT_NEAR(p[1], 2 + 0.8660254f, 1e-5f);
  EXPECT_NEAR(p[2], 3 + 0.5f, 1e-5f);
}

TEST(MatrixHelpers, InverseDeterminantAndRotations) {
  MH3D_Matrix I, R, S, T, A, inverse, product;
  MH3D_identity(I);
  MH3D_invert(R, 1.0f, I);
  expect_matrix(R, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // A letter that names no axis gives the identity, whatever the angle.
  MH3D_gl_rot(90, 'q', R);
  expect_matrix(R, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

  MH3D_gl_scale(2, 3, 4, S);
  EXPECT_FLOAT_EQ(MH3D_determinant(S), 24);
  MH3D_gl_rot(37, 'Z', R);
  MH3D_gl_translate(1, -2, 5, T);
  MH3D_mul(A, S, R);
  MH3D_mul(A, A, T);
  // The caller supplies the determinant; the rotation and translation leave it at the scale's 2 *
  // 3 * 4 = 24.
  MH3D_invert(inverse, MH3D_determinant(A), A);
  MH3D_mul(product, A, inverse);
  expect_matrix(product, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

  float v[3] = {0, 0, 1.2f}, back[3];
  MH3D_from_axis_angle(R, v);
  MH3D_to_axis_angle(back, R);
  EXPECT_NEAR(back[0], 0, 1e-4f);
  EXPECT_NEAR(back[1], 0, 1e-4f);
  EXPECT_NEAR(back[2], 1.2f, 1e-4f);
}

// The centre falls between pixels: half of 639 is 319.5 and half of 479 is 239.5, and both lose
// their fraction. Depth 0 lands halfway between 0 and 100.
TEST(MatrixHelpers, ViewportMappingTruncatesHalves) {
  const MH3D_Viewport vp = {0, 639, 0, 479};
  const float p[4] = {0, 0, 0, 1};
  short x, y;
  int z;
  normalized_to_viewport(p, vp, 0, 100, &x, &y, &z);
  EXPECT_EQ(x, 319);
  EXPECT_EQ(y, 239);
  EXPECT_EQ(z, 50);
}

}  // namespace
