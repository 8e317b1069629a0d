// The grid's alignment modes: its origin to a vertex or to the mouse, its
// plane through three vertices or along a polygon.
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "store/Accessors.h"
#include "store/Records.h"
#include "store/WorkPolygons.h"
#include "views/Picking.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/GridGizmo.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/Projection.h"
#include "store/ViewRecord.h"

namespace {

const short VertexStatus[] = {27, 0}, MouseStatus[] = {28, 0}, VerticesStatus[] = {29, 0},
            PolygonStatus[] = {30, 0};

// Set when a mode switched the vertex markers on; their value before.
int markersSwitched = 0, savedShowVertices = 0;

// Saves the old setting only once. If a second mode starts before the first has ended, saving
// again would record the forced 1 and the markers would stay on afterwards.
void ShowMarkers() {
  if (!markersSwitched) savedShowVertices = ShowVertices;
  markersSwitched = 1;
  ShowVertices = 1;
}

// Fills the matrix by rows: the axes at 0, 4 and 8, the origin at 12, and 0, 0, 0, 1 in the last
// column.
void SetRows(double *g, const double *x, const double *y, const double *z, const double *o) {
  for (int i = 0; i < 3; ++i) {
    g[i] = x[i];
    g[4 + i] = y[i];
    g[8 + i] = z[i];
    g[12 + i] = o[i];
  }
  g[3] = g[7] = g[11] = 0;
  g[15] = 1;
}

// The grid along an edge e (unit) of a plane with normal n, from `start`.
int AlignAlong(View *view, double e[3], const double n[3], const double start[3]) {
  double x[3], normal[3] = {n[0], n[1], n[2]};
  Cross(e, normal, x);
  // Fails when the edge is parallel to the normal or the normal is zero; the view's grid is then
  // still untouched.
  if (!Normalise(x)) return 0;
  SetRows(view->gridMatrix, x, e, normal, start);
  // The grid no longer lies on one of the standard planes, for which SetGridAxis stores 0, 2 or 4.
  view->axis = -1;
  return 1;
}

int GridModeMenu(View *view) {
  static MenuEntry menu[] = {{"Align grid", MenuTitle, 0, 0, nullptr, nullptr},
                             {"Cancel...", MenuLast, 1, 27, nullptr, nullptr}};
  if (ToolDispatch.DoPopup(menu) == 1) {
    // The menu acts as Escape through the mode's own key handler, so in the three-vertex mode
    // "Cancel..." takes back one pick and leaves the mode only when none is left.
    if (GridKeyFunc) {
      GridKeyFunc(view, 27);
    } else {
      CancelGridMode(view, 27);
    }
  }
  return 1;
}

// Installs the handlers through which the mode receives clicks and keys, and shrinks the grid
// window until CancelGridMode undoes both.
void EnterMode(ViewFunction left, ViewKeyFunction key, const short *status) {
  LeftGridFunc = left;
  RightGridFunc = GridModeMenu;
  GridKeyFunc = key;
  GridStatus = status;
  DisableGridGizmo();
  DirtyModelWindows();
}

void StartGridToVertex() {
  DeselectAllVertices();
  ShowMarkers();
  GridAlignChoice() = -1;
  EnterMode(GridToVertexClick, CancelGridMode, VertexStatus);
}

// Finds the pointer on the grid's own plane in eye space and brings it back to model space with
// the inverse view matrix. The origin thus slides within the plane and the orientation stays. A
// miss leaves the origin where it was.
void GridToMouseDrag(void *context) {
  View *view = static_cast<View *>(context);
  double p[3], g[3];
  if (!IntersectGrid(view, p)) return;
  TransformCoordinate(p, MatrixInverse(ViewMat(view)), g);
  for (int i = 0; i < 3; ++i) view->gridMatrix[12 + i] = g[i];
}

int GridToMouseClick(View *view) {
  UpdateWindow(view, LEFTMOUSE, GridToMouseDrag, nullptr);
  CancelGridMode(view, 27);
  return 1;
}

void StartGridToMouse() {
  ShowGrid(1);
  GridAlignChoice() = -1;
  EnterMode(GridToMouseClick, CancelGridMode, MouseStatus);
}

void StartGridToVertices() {
  // Hides the grid in 3D views while the vertices are being picked.
  AligningToVertices = 1;
  GridAlignIndex = 0;
  ShowMarkers();
  DeselectAllVertices();
  GridAxisChoice() = -1;
  EnterMode(GridToVerticesClick, GridToVerticesKey, VerticesStatus);
}

void StartGridToPolygon() {
  View *first = ObjectIsolated ? ObjectView(0) : &SceneView[0];
  Polygon *only = ObjectIsolated ? FirstSelectedPolygon() : nullptr;
  // With exactly one polygon selected in an isolated object and a 3D first view, the grid is
  // aligned at once and no mode starts. Otherwise a click must choose the polygon, with the grid
  // hidden meanwhile.
  if (first->threeDee && only && !only->NextSelected) {
    GridToPolygon(first, only);
  } else {
    GridAlignIndex = 0;
    ShowGrid(0);
    EnterMode(GridToPolygonClick, CancelGridMode, PolygonStatus);
  }
  DirtyModelWindows();
  GridAxisChoice() = -1;
}

}  // namespace

void GridAlignChosen() {
  if (GridAlignChoice() == 0) StartGridToPolygon();
  if (GridAlignChoice() == 1) StartGridToVertices();
}

void GridOriginChosen() {
  if (GridOriginChoice() == 0) StartGridToVertex();
  if (GridOriginChoice() == 1) StartGridToMouse();
}

// The common way out of the modes, used after success as well as on Escape. Any other key returns
// 0 and changes nothing. The saved marker setting is put back only if a mode had switched it.
int CancelGridMode(View *, int key) {
  if (key != 27) return 0;
  ToolDispatch.ClearGridControl();
  GridOriginChoice() = -1;
  ShowGrid(1);
  EnableGridGizmo();
  if (GridGizmo) DirtyWindow(GridGizmo);
  AligningToVertices = 0;
  GridAlignIndex = 0;
  if (ObjectIsolated) DeselectAllVertices();
  if (markersSwitched) {
    ShowVertices = savedShowVertices;
    markersSwitched = 0;
  }
  return 1;
}

int GridToVertexClick(View *view) {
  Vertex *v = SelectSingleVertex(view);
  if (!v) return 1;
  double *g = view->gridMatrix;
  if (!ObjectIsolated) {
    // In a scene the origin itself goes to the vertex.
    for (int i = 0; i < 3; ++i) g[12 + i] = v->Coordinate[i];
  } else {
    double eye[3], plane[4];
    TransformCoordinate(v->Coordinate, ViewMat(view), eye);
    CalcEyePlane(view, plane);
    // In an isolated object the grid moves only along its normal until its plane passes through
    // the vertex: at a distance of 3 the origin moves 3 along the third row and keeps its place
    // sideways.
    double d = DistanceFromPointToPlane(eye, plane);
    for (int i = 0; i < 3; ++i) g[12 + i] += d * g[8 + i];
  }
  ShowGrid(1);
  CancelGridMode(view, 27);
  return 1;
}

int GridToVerticesClick(View *view) {
  if (!view->threeDee) {
    RingBell();
    return 1;
  }
  Vertex *v = SelectSingleVertex(view);
  if (!v) {
    RingBell();
    return 1;
  }
  // A vertex at exactly the same position as an earlier pick is refused, since two equal points
  // cannot define a plane.
  for (int i = 0; i < GridAlignIndex; ++i)
    if (memcmp(GridAlign[i], v->Coordinate, sizeof GridAlign[i]) == 0) {
      RingBell();
      return 1;
    }
  memcpy(GridAlign[GridAlignIndex++], v->Coordinate, sizeof GridAlign[0]);
  // GridAlign is full at three. CancelGridMode sets the index back to 0, so the next pick cannot
  // write past the array.
  if (GridAlignIndex == 3) {
    // Fails for points that give no plane, such as (0,0,0), (1,0,0) and (2,0,0); the grid then
    // stays as it was.
    if (!GridFromThreePoints(view)) {
      TellUser(41);
      GridAlignChoice() = -1;
    } else {
      view->axis = -1;
    }
    ShowVertices = 0;
    CancelGridMode(view, 27);
  }
  DirtyModelWindows();
  return 1;
}

// Escape steps back one pick at a time and ends the mode only when nothing is picked. Other keys
// are swallowed.
int GridToVerticesKey(View *view, int key) {
  if (key != 27) return 1;
  if (GridAlignIndex == 0) {
    GridAlignChoice() = -1;
    ShowVertices = 0;
    CancelGridMode(view, 27);
  } else {
    --GridAlignIndex;
    DirtyModelWindows();
  }
  return 1;
}

// A click in a flat view ends the mode, while one that misses in a 3D view only rings the bell and
// lets the user try again.
int GridToPolygonClick(View *view) {
  if (!view->threeDee) {
    RingBell();
    ShowGrid(1);
    CancelGridMode(view, 27);
    return 1;
  }
  if (ObjectIsolated) {
    if (Polygon *p = SelectSinglePolygon(view)) {
      GridToPolygon(view, p);
      ShowGrid(1);
      CancelGridMode(view, 27);
      return 1;
    }
  } else if (WorkPoly *w = SelectScenePolygon(view)) {
    GridToScenePolygon(view, w);
    // Released only after GridToScenePolygon has read its beads; w must not be used from here on.
    FreeSceneSelectPoly();
    ShowGrid(1);
    CancelGridMode(view, 27);
    return 1;
  }
  RingBell();
  return 1;
}

// The first pick becomes the origin. The y row comes from the edge from first to second pick, the
// x row from the one from third back to first.
int GridFromThreePoints(View *view) {
  double a[3], b[3], c[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = GridAlign[1][i] - GridAlign[0][i];
    b[i] = GridAlign[0][i] - GridAlign[2][i];
  }
  if (!DoubleCross(a, b, c)) return 0;
  SetRows(view->gridMatrix, b, a, c, GridAlign[0]);
  return 1;
}

// Uses the first edge that has a length, the last bead pairing with the first. For beads at
// (0,0,0), (0,0,0) and (2,0,0) the first edge is skipped and the second gives direction (1,0,0).
// Returns 0 if no edge has a length or the alignment fails.
int GridToPolygon(View *view, Polygon *polygon) {
  for (PolygonBead *b = polygon->FirstBead; b; b = b->Next) {
    PolygonBead *next = b->Next ? b->Next : polygon->FirstBead;
    double e[3];
    for (int i = 0; i < 3; ++i) e[i] = next->Vertex->Coordinate[i] - b->Vertex->Coordinate[i];
    if (!Normalise(e)) continue;
    double n[3] = {polygon->Normal[0], polygon->Normal[1], polygon->Normal[2]};
    return AlignAlong(view, e, n, b->Vertex->Coordinate);
  }
  return 0;
}

int GridToScenePolygon(View *view, WorkPoly *polygon) {
  // The normal is computed here first, as the alignment below reads it; without one the grid is
  // left alone.
  if (!CalcWorkPolyNormal(polygon)) return 0;
  for (WorkPolyBead *b = polygon->FirstBead; b; b = b->Next) {
    WorkPolyBead *next = b->Next ? b->Next : polygon->FirstBead;
    double e[3];
    for (int i = 0; i < 3; ++i) e[i] = next->Coordinate[i] - b->Coordinate[i];
    if (!Normalise(e)) continue;
    double n[3] = {polygon->Normal[0], polygon->Normal[1], polygon->Normal[2]};
    return AlignAlong(view, e, n, b->Coordinate);
  }
  return 0;
}
