/*
 * Copies 4x4 matrices between flat arrays of 16 doubles and the library's current float matrix,
 * element i sitting at row i/4, column i%4.
 */
#include "views/GLBridge.h"

#include "irisgl/gl.h"

namespace {

void ToFloat(const double *m, Matrix out) {
  for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = float(m[i]);
}

}  // namespace

void LoadGLMatrix(const double *m) {
  Matrix f;
  ToFloat(m, f);
  loadmatrix(f);
}

void GetGLMatrix(double *m) {
  Matrix f;
  getmatrix(f);
  for (int i = 0; i < 16; ++i) m[i] = f[i / 4][i % 4];
}

void MultGLMatrix(const double *m) {
  Matrix f;
  ToFloat(m, f);
  multmatrix(f);
}
