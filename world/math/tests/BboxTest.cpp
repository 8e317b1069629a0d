/*
 * Checks box arithmetic on small boxes whose results can be worked out by hand. Each test builds
 * its own boxes and shares no state with the others, so their order does not matter. The
 * projection checks use the identity in the main, which makes box coordinates clip coordinates:
 * visible then means reaching into -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Bbox.h"

namespace {
Bbox unit_box() { return Bbox(Point(0, 0, 0), Point(1, 1, 1)); }
}  // namespace

TEST(BboxTest, SetOperations) {
  Bbox cleared;
  // A cleared box is inverted, minimum 1e30 and maximum -1e30 on each axis, so the first merge
  // replaces both ends. Its centre is therefore 0 and its size -2e30.
  cleared.clear();
  Bbox merged = cleared;
  merged.merge(unit_box());
  EXPECT_EQ(merged[0], Point(0, 0, 0));
  EXPECT_EQ(merged[1], Point(1, 1, 1));
  Bbox both_cleared = cleared;
  both_cleared.merge(cleared);
  EXPECT_EQ(both_cleared[0], cleared[0]);
  Bbox point_box = cleared;
  point_box.merge(Point(2, 3, 4));
  EXPECT_EQ(point_box[0], Point(2, 3, 4));
  EXPECT_EQ(point_box[1], Point(2, 3, 4));
  EXPECT_EQ(cleared.center(), Point(0, 0, 0));
  EXPECT_EQ(cleared.size(), Vector(-2.0e30f, -2.0e30f, -2.0e30f));

  EXPECT_TRUE(unit_box().contains(Point(1, 0.5f, 0)));
  EXPECT_TRUE(unit_box().is_overlapping(Bbox(Point(1, 1, 1), Point(2, 2, 2))));
  Bbox disjoint(Point(0, 0, 0), Point(1, 1, 1));
  // Intersection takes the larger minimum and the smaller maximum without testing for overlap.
  // Here x becomes 2 to 1, an inverted range that contains no point.
  disjoint.intersect(Bbox(Point(2, 0, 0), Point(3, 1, 1)));
  EXPECT_EQ(disjoint[0][0], 2);
  EXPECT_EQ(disjoint[1][0], 1);
  EXPECT_FALSE(disjoint.contains(Point(1.5f, 0.5f, 0.5f)));

  Bbox inner(Point(0.25f, 0.25f, 0.25f), Point(0.75f, 0.75f, 0.75f));
  // Equal boxes satisfy both enclosing and inside; enclosing wins.
  EXPECT_EQ(unit_box().classification_with_respect_to(unit_box()), BBOX_ENCLOSES);
  EXPECT_EQ(inner.classification_with_respect_to(unit_box()), BBOX_INSIDE);
  EXPECT_EQ(unit_box().classification_with_respect_to(inner), BBOX_ENCLOSES);
  EXPECT_EQ(unit_box().classification_with_respect_to(Bbox(Point(0.5f, 0.5f, 0.5f), Point(2, 2, 2))),
            BBOX_PARTLY);
  EXPECT_EQ(unit_box().classification_with_respect_to(Bbox(Point(5, 5, 5), Point(6, 6, 6))),
            BBOX_OUTSIDE);
}

TEST(BboxTest, SegmentCrossing) {
  Bbox box = unit_box();
  // The result is the fraction of the way from the first point to the second. Entering at x = 0 on
  // the way from -1 to 3 gives 1/4; the next segment starts inside and leaves at x = 1, (1 - 0.5)
  // / 2 = 0.25.
  EXPECT_FLOAT_EQ(box.line_intersection(Point(-1, 0.5f, 0.5f), Point(3, 0.5f, 0.5f)), 0.25f);
  EXPECT_FLOAT_EQ(box.line_intersection(Point(0.5f, 0.5f, 0.5f), Point(2.5f, 0.5f, 0.5f)), 0.25f);
  EXPECT_EQ(box.line_intersection(Point(0.2f, 0.5f, 0.5f), Point(0.8f, 0.5f, 0.5f)), BBOX_NO_HIT);
  EXPECT_EQ(box.line_intersection(Point(-1, 0.5f, 0.5f), Point(0, 0.5f, 0.5f)), BBOX_NO_HIT);
  EXPECT_EQ(box.line_intersection(Point(3, 3, 3), Point(3, 3, 3)), BBOX_NO_HIT);
  EXPECT_EQ(box.line_intersection(Point(-1, 5, 0.5f), Point(3, 5, 0.5f)), BBOX_NO_HIT);
  // A start inside the box counts as a hit at 0 here, while line_intersection reports no hit for
  // the same segment because it crosses no face.
  EXPECT_EQ(box.bounds_line_intersection(Point(0.2f, 0.5f, 0.5f), Point(0.8f, 0.5f, 0.5f)), 0);
}

TEST(BboxTest, ProjectionTests) {
  Matrix4 id = Matrix4::identity();
  EXPECT_FLOAT_EQ(unit_box().projected_area(id), 1);

  Bbox straddling(Point(0.5f, -0.5f, -0.5f), Point(1.5f, 0.5f, 0.5f));
  EXPECT_TRUE(straddling.is_visible(id));
  Bbox right(Point(2, -0.5f, -0.5f), Point(3, 0.5f, 0.5f));
  EXPECT_FALSE(right.is_visible(id));
  // Corners beyond the right or the top plane, never inside: still visible.
  Matrix4 diagonal(1.2f, -1.2f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.9f, 2.1f, 0, 1);
  // The two ends map to (0.9, 2.1) and (2.1, 0.9), so no single plane has both outside.
  EXPECT_TRUE(Bbox(Point(0, 0, 0), Point(1, 0, 0)).is_visible(diagonal));

  EXPECT_EQ(Bbox(Point(-0.5f, -0.5f, -0.5f), Point(0.5f, 0.5f, 0.5f)).classification_with_respect_to(id),
            BBOX_INSIDE);
  EXPECT_EQ(straddling.classification_with_respect_to(id), BBOX_PARTLY);
  EXPECT_EQ(right.classification_with_respect_to(id), BBOX_OUTSIDE);

  // Coverage is a share of the 2 by 2 clip square, hence 1 and not 4.
  EXPECT_FLOAT_EQ(Bbox(Point(-1, -1, 0), Point(1, 1, 0)).coverage(id), 1);
  EXPECT_EQ(Bbox(Point(-1, 0, 0), Point(1, 0, 0)).coverage(id), 0);
  Matrix4 no_w;
  no_w.zero();
  EXPECT_EQ(unit_box().coverage(no_w), 0);
}

TEST(BboxTest, TransformsAndFrames) {
  Bbox moved = unit_box().transformed_by(Frame::rotation(2, static_cast<float>(M_PI / 2)));
  EXPECT_NEAR(moved[0][0], -1, 1e-6f);
  EXPECT_NEAR(moved[1][1], 1, 1e-6f);
  Bbox projected = unit_box().transformed_by(toMatrix4(Frame::scaling(2)));
  EXPECT_EQ(projected[1], Point(2, 2, 2));
  Point corners[8];
  unit_box().transform_to(Frame::identity(), corners);
  EXPECT_EQ(corners[5], Point(1, 0, 1));

  Frame cube = Bbox(Point(0, 0, 0), Point(2, 1, 1)).getFrameToCube();
  // The longest side, 2, sets one scale of 1/2 for the three axes; y and z then span 0.5 and are
  // centred, from 0.25 to 0.75.
  EXPECT_EQ(Point(0, 0, 0) * cube, Point(0, 0.25f, 0.25f));
  EXPECT_EQ(Point(2, 1, 1) * cube, Point(1, 0.75f, 0.75f));
  EXPECT_TRUE(Bbox(Point(0.1f, 0.1f, 0.1f), Point(0.9f, 0.9f, 0.9f)).getFrameToSmallCube().isident());

  Frame look = Frame::lookat(Bbox(Point(-1, -1, -1), Point(1, 1, 1)), 0);
  Point eye = Point(0, 0, 0) * inverse(look);
  EXPECT_NEAR(eye[2], 1 + 2 / (2 * std::tan(M_PI / 16)), 1e-4);
  // The distance follows the height 2, not the width 10, and is measured from the front face at z
  // = 1.
  Frame wide = Frame::lookat(Bbox(Point(0, 0, 0), Point(10, 2, 1)), 0);
  Point wide_eye = Point(0, 0, 0) * inverse(wide);
  EXPECT_NEAR(wide_eye[2], 1 + 2 / (2 * std::tan(M_PI / 16)), 1e-4);

  std::ostringstream out;
  out << unit_box();
  EXPECT_EQ(out.str(), "BBox {\n  Point(0,0,0)\n  Point(1,1,1)\n}\n");
}
