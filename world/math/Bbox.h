// Axis-aligned boxes: set operations, transformation of the eight corners by
// frames and matrices, clip-volume tests against projections, the crossing
// of a segment, and frames that fit a box into the unit cube.
//
// Corner k takes x from the maximum corner when bit 0 of k is set, y by bit 1
// and z by bit 2.
#pragma once

#include <iosfwd>

#include "Geometry.h"
#include "Homogeneous.h"
#include "Matrix4.h"

// The fraction returned by the segment tests when there is no crossing.
const float BBOX_NO_HIT = 3.4028235e38f;

// Classification codes.
enum {
  BBOX_OUTSIDE = 0,   // disjoint
  BBOX_INSIDE = 1,    // this box lies within the other box or the clip volume
  BBOX_ENCLOSES = 2,  // this box contains the other box
  BBOX_PARTLY = 3
};

class Bbox {
 public:
  Bbox() {}
  Bbox(const Point& a, const Point& b) {
    corner[0] = a;
    corner[1] = b;
  }

  // Minimum +1e30 and maximum -1e30: merging anything gives that thing.
  void clear();
  void zero();
  void infinite();
  Point& operator[](int i) { return corner[i]; }
  const Point& operator[](int i) const { return corner[i]; }

  Point center() const;
  Vector size() const;
  void to(const Bbox& b) { *this = b; }
  void to(const Point& p) { corner[0] = corner[1] = p; }
  void merge(const Bbox& b);
  void merge(const Point& p) { merge(Bbox(p, p)); }
  // No check that the result is proper: disjoint boxes give an inverted box.
  void intersect(const Bbox& b);

  void transform(const Frame& f) { *this = transformed_by(f); }
  void transform(const Matrix4& m) { *this = transformed_by(m); }
  void transform_to(const Frame& f, Point* out) const;
  void transform_to(const Matrix4& m, Homogeneous* out) const;
  Bbox transformed_by(const Frame& f) const;
  Bbox transformed_by(const Matrix4& m) const;

  bool is_overlapping(const Bbox& b) const;
  bool contains(const Point& p) const;
  bool contains(const Bbox& b) const { return contains(b.corner[0]) && contains(b.corner[1]); }

  // The fraction of the segment p0 to p1 where it crosses the surface, or
  // BBOX_NO_HIT; a crossing exactly at p1 is not reported.
  float line_intersection(const Point& p0, const Point& p1) const;
  // 0 when the box contains p0, else line_intersection.
  float bounds_line_intersection(const Point& p0, const Point& p1) const;

  // False only when all eight corners lie beyond one and the same clip plane.
  bool is_visible(const Matrix4& m) const;
  // The share of the normalised view taken by the projected bounding rectangle.
  float coverage(const Matrix4& m) const;
  // The area of the box's outline in projected x and y.
  float projected_area(const Matrix4& m) const;
  int classification_with_respect_to(const Bbox& b) const;
  int classification_with_respect_to(const Matrix4& m) const;

  // Maps the box into the unit cube: longest side onto 0..1, others centred.
  Frame getFrameToCube() const;
  // Maps the box into 0.1..0.9, snapped towards the identity.
  Frame getFrameToSmallCube() const;

 private:
  Point corner_point(int k) const;

  Point corner[2];
};

std::ostream& operator<<(std::ostream& s, const Bbox& b);
