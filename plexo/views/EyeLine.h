// The ray under the mouse, the grid plane of a view, the point clicked on
// the model or the grid, a model point's window position, and the size of
// a pixel in model units. All work on the current window.
#pragma once

struct View;

void CalcEyeLine(View *view, double line[6]);
void CalcEyePlane(View *view, double plane[4]);
int IntersectGrid(View *view, double out[3]);
int ClickSomewhere(View *view, double eyeOut[3], double modelOut[3], int useGrid);
int Calc2dOf(View *view, const double point[3], double out[3]);
void PixelToEye(View *view, double depth, double *out);
// Draws at a model point with the rotation taken out, so the figure faces
// the viewer; the function gets the size of one pixel there.
void DrawDeRotated(View *view, const double point[3], void (*draw)(double pixel));
