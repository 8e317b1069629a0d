/*
 * Does the arithmetic of four-component rows and 4×4 matrices, builds camera projections and reads
 * their parameters back. Matrix products and inversion first ask is_affine, whose exact test of
 * column 3 selects a shorter path; fix lets a nearly affine matrix take it too. Products and
 * inverses are completed in locals before they are stored, so an output may be the same object as
 * an input.
 */
#include "Matrix4.h"

#include <cmath>
#include <ostream>
#include <utility>

// ---- Vector4

Vector4& Vector4::operator+=(const Vector4& o) { return *this = *this + o; }
Vector4& Vector4::operator-=(const Vector4& o) { return *this = *this - o; }
Vector4& Vector4::operator*=(float f) { return *this = *this * f; }
Vector4& Vector4::operator/=(float f) { return *this = *this / f; }

Vector4 operator+(const Vector4& a, const Vector4& b) {
  return Vector4(a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]);
}
Vector4 operator-(const Vector4& a, const Vector4& b) {
  return Vector4(a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]);
}
Vector4 operator*(const Vector4& a, float f) { return Vector4(a[0] * f, a[1] * f, a[2] * f, a[3] * f); }
Vector4 operator/(const Vector4& a, float f) { return a * (1.0f / f); }

Vector4 operator*(const Vector4& v, const Matrix4& m) {
  Vector4 r;
  for (int j = 0; j < 4; ++j) r[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + v[3] * m[3][j];
  return r;
}

Vector4& operator*=(Vector4& v, const Matrix4& m) { return v = v * m; }

Vector4 operator*(const Matrix4& m, const Vector4& v) {
  Vector4 r;
  for (int i = 0; i < 4; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3];
  return r;
}

// ---- Matrix4

Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                 float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                 float m32, float m33)
    : Matrix4(Vector4(m00, m01, m02, m03), Vector4(m10, m11, m12, m13), Vector4(m20, m21, m22, m23),
              Vector4(m30, m31, m32, m33)) {}

void Matrix4::zero() {
  for (Vector4& row : r) row.zero();
}

Matrix4 Matrix4::identity() { return Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }

bool Matrix4::is_affine() const {
  return r[0][3] == 0 && r[1][3] == 0 && r[2][3] == 0 && r[3][3] == 1;
}

bool Matrix4::is_identity() const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (r[i][j] != (i == j ? 1.0f : 0.0f)) return false;
  return true;
}

Matrix4& Matrix4::operator*=(const Matrix4& o) { return *this = *this * o; }

void Matrix4::transpose() {
  // Only pairs above the diagonal are swapped; running j over the full row would swap each pair
  // twice and undo the work.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) std::swap(r[i][j], r[j][i]);
}

Matrix4 transpose(const Matrix4& m) {
  Matrix4 t = m;
  t.transpose();
  return t;
}

namespace {

double determinant3(const Matrix4& m) {
  return static_cast<double>(m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                             m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                             m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]));
}

}  // namespace

bool Matrix4::is_scale_preserving() const {
  // The determinant is compared with its sign, so a mirroring matrix with -1 fails, while scaling
  // by (2, 0.5, 1) passes: volume counts, not the length of each axis.
  return is_affine() && std::fabs(determinant3(*this) - 1.0) < 0.001;
}

void Matrix4::fix() {
  // The four deviations are summed, not tested one by one: 0.0004 in each of the first three rows
  // makes 0.0012 and leaves the matrix alone.
  double off = std::fabs(static_cast<double>(r[0][3])) + std::fabs(static_cast<double>(r[1][3])) +
               std::fabs(static_cast<double>(r[2][3])) + std::fabs(static_cast<double>(r[3][3]) - 1.0);
  if (off <= static_cast<double>(0.001f)) {
    r[0][3] = r[1][3] = r[2][3] = 0;
    r[3][3] = 1;
  }
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 c;
  if (a.is_affine()) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    for (int j = 0; j < 4; ++j) c[3][j] = a[3][0] * b[0][j] + a[3][1] * b[1][j] + a[3][2] * b[2][j] + b[3][j];
    if (b.is_affine()) {
      // Finite elements already sum to these values, but an infinite one times 0 would leave a NaN
      // here, and the product would then fail the exact is_affine test.
      c[0][3] = c[1][3] = c[2][3] = 0;
      c[3][3] = 1;
    }
    return c;
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
  return c;
}

int affine_invert(const Matrix4& m, Matrix4& out) {
  float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  float c01 = m[1][0] * m[2][2] - m[1][2] * m[2][0];
  float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  float d = m[0][0] * c00 - m[0][1] * c01 + m[0][2] * c02;
  if (d == 0) return 0;
  Matrix4 r;
  r[0][0] = c00 / d;
  r[1][0] = c01 / -d;
  r[2][0] = c02 / d;
  r[0][1] = (m[0][1] * m[2][2] - m[0][2] * m[2][1]) / -d;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / d;
  r[2][1] = (m[0][0] * m[2][1] - m[0][1] * m[2][0]) / -d;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / d;
  r[1][2] = (m[0][0] * m[1][2] - m[0][2] * m[1][0]) / -d;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / d;
  r[0][3] = r[1][3] = r[2][3] = 0;
  r[3][3] = 1;
  // From q = p·L + t follows p = q·R - t·R, with R the inverse linear part, which must be finished
  // by now. For a scale of 2 and origin (6, 0, 0), x comes back as 0.5·x - 3.
  for (int j = 0; j < 3; ++j)
    r[3][j] = -(m[3][0] * r[0][j] + m[3][1] * r[1][j] + m[3][2] * r[2][j]);
  out = r;
  return 1;
}

int invert(const Matrix4& m, Matrix4& out) {
  if (m.is_affine()) return affine_invert(m, out);
  float a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m[i][j];
      a[i][j + 4] = i == j ? 1.0f : 0.0f;
    }
  for (int i = 0; i < 4; ++i) {
    // Brings up the largest remaining element of the column, so a small or zero pivot is not used
    // while a lower row offers a better one. The swap covers all eight columns, so the right half
    // records it.
    if (i < 3) {
      int pivot_row = i;
      for (int k = i + 1; k < 4; ++k)
        if (std::fabs(a[k][i]) > std::fabs(a[pivot_row][i])) pivot_row = k;
      if (pivot_row != i)
        for (int j = 0; j < 8; ++j) std::swap(a[i][j], a[pivot_row][j]);
    }
    if (a[i][i] == 0) return 0;
    for (int row = 0; row < 4; ++row) {
      // The pivot row is read as it stands: scaled to 1 once its turn has come.
      if (row == i) {
        float k = 1 / a[i][i];
        for (int j = 0; j < 8; ++j) a[row][j] *= k;
      } else {
        // Rows before i see the raw pivot and rows after i see it already scaled; dividing by its
        // present value suits both.
        float factor = -a[row][i] / a[i][i];
        for (int j = 0; j < 8; ++j) a[row][j] += factor * a[i][j];
      }
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = a[i][j + 4];
  return 1;
}

Matrix4 inverse(const Matrix4& m) {
  Matrix4 r = m;
  // r starts as m, so a matrix that cannot be inverted comes back unchanged, with no sign of the
  // failure.
  invert(m, r);
  return r;
}

// ---- projections

Matrix4 Matrix4::perspective(float fov, float near, float far) {
  double e = std::tan(static_cast<double>(fov) / 2);
  Matrix4 m;
  m.zero();
  m[0][0] = m[1][1] = static_cast<float>(1 / e);
  // After division by w = -z, depth near maps to -1 and far to 1. With near 1 and far 3 the depth
  // elements are -2 and -3: z = -1 gives -1/1, and z = -3 gives 3/3.
  m[2][2] = -(far + near) / (far - near);
  m[2][3] = -1;
  m[3][2] = static_cast<float>(-(2.0 * far * near) / (far - near));
  return m;
}

Matrix4 Matrix4::window(float l, float r, float b, float t, float n, float f) {
  Matrix4 m;
  m.zero();
  m[0][0] = static_cast<float>(2.0 * n / (r - l));
  m[1][1] = static_cast<float>(2.0 * n / (t - b));
  // These two terms centre the window: at z = -n, x = l becomes -n and x = r becomes n, with w =
  // n. They are 0 for a symmetric window.
  m[2][0] = (r + l) / (r - l);
  m[2][1] = (t + b) / (t - b);
  m[2][2] = -(f + n) / (f - n);
  m[2][3] = -1;
  m[3][2] = static_cast<float>(-2.0 * n * f / (f - n));
  return m;
}

bool Matrix4::is_std_perspective() const {
  return r[0][1] == 0 && r[0][2] == 0 && r[0][3] == 0 && r[1][0] == 0 && r[1][2] == 0 &&
         r[1][3] == 0 && r[2][0] == 0 && r[2][1] == 0 && r[3][0] == 0 && r[3][1] == 0 &&
         r[3][3] == 0 && r[2][3] == -1;
}

float Matrix4::fov_from_std_perspective(const Matrix4& m) {
  return static_cast<float>(2 * std::atan(1.0 / m[1][1]));
}
float Matrix4::near_from_std_perspective(const Matrix4& m) {
  // Solves the two depth elements for near, as the next function does for far: -2 and -3 give -3 /
  // -3 = 1 here and -3 / -1 = 3 there.
  return static_cast<float>(static_cast<double>(m[3][2]) / (static_cast<double>(m[2][2]) - 1));
}
float Matrix4::far_from_std_perspective(const Matrix4& m) {
  return static_cast<float>(static_cast<double>(m[3][2]) / (static_cast<double>(m[2][2]) + 1));
}

Matrix4 Matrix4::stereo_perspective(const Matrix4& p, float aspect, float eye_offset) {
  float fov = fov_from_std_perspective(p);
  float n = near_from_std_perspective(p);
  float f = far_from_std_perspective(p);
  float hv = std::tan(static_cast<float>(static_cast<double>(fov) / 2));
  float ha = std::tan(static_cast<float>(static_cast<double>(fov * aspect) / 2));
  // Scales the offset from the depth halfway between n and f down to the near plane, so points at
  // that depth land in the same place for opposite offsets. With n 1, f 3 and an offset of 0.1,
  // the shift is 0.1 / 2 · 1 = 0.05.
  float shift = eye_offset / ((n + f) / 2) * n;
  Matrix4 w = window(-ha * n - shift, ha * n - shift, -hv * n, hv * n, n, f);
  Matrix4 t = identity();
  t[3][0] = -eye_offset;
  return t * w;
}

// ---- conversions and printing

Matrix4 toMatrix4(const Frame& f) {
  return Matrix4(f[0][0], f[0][1], f[0][2], 0, f[1][0], f[1][1], f[1][2], 0, f[2][0], f[2][1],
                 f[2][2], 0, f[3][0], f[3][1], f[3][2], 1);
}

Frame toFrame(const Matrix4& m) {
  return Frame(Vector(m[0][0], m[0][1], m[0][2]), Vector(m[1][0], m[1][1], m[1][2]),
               Vector(m[2][0], m[2][1], m[2][2]), Point(m[3][0], m[3][1], m[3][2]));
}

std::ostream& operator<<(std::ostream& s, const Vector4& v) {
  return s << "Vector4(" << static_cast<double>(v[0]) << "," << static_cast<double>(v[1]) << ","
           << static_cast<double>(v[2]) << "," << static_cast<double>(v[3]) << ")\n";
}

std::ostream& operator<<(std::ostream& s, const Matrix4& m) {
  s << "Matrix4 {\n";
  for (int i = 0; i < 4; ++i) s << "  " << m[i];
  return s << "}\n";
}
