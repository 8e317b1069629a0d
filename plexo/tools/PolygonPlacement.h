// Moving and aligning the selected polygons: the vertices a move carries
// (split from unselected polygons that share them) and the position
// controller's functions of the move.
#pragma once

struct Vertex;

// The vertices being moved, chained through DetachChain, each with its
// position before the move in SavedCoordinate.
extern Vertex *DetachedVertices;

void DetachSelectedPolygons();
// The headless half of MovePolygons: checks, undo copy and detach; 0 when
// nothing is selected.
int StartPolygonMove();
void ApplyPolygonMove(const double *matrix, int why);
void PolygonMoveCentre(double centre[3]);
int PolygonMoveTouch(const double *plane, double *distance);
void FinishPolygonMove();
void AlignPolygons(int how);
void CancelPolygonMove();
