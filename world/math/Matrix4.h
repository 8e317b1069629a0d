// Four-component rows and four-by-four matrices: the general projective
// transforms of the world tools, with camera projections. Row vectors, row 3
// holds the translation, A·B applies A first, the eye looks down -z.
#pragma once

#include <iosfwd>

#include "Geometry.h"

class Vector4 {
 public:
  Vector4() {}
  Vector4(float x, float y, float z, float w) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
  }
  float& operator[](int i) { return v[i]; }
  float operator[](int i) const { return v[i]; }
  float* to_c() { return v; }
  const float* to_c() const { return v; }
  void zero() { v[0] = v[1] = v[2] = v[3] = 0; }
  Vector4& operator+=(const Vector4& o);
  Vector4& operator-=(const Vector4& o);
  Vector4& operator*=(float f);
  Vector4& operator/=(float f);

 protected:
  float v[4];
};

Vector4 operator+(const Vector4& a, const Vector4& b);
Vector4 operator-(const Vector4& a, const Vector4& b);
Vector4 operator*(const Vector4& a, float f);
inline Vector4 operator*(float f, const Vector4& a) { return a * f; }
// Divides by multiplying with the single-precision reciprocal.
Vector4 operator/(const Vector4& a, float f);

class Matrix4 {
 public:
  Matrix4() {}
  Matrix4(const Vector4& r0, const Vector4& r1, const Vector4& r2, const Vector4& r3) {
    r[0] = r0;
    r[1] = r1;
    r[2] = r2;
    r[3] = r3;
  }
  Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
          float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);

  Vector4& operator[](int i) { return r[i]; }
  const Vector4& operator[](int i) const { return r[i]; }
  float* to_c() { return r[0].to_c(); }
  const float* to_c() const { return r[0].to_c(); }

  void zero();
  void ident() { *this = identity(); }
  static Matrix4 identity();
  // Column 3 exactly (0, 0, 0, 1).
  bool is_affine() const;
  bool is_identity() const;
  Matrix4& operator*=(const Matrix4& o);
  void transpose();
  // Affine with a 3×3 determinant strictly within 0.001 of 1.
  bool is_scale_preserving() const;
  // Snaps a nearly affine matrix to an affine one.
  void fix();

  // Symmetric perspective from a vertical field of view in radians.
  static Matrix4 perspective(float fov, float near, float far);
  static Matrix4 window(float left, float right, float bottom, float top, float near, float far);
  // One eye of a stereo pair derived from a standard perspective.
  static Matrix4 stereo_perspective(const Matrix4& perspective, float aspect, float eye_offset);
  bool is_std_perspective() const;
  static float fov_from_std_perspective(const Matrix4& m);
  static float near_from_std_perspective(const Matrix4& m);
  static float far_from_std_perspective(const Matrix4& m);

 private:
  Vector4 r[4];
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);
// v·M.
Vector4 operator*(const Vector4& v, const Matrix4& m);
Vector4& operator*=(Vector4& v, const Matrix4& m);
// M·v, the column form.
Vector4 operator*(const Matrix4& m, const Vector4& v);
// 1 with the inverse in out; 0 (out untouched) when m cannot be inverted.
int invert(const Matrix4& m, Matrix4& out);
// The affine path alone: column 3 is taken as (0, 0, 0, 1).
int affine_invert(const Matrix4& m, Matrix4& out);
Matrix4 inverse(const Matrix4& m);
inline Matrix4 operator~(const Matrix4& m) { return inverse(m); }
Matrix4 transpose(const Matrix4& m);

// The rows (row0, 0), (row1, 0), (row2, 0), (origin, 1).
Matrix4 toMatrix4(const Frame& f);
// The first three columns; column 3 is dropped untested.
Frame toFrame(const Matrix4& m);

std::ostream& operator<<(std::ostream& s, const Vector4& v);
std::ostream& operator<<(std::ostream& s, const Matrix4& m);
