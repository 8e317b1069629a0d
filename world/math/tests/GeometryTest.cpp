/*
 * Pins down the conventions of vectors, points, frames and colours that callers depend on. Points
 * are row vectors multiplied on the left of a frame, so in a product the left frame acts first.
 * Operations that can fail return 1 or 0 and leave their output alone on failure. Exact comparison
 * is used where the float arithmetic is exact, and the two helpers in the unnamed namespace cover
 * printing and comparison within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Color.h"
#include "Geometry.h"

namespace {

template <class T>
std::string printed(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Takes the common Affine base so that vectors, points and frame rows can be passed alike. The
// default tolerance suits a single transform; callers pass 1e-5f where several roundings add up.
void expect_near(const Affine& a, float x, float y, float z, float tolerance = 1e-6f) {
  EXPECT_NEAR(a[0], x, tolerance);
  EXPECT_NEAR(a[1], y, tolerance);
  EXPECT_NEAR(a[2], z, tolerance);
}

}  // namespace

TEST(Vectors, Normalisation) {
  Vector out(7, 7, 7);
  EXPECT_EQ(normalize(Vector(3, 0, 4), out), 1);
  EXPECT_EQ(out, Vector(0.6f, 0, 0.8f));
  // A zero vector has no direction: normalize returns 0 and must not write to its output, which
  // the sevens would reveal. oknormalize has no status to return and gives the zero vector back.
  Vector untouched(7, 7, 7);
  EXPECT_EQ(normalize(Vector(0, 0, 0), untouched), 0);
  EXPECT_EQ(untouched, Vector(7, 7, 7));
  EXPECT_EQ(oknormalize(Vector(0, 0, 0)), Vector(0, 0, 0));
  Vector in_place(0, 2, 0);
  EXPECT_EQ(in_place.normalize(), 1);
  EXPECT_EQ(in_place, Vector(0, 1, 0));
  EXPECT_FLOAT_EQ(mag(Vector(3, 4, 12)), 13);
}

TEST(Vectors, ExactAndTolerantOrder) {
  EXPECT_EQ(compare(Vector(1, 2, 3), Vector(1, 2, 4)), -1);
  EXPECT_EQ(compare(Vector(1, 2, 3), Vector(1, 2, 3)), 0);
  // The order is lexicographic: x ties, then 5 > 2 in y decides, and the smaller z no longer
  // counts.
  EXPECT_EQ(compare(Point(1, 5, 0), Point(1, 2, 9)), 1);
  // A difference exactly at the tolerance is no difference.
  EXPECT_EQ(compare(Vector(0, 0, 0), Vector(0.1f, 0, 0), 0.1f), 0);
  EXPECT_EQ(compare(Vector(0, 0, 0), Vector(0.2f, 0, 0), 0.1f), -1);
  EXPECT_TRUE(Point(0, 0, 0).is_epsilon_equal(Point(0.25f, 0, 0), 0.25f));
  EXPECT_FALSE(Point(0, 0, 0).is_epsilon_equal(Point(0.25f, 0, 0), 0.2f));
  // The tolerance is inclusive, so even a tolerance of 0 accepts equal values.
  EXPECT_TRUE(Bary(1, 2, 3).is_epsilon_equal(Bary(1, 2, 3), 0));
  // Negation must flip the sign bit; computing 0 - x would give +0. The two zeros still compare
  // equal.
  Vector negated_zero = -Vector(0, 0, 0);
  EXPECT_TRUE(std::signbit(negated_zero[0]));
  EXPECT_EQ(negated_zero, Vector(0, 0, 0));
}

TEST(Vectors, PointAlgebra) {
  Point p(1, 2, 3), q(4, 6, 3), r(0, 0, 0);
  EXPECT_EQ(q - p, Vector(3, 4, 0));
  EXPECT_EQ(p + Vector(1, 1, 1), Point(2, 3, 4));
  EXPECT_EQ(Vector(1, 1, 1) + p, Point(2, 3, 4));
  EXPECT_EQ(p - Vector(1, 1, 1), Point(0, 1, 2));
  EXPECT_FLOAT_EQ(dist(p, q), 5);
  // The weight belongs to the first point, so 1 gives p and 0 gives q. In the three-point form the
  // two weights go to p and q and r takes the rest.
  EXPECT_EQ(interp(p, q, 1), p);
  EXPECT_EQ(interp(p, q, 0), q);
  EXPECT_EQ(interp(p, q, r, 0, 0), r);
  EXPECT_EQ(cross(Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2)), Vector(0, 0, 0));
  // The result is the square of the area: the triangle has area 0.5, and 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(area2(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)), 0.25f);
  Vector v(1, 2, 3);
  v += v;
  EXPECT_EQ(v, Vector(2, 4, 6));
  EXPECT_FLOAT_EQ(pvdot(Point(1, 2, 3), Vector(1, 1, 1)), 6);
  EXPECT_EQ(toVector(p), Vector(1, 2, 3));
  EXPECT_EQ(toPoint(v), Point(2, 4, 6));
}

TEST(Vectors, Printing) {
  EXPECT_EQ(printed(Vector(1, 0.5f, -2)), "Vector(1,0.5,-2)\n");
  EXPECT_EQ(printed(Point(0, 1, 2)), "Point(0,1,2)\n");
  EXPECT_EQ(printed(Affine(3, 2, 1)), "Affine(3,2,1)\n");
  EXPECT_EQ(printed(Bary(0.2f, 0.3f, 0.5f)), "Bary {\n  0.2  0.3  0.5}\n");
  EXPECT_EQ(printed(Color(1, 0.5f, 0)), "Color(1,0.5,0)\n");
  EXPECT_EQ(printed(Frame::translation(1, 2, 3)),
            "Frame {\n  Vector(1,0,0)\n  Vector(0,1,0)\n  Vector(0,0,1)\n  Point(1,2,3)\n}\n");
}

TEST(Frames, Rotations) {
  const float half_pi = static_cast<float>(M_PI / 2);
  // Positive angles turn x to y about axis 2, y to z about axis 0 and z to x about axis 1. An axis
  // number outside 0 to 2 gives the identity.
  expect_near(Point(1, 0, 0) * Frame::rotation(2, half_pi), 0, 1, 0);
  expect_near(Point(0, 1, 0) * Frame::rotation(0, half_pi), 0, 0, 1);
  expect_near(Point(0, 0, 1) * Frame::rotation(1, half_pi), 1, 0, 0);
  EXPECT_TRUE(Frame::rotation(3, 1.0f).isident());
  EXPECT_TRUE(Frame::rotation(-1, 1.0f).isident());
}

TEST(Frames, CompositionAppliesTheLeftFrameFirst) {
  Frame move = Frame::translation(1, 0, 0), scale = Frame::scaling(2);
  // Moving first gives (0 + 1) * 2 = 2; scaling first gives 0 * 2 + 1 = 1.
  EXPECT_EQ(Point(0, 0, 0) * (move * scale), Point(2, 0, 0));
  EXPECT_EQ(Point(0, 0, 0) * (scale * move), Point(1, 0, 0));
  Frame self = move;
  // Both operands are the same object, so the product must not read rows it has already
  // overwritten. Two moves by 1 give 2.
  self *= self;
  EXPECT_EQ(Point(0, 0, 0) * self, Point(2, 0, 0));
  // A vector ignores the origin; a point does not.
  EXPECT_EQ(Vector(1, 0, 0) * Frame::translation(5, 5, 5), Vector(1, 0, 0));
  EXPECT_EQ(Point(1, 0, 0) * Frame::translation(5, 5, 5), Point(6, 5, 5));
  Frame rotation = Frame::rotation(2, static_cast<float>(M_PI / 2));
  expect_near(rotation * Vector(0, 1, 0), 1, 0, 0);  // the column form rotates back
  EXPECT_EQ(Point(1, 0, 0) * Frame::shear(2, 3, 0), Point(1, 2, 3));
}

TEST(Frames, LookAt) {
  // The frame takes world points to eye space, where the eye is the origin and looks down -z. A
  // target 10 away thus lands at z = -10.
  Frame straight = Frame::lookat(Point(0, 0, 10), Point(0, 0, 0), 0);
  Frame expected = Frame::translation(0, 0, -10);
  for (int i = 0; i < 4; ++i) expect_near(straight[i], expected[i][0], expected[i][1], expected[i][2]);
  // The line of sight runs along y, the axis that is up in the straight case above, so the frame
  // needs another choice of up. The target must still land straight ahead.
  expect_near(Point(0, 0, 0) * Frame::lookat(Point(0, 10, 0), Point(0, 0, 0), 0), 0, 0, -10, 1e-5f);
  expect_near(Point(3, 4, 5) * Frame::lookat(Point(1, 2, 3), Point(3, 4, 5), 0), 0, 0,
              -std::sqrt(12.0f), 1e-5f);
  // With the eye on the target there is no direction to look in. What remains is the move of the
  // eye to the origin and the roll, applied with its sign reversed.
  Frame same = Frame::lookat(Point(1, 1, 1), Point(1, 1, 1), 0.5f);
  Frame roll = Frame::translation(-1, -1, -1) * Frame::rotation(2, -0.5f);
  for (int i = 0; i < 4; ++i) expect_near(same[i], roll[i][0], roll[i][1], roll[i][2]);
}

TEST(Frames, InversionTranspositionAndHandedness) {
  Frame singular = Frame::scaling(1, 0, 1);
  Frame output = Frame::translation(9, 9, 9);
  // A zero scale on y makes the determinant 0. The 9 in the origin shows that the output was not
  // touched.
  EXPECT_EQ(invert(singular, output), 0);
  EXPECT_EQ(output[3][0], 9);

  Frame f = Frame::rotation(1, 0.7f) * Frame::translation(3, -2, 5);
  Frame product = f * inverse(f);
  Frame id = Frame::identity();
  for (int i = 0; i < 4; ++i) expect_near(product[i], id[i][0], id[i][1], id[i][2], 1e-5f);
  Frame in_place = f;
  EXPECT_EQ(in_place.invert(), 1);
  expect_near(Point(1, 2, 3) * f * in_place, 1, 2, 3, 1e-5f);

  Frame t = transpose(Frame::shear(2, 3, 4));
  expect_near(t[0], 1, 0, 0);
  expect_near(t[1], 2, 1, 0);
  expect_near(t[2], 3, 4, 1);

  // The z axis is flipped, which makes the frame left-handed. The correction negates the x axis
  // component by component, so its zeros become -0.
  Frame left(Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, -1), Point(0, 0, 0));
  left.makerighthand();
  EXPECT_EQ(left[0][0], -1);
  EXPECT_TRUE(std::signbit(left[0][1]));
  Frame unchanged = Frame::identity();
  unchanged.makerighthand();
  EXPECT_TRUE(unchanged.isident());
  Frame negative_origin = Frame::identity();
  negative_origin[3] = Affine(-0.0f, -0.0f, -0.0f);
  EXPECT_TRUE(negative_origin.isident());
}

TEST(Colors, PointAlgebraOfColours) {
  Color c(0.2f, 0.4f, 0.6f);
  EXPECT_EQ(c - c, Vector(0, 0, 0));
  EXPECT_TRUE((c + Vector(0.1f, 0.1f, 0.1f)).is_epsilon_equal(Color(0.3f, 0.5f, 0.7f), 1e-6f));
  // Sums are not clamped to 1.
  EXPECT_EQ(Color(1, 0, 0) + Vector(0.5f, 0, 0), Color(1.5f, 0, 0));
  EXPECT_EQ(interp(Color(1, 0, 0), Color(0, 0, 1), 0.25f), Color(0.25f, 0, 0.75f));
  // A colour moves with the frame's origin as a point does: 0.5 + 0.1 = 0.6.
  EXPECT_TRUE((Color(0.5f, 0.5f, 0.5f) * Frame::translation(0.1f, 0, 0))
                  .is_epsilon_equal(Color(0.6f, 0.5f, 0.5f), 1e-6f));
  EXPECT_EQ(Color(0.5f, 1, 2) * Frame::scaling(0.5f), Color(0.25f, 0.5f, 1));
  EXPECT_TRUE(Color(0, 0, 0).is_epsilon_equal(Color(0.01f, 0, 0), 0.01f));
  EXPECT_FALSE(Color(0, 0, 0).is_epsilon_equal(Color(0.01f, 0, 0), 0.005f));
  EXPECT_EQ(compare(Color(0, 1, 0), Color(0, 0, 1)), 1);
}
