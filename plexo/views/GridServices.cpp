/*
 * Sizes, places and draws a grid held in each view as a 4x4 matrix, whose first three rows are its
 * x, y and normal directions and whose fourth is its origin. Square sizes are chosen by index from
 * one fixed table. ObjectIsolated decides on each call whether the object's or the scene's views
 * and settings apply, so a matrix pointer fetched in one mode does not follow a change to the
 * other. The alignment state is shared with the picking modes, which fill it.
 */
#include "views/GridServices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "irisgl/gl.h"
#include "toolkit/Settings.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/DisplaySettings.h"
#include "views/GLBridge.h"
#include "views/GridGizmo.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "toolkit/Numbers.h"
#include "store/ViewRecord.h"
#include "views/WorkArea.h"
#include "views/ToolSlots.h"

int AligningToVertices = 0;
double GridAlign[3][3];
int GridAlignIndex = 0;

namespace {

const double Squares[24] = {0.001, 0.002, 0.005, 0.01,   0.02,   0.05,   0.1,    0.2,
                            0.5,   1.0,   2.0,   5.0,    10.0,   20.0,   50.0,   100.0,
                            200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0, 50000.0};

// The whole squares of a size, in double: sizes past the int range (or
// broken ones) are compared as they are and only the result is clamped.
double SquaresIn(double size, double square) {
  double k = std::trunc(size / square);
  return std::isnan(k) ? 0 : k;
}

// Clamped before the cast, because converting a double beyond the int range is undefined.
int ClampedSteps(double k) { return k > 1e9 ? 1000000000 : k < -1e9 ? -1000000000 : int(k); }

void Line(float x1, float y1, float x2, float y2) {
  float a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
  bgnline();
  v3f(a);
  v3f(b);
  endline();
}

}  // namespace

double GridSquare(int index) { return Squares[index < 0 ? 0 : index > 23 ? 23 : index]; }

double OneGridSquare() { return GridSquare(ObjectIsolated ? *GridIndex() : SceneGridIndex); }

// The table runs 1, 2, 5 per decade, so 0.01 x 10, 0.02 x 5 and 0.05 x 2 all make 0.1. The double
// remainder keeps negative indexes in range: -1 gives 2.
int SquaresPerMajor(int index) {
  static const int per[3] = {10, 5, 2};
  return per[((index % 3) + 3) % 3];
}

// Picks the square that goes into the size nearest to ten times; a tie keeps the smaller square.
// For 37, squares of 2 give 18 and of 5 give 7, so the result is index 11 with 7 steps. Size 0
// gives index 0 and 0 steps.
void FitGrid(double size, int *index, int *steps) {
  int best = 0;
  double bestSteps = SquaresIn(size, Squares[0]);
  for (int i = 0; i < 24; ++i) {
    double k = SquaresIn(size, Squares[i]);
    if (std::fabs(k - 10) < std::fabs(bestSteps - 10)) {
      best = i;
      bestSteps = k;
    }
  }
  *index = best;
  *steps = ClampedSteps(bestSteps);
}

void SetGridAxis(View *view, int code) {
  if (!view->threeDee) {
    // The transpose undoes the view's rotation, so the grid follows the flat view's own direction;
    // code is ignored.
    MultMatrix(PitchMatrix(90), MatrixTranspose(view->viewMatrix), view->gridMatrix);
    return;
  }
  CopyMatrix(view->gridMatrix, IdentityMatrix);
  switch (code) {
    case 'x':
      view->axis = 2;
      CopyMatrix(view->gridMatrix, RollMatrix(-90));
      break;
    case 'y':
      view->axis = 0;
      break;
    case 'z':
      view->axis = 4;
      CopyMatrix(view->gridMatrix, PitchMatrix(90));
      break;
    default:
      break;
  }
  // With the work area window open, the origin moves to the area's centre, snapped to the square
  // size; otherwise it stays at zero.
  if (WorkAreaGizmo) {
    const WorkAreaBlock *area = CurrentWorkArea();
    double square = OneGridSquare();
    for (int i = 0; i < 3; ++i) {
      double v = area->areaCentre[i];
      Snap(&v, square);
      view->gridMatrix[12 + i] = v;
    }
  }
}

void DrawGrid(View *view, int steps, int index) {
  if (view->threeDee && AligningToVertices) return;
  lmbind(MATERIAL, 0);  // plain colours
  pushmatrix();
  MultGLMatrix(view->gridMatrix);
  float s = float(GridSquare(index));
  int m = SquaresPerMajor(index);
  int n = steps < 1 ? 1 : steps > 1000 ? 1000 : steps;
  float e = float(n) * s;
  // Reduces the grid to its outline and centre lines: 10 steps of 1 become lines at 0 and at 10
  // either side.
  if (HidingVertices) {
    s = e;
    n = 1;
  }
  for (int i = 0; i <= n; ++i) {
    float at = float(i) * s;
    if (i == 0) {
      linewidth(2);
      // The line along the grid's y axis is yellow in 3D views while the grid window is open,
      // which shows the grid's direction.
      cpack(view->threeDee && GridGizmo ? 0xff00ffff : 0xffffffff);
    } else {
      cpack(i % m == 0 ? 0xffffffff : 0xff808080);
    }
    Line(at, e, at, -e);
    if (i > 0) Line(-at, e, -at, -e);
    if (i == 0) cpack(0xffffffff);
    Line(e, at, -e, at);
    if (i > 0) Line(e, -at, -e, -at);
    if (i == 0) linewidth(1);
  }
  linewidth(1);
  popmatrix();
}

void ShowGrid(int on) {
  GridVisible = on;
  if (GridGizmo) DirtyWindow(GridGizmo);
}

View *FindThreeDeeView(int *which) {
  for (int i = 0; i < NoViewports; ++i) {
    View *v = ObjectIsolated ? ObjectView(i) : &SceneView[i];
    if (v->threeDee) {
      if (which) *which = i;
      return v;
    }
  }
  return nullptr;
}

double *ThreeDeeGridMatrix(int *which) {
  View *v = FindThreeDeeView(which);
  return v ? v->gridMatrix : nullptr;
}

void DirtyThreeDeeWindows() {
  for (int i = 0; i < NoViewports; ++i) {
    View *v = ObjectIsolated ? ObjectView(i) : &SceneView[i];
    if (v->threeDee && Viewport[i]) DirtyWindow(Viewport[i]);
  }
}

// The text lives in a static buffer that the next call overwrites. The small addend keeps a scaled
// 4.9999999999 from being cut to 4.
const char *SquareSizeText(double size) {
  static char text[32];
  const char *unit = ScaleNumber(&size);
  snprintf(text, sizeof text, "%d %s", int(size + 1e-9), unit);
  return text;
}
