// The grid control window ("grid gizmo"): the grid's switches and scale, its
// axis and offset, and the modes that align it to the model.
#pragma once

struct Window;
struct View;
struct Polygon;
struct WorkPoly;

extern Window *GridGizmo;
// 1 while the window is shrunk (a texture-mapping tool runs).
extern int GridGizmoDisabled;
extern int GridGizmoOpened, GridX, GridY;  // its left and top edges

void OpenGridGizmo();
void FreeGridGizmo();
void CheckGridGizmo(int device, short value);
void DisableGridGizmo();
void EnableGridGizmo();
// The grid's scale or the mode changed: redraw the window, clear its choices.
void DirtyGrid();

// The window's handlers and modes, for its gadgets and for tests.
const char *GridSizeText(int user);
void GridScaleChanged(int id, int delta);
// The axis, align and origin choices (-1 none) and the rotation kind.
int &GridAxisChoice();
int &GridAlignChoice();
int &GridOriginChoice();
int &GridRotateKind();
double GridDialAngle();
char *GridOffsetText();
char *GridAngleText();
void GridAxisChosen();
void GridOffsetReturn();
void GridAngleReturn();
void GridAlignChosen();
void GridOriginChosen();
// The dial's reading for a pointer (dx, dy) from its centre: 0 when either
// offset is 0 (the dial does not change), else 1 and the whole degrees.
int GridDialReading(double dx, double dy, int *angle);
int CancelGridMode(View *view, int key);
int GridToVerticesClick(View *view);
int GridToVerticesKey(View *view, int key);
int GridToVertexClick(View *view);
int GridToPolygonClick(View *view);
int GridFromThreePoints(View *view);
int GridToPolygon(View *view, Polygon *polygon);
int GridToScenePolygon(View *view, WorkPoly *polygon);
