// Picking and interactive selection: a left press in a model view clicks
// (picks what lies under the mouse) or drags a box (selects what lies in
// it). Picks run a select pass of the model drawing, whose callbacks
// project every vertex or clipped polygon to the window.
#pragma once

struct View;
struct Vertex;
struct Polygon;
struct Object;
struct Branch;
struct WorkPoly;

extern float SelectTransform[16], SelectProjection[16], SelectMatrix[16];
extern Branch *ClickedBranch;
extern float ClickedBranchMatrix[16];

// mode 0 polygons, 1 vertices, 2 scene objects.
void SelectThings(View *view, int mode);
void DragBox(int x, int y, int width, int height, int square);
void GetSelectMatrices();
int CheckBoundingBox(const float *matrix, const double *a, const double *b);
Vertex *SelectSingleVertex(View *view);
void DeselectVertices(View *view);
Polygon *SelectSinglePolygon(View *view);
// A click on a polygon while the whole scene is shown: its corners in scene
// coordinates, or null. The polygon is ours; it lasts until the next call
// or FreeSceneSelectPoly().
WorkPoly *SelectScenePolygon(View *view);
void FreeSceneSelectPoly();
Object *SelectSingleObject(View *view);
void BackfaceCheck(Polygon *polygon);
int FloatsAreVeryClose(float a, float b);
// The pick state the drag box leaves: whether the last press was a box.
int LastPressWasBox();
