#include "Bbox.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

const float BIG = 1.0e30f;

// The slab walk behind line_intersection.
int BoundsIntersect(const Point& origin, const Vector& dir, const Point& min, const Point& max,
                    float t_min, float* t) {
  float near = t_min, far = *t;
  for (int axis = 0; axis < 3; ++axis) {
    float o = origin[axis];
    double v = dir[axis];
    float enter, exit;
    if (v < 0) {
      exit = (min[axis] - o) / dir[axis];
      if (exit < near) return 0;
      if (exit <= far) far = exit;
      enter = (max[axis] - o) / dir[axis];
    } else if (v > 0) {
      exit = (max[axis] - o) / dir[axis];
      if (exit < near) return 0;
      if (exit <= far) far = exit;
      enter = (min[axis] - o) / dir[axis];
    } else {
      if (o < min[axis] || o > max[axis]) return 0;
      continue;
    }
    if (near <= enter) {
      if (far < enter) return 0;
      near = enter;
    }
  }
  float result = near == t_min ? far : near;
  if (!(result < *t)) return 0;
  *t = result;
  return 1;
}

}  // namespace

void Bbox::clear() {
  corner[0] = Point(BIG, BIG, BIG);
  corner[1] = Point(-BIG, -BIG, -BIG);
}

void Bbox::zero() { corner[0] = corner[1] = Point(0, 0, 0); }

void Bbox::infinite() {
  corner[0] = Point(-BIG, -BIG, -BIG);
  corner[1] = Point(BIG, BIG, BIG);
}

Point Bbox::center() const {
  Point c;
  for (int i = 0; i < 3; ++i) c[i] = corner[0][i] * 0.5f + corner[1][i] * 0.5f;
  return c;
}

Vector Bbox::size() const { return corner[1] - corner[0]; }

void Bbox::merge(const Bbox& b) {
  for (int i = 0; i < 3; ++i) {
    if (b.corner[0][i] < corner[0][i]) corner[0][i] = b.corner[0][i];
    if (b.corner[1][i] > corner[1][i]) corner[1][i] = b.corner[1][i];
  }
}

void Bbox::intersect(const Bbox& b) {
  for (int i = 0; i < 3; ++i) {
    if (b.corner[0][i] > corner[0][i]) corner[0][i] = b.corner[0][i];
    if (b.corner[1][i] < corner[1][i]) corner[1][i] = b.corner[1][i];
  }
}

Point Bbox::corner_point(int k) const {
  return Point(corner[k & 1][0], corner[(k >> 1) & 1][1], corner[(k >> 2) & 1][2]);
}

void Bbox::transform_to(const Frame& f, Point* out) const {
  for (int k = 0; k < 8; ++k) out[k] = corner_point(k) * f;
}

void Bbox::transform_to(const Matrix4& m, Homogeneous* out) const {
  for (int k = 0; k < 8; ++k) {
    Point p = corner_point(k);
    Homogeneous& h = out[k];
    for (int j = 0; j < 4; ++j) h[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
  }
}

Bbox Bbox::transformed_by(const Frame& f) const {
  Point corners[8];
  transform_to(f, corners);
  Bbox r(corners[0], corners[0]);
  for (int k = 1; k < 8; ++k) r.merge(corners[k]);
  return r;
}

Bbox Bbox::transformed_by(const Matrix4& m) const {
  Homogeneous corners[8];
  transform_to(m, corners);
  for (Homogeneous& h : corners) h.normalize();
  Bbox r(toPoint(corners[0]), toPoint(corners[0]));
  for (int k = 1; k < 8; ++k) r.merge(toPoint(corners[k]));
  return r;
}

bool Bbox::is_overlapping(const Bbox& b) const {
  for (int i = 0; i < 3; ++i)
    if (corner[0][i] > b.corner[1][i] || b.corner[0][i] > corner[1][i]) return false;
  return true;
}

bool Bbox::contains(const Point& p) const {
  for (int i = 0; i < 3; ++i)
    if (!(corner[0][i] <= p[i] && p[i] <= corner[1][i])) return false;
  return true;
}

float Bbox::line_intersection(const Point& p0, const Point& p1) const {
  Vector d = p1 - p0;
  float length = sqrt_in_double(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(length > 0)) return BBOX_NO_HIT;
  Vector dir(d[0] / length, d[1] / length, d[2] / length);
  float t = length;
  if (BoundsIntersect(p0, dir, corner[0], corner[1], 0, &t)) return t / length;
  return BBOX_NO_HIT;
}

float Bbox::bounds_line_intersection(const Point& p0, const Point& p1) const {
  return contains(p0) ? 0.0f : line_intersection(p0, p1);
}

bool Bbox::is_visible(const Matrix4& m) const {
  Homogeneous c[8];
  transform_to(m, c);
  for (int axis = 0; axis < 3; ++axis) {
    bool all_above = true, all_below = true;
    for (const Homogeneous& h : c) {
      if (!(h[3] < h[axis])) all_above = false;
      if (!(h[axis] < -h[3])) all_below = false;
    }
    if (all_above || all_below) return false;
  }
  return true;
}

int Bbox::classification_with_respect_to(const Matrix4& m) const {
  Homogeneous c[8];
  transform_to(m, c);
  bool all_inside = true;
  for (int axis = 0; axis < 3; ++axis) {
    int below = 0, above = 0;
    for (const Homogeneous& h : c) {
      if (h[axis] < -h[3]) ++below;
      else if (h[3] < h[axis]) ++above;
    }
    if (below == 8 || above == 8) return BBOX_OUTSIDE;
    if (below + above > 0) all_inside = false;
  }
  return all_inside ? BBOX_INSIDE : BBOX_PARTLY;
}

int Bbox::classification_with_respect_to(const Bbox& b) const {
  if (!is_overlapping(b)) return BBOX_OUTSIDE;
  if (contains(b)) return BBOX_ENCLOSES;
  if (b.contains(*this)) return BBOX_INSIDE;
  return BBOX_PARTLY;
}

float Bbox::coverage(const Matrix4& m) const {
  Homogeneous c[8];
  transform_to(m, c);
  float xmin = BIG, xmax = -BIG, ymin = BIG, ymax = -BIG;
  for (const Homogeneous& h : c) {
    if (h[3] == 0) continue;
    float x = h[0] / h[3], y = h[1] / h[3];
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  float dx = xmax - xmin, dy = ymax - ymin;
  if (static_cast<double>(dx) > 0 && static_cast<double>(dy) > 0) return dx * 0.25f * dy;
  return 0;
}

float Bbox::projected_area(const Matrix4& m) const {
  Homogeneous c[8];
  transform_to(m, c);
  bool affine = static_cast<double>(m[0][3]) == 0 && static_cast<double>(m[1][3]) == 0 &&
                static_cast<double>(m[2][3]) == 0 && static_cast<double>(m[3][3]) == 1;
  if (!affine)
    for (Homogeneous& h : c) {
      if (h[3] == 0) h = Homogeneous(0, 0, 0, 0);
      else h.normalize();
    }
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 6, 2},
                                  {1, 3, 7, 5}, {3, 2, 6, 7}, {0, 1, 5, 4}};
  float total = 0;
  for (const int* face : faces) {
    float sum = 0;
    for (int e = 0; e < 4; ++e) {
      const Homogeneous& a = c[face[e]];
      const Homogeneous& b = c[face[(e + 1) % 4]];
      sum += a[0] * b[1] - b[0] * a[1];
    }
    total += std::fabs(0.5f * sum);
  }
  return 0.5f * total;
}

Frame Bbox::getFrameToCube() const {
  Vector s = size();
  float longest = std::max({0.0f, s[0], s[1], s[2]});
  Point offset;
  for (int i = 0; i < 3; ++i) offset[i] = (1 - s[i] / longest) * 0.5f;
  return Frame::translation(-corner[0][0], -corner[0][1], -corner[0][2]) * Frame::scaling(1 / longest) *
         Frame::translation(offset);
}

Frame Bbox::getFrameToSmallCube() const {
  Frame f = getFrameToCube() * Frame::scaling(0.8f) * Frame::translation(0.1f, 0.1f, 0.1f);
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(static_cast<double>(f[k][k]) - 1) < 0.05) f[k][k] = 1;
    if (std::fabs(static_cast<double>(f[3][k])) < 0.05) f[3][k] = 0;
  }
  return f;
}

Frame Frame::lookat(const Bbox& box, float twist) {
  Point c = box.center();
  float z_extent = box[1][2] - box[0][2];
  float y_extent = box[1][1] - box[0][1];
  float m = z_extent < y_extent ? y_extent : z_extent;
  double half_angle = static_cast<double>(static_cast<float>(M_PI / 16));
  float eye_z = static_cast<float>(static_cast<double>(box[1][2]) + static_cast<double>(m) / 2 / std::tan(half_angle));
  return lookat(Point(c[0], c[1], eye_z), c, twist);
}

std::ostream& operator<<(std::ostream& s, const Bbox& b) {
  return s << "BBox {\n  " << b[0] << "  " << b[1] << "}\n";
}
