// Three-point texture projection: the current texture projected along the
// grid's Z axis onto the selected polygons, placed by three handles on the
// grid plane that mark texture coordinates (0, 0), (1, 0) and (0, 1).
#pragma once

struct View;

void ApplyTexture3Point();
void Solve3PointTexture();
int Drag3PointHandle(View *view);
int ThreePointKeyCheck(View *view, int key);
// The lattice and the handles, in every model view while the mode runs.
void DrawTexture3Point(View *view);
// The handles in model space (P0, P1, P2), for the drag and for tests.
double *ThreePointHandle(int index);
// Moves a handle to a model point as a drag does (P0 carries the others).
void MoveThreePointHandle(int index, const double point[3]);
