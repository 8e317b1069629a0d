// The bridge between the modeller's double matrices and the graphics
// library's float matrices (same layout, converted element by element).
#pragma once

void LoadGLMatrix(const double *m);
void GetGLMatrix(double *m);
void MultGLMatrix(const double *m);
