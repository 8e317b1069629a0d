#include "matrix_h.h"

#include <cmath>
#include <cstring>

namespace {

const float factorsign[4] = {1.0f, -1.0f, 1.0f, -1.0f};

// Determinant of the 3 x 3 minor of A without the row and the column.
float minor3(const MH3D_Matrix A, int row, int column) {
  float m[3][3];
  for (int i = 0, mi = 0; i < 4; ++i) {
    if (i == row) continue;
    for (int j = 0, mj = 0; j < 4; ++j) {
      if (j == column) continue;
      m[mi][mj++] = A[i][j];
    }
    ++mi;
  }
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

void MH3D_identity(MH3D_Matrix R) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) R[i][j] = i == j ? 1.0f : 0.0f;
}

void MH3D_copy(MH3D_Matrix R, const MH3D_Matrix A) {
  if (R != A) std::memcpy(R, A, sizeof(MH3D_Matrix));
}

void MH3D_add(MH3D_Matrix R, const MH3D_Matrix A, const MH3D_Matrix B) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) R[i][j] = A[i][j] + B[i][j];
}

void MH3D_sub(MH3D_Matrix R, const MH3D_Matrix A, const MH3D_Matrix B) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) R[i][j] = A[i][j] - B[i][j];
}

void MH3D_scale(MH3D_Matrix R, float s, const MH3D_Matrix A) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) R[i][j] = s * A[i][j];
}

void MH3D_mul(MH3D_Matrix R, const MH3D_Matrix A, const MH3D_Matrix B) {
  MH3D_Matrix t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += A[i][k] * B[k][j];
      t[i][j] = s;
    }
  MH3D_copy(R, t);
}

float MH3D_cofactor(const MH3D_Matrix A, int row, int column) {
  return factorsign[row] * factorsign[column] * minor3(A, row, column);
}

float MH3D_determinant(const MH3D_Matrix A) {
  float d = 0.0f;
  for (int j = 0; j < 4; ++j) d += A[0][j] * MH3D_cofactor(A, 0, j);
  return d;
}

void MH3D_invert(MH3D_Matrix R, float d, const MH3D_Matrix A) {
  MH3D_Matrix t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t[i][j] = factorsign[i] * factorsign[j] * minor3(A, j, i) / d;
  MH3D_copy(R, t);
}

void MH3D_transpose(MH3D_Matrix R, const MH3D_Matrix A) {
  MH3D_Matrix t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t[i][j] = A[j][i];
  MH3D_copy(R, t);
}

void MH3D_transform_point_H3D(float dst[4], const MH3D_Matrix A, const float src[4]) {
  float t[4];
  for (int j = 0; j < 4; ++j)
    t[j] = src[0] * A[0][j] + src[1] * A[1][j] + src[2] * A[2][j] + src[3] * A[3][j];
  std::memcpy(dst, t, sizeof t);
}

void MH3D_transform_vector_H3D(float dst[4], const MH3D_Matrix A, const float v[3]) {
  float t[3];
  MH3D_transform_vector_3D(t, A, v);
  dst[0] = t[0];
  dst[1] = t[1];
  dst[2] = t[2];
  dst[3] = 0.0f;
}

void MH3D_transform_point_3D(float dst[3], const MH3D_Matrix A, const float src[3]) {
  float h[4] = {src[0], src[1], src[2], 1.0f};
  MH3D_transform_point_H3D(h, A, h);
  dst[0] = h[0] / h[3];
  dst[1] = h[1] / h[3];
  dst[2] = h[2] / h[3];
}

void MH3D_transform_vector_3D(float dst[3], const MH3D_Matrix A, const float v[3]) {
  float t[3];
  for (int j = 0; j < 3; ++j) t[j] = v[0] * A[0][j] + v[1] * A[1][j] + v[2] * A[2][j];
  std::memcpy(dst, t, sizeof t);
}

void MH3D_from_axis_angle(MH3D_Matrix A, const float v[3]) {
  MH3D_identity(A);
  float angle = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (angle < 1e-4f) return;
  float x = v[0] / angle, y = v[1] / angle, z = v[2] / angle;
  float c = std::cos(angle), s = std::sin(angle), D = 1.0f - c;
  A[0][0] = x * x * D + c;
  A[0][1] = x * y * D + z * s;
  A[0][2] = x * z * D - y * s;
  A[1][0] = x * y * D - z * s;
  A[1][1] = y * y * D + c;
  A[1][2] = y * z * D + x * s;
  A[2][0] = x * z * D + y * s;
  A[2][1] = y * z * D - x * s;
  A[2][2] = z * z * D + c;
}

void MH3D_to_axis_angle(float v[3], const MH3D_Matrix A) {
  const float eps = 1e-4f;
  float x, y, z, w;
  float w2 = (1.0f + A[0][0] + A[1][1] + A[2][2]) / 4.0f;
  if (w2 > eps) {
    w = std::sqrt(w2);
    x = (A[1][2] - A[2][1]) / (4.0f * w);
    y = (A[2][0] - A[0][2]) / (4.0f * w);
    z = (A[0][1] - A[1][0]) / (4.0f * w);
  } else {
    w = 0.0f;
    float x2 = -(A[1][1] + A[2][2]) / 2.0f;
    if (x2 > eps) {
      x = std::sqrt(x2);
      y = A[0][1] / (2.0f * x);
      z = A[0][2] / (2.0f * x);
    } else {
      x = 0.0f;
      float y2 = (1.0f - A[2][2]) / 2.0f;
      if (y2 > eps) {
        y = std::sqrt(y2);
        z = A[1][2] / (2.0f * y);
      } else {
        y = 0.0f;
        z = 1.0f;
      }
    }
  }
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len > eps) {
    x /= len;
    y /= len;
    z /= len;
    w /= len;
  } else {
    x = y = z = 0.0f;
    w = 1.0f;
  }
  if (w > 1.0f) w = 1.0f;
  if (w < -1.0f) w = -1.0f;
  float angle = 2.0f * std::acos(w);
  float axis_len = std::sqrt(x * x + y * y + z * z);
  if (axis_len > eps) {
    v[0] = x / axis_len * angle;
    v[1] = y / axis_len * angle;
    v[2] = z / axis_len * angle;
  } else {
    v[0] = angle;
    v[1] = 0.0f;
    v[2] = 0.0f;
  }
}
