// Colours as points of a three-dimensional colour space: the difference of
// two colours is a Vector, and colours interpolate and transform like points.
// No range is imposed.
#pragma once

#include <iosfwd>

#include "Geometry.h"

class Color {
 public:
  Color() {}
  Color(float r, float g, float b) {
    v[0] = r;
    v[1] = g;
    v[2] = b;
  }
  float& operator[](int i) { return v[i]; }
  float operator[](int i) const { return v[i]; }
  bool is_epsilon_equal(const Color& o, float e) const {
    for (int i = 0; i < 3; ++i) {
      float d = v[i] - o.v[i];
      if ((d < 0 ? -d : d) > e) return false;
    }
    return true;
  }
  bool operator==(const Color& o) const { return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2]; }
  Color& operator+=(const Vector& d) { return *this = Color(v[0] + d[0], v[1] + d[1], v[2] + d[2]); }
  Color& operator-=(const Vector& d) { return *this = Color(v[0] - d[0], v[1] - d[1], v[2] - d[2]); }
  Color& operator*=(const Frame& f);

 private:
  float v[3];
};

inline Color toColor(const Vector& d) { return Color(d[0], d[1], d[2]); }
inline Vector operator-(const Color& a, const Color& b) { return Vector(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
inline Color operator+(const Color& c, const Vector& d) { return Color(c[0] + d[0], c[1] + d[1], c[2] + d[2]); }
inline Color operator+(const Vector& d, const Color& c) { return c + d; }
inline Color operator-(const Color& c, const Vector& d) { return Color(c[0] - d[0], c[1] - d[1], c[2] - d[2]); }
inline float pvdot(const Color& c, const Vector& d) { return c[0] * d[0] + c[1] * d[1] + c[2] * d[2]; }
inline float dist2(const Color& p, const Color& q) { return mag2(p - q); }
inline float dist(const Color& p, const Color& q) { return sqrt_in_double(dist2(p, q)); }
inline Color interp(const Color& p, const Color& q, float t) {
  float u = 1 - t;
  return Color(t * p[0] + u * q[0], t * p[1] + u * q[1], t * p[2] + u * q[2]);
}
inline Color interp(const Color& p, const Color& q, const Color& r, float s, float t) {
  float u = 1 - s - t;
  return Color(s * p[0] + t * q[0] + u * r[0], s * p[1] + t * q[1] + u * r[1], s * p[2] + t * q[2] + u * r[2]);
}
// The colour transformed as a point: c·L + t.
inline Color operator*(const Color& c, const Frame& f) {
  Point p = Point(c[0], c[1], c[2]) * f;
  return Color(p[0], p[1], p[2]);
}
inline Color& Color::operator*=(const Frame& f) { return *this = *this * f; }
inline int compare(const Color& a, const Color& b) {
  return affine_compare(Affine(a[0], a[1], a[2]), Affine(b[0], b[1], b[2]));
}
inline int compare(const Color& a, const Color& b, float e) {
  return affine_compare(Affine(a[0], a[1], a[2]), Affine(b[0], b[1], b[2]), e);
}
inline Vector cross(const Color& p, const Color& q, const Color& r) { return cross(q - p, r - p); }
inline float area2(const Color& p, const Color& q, const Color& r) {
  return static_cast<float>(0.25 * static_cast<double>(mag2(cross(p, q, r))));
}

std::ostream& operator<<(std::ostream& s, const Color& c);
