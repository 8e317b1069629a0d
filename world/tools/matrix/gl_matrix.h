// Builders of the transformation and projection matrices of the IRIS GL
// calls, for row vectors. Parameters come first, the result matrix last;
// every builder overwrites all 16 entries. Short angles are in tenths of a
// degree.
#pragma once

#include "matrix_h.h"

typedef short MH3D_Viewport[4];  // x0, x1, y0, y1

void MH3D_gl_translate(float x, float y, float z, MH3D_Matrix R);
void MH3D_gl_scale(float x, float y, float z, MH3D_Matrix R);
// Degrees about 'x', 'y' or 'z' (either case); any other axis: identity.
void MH3D_gl_rot(float degrees, char axis, MH3D_Matrix R);
void MH3D_gl_rotate(short tenths, char axis, MH3D_Matrix R);
void MH3D_gl_ortho2(float l, float r, float b, float t, MH3D_Matrix R);
void MH3D_gl_ortho(float l, float r, float b, float t, float n, float f, MH3D_Matrix R);
void MH3D_gl_perspective(short fovy, float aspect, float n, float f, MH3D_Matrix R);
void MH3D_gl_window(float l, float r, float b, float t, float n, float f, MH3D_Matrix R);
void stereo_window(short fovy, float aspect, float n, float f, float convergence, float eye,
                   float* left, float* right, float* bottom, float* top);
void MH3D_stereo_perspective(short fovy, float aspect, float n, float f, float convergence,
                             float eye, MH3D_Matrix R);
void viewport_to_normalized(short x, short y, int z, const MH3D_Viewport vp, int z0, int z1,
                            float out[4]);
void normalized_to_viewport(const float p[4], const MH3D_Viewport vp, int z0, int z1, short* x,
                            short* y, int* z);
void MH3D_gl_polarview(float distance, short azimuth, short incidence, short twist,
                       MH3D_Matrix R);
// Maps world points into a view whose eye is at the origin looking down -z.
void MH3D_gl_lookat(float vx, float vy, float vz, float px, float py, float pz, short twist,
                    MH3D_Matrix R);
