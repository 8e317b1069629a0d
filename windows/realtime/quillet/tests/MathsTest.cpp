// Lists, vectors, quaternions and matrices, with their printed reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <math.h>

#include "quillet/Maths.h"

using testing::ElementsAre;
using testing::FloatNear;

namespace {

std::vector<float> of(const vectorClass& v) { return {v.x, v.y, v.z}; }

TEST(QuilletList, CursorFollowsRemovalsAndFind) {
  int a = 1, b = 2, c = 3;
  sLinkClass list;
  list.append(&a, 3);
  EXPECT_EQ(list.next(), &a);  // a new first node is under the cursor
  list.append(&b, 7);
  list.append(&c, 7);

  list.rewind();
  list.next();
  EXPECT_EQ(list.find(7), &b);  // the first of equal keys, cursor on it
  list.remove(&b);              // cursor moves to the following node
  EXPECT_EQ(list.next(), &c);
  EXPECT_TRUE(list.atEnd());

  list.find(7);
  list.remove(&c);  // the last node: cursor back to its predecessor
  EXPECT_EQ(list.next(), &a);
  EXPECT_EQ(list.find(9), nullptr);
  EXPECT_TRUE(list.atEnd());
  list.remove(nullptr);
  EXPECT_EQ(list.count(), 1);
}

TEST(QuilletQuaternions, RotationsMatricesAndInverses) {
  quatClass q;
  q.setAxisRotation(1, float(M_PI / 2));
  EXPECT_THAT((std::vector<float>{q.v.x, q.v.y, q.v.z, q.w}),
              ElementsAre(0, FloatNear(0.7071f, 1e-4), 0, FloatNear(0.7071f, 1e-4)));
  matrixClass m;
  m.setFromQuat(q);
  EXPECT_NEAR(m.at(0, 0), 0, 1e-6);
  EXPECT_NEAR(m.at(0, 2), 1, 1e-6);
  EXPECT_NEAR(m.at(2, 0), -1, 1e-6);
  EXPECT_NEAR(m.at(1, 1), 1, 1e-6);

  vectorClass x(1, 0, 0);
  quatClass aboutZ;
  aboutZ.setAxisRotation(2, float(M_PI / 2));
  x.rotate(aboutZ);
  EXPECT_THAT(of(x), ElementsAre(FloatNear(0, 1e-6), FloatNear(1, 1e-6), FloatNear(0, 1e-6)));

  // The matrix of a quaternion turns points as the quaternion turns vectors.
  quatClass turn;
  turn.setRotation(vectorClass(1, 2, 3), 0.7f);
  matrixClass turnMatrix;
  turnMatrix.setFromQuat(turn);
  point3 p(0.3f, -2, 5);
  vectorClass v(0.3f, -2, 5);
  turnMatrix.transformPoint(p);
  v.rotate(turn);
  EXPECT_THAT(of(v), ElementsAre(FloatNear(p.x, 1e-5), FloatNear(p.y, 1e-5), FloatNear(p.z, 1e-5)));

  // multiply may write into one of its inputs.
  quatClass a = turn, product;
  a.multiply(aboutZ, product);
  a *= aboutZ;
  EXPECT_FLOAT_EQ(a.w, product.w);
  EXPECT_FLOAT_EQ(a.v.z, product.v.z);
}

TEST(QuilletMathsReports, MisusePrintsAndKeepsASafeValue) {
  testing::internal::CaptureStdout();
  quatClass zero(0, 0, 0, 0), out(1, 2, 3, 4);
  zero.invert();
  zero.Inverse(out);
  EXPECT_EQ(out.w, 4);
  vectorClass none;
  none.Unit();
  EXPECT_THAT(of(none), ElementsAre(0, 0, 0));
  vectorClass v(3, 0, 4);
  v.Unit();
  EXPECT_THAT(of(v), ElementsAre(FloatNear(0.6f, 1e-6), 0, FloatNear(0.8f, 1e-6)));
  quatClass q(1, 2, 3, 4);
  EXPECT_EQ(q[5], 4);
  EXPECT_EQ(v[-1], v.x);
  v /= -0.0f;
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "%QUAT ERROR - DIVIDE BY ZERO IN Mag()\n"
      "%QUAT ERROR - DIVIDE BY ZERO IN Inverse()\n"
      "%VECTOR ERROR - ZERO MAGNITUDE FOR UNIT COMPUTATION!\n"
      "%QUAT ERROR - INVALID ACCESS FOR INDEX 5\n"
      "%VECTOR ERROR - INVALID ACCESS FOR INDEX -1\n"
      "%VECTOR ERROR - DIVIDE BY ZERO FOR OPERATOR /=\n");
}

}  // namespace
