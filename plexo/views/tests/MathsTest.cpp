/*
 * Checks the matrix and vector routines against results worked out by hand. Points are row
 * vectors, so the first factor of a product acts first and a translation sits in elements 12 to
 * 14. Some routines return pointers to storage that they use again, so a result that must last is
 * copied with CopyMatrix, and two tests pin down that reuse. The rest cover the inputs without a
 * plain answer: singular matrices, zero vectors and parallel lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/Maths.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

void ExpectPoint(const double *p, double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-12);
  EXPECT_NEAR(p[1], y, 1e-12);
  EXPECT_NEAR(p[2], z, 1e-12);
}

}  // namespace

TEST(Maths, YawPitchAndRollTurnTheAxes) {
  double out[3];
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  // The three turns follow the cycle of a right-handed frame: yaw about z takes x to y, pitch
  // about x takes y to z, and roll about y takes z to x.
  TransformCoordinate(x, YawMatrix(90), out);
  ExpectPoint(out, 0, 1, 0);
  TransformCoordinate(y, PitchMatrix(90), out);
  ExpectPoint(out, 0, 0, 1);
  TransformCoordinate(z, RollMatrix(90), out);
  ExpectPoint(out, 1, 0, 0);
  float fx[3] = {1, 0, 0}, fout[3];
  Transform3df(fx, YawMatrixf(90), fout);
  EXPECT_NEAR(fout[1], 1.0f, 1e-6);
}

TEST(Maths, MultiplyAppliesTheFirstThenTheSecondAndMayAlias) {
  double a[16], b[16], separate[16];
  CopyMatrix(a, YawMatrix(30));
  CopyMatrix(b, TranslationMatrix(1, 2, 3));
  MultMatrix(a, b, separate);
  const double p[3] = {1, 0, 0};
  double out[3];
  TransformCoordinate(p, separate, out);
  // Turned by 30 degrees and then moved, (1,0,0) lands on (1.866, 2.5, 3). Moving first would turn
  // the offset as well.
  ExpectPoint(out, std::cos(M_PI / 6) + 1, std::sin(M_PI / 6) + 2, 3);
  double left[16], right[16];
  CopyMatrix(left, a);
  CopyMatrix(right, b);
  // The output may be either input; the results must equal the separate product exactly, so no
  // element may be overwritten while it is still needed.
  MultMatrix(left, b, left);
  MultMatrix(a, right, right);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(left[i], separate[i]);
    EXPECT_EQ(right[i], separate[i]);
  }
  double line[6] = {1, 0, 0, 0, 1, 0};
  TransformLine(line, separate, line);  // in place
  EXPECT_NEAR(line[1], std::sin(M_PI / 6) + 2, 1e-12);
  // The second half of a line is a direction, which is turned but not moved: the x of (0,1,0)
  // becomes -0.5 without the translation's 1.
  EXPECT_NEAR(line[3], -std::sin(M_PI / 6), 1e-12);
}

TEST(Maths, InverseOfARotationIsItsTranspose) {
  double m[16];
  MultMatrix(YawMatrix(20), PitchMatrix(35), m);
  double *inverse = MatrixInverse(m);
  double *transpose = MatrixTranspose(m);
  for (int i = 0; i < 16; i++) EXPECT_NEAR(inverse[i], transpose[i], 1e-12);
  EXPECT_EQ(MatrixInverse(m), inverse);  // static storage
  double translated[16];
  // With a translation the transpose is no longer the inverse, so the product with the inverse is
  // checked instead.
  MultMatrix(m, TranslationMatrix(4, 5, 6), translated);
  double product[16];
  MultMatrix(translated, MatrixInverse(translated), product);
  for (int i = 0; i < 16; i++) EXPECT_NEAR(product[i], IdentityMatrix[i], 1e-12);
}

TEST(Maths, SingularMatrixGivesTheIdentityAndAMessage) {
  double m[16];
  CopyMatrix(m, IdentityMatrix);
  m[5] = 0;  // a zero row
  CaptureStderr();
  double *inverse = MatrixInverse(m);
  EXPECT_EQ(GetCapturedStderr(), "InvertMatrix failed: impossible matrix\a\n");
  for (int i = 0; i < 16; i++) EXPECT_EQ(inverse[i], IdentityMatrix[i]);
}

TEST(Maths, ScaleKeepsTwoResults) {
  double *two = ScaleMatrix(2, 2, 2);
  double *three = ScaleMatrix(3, 3, 3);
  EXPECT_NE(two, three);
  EXPECT_EQ(two[0], 2.0);
  EXPECT_EQ(three[0], 3.0);
  // The third call takes the first result's storage again, so at most two scales can be held at a
  // time.
  EXPECT_EQ(ScaleMatrix(4, 4, 4), two);
}

TEST(Maths, RotationToTheAxes) {
  double m[16], out[3];
  const double diagonal[3] = {1, 1, 0};
  EXPECT_EQ(RotateToAxis(diagonal, m), 1);  // a tie goes to y
  RotateVector(diagonal, m, out);
  ExpectPoint(out, 0, std::sqrt(2.0), 0);
  const double zero[3] = {0, 0, 0};
  // The return value is the number of the axis the vector was turned to. A zero vector has no
  // direction and gives z with no rotation.
  EXPECT_EQ(RotateToAxis(zero, m), 2);
  for (int i = 0; i < 16; i++) EXPECT_NEAR(m[i], IdentityMatrix[i], 1e-15);

  const double back[3] = {-2, 0, 0};
  RotateToXAxis(back, m);
  // A vector pointing straight away from x has no unique axis to turn about; the half turn about z
  // is the one expected.
  const double diag[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; i++) EXPECT_NEAR(m[i], diag[i], 1e-12);
  for (const double *v : {back, diagonal}) {
    RotateToXAxis(v, m);
    RotateVector(v, m, out);
    EXPECT_NEAR(out[0], std::sqrt(v[0] * v[0] + v[1] * v[1]), 1e-12);
    EXPECT_NEAR(out[1], 0, 1e-12);
    EXPECT_NEAR(out[2], 0, 1e-12);
  }
  const double up[3] = {0.3, -0.2, 5};
  RotateToXAxis(up, m);
  RotateVector(up, m, out);
  EXPECT_NEAR(out[0], LengthOfVector(up), 1e-12);
}

TEST(Maths, PlanesAndLines) {
  double plane[4] = {0, 0, 1, 0};
  const double point[3] = {3, 4, 5};
  CalcPlaneD(plane, point);
  // A point on the plane gives normal . point + d = 0, so z = 5 makes d = -5.
  EXPECT_EQ(plane[3], -5.0);
  const double above[3] = {0, 0, 7};
  EXPECT_EQ(DistanceFromPointToPlane(above, plane), 2.0);
  double out[3];
  // The point at 7 is 2 above the plane, so its image is at 7 - 2 x 2 = 3.
  ReflectCoordinateInPlane(above, plane, out);
  ExpectPoint(out, 0, 0, 3);
  FindNearestPointOnPlane(above, plane, out);
  ExpectPoint(out, 0, 0, 5);
  const double ahead[6] = {0, 0, 0, 0, 0, 2};
  EXPECT_EQ(IntersectLineWithPlane(ahead, plane, out), 1);
  ExpectPoint(out, 0, 0, 5);
  const double behind[6] = {0, 0, 9, 0, 0, 2};
  // The line starts at 9 and leads away from the plane: the result is -1, but the crossing point
  // is still filled in.
  EXPECT_EQ(IntersectLineWithPlane(behind, plane, out), -1);
  ExpectPoint(out, 0, 0, 5);
  const double parallel[6] = {0, 0, 0, 1, 0, 0};
  // The 9 shows that the distance is written, as 0, even when the line never meets the plane.
  double t = 9;
  EXPECT_EQ(DistanceToPlaneAlongLine(parallel, plane, &t), 0);
  EXPECT_EQ(t, 0.0);
  double grid[4];
  GetPlaneFromTransformation(TranslationMatrix(0, 0, 2), grid);
  EXPECT_EQ(grid[2], 1.0);
  EXPECT_EQ(grid[3], -2.0);
}

TEST(Maths, NormaliseAndFrames) {
  double zero[3] = {0, 0, 0}, tiny[3] = {0, 0, 1e-200};
  EXPECT_EQ(Normalise(zero), 0);
  // The square of 1e-200 underflows to zero, so the vector counts as having no length and is left
  // as it was.
  EXPECT_EQ(Normalise(tiny), 0);
  EXPECT_EQ(tiny[2], 1e-200);
  // The second vector is only a hint: it is overwritten with a unit vector at right angles to the
  // first.
  double a[3] = {0, 0, 3}, b[3] = {1, 1, 0}, c[3];
  ASSERT_EQ(DoubleCross(a, b, c), 1);
  EXPECT_NEAR(Dot(a, b), 0, 1e-12);
  EXPECT_NEAR(Dot(a, c), 0, 1e-12);
  EXPECT_NEAR(LengthOfVector(b), 1, 1e-12);
  double cross[3];
  Cross(a, b, cross);
  ExpectPoint(cross, -c[0], -c[1], -c[2]);  // c = b x a of the hint, b = a x c
}
