// Vector arithmetic for inner loops, inline: the vector class's own
// operators are calls into the toolkit library. Same operations in the same
// order, so results match the class's to the bit.
#pragma once

#include <Inventor/SbLinear.h>

inline float dot3(const SbVec3f& a, const SbVec3f& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline SbVec3f minus3(const SbVec3f& a, const SbVec3f& b) {
  return SbVec3f(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
inline SbVec3f cross3(const SbVec3f& a, const SbVec3f& b) {
  return SbVec3f(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}
inline void add3(SbVec3f& sum, const SbVec3f& v) {
  sum.setValue(sum[0] + v[0], sum[1] + v[1], sum[2] + v[2]);
}
inline void addScaled(SbVec3f& sum, const SbVec3f& v, float f) {
  sum.setValue(sum[0] + v[0] * f, sum[1] + v[1] * f, sum[2] + v[2] * f);
}
