// Finishing a sweep: its live preview, the preview's mouse manipulation, and
// adding its quads and caps to the current object in one undo step.
#pragma once

#include "solids/Sweeper.h"

// Rebuilds when asked, then draws the mesh and caps in the current window.
void DrawSweep(SweepRecord *sweep);
// Turns, rolls, pans and zooms a preview matrix until the middle button is
// released; both left and right held reset it.
void ManipulateMatrix(double matrix[16], int x, int y, double width, double height,
                      void (*reset)(double *matrix));
// One step of the manipulation: the matrix from the gesture's start matrix
// and mouse offset (for tests and the loop alike). `roll` and `startAngle`
// come from the gesture's start.
void ManipulateStep(double matrix[16], const double start[16], int left, int right, int roll,
                    double startAngle, double dx, double dy, double angle, double halfWidth,
                    double halfHeight);
// Adds the sweep to the current object; the matrix, when given, places it.
void AddSweepToModel(SweepRecord *sweep, const double *matrix);
