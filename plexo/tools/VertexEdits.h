// The vertex editing commands, the model side: deleting unused vertices,
// moving the selected ones, sticking them to a plane, joining them into one
// and amalgamating those closer than a tolerance.
#pragma once

struct Vertex;

void DeleteUnusedVertices();
void JoinVertices();
void StickVerticesToPlane(const double *plane);

// A move: splits the selected vertices from polygons of other levels of
// detail (and from sub-polygons), keeps their positions; 0 when nothing is
// selected. Then the position controller's functions.
int StartVertexMove();
int SplitVertexClashes();
void ApplyVertexMove(const double *matrix, int why);
void CancelVertexMove();
void FinishVertexMove();
void SelectedVerticesCentre(double centre[3]);
int SelectedVerticesTouch(const double *plane, double *distance);

// Amalgamation: the vertices with a close neighbour, sorted by x.
struct Amalgamation {
  Vertex **sorted = nullptr;
  int count = 0;
  double gap = 1.0;
};
// 0 when the object has no vertices.
int StartAmalgamation(Amalgamation *a);
void FreeAmalgamation(Amalgamation *a);
// Selects every vertex that has a neighbour closer than radius x 0.001 x
// gap and chains each group from its first vertex through DetachChain.
void MarkAmalgamation(Amalgamation *a);
// Merges each group's selected vertices into its first at their mean.
void DoAmalgamation(Amalgamation *a);
