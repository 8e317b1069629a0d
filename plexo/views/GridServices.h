// The construction grid: its square sizes, its fit to a model, its default
// placement, its drawing, and the points picked while it is aligned.
#pragma once

struct View;

// Set while the three-vertex alignment runs: 3D views then show no grid.
extern int AligningToVertices;
// The vertex positions picked so far by the three-vertex alignment.
extern double GridAlign[3][3];
extern int GridAlignIndex;

double GridSquare(int index);
// The square size of the current mode (object or scene).
double OneGridSquare();
// A square size as the grid windows show it: whole units of a scale, "5 cm".
const char *SquareSizeText(double size);
// Squares between major lines: 10, 5 or 2, so that they fall on powers of ten.
int SquaresPerMajor(int index);
void FitGrid(double size, int *index, int *steps);
void SetGridAxis(View *view, int code);
void DrawGrid(View *view, int steps, int index);
void ShowGrid(int on);
// The first of the current mode's viewport views that is 3D (its viewport
// in *which when which is not null), or null.
View *FindThreeDeeView(int *which);
double *ThreeDeeGridMatrix(int *which);
void DirtyThreeDeeWindows();
