// The box of a set of points, grown one point at a time, and where a chain
// of vertices stands against a plane.
#pragma once

struct Vertex;

// With no point, resets the corners to an empty box (the largest finite
// double and its negative); else extends them by the point.
void FindVRange(const double *point, double *min, double *max);

// The middle of the box of the vertices from `first` on, following `next`.
void ChainCentre(Vertex *first, Vertex *Vertex::*next, double centre[3]);
// The "touch the grid" rule of the position controller's tools: the signed
// distance to the plane of the vertex nearest to it (the first of equal
// ones); 0 when vertices lie on both sides (a vertex in the plane counts as
// on the positive side), else 1.
int ChainTouch(Vertex *first, Vertex *Vertex::*next, const double *plane, double *distance);
