// The least of two view services that the grid and work-area code will
// provide in full: the square size of the current grid and drawing a mark
// that faces the viewer.
#include <cmath>

#include "irisgl/gl.h"
#include "shell/WindowManager.h"
#include "store/Accessors.h"
#include "views/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/GridServices.h"
#include "views/Maths.h"
#include "views/ViewRecord.h"

double OneGridSquare() { return GridSquare(ObjectIsolated ? *GridIndex() : SceneGridIndex); }

void DrawDeRotated(View *view, const double point[3], void (*draw)(double pixel)) {
  double p[4] = {point[0], point[1], point[2], 1}, e[4];
  Transform4dCoordinate(p, view->transform, e);
  int width = CurrentWindow ? CurrentWindow->width : 1;
  double depth = view->threeDee ? std::fabs(e[2]) : 1;
  double pixel = depth / (view->projectMatrix[0] * width / 2.0);
  pushmatrix();
  Matrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {float(e[0]), float(e[1]), float(e[2]), 1}};
  loadmatrix(m);
  draw(pixel);
  popmatrix();
}
