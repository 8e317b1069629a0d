#include "gl_matrix.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;

void zero(MH3D_Matrix R) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) R[i][j] = 0.0f;
}

}  // namespace

void MH3D_gl_translate(float x, float y, float z, MH3D_Matrix R) {
  MH3D_identity(R);
  R[3][0] = x;
  R[3][1] = y;
  R[3][2] = z;
}

void MH3D_gl_scale(float x, float y, float z, MH3D_Matrix R) {
  MH3D_identity(R);
  R[0][0] = x;
  R[1][1] = y;
  R[2][2] = z;
}

void MH3D_gl_rot(float degrees, char axis, MH3D_Matrix R) {
  MH3D_identity(R);
  float a = static_cast<float>(degrees * kPi / 180.0);
  float s = std::sin(a), c = std::cos(a);
  switch (axis) {
    case 'x':
    case 'X':
      R[1][1] = c, R[1][2] = s, R[2][1] = -s, R[2][2] = c;
      break;
    case 'y':
    case 'Y':
      R[0][0] = c, R[0][2] = -s, R[2][0] = s, R[2][2] = c;
      break;
    case 'z':
    case 'Z':
      R[0][0] = c, R[0][1] = s, R[1][0] = -s, R[1][1] = c;
      break;
    default:
      break;
  }
}

void MH3D_gl_rotate(short tenths, char axis, MH3D_Matrix R) { MH3D_gl_rot(tenths / 10.0f, axis, R); }

void MH3D_gl_ortho2(float l, float r, float b, float t, MH3D_Matrix R) {
  zero(R);
  R[0][0] = 2.0f / (r - l);
  R[1][1] = 2.0f / (t - b);
  R[2][2] = -1.0f;
  R[3][0] = -(r + l) / (r - l);
  R[3][1] = -(t + b) / (t - b);
  R[3][3] = 1.0f;
}

void MH3D_gl_ortho(float l, float r, float b, float t, float n, float f, MH3D_Matrix R) {
  MH3D_gl_ortho2(l, r, b, t, R);
  R[2][2] = -2.0f / (f - n);
  R[3][2] = -(f + n) / (f - n);
}

void MH3D_gl_perspective(short fovy, float aspect, float n, float f, MH3D_Matrix R) {
  zero(R);
  float c = static_cast<float>(1.0 / std::tan(fovy * kPi / 3600.0));
  R[0][0] = c / aspect;
  R[1][1] = c;
  R[2][2] = -(f + n) / (f - n);
  R[2][3] = -1.0f;
  R[3][2] = -2.0f * f * n / (f - n);
}

void MH3D_gl_window(float l, float r, float b, float t, float n, float f, MH3D_Matrix R) {
  zero(R);
  R[0][0] = 2.0f * n / (r - l);
  R[1][1] = 2.0f * n / (t - b);
  R[2][0] = (r + l) / (r - l);
  R[2][1] = (t + b) / (t - b);
  R[2][2] = -(f + n) / (f - n);
  R[2][3] = -1.0f;
  R[3][2] = -2.0f * f * n / (f - n);
}

void stereo_window(short fovy, float aspect, float n, float /*f*/, float convergence, float eye,
                   float* left, float* right, float* bottom, float* top) {
  *top = static_cast<float>(n * std::tan(fovy / 20.0 * kPi / 180.0));
  *bottom = -*top;
  float s = static_cast<float>(std::tan(fovy * aspect / 20.0 * kPi / 180.0));
  float shift = eye / convergence * n;
  *left = -n * s - shift;
  *right = n * s - shift;
}

void MH3D_stereo_perspective(short fovy, float aspect, float n, float f, float convergence,
                             float eye, MH3D_Matrix R) {
  float l, r, b, t;
  stereo_window(fovy, aspect, n, f, convergence, eye, &l, &r, &b, &t);
  MH3D_Matrix shift, window;
  MH3D_gl_translate(-eye, 0.0f, 0.0f, shift);
  MH3D_gl_window(l, r, b, t, n, f, window);
  MH3D_mul(R, shift, window);
}

void viewport_to_normalized(short x, short y, int z, const MH3D_Viewport vp, int z0, int z1,
                            float out[4]) {
  out[0] = (x - (vp[0] + vp[1]) / 2.0f) / ((vp[1] - vp[0]) / 2.0f);
  out[1] = (y - (vp[2] + vp[3]) / 2.0f) / ((vp[3] - vp[2]) / 2.0f);
  out[2] = (z - (z0 + z1) / 2.0f) / ((z1 - z0) / 2.0f);
  out[3] = 1.0f;
}

void normalized_to_viewport(const float p[4], const MH3D_Viewport vp, int z0, int z1, short* x,
                            short* y, int* z) {
  *x = static_cast<short>(p[0] / p[3] * (vp[1] - vp[0]) / 2.0f + (vp[0] + vp[1]) / 2.0f);
  *y = static_cast<short>(p[1] / p[3] * (vp[3] - vp[2]) / 2.0f + (vp[2] + vp[3]) / 2.0f);
  *z = static_cast<int>(p[2] / p[3] * (z1 - z0) / 2.0f + (z0 + z1) / 2.0f);
}

void MH3D_gl_polarview(float distance, short azimuth, short incidence, short twist,
                       MH3D_Matrix R) {
  MH3D_Matrix a, b;
  MH3D_gl_rot(-azimuth / 10.0f, 'z', R);
  MH3D_gl_rot(-incidence / 10.0f, 'x', a);
  MH3D_mul(R, R, a);
  MH3D_gl_rot(-twist / 10.0f, 'z', a);
  MH3D_mul(R, R, a);
  MH3D_gl_translate(0.0f, 0.0f, -distance, b);
  MH3D_mul(R, R, b);
}

void MH3D_gl_lookat(float vx, float vy, float vz, float px, float py, float pz, short twist,
                    MH3D_Matrix R) {
  float dx = px - vx, dy = py - vy, dz = pz - vz;
  float m = std::sqrt(dx * dx + dz * dz);
  float o = std::sqrt(dx * dx + dy * dy + dz * dz);
  MH3D_Matrix step;
  MH3D_gl_translate(-vx, -vy, -vz, R);
  if (m >= 1e-6f) {
    MH3D_identity(step);
    step[0][0] = (vz - pz) / m;
    step[0][2] = -dx / m;
    step[2][0] = dx / m;
    step[2][2] = (vz - pz) / m;
    MH3D_mul(R, R, step);
  }
  if (o >= 1e-6f) {
    MH3D_identity(step);
    step[1][1] = m / o;
    step[1][2] = (vy - py) / o;
    step[2][1] = -(vy - py) / o;
    step[2][2] = m / o;
    MH3D_mul(R, R, step);
  }
  float theta = static_cast<float>(-twist * kPi / 1800.0);
  MH3D_identity(step);
  step[0][0] = std::cos(theta);
  step[0][1] = std::sin(theta);
  step[1][0] = -std::sin(theta);
  step[1][1] = std::cos(theta);
  MH3D_mul(R, R, step);
}
