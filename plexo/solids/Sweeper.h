// The sweeper's shared data: edge lists of beads (the path and the profile),
// the sweep record that turns them into a mesh, and the edge-list edits,
// clicks, curve tracing and drawing that both sweeper windows use.
#pragma once

struct View;
struct WorkPoly;

struct Ebead {
  Ebead *Prev, *Next;
  double Point[3];
  double Screen[3];  // window x, y of the last click's projection; z -1 when off screen
  int CurvePoint;    // 0 corner, else smooth
};

const int BSpline = 0, MSpline = 1;

struct Elist {
  Ebead *First;
  Ebead *Current;
  int Closed;
  int Basis;       // BSpline or MSpline
  int Smoothness;  // 0 low, 1 normal, 2 high
};

// One cell of the sweep mesh: the quad that starts at this profile point
// placed at this path point.
struct SweepCell {
  double Pos[3];
  double End[3];
  float U, V;
  float FaceNormal[3];
  float CornerNormal[4][3];
  unsigned char Used;
  unsigned char CreaseFlags;  // 1 a path crease in this column, 2 a profile crease in this row
};

const int PathCrease = 1, ProfileCrease = 2;

struct SweepRecord {
  Elist PathList;
  Elist ProfileList;
  int HasRefNormal;
  double RefNormal[3];
  int HasPlaneNormal;
  double PlaneNormal[3];
  int PathCount;
  int ProfileCount;
  int MeshRows;
  int PolygonCount;
  int NeedsRebuild;
  int ApplyTexture;
  int Sideways;
  int InsideOut;
  int DoubleSided;
  int CapEnds;
  int CircularPath;
  int PathPlanar;
  int Sides;
  float TextureStretch;
  float RepeatFactor;
  SweepCell **Mesh;
  unsigned MeshCells;  // cells the mesh's block holds; kept from build to build
  WorkPoly *Caps;
  int ProfileGridSize;
};

typedef void (*EmitFunction)(const double point[3], void *data);

void InitialiseSweep(SweepRecord *sweep);
void ResetElist(Elist *list);
Ebead *NewEbead(const double point[3]);
Ebead *PrependEbead(Elist *list, const double point[3]);
Ebead *AppendEbead(Elist *list, const double point[3]);
Ebead *InsertEbeadAfter(Elist *list, Ebead *bead, const double point[3]);
void ElistDelete(Elist *list);
int ElistLength(const Elist *list);
Ebead *LastElistBead(const Elist *list);
// With a view, distances are window pixels from the mouse; without one,
// distances from the point in the list's own units.
Ebead *ElistBeadClick(View *view, Elist *list, const double point[3], double tolerance);
Ebead *ElistEdgeClick(View *view, Elist *list, const double point[3]);
Ebead *ElistClick(View *view, Elist *list, const double point[3], double tolerance);
void ForEachEbead(Elist *list, void (*function)(const double point[3], int isCurrent));

// The curve's points in order ("B-spline" or "M-spline"); nothing for fewer
// than two beads.
void TraceElistCurve(const Elist *list, EmitFunction emit, void *data);
// Flattens one cubic piece, emitting the start point of each flat enough part.
void FlattenBezier(const float c0[3], const float c1[3], const float c2[3], const float c3[3], int smoothness,
                   EmitFunction emit, void *data);

// Drawing (current window).
void DrawElist(View *view, const Elist *list);
void ProfileMouseToCoord(int left, int bottom, int width, int height, float zoom, const float pan[2],
                         double out[3]);
double ProfilePixelSize();
void DrawProfileGrid(float zoom, const float pan[2]);
// Draws the control polygon (grey) and the traced curve (white) of a
// profile in profile units, then a marker of half-size `marker` at each bead.
void DrawProfileCurve(const Elist *list, double marker);

// The volume sweeper's profile view, read by ProfilePixelSize.
extern float ProfileZoom;
extern float ProfilePan[2];
