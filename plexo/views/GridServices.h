// What the views use of the construction grid and the work area: the grid's
// square sizes, its fit to a model and its default placement, and the work
// area's magnification and transform (the work-area window is not there
// yet, so the area is never applied).
#pragma once

struct View;

double GridSquare(int index);
// The square size of the current object's grid (the scene's in scene mode).
double OneGridSquare();
void FitGrid(double size, int *index, int *steps);
void SetGridAxis(View *view, int code);
double WorkAreaMagnification();
void SetWorkArea(const double *matrix, int apply);
