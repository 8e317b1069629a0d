// Slicing the selected polygons by a view's grid plane: the pieces in front
// stay selected, with vertices of their own along the cut.
#pragma once

struct View;
struct Polygon;
struct Vertex;

// 1 when the vertex lies on the plane's positive side or in it; and the
// opposite.
int InfrontCheck(Vertex *vertex, const double *plane);
int BehindCheck(Vertex *vertex, const double *plane);
// Cuts a polygon with corners on both sides into two, or copies one lying
// wholly on one side; Flag and CopyLink say which piece is which.
void SlicePolygon(Polygon *polygon, const double *plane);
void SlicePolygons(View *view);
// The same by a given plane.
void SlicePolygonsByPlane(const double *plane);
