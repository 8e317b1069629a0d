#include "views/GridServices.h"

#include <cstdlib>

#include "shell/Defaults.h"
#include "shell/DisplayServices.h"
#include "shell/PendingServices.h"
#include "views/Maths.h"
#include "views/ViewRecord.h"

namespace {

const double Squares[24] = {0.001, 0.002, 0.005, 0.01,   0.02,   0.05,   0.1,    0.2,
                            0.5,   1.0,   2.0,   5.0,    10.0,   20.0,   50.0,   100.0,
                            200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0, 50000.0};

}  // namespace

double GridSquare(int index) { return Squares[index < 0 ? 0 : index > 23 ? 23 : index]; }

void FitGrid(double size, int *index, int *steps) {
  int best = 0, bestSteps = int(size / Squares[0]);
  for (int i = 0; i < 24; ++i) {
    int k = int(size / Squares[i]);
    if (std::abs(k - 10) < std::abs(bestSteps - 10)) {
      best = i;
      bestSteps = k;
    }
  }
  *index = best;
  *steps = bestSteps;
}

void SetGridAxis(View *view, int code) {
  if (!view->threeDee) {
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
}

double WorkAreaMagnification() { return 1.0; }

void SetWorkArea(const double *, int) {}

Window *WorkAreaGizmo = nullptr;

void ShowGrid(int on) {
  GridVisible = on;
  if (GridGizmo) DirtyWindow(GridGizmo);
}
