#include "Geometry.h"

#include <ostream>

#include "Matrix4.h"

int affine_compare(const Affine& a, const Affine& b) {
  for (int i = 0; i < 3; ++i) {
    float d = a[i] - b[i];
    if (d < 0) return -1;
    if (d > 0) return 1;
  }
  return 0;
}

int affine_compare(const Affine& a, const Affine& b, float e) {
  for (int i = 0; i < 3; ++i) {
    float d = a[i] - b[i];
    if (d < -e) return -1;
    if (d > e) return 1;
  }
  return 0;
}

int normalize(const Vector& in, Vector& out) {
  float s = mag2(in);
  if (s == 0) return 0;
  float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(s)));
  out = in * k;
  return 1;
}

Vector oknormalize(const Vector& a) {
  Vector r(0, 0, 0);
  normalize(a, r);
  return r;
}

// ---- frames

void Frame::zero() {
  for (Affine& row : m) row = Affine(0, 0, 0);
}

Frame Frame::identity() {
  return Frame(Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1), Point(0, 0, 0));
}

Frame Frame::translation(float x, float y, float z) {
  return Frame(Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1), Point(x, y, z));
}

Frame Frame::scaling(float sx, float sy, float sz) {
  return Frame(Vector(sx, 0, 0), Vector(0, sy, 0), Vector(0, 0, sz), Point(0, 0, 0));
}

Frame Frame::shear(float u, float v, float w) {
  return Frame(Vector(1, u, v), Vector(0, 1, w), Vector(0, 0, 1), Point(0, 0, 0));
}

Frame Frame::rotation(int axis, float angle) {
  Frame r = identity();
  float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  switch (axis) {
    case 0:
      r.m[1] = Affine(0, c, s);
      r.m[2] = Affine(0, -s, c);
      break;
    case 1:
      r.m[0] = Affine(c, 0, -s);
      r.m[2] = Affine(s, 0, c);
      break;
    case 2:
      r.m[0] = Affine(c, s, 0);
      r.m[1] = Affine(-s, c, 0);
      break;
    default:
      break;
  }
  return r;
}

Frame Frame::lookat(const Point& eye, const Point& target, float twist) {
  Vector d = target - eye;
  float horizontal = sqrt_in_double(d[0] * d[0] + d[2] * d[2]);
  float distance = sqrt_in_double(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  Frame m = translation(-eye[0], -eye[1], -eye[2]);
  if (static_cast<double>(horizontal) >= 1e-7) {
    float c = (eye[2] - target[2]) / horizontal;
    float s = (target[0] - eye[0]) / horizontal;
    m *= Frame(Vector(c, 0, -s), Vector(0, 1, 0), Vector(s, 0, c), Point(0, 0, 0));
  }
  if (static_cast<double>(distance) >= 1e-7) {
    float c = horizontal / distance;
    float s = (eye[1] - target[1]) / distance;
    m *= Frame(Vector(1, 0, 0), Vector(0, c, s), Vector(0, -s, c), Point(0, 0, 0));
  }
  m *= rotation(2, -twist);
  return m;
}

bool Frame::isident() const {
  const Frame id = identity();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      if (m[i][j] != id.m[i][j]) return false;
  return true;
}

void Frame::makerighthand() {
  Vector r0(m[0][0], m[0][1], m[0][2]), r1(m[1][0], m[1][1], m[1][2]), r2(m[2][0], m[2][1], m[2][2]);
  if (dot(cross(r0, r1), r2) < 0) m[0] = Affine(-m[0][0], -m[0][1], -m[0][2]);
}

int Frame::invert() { return ::invert(*this, *this); }
void Frame::transpose() { ::transpose(*this, *this); }

Frame& Frame::operator*=(const Frame& o) { return *this = *this * o; }

Frame operator*(const Frame& a, const Frame& b) {
  Frame r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + (i == 3 ? b[3][j] : 0.0f);
  return r;
}

Vector operator*(const Vector& v, const Frame& f) {
  Vector r;
  for (int j = 0; j < 3; ++j) r[j] = v[0] * f[0][j] + v[1] * f[1][j] + v[2] * f[2][j];
  return r;
}

Vector& operator*=(Vector& v, const Frame& f) { return v = v * f; }

Vector operator*(const Frame& f, const Vector& v) {
  Vector r;
  for (int i = 0; i < 3; ++i) r[i] = f[i][0] * v[0] + f[i][1] * v[1] + f[i][2] * v[2];
  return r;
}

Point operator*(const Point& p, const Frame& f) {
  Point r;
  for (int j = 0; j < 3; ++j) r[j] = p[0] * f[0][j] + p[1] * f[1][j] + p[2] * f[2][j] + f[3][j];
  return r;
}

Point& operator*=(Point& p, const Frame& f) { return p = p * f; }

int invert(const Frame& in, Frame& out) {
  Matrix4 inverse_matrix;
  if (!invert(toMatrix4(in), inverse_matrix)) return 0;
  out = toFrame(inverse_matrix);
  return 1;
}

Frame inverse(const Frame& f) {
  Frame r = f;
  invert(f, r);
  return r;
}

void transpose(const Frame& in, Frame& out) {
  Frame r = in;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = in[j][i];
  out = r;
}

Frame transpose(const Frame& f) {
  Frame r;
  transpose(f, r);
  return r;
}

// ---- printing

namespace {
std::ostream& print_triple(std::ostream& s, const char* name, const Affine& a) {
  return s << name << "(" << static_cast<double>(a[0]) << "," << static_cast<double>(a[1]) << ","
           << static_cast<double>(a[2]) << ")\n";
}
}  // namespace

std::ostream& operator<<(std::ostream& s, const Affine& a) { return print_triple(s, "Affine", a); }
std::ostream& operator<<(std::ostream& s, const Vector& a) { return print_triple(s, "Vector", a); }
std::ostream& operator<<(std::ostream& s, const Point& a) { return print_triple(s, "Point", a); }

std::ostream& operator<<(std::ostream& s, const Bary& a) {
  return s << "Bary {\n  " << static_cast<double>(a[0]) << "  " << static_cast<double>(a[1]) << "  "
           << static_cast<double>(a[2]) << "}\n";
}

std::ostream& operator<<(std::ostream& s, const Frame& f) {
  s << "Frame {\n";
  for (int i = 0; i < 3; ++i) print_triple(s << "  ", "Vector", f[i]);
  print_triple(s << "  ", "Point", f[3]);
  return s << "}\n";
}
