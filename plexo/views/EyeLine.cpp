/*
 * Turns the mouse position into a line in eye coordinates and finds where it meets a polygon's
 * plane or the grid, and projects points the other way. ClickSomewhere tries the picked polygon
 * first and falls back on IntersectGrid if the caller allows it. Pixel sizes come from
 * CurrentWindow, so the view's own window must be current.
 */
#include "views/EyeLine.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "toolkit/ProgramState.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/WorkPolygons.h"
#include "views/Picking.h"
#include "store/DisplaySettings.h"
#include "views/GridServices.h"
#include "toolkit/Maths.h"
#include "toolkit/Numbers.h"
#include "views/Projection.h"
#include "views/ToolSlots.h"

namespace {

int Width() { return CurrentWindow ? CurrentWindow->width : 1; }
int Height() { return CurrentWindow ? CurrentWindow->height : 1; }

}  // namespace

// The line is a point followed by a direction. The pixel is undone through the projection's scale:
// 100 pixels right of the centre of a window 400 wide, with a scale of 2, gives x = 100 / (2 *
// 200) = 0.25. A flat view's line runs parallel to the z axis, a 3D view's starts at the eye.
void CalcEyeLine(View *v, double line[6]) {
  double px = MouseX - 2, py = MouseY + 2;
  double hw = Width() / 2.0, hh = Height() / 2.0;
  double x = (px - hw) / (v->projectMatrix[0] * hw);
  double y = (py - hh) / (v->projectMatrix[5] * hh);
  if (!v->threeDee) {
    double l[6] = {x, y, 1, 0, 0, -1};
    memcpy(line, l, sizeof l);
  } else {
    double l[6] = {0, 0, 0, x, y, -1};
    memcpy(line, l, sizeof l);
  }
}

void CalcEyePlane(View *v, double plane[4]) { GetPlaneFromTransformation(GridMat(v), plane); }

int IntersectGrid(View *v, double out[3]) {
  double line[6], plane[4], p[3];
  CalcEyeLine(v, line);
  CalcEyePlane(v, plane);
  int r = IntersectLineWithPlane(line, plane, p);
  if (!(r == 1 || (r == -1 && !v->threeDee && OffsetGizmo))) return 0;
  double G[16];
  CopyMatrix(G, GridMat(v));
  double q = GridSquare(ObjectIsolated ? *GridIndex() : SceneGridIndex);
  int n = ObjectIsolated ? *GridSteps() : SceneGridSteps;
  // The hit is held within three grid extents of the origin, in the grid's own coordinates: 10
  // steps of 2 give a limit of 60.
  double limit = n * q * 3.0;
  double g[3];
  TransformCoordinate(p, MatrixInverse(G), g);
  g[0] = std::fmax(-limit, std::fmin(limit, g[0]));
  g[1] = std::fmax(-limit, std::fmin(limit, g[1]));
  if (GridSnap) {
    // The limit is a whole number of quarter squares, so snapping after it does not lead outside.
    Snap(&g[0], q / 4);
    Snap(&g[1], q / 4);
  }
  TransformCoordinate(g, G, out);
  return 1;
}

int ClickSomewhere(View *v, double eyeOut[3], double modelOut[3], int useGrid) {
  double V[16], Vi[16];
  CopyMatrix(V, ViewMat(v));
  CopyMatrix(Vi, MatrixInverse(V));
  double plane[4];
  bool havePlane = false;
  if (ObjectIsolated) {
    if (Polygon *p = SelectSinglePolygon(v)) {
      for (int i = 0; i < 3; ++i) plane[i] = p->Normal[i];
      CalcPlaneD(plane, p->FirstBead->Vertex->Coordinate);
      havePlane = true;
    }
  } else if (WorkPoly *w = SelectScenePolygon(v)) {
    // The plane is taken before the selection that w came from is freed.
    havePlane = CalcWorkPolyPlane(w, plane);
    FreeSceneSelectPoly();
  }
  double hitModel[3], hitEye[3];
  bool hit = false;
  if (havePlane) {
    double line[6], modelLine[6];
    CalcEyeLine(v, line);
    // The polygon's plane is in model coordinates, so the line goes there too, and the hit comes
    // back through V.
    TransformLine(line, Vi, modelLine);
    int r = IntersectLineWithPlane(modelLine, plane, hitModel);
    if (r == 1 || r == -1) {
      TransformCoordinate(hitModel, V, hitEye);
      hit = true;
    }
  }
  double gridEye[3], gridModel[3];
  bool grid = false;
  if (!hit && useGrid && IntersectGrid(v, gridEye)) {
    TransformCoordinate(gridEye, Vi, gridModel);
    grid = true;
  }
  if (hit) {
    fprintf(debug, "Hit a polygon\n");
    if (eyeOut) memcpy(eyeOut, hitEye, sizeof hitEye);
    if (modelOut) memcpy(modelOut, hitModel, sizeof hitModel);
    return 1;
  }
  if (grid) {
    fprintf(debug, "Hit the grid\n");
    if (eyeOut) memcpy(eyeOut, gridEye, sizeof gridEye);
    if (modelOut) memcpy(modelOut, gridModel, sizeof gridModel);
    return 1;
  }
  fprintf(debug, "Hit nothing\n");
  return 0;
}

// Returns 0 and leaves out alone for a point at or behind the eye, where the division by q[3]
// would fail or mirror it. In a window 400 wide, 0.25 after the division becomes pixel 250.
int Calc2dOf(View *v, const double point[3], double out[3]) {
  double p[4] = {point[0], point[1], point[2], 1}, e[4], q[4];
  Transform4dCoordinate(p, v->transform, e);
  Transform4dCoordinate(e, v->projectMatrix, q);
  if (q[3] < 0.0001) return 0;
  out[0] = q[0] / q[3] * Width() / 2 + Width() / 2.0;
  out[1] = q[1] / q[3] * Height() / 2 + Height() / 2.0;
  out[2] = q[2] / q[3];
  return 1;
}

// Gives the width of one pixel in eye units: at depth 10, with a scale of 2 and 400 pixels, 10 /
// 400 = 0.025. A flat view ignores depth and uses its magnification.
void PixelToEye(View *v, double depth, double *out) {
  double s = v->threeDee ? depth : 1 / v->magnification;
  *out = s / (v->projectMatrix[0] * Width() / 2.0);
}
