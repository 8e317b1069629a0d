// What the views use of the construction grid and the work area: the grid's
// square sizes, its fit to a model and its default placement, and the work
// area's magnification and transform (the work-area window is not there
// yet, so the area is never applied).
#pragma once

struct View;

double GridSquare(int index);
void FitGrid(double size, int *index, int *steps);
void SetGridAxis(View *view, int code);
double WorkAreaMagnification();
void SetWorkArea(const double *matrix, int apply);

struct Window;
// Shows or hides the construction grid.
void ShowGrid(int on);
// The work-area window, null while closed (the work area applies only
// while it is open).
extern Window *WorkAreaGizmo;
