// 4 x 4 single-precision matrices used with row vectors: a point p becomes
// p x M, row 3 holds the translation, and A x B applies A first. Results
// come first; every operation computes into a temporary, so a result may be
// one of its inputs.
#pragma once

typedef float MH3D_Matrix[4][4];

void MH3D_identity(MH3D_Matrix R);
void MH3D_copy(MH3D_Matrix R, const MH3D_Matrix A);
void MH3D_add(MH3D_Matrix R, const MH3D_Matrix A, const MH3D_Matrix B);
void MH3D_sub(MH3D_Matrix R, const MH3D_Matrix A, const MH3D_Matrix B);
void MH3D_scale(MH3D_Matrix R, float s, const MH3D_Matrix A);
void MH3D_mul(MH3D_Matrix R, const MH3D_Matrix A, const MH3D_Matrix B);
// Expanded along row 0.
float MH3D_determinant(const MH3D_Matrix A);
float MH3D_cofactor(const MH3D_Matrix A, int row, int column);
// The inverse when d is A's determinant; the caller computes d.
void MH3D_invert(MH3D_Matrix R, float d, const MH3D_Matrix A);
void MH3D_transpose(MH3D_Matrix R, const MH3D_Matrix A);

void MH3D_transform_point_H3D(float dst[4], const MH3D_Matrix A, const float src[4]);
void MH3D_transform_vector_H3D(float dst[4], const MH3D_Matrix A, const float v[3]);
// (src, 1) x A divided by its w.
void MH3D_transform_point_3D(float dst[3], const MH3D_Matrix A, const float src[3]);
void MH3D_transform_vector_3D(float dst[3], const MH3D_Matrix A, const float v[3]);

// v is the axis scaled to the angle in radians.
void MH3D_from_axis_angle(MH3D_Matrix A, const float v[3]);
void MH3D_to_axis_angle(float v[3], const MH3D_Matrix A);
