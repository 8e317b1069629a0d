/*
 * Vector, point and matrix arithmetic for the rest of the library. Divisions by zero and wrong
 * indices print a message and carry on with a defined result instead of stopping the program.
 */
#include <math.h>
#include <stdio.h>

#include "quillet/Maths.h"
#include "r3d/r3d.h"

const vectorClass X_AXIS(1, 0, 0);
const vectorClass Y_AXIS(0, 1, 0);
const vectorClass Z_AXIS(0, 0, 1);

point3& point3::operator+=(const vectorClass& v) {
  x += v.x, y += v.y, z += v.z;
  return *this;
}

vectorClass point3::operator-(const point3& o) const { return vectorClass(x - o.x, y - o.y, z - o.z); }

point3& point3::operator*=(float s) {
  x *= s, y *= s, z *= s;
  return *this;
}

void point3::rotate(const quatClass& q) {
  vectorClass v(x, y, z);
  v.rotate(q);
  set(v.x, v.y, v.z);
}

float vectorClass::Mag() const { return sqrtf(x * x + y * y + z * z); }

void vectorClass::Unit() {
  // A zero vector has no direction, so it stays zero after the message; callers cannot count on
  // length one in that case.
  float m = Mag();
  if (m != 0) *this /= m;
  else printf("%%VECTOR ERROR - ZERO MAGNITUDE FOR UNIT COMPUTATION!\n");
}

// All three values are computed before set stores them, so out may be one of the two operands.
void vectorClass::cross(const vectorClass& o, vectorClass& out) const {
  out.set(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

float& vectorClass::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default:
      printf("%%VECTOR ERROR - INVALID ACCESS FOR INDEX %d\n", i);
      return x;
  }
}

vectorClass& vectorClass::operator/=(float s) {
  if (s == 0) {
    printf("%%VECTOR ERROR - DIVIDE BY ZERO FOR OPERATOR /=\n");
    return *this;
  }
  x /= s, y /= s, z /= s;
  return *this;
}

vectorClass& vectorClass::operator*=(float s) {
  x *= s, y *= s, z *= s;
  return *this;
}

vectorClass& vectorClass::operator+=(const vectorClass& o) {
  x += o.x, y += o.y, z += o.z;
  return *this;
}

// Computes q * p * inverse(q) with the vector as a quaternion whose w is 0. It expects q to have
// unit length. A quarter turn about z takes (1,0,0) to (0,1,0).
void vectorClass::rotate(const quatClass& q) {
  quatClass p(x, y, z, 0), inverse, half, result;
  q.Inverse(inverse);
  q.multiply(p, half);
  half.multiply(inverse, result);
  *this = result.v;
}

void vectorClass::rotateAbout(const vectorClass& axis, float angle) {
  quatClass q;
  q.setRotation(axis, angle);
  rotate(q);
}

void matrixClass::setIdentity() { G3dIdentityMatrix(m); }

// Needs a unit quaternion. A quarter turn about z, with z = w = 0.707, gives at(0,0) = 0, at(0,1)
// = -1 and at(1,0) = 1. Starting from identity also drops any earlier translation.
void matrixClass::setFromQuat(const quatClass& q) {
  setIdentity();
  float x = q.v.x, y = q.v.y, z = q.v.z, w = q.w;
  at(0, 0) = 1 - 2 * (y * y + z * z);
  at(0, 1) = 2 * (x * y - z * w);
  at(0, 2) = 2 * (x * z + y * w);
  at(1, 0) = 2 * (x * y + z * w);
  at(1, 1) = 1 - 2 * (x * x + z * z);
  at(1, 2) = 2 * (y * z - x * w);
  at(2, 0) = 2 * (x * z - y * w);
  at(2, 1) = 2 * (y * z + x * w);
  at(2, 2) = 1 - 2 * (x * x + y * y);
}

// Adds straight to the translation elements, so a rotation already in the matrix does not turn the
// offset.
void matrixClass::translate(float x, float y, float z) {
  m[3] += x;
  m[7] += y;
  m[11] += z;
}

void matrixClass::transformPoint(point3& p) const {
  float in[3] = {p.x, p.y, p.z}, out[3];
  G3dTransformPointF(in, out, m);
  p.set(out[0], out[1], out[2]);
}
