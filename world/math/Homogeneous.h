// Points in homogeneous coordinates and the projective transforms that place
// nodes, cameras and lights.
#pragma once

#include <iosfwd>

#include "Geometry.h"
#include "Matrix4.h"

class Homogeneous : public Vector4 {
 public:
  Homogeneous() : Vector4(0, 0, 0, 0) {}
  Homogeneous(float x, float y, float z, float w) : Vector4(x, y, z, w) {}
  Homogeneous(const Vector4& v) : Vector4(v) {}
  Homogeneous(const Point& p) : Vector4(p[0], p[1], p[2], 1) {}
  Homogeneous(const Vector& d) : Vector4(d[0], d[1], d[2], 0) {}
  bool iszero() const { return v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0; }
  // Divides every component by w (no test of w).
  void normalize();
  Homogeneous& operator+=(const Homogeneous& o) { return *this = Vector4(*this) + o; }
  Homogeneous& operator-=(const Homogeneous& o) { return *this = Vector4(*this) - o; }
};

Homogeneous normalize(const Homogeneous& h);
// (x·f, y·f, z·f, f): the same point for any f other than 0.
inline Homogeneous operator*(const Point& p, float f) { return Homogeneous(p[0] * f, p[1] * f, p[2] * f, f); }
inline Homogeneous operator*(float f, const Point& p) { return p * f; }
inline Homogeneous operator+(const Homogeneous& a, const Homogeneous& b) {
  return Homogeneous(Vector4(a) + Vector4(b));
}
inline Homogeneous operator-(const Homogeneous& a, const Homogeneous& b) {
  return Homogeneous(Vector4(a) - Vector4(b));
}

// A projective transform with the layout and conventions of Matrix4.
class HFrame : public Matrix4 {
 public:
  HFrame() {}
  HFrame(const Homogeneous& r0, const Homogeneous& r1, const Homogeneous& r2, const Homogeneous& r3)
      : Matrix4(r0, r1, r2, r3) {}
  HFrame(const Matrix4& m) : Matrix4(m) {}
  HFrame(const Frame& f) : Matrix4(toMatrix4(f)) {}
  // Row i; a Homogeneous adds no data to the Vector4 that holds it.
  Homogeneous& operator[](int i) { return static_cast<Homogeneous&>(Matrix4::operator[](i)); }
  const Homogeneous& operator[](int i) const {
    return static_cast<const Homogeneous&>(Matrix4::operator[](i));
  }
  static HFrame identity() { return HFrame(Matrix4::identity()); }
};

inline Homogeneous operator*(const Homogeneous& h, const HFrame& f) {
  return Homogeneous(static_cast<const Vector4&>(h) * static_cast<const Matrix4&>(f));
}

// The first three components, without division by w.
inline Point toPoint(const Vector4& v) { return Point(v[0], v[1], v[2]); }
inline Vector toVector(const Vector4& v) { return Vector(v[0], v[1], v[2]); }

std::ostream& operator<<(std::ostream& s, const Homogeneous& h);
std::ostream& operator<<(std::ostream& s, const HFrame& f);
