// Mirror images of the selected polygons in a coordinate plane through the
// origin or in the construction-grid plane of a view.
#pragma once

struct View;
struct Vertex;

// The plane `how` 3 reflects in (set from the grid by MirrorPolygons).
extern double MirrorPlane[4];

// how 0, 1, 2 negate x, y or z; 3 reflects in MirrorPlane.
void ReflectVertex(Vertex *vertex, int how);
void MirrorPolygons(View *view, int how);
