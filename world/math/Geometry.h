// The three-component values of the world tools' geometry (Affine, Vector,
// Point, Bary) and the affine Frame that moves them. Single precision, row
// vectors: a point p maps to p·L + t, and A·B applies A first.
#pragma once

#include <cmath>
#include <iosfwd>

class Bbox;

// A bare triple of floats, stored contiguously.
class Affine {
 public:
  Affine() {}
  Affine(float x, float y, float z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
  }
  float& operator[](int i) { return v[i]; }
  float operator[](int i) const { return v[i]; }
  float* to_c() { return v; }
  const float* to_c() const { return v; }
  bool iszero() const { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

 protected:
  void set_zero() { v[0] = v[1] = v[2] = 0; }
  // Every component differs by at most e.
  bool within(const Affine& o, float e) const {
    for (int i = 0; i < 3; ++i)
      if (std::fabs(static_cast<double>(static_cast<float>(v[i] - o.v[i]))) > e) return false;
    return true;
  }
  bool same(const Affine& o) const { return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2]; }

  float v[3];
};

// Exact lexicographic order of two triples: -1, 0 or 1.
int affine_compare(const Affine& a, const Affine& b);
// The same with a tolerance: differences of at most e count as equal.
int affine_compare(const Affine& a, const Affine& b, float e);
// The square root of a single-precision value, taken in double precision.
inline float sqrt_in_double(float s) { return static_cast<float>(std::sqrt(static_cast<double>(s))); }

class Vector : public Affine {
 public:
  Vector() {}
  Vector(float x, float y, float z) : Affine(x, y, z) {}
  void zero() { set_zero(); }
  bool is_epsilon_equal(const Vector& o, float e) const { return within(o, e); }
  bool operator==(const Vector& o) const { return same(o); }
  Vector operator-() const { return Vector(-v[0], -v[1], -v[2]); }
  Vector& operator+=(const Vector& o) { return *this = Vector(v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2]); }
  Vector& operator-=(const Vector& o) { return *this = Vector(v[0] - o.v[0], v[1] - o.v[1], v[2] - o.v[2]); }
  Vector& operator*=(float f) { return *this = Vector(v[0] * f, v[1] * f, v[2] * f); }
  Vector& operator/=(float f) { return *this = Vector(v[0] / f, v[1] / f, v[2] / f); }
  // Makes this a unit vector; 0 (and no change) for the zero vector.
  int normalize();
};

inline Vector operator+(const Vector& a, const Vector& b) { return Vector(a[0] + b[0], a[1] + b[1], a[2] + b[2]); }
inline Vector operator-(const Vector& a, const Vector& b) { return Vector(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
inline Vector operator*(const Vector& a, float f) { return Vector(a[0] * f, a[1] * f, a[2] * f); }
inline Vector operator*(float f, const Vector& a) { return a * f; }
inline Vector operator/(const Vector& a, float f) { return Vector(a[0] / f, a[1] / f, a[2] / f); }
inline Vector cross(const Vector& a, const Vector& b) {
  return Vector(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}
inline float dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float mag2(const Vector& a) { return dot(a, a); }
inline float mag(const Vector& a) { return sqrt_in_double(mag2(a)); }
// Writes the unit vector of in to out and returns 1; 0 (out untouched) for zero.
int normalize(const Vector& in, Vector& out);
inline int Vector::normalize() { return ::normalize(*this, *this); }
// The unit vector, or the zero vector.
Vector oknormalize(const Vector& a);
inline int compare(const Vector& a, const Vector& b) { return affine_compare(a, b); }
inline int compare(const Vector& a, const Vector& b, float e) { return affine_compare(a, b, e); }

class Point : public Affine {
 public:
  Point() {}
  Point(float x, float y, float z) : Affine(x, y, z) {}
  void zero() { set_zero(); }
  bool is_epsilon_equal(const Point& o, float e) const { return within(o, e); }
  bool operator==(const Point& o) const { return same(o); }
  Point& operator+=(const Vector& d) { return *this = Point(v[0] + d[0], v[1] + d[1], v[2] + d[2]); }
  Point& operator-=(const Vector& d) { return *this = Point(v[0] - d[0], v[1] - d[1], v[2] - d[2]); }
};

inline Vector operator-(const Point& a, const Point& b) { return Vector(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
inline Point operator+(const Point& p, const Vector& d) { return Point(p[0] + d[0], p[1] + d[1], p[2] + d[2]); }
inline Point operator+(const Vector& d, const Point& p) { return p + d; }
inline Point operator-(const Point& p, const Vector& d) { return Point(p[0] - d[0], p[1] - d[1], p[2] - d[2]); }
inline float pvdot(const Point& p, const Vector& d) { return p[0] * d[0] + p[1] * d[1] + p[2] * d[2]; }
inline float dist2(const Point& p, const Point& q) { return mag2(p - q); }
inline float dist(const Point& p, const Point& q) { return sqrt_in_double(dist2(p, q)); }
// t·p + (1 - t)·q.
inline Point interp(const Point& p, const Point& q, float t) {
  float u = 1 - t;
  return Point(t * p[0] + u * q[0], t * p[1] + u * q[1], t * p[2] + u * q[2]);
}
// s·p + t·q + (1 - s - t)·r.
inline Point interp(const Point& p, const Point& q, const Point& r, float s, float t) {
  float u = 1 - s - t;
  return Point(s * p[0] + t * q[0] + u * r[0], s * p[1] + t * q[1] + u * r[1], s * p[2] + t * q[2] + u * r[2]);
}
// The normal of the triangle p, q, r; its length is twice the area.
inline Vector cross(const Point& p, const Point& q, const Point& r) { return cross(q - p, r - p); }
// The squared area of the triangle p, q, r.
inline float area2(const Point& p, const Point& q, const Point& r) {
  return static_cast<float>(0.25 * static_cast<double>(mag2(cross(p, q, r))));
}
inline int compare(const Point& a, const Point& b) { return affine_compare(a, b); }
inline int compare(const Point& a, const Point& b, float e) { return affine_compare(a, b, e); }

inline Vector toVector(const Point& p) { return Vector(p[0], p[1], p[2]); }
inline Point toPoint(const Vector& d) { return Point(d[0], d[1], d[2]); }

// Barycentric weights of a point with respect to a triangle's corners.
class Bary : public Affine {
 public:
  Bary() {}
  Bary(float a, float b, float c) : Affine(a, b, c) {}
  void zero() { set_zero(); }
  bool is_epsilon_equal(const Bary& o, float e) const { return within(o, e); }
  bool operator==(const Bary& o) const { return same(o); }
};

// An affine transform: rows 0 to 2 are the linear part, row 3 the origin.
class Frame {
 public:
  Frame() {}
  Frame(const Vector& r0, const Vector& r1, const Vector& r2, const Point& origin) {
    m[0] = r0;
    m[1] = r1;
    m[2] = r2;
    m[3] = origin;
  }
  Affine& operator[](int i) { return m[i]; }
  const Affine& operator[](int i) const { return m[i]; }

  void zero();
  void ident() { *this = identity(); }
  bool isident() const;
  // Negates row 0 when the axes are left-handed.
  void makerighthand();
  int invert();
  void transpose();
  Frame& operator*=(const Frame& o);

  static Frame identity();
  static Frame translation(float x, float y, float z);
  static Frame translation(const Affine& a) { return translation(a[0], a[1], a[2]); }
  static Frame scaling(float sx, float sy, float sz);
  static Frame scaling(float s) { return scaling(s, s, s); }
  static Frame shear(float u, float v, float w);
  // About axis 0, 1 or 2 by an angle in radians; any other axis: identity.
  static Frame rotation(int axis, float angle);
  // World to eye coordinates: the eye at the origin looking down -z.
  static Frame lookat(const Point& eye, const Point& target, float twist);
  // Looks at the box from in front of its maximum-z face.
  static Frame lookat(const Bbox& box, float twist);

 private:
  Affine m[4];
};

Frame operator*(const Frame& a, const Frame& b);
// v·L: the origin is ignored.
Vector operator*(const Vector& v, const Frame& f);
Vector& operator*=(Vector& v, const Frame& f);
// L·v, the column form.
Vector operator*(const Frame& f, const Vector& v);
Point operator*(const Point& p, const Frame& f);
Point& operator*=(Point& p, const Frame& f);
// 1 with the inverse in out; 0 (out untouched) for a singular frame.
int invert(const Frame& in, Frame& out);
Frame inverse(const Frame& f);
inline Frame operator~(const Frame& f) { return inverse(f); }
void transpose(const Frame& in, Frame& out);
Frame transpose(const Frame& f);

std::ostream& operator<<(std::ostream& s, const Affine& a);
std::ostream& operator<<(std::ostream& s, const Vector& a);
std::ostream& operator<<(std::ostream& s, const Point& a);
std::ostream& operator<<(std::ostream& s, const Bary& a);
std::ostream& operator<<(std::ostream& s, const Frame& f);
