/*
 * Quaternion arithmetic for rotations, with the vector part in v and the scalar part in w. The
 * setters build a quaternion from half the angle, and the turning methods combine it with the
 * current one through multiply.
 */
#include <math.h>
#include <stdio.h>

#include "quillet/Maths.h"

float& quatClass::operator[](int i) {
  if (i == 3) return w;
  if (i > 3) {
    printf("%%QUAT ERROR - INVALID ACCESS FOR INDEX %d\n", i);
    return w;
  }
  return v[i];
}

void quatClass::multiply(const quatClass& other, quatClass& out) const {
  // Working copies: out may be this or other.
  static vectorClass u, t;
  u = v;
  t = other.v;
  float s = w, tw = other.w;
  float d = u.dot(t);
  vectorClass result;
  u.cross(t, result);
  vectorClass ut = u, vs = t;
  ut *= tw;
  vs *= s;
  // The vector part is u x t + tw*u + s*t. Swapping the factors flips the cross product, so the
  // order of a multiplication matters.
  result += ut;
  result += vs;
  out.w = s * tw - d;
  out.v = result;
}

quatClass& quatClass::operator*=(const quatClass& other) {
  multiply(other, *this);
  return *this;
}

void quatClass::setAxisRotation(int axis, float angle) {
  w = cosf(angle / 2);
  if (axis == 0) v.set(1, 0, 0);
  else if (axis == 1) v.set(0, 1, 0);
  else if (axis == 2) v.set(0, 0, 1);
  v *= sinf(angle / 2);
}

void quatClass::setRotation(const vectorClass& axis, float angle) {
  // A turn of 90 degrees about z gives w = 0.707 and v = (0,0,0.707).
  w = cosf(angle / 2);
  v = axis;
  v.Unit();
  v *= sinf(angle / 2);
}

// Multiplies on the right, so the turn is about the object's own axis; rotate multiplies on the
// left and turns about the fixed axes.
void quatClass::rotateAxis(int axis, float angle) {
  quatClass r;
  r.setAxisRotation(axis, angle);
  *this *= r;
}

void quatClass::rotate(const vectorClass& axis, float angle) {
  quatClass r;
  r.setRotation(axis, angle);
  r.multiply(*this, *this);
}

float quatClass::Mag() const { return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z + w * w); }

void quatClass::invert() {
  float m = Mag();
  if (m == 0) {
    printf("%%QUAT ERROR - DIVIDE BY ZERO IN Mag()\n");
    return;
  }
  w /= m;
  v /= -m;
}

// A unit quaternion gives (-v, w), its exact inverse. For a zero one, out is left untouched.
void quatClass::Inverse(quatClass& out) const {
  float m = Mag();
  if (m == 0) {
    printf("%%QUAT ERROR - DIVIDE BY ZERO IN Inverse()\n");
    return;
  }
  out.w = w / m;
  out.v = v;
  out.v /= -m;
}
