/*
 * Builds, multiplies and applies 4 by 4 matrices for points taken as row vectors, with the
 * translation in the fourth row. The builders start from the identity and overwrite the few cells
 * they need.
 */
#include "ModelMatrix.h"

#include <cmath>
#include <cstring>

void CopyMatrix(MMatrix destination, const MMatrix source) { memcpy(destination, source, sizeof(MMatrix)); }

// With row vectors the product applies a first, then b.
void MultMatrix(const MMatrix a, const MMatrix b, MMatrix result) {
  MMatrix t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      t[r][c] = 0;
      for (int k = 0; k < 4; ++k) t[r][c] += a[r][k] * b[k][c];
    }
  // Going through t lets result be the same matrix as a or b.
  CopyMatrix(result, t);
}

void IdentityMatrix(MMatrix m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void TranslationMatrix(MMatrix m, real x, real y, real z) {
  IdentityMatrix(m);
  m[3][0] = x;
  m[3][1] = y;
  m[3][2] = z;
}

// Turns about the z axis: 90 degrees takes (1,0,0) to (0,1,0).
void RotMatrix(MMatrix m, real degrees) {
  IdentityMatrix(m);
  double radians = degrees * 0.017453292519943295;
  real c = real(std::cos(radians)), s = real(std::sin(radians));
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
}

void ScaleMatrix(MMatrix m, real x, real y, real z) {
  IdentityMatrix(m);
  m[0][0] = x;
  m[1][1] = y;
  m[2][2] = z;
}

void TransformPoint(const real* p, const MMatrix m, real* result) {
  for (int j = 0; j < 3; ++j) result[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
}
