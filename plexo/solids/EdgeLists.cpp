// Edge lists: beads in a doubly linked, non-circular list (a closed curve is
// only a flag), and the clicks that select, insert and add beads.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/WindowManager.h"
#include "solids/Sweeper.h"
#include "views/EyeLine.h"
#include "toolkit/Maths.h"

namespace {

double Distance2(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// The distance of the click from a bead: pixels from the mouse with a view
// (the largest double when the bead is off screen), else model distance.
double ClickDistance(View *view, const Ebead *bead, const double point[3]) {
  if (!view) return DistanceBetweenCoords(point, bead->Point);
  // Screen is filled in by ElistBeadClick, which must have run for this view first. Its third
  // element is a flag: 0 for a projected bead, nonzero for one off screen.
  if (bead->Screen[2] != 0.0) return DBL_MAX;
  return Distance2(MouseX, MouseY, bead->Screen[0], bead->Screen[1]);
}

void InitElist(Elist *list, int basis) {
  list->First = list->Current = nullptr;
  list->Closed = 0;
  list->Basis = basis;
  list->Smoothness = 1;
}

}  // namespace

// Overwrites the bead, mesh and cap pointers without freeing anything, so it is meant for a record
// that owns nothing yet.
void InitialiseSweep(SweepRecord *s) {
  InitElist(&s->PathList, BSpline);
  InitElist(&s->ProfileList, MSpline);
  s->HasRefNormal = 0;
  s->HasPlaneNormal = 0;
  s->NeedsRebuild = 1;
  s->ApplyTexture = 0;
  s->Sideways = 0;
  s->InsideOut = 0;
  s->DoubleSided = 0;
  s->CapEnds = 1;
  s->CircularPath = 0;
  s->Sides = 4;
  s->TextureStretch = 1.0f;
  s->RepeatFactor = 1.0f;
  s->Mesh = nullptr;
  s->MeshCells = 0;
  s->Caps = nullptr;
  s->ProfileGridSize = 9;
}

// Frees the beads only: the closed flag, basis and smoothness of the list stay as they are.
void ResetElist(Elist *list) {
  Ebead *b = list->First;
  while (b) {
    Ebead *next = b->Next;
    Free(b);
    b = next;
  }
  list->First = list->Current = nullptr;
}

Ebead *NewEbead(const double point[3]) {
  Ebead *b = static_cast<Ebead *>(Allocate(sizeof(Ebead)));
  // Zeroing leaves the links null and CurvePoint 0, so a new bead is an unlinked corner until the
  // caller changes it.
  memset(b, 0, sizeof *b);
  memcpy(b->Point, point, sizeof b->Point);
  return b;
}

Ebead *PrependEbead(Elist *list, const double point[3]) {
  Ebead *b = NewEbead(point);
  b->Next = list->First;
  if (list->First) list->First->Prev = b;
  list->First = list->Current = b;
  return b;
}

Ebead *AppendEbead(Elist *list, const double point[3]) {
  Ebead *b = NewEbead(point);
  if (!list->First) {
    list->First = b;
  } else {
    Ebead *last = LastElistBead(list);
    last->Next = b;
    b->Prev = last;
  }
  list->Current = b;
  return b;
}

Ebead *InsertEbeadAfter(Elist *list, Ebead *after, const double point[3]) {
  // Walks the list to prove that the bead belongs to it. A null or foreign bead ends in the error
  // below with the list unchanged.
  Ebead *a = list->First;
  while (a && a != after) a = a->Next;
  if (!a) {
    fprintf(stderr, "InsertEbeadAfter: point not found!\n");
    return nullptr;
  }
  Ebead *b = NewEbead(point);
  b->Prev = a;
  b->Next = a->Next;
  if (a->Next) a->Next->Prev = b;
  a->Next = b;
  list->Current = b;
  return b;
}

void ElistDelete(Elist *list) {
  Ebead *b = list->Current;
  if (!b) return;
  // The selection moves to the following bead, or to the previous one at the end of the list, and
  // becomes null when the only bead goes. It has to be chosen before the bead is freed.
  list->Current = b->Next ? b->Next : b->Prev;
  if (b->Prev)
    b->Prev->Next = b->Next;
  else
    list->First = b->Next;
  if (b->Next) b->Next->Prev = b->Prev;
  Free(b);
}

int ElistLength(const Elist *list) {
  int n = 0;
  for (Ebead *b = list->First; b; b = b->Next) ++n;
  return n;
}

Ebead *LastElistBead(const Elist *list) {
  Ebead *b = list->First;
  while (b && b->Next) b = b->Next;
  return b;
}

// Finds the bead under the click without selecting it. With a view it also refreshes the screen
// position of every bead, on which ElistEdgeClick and ClickDistance depend.
Ebead *ElistBeadClick(View *view, Elist *list, const double point[3], double tolerance) {
  Ebead *kept = nullptr;
  double best = DBL_MAX;
  for (Ebead *b = list->First; b; b = b->Next) {
    if (view) {
      double out[3];
      if (Calc2dOf(view, b->Point, out)) {
        b->Screen[0] = out[0];
        b->Screen[1] = out[1];
        b->Screen[2] = 0.0;
      } else {
        b->Screen[2] = -1.0;
      }
    }
    double d = ClickDistance(view, b, point);
    // Within the tolerance the current bead wins over the others. With a tolerance of 5, the
    // current bead at distance 4 scores -1 and beats another at distance 1.
    if (d < tolerance && b == list->Current) d -= tolerance;
    if (d < best) {
      best = d;
      kept = b;
    }
  }
  return kept && best < tolerance ? kept : nullptr;
}

Ebead *ElistEdgeClick(View *view, Elist *list, const double point[3]) {
  for (Ebead *a = list->First; a; a = a->Next) {
    // The closing edge runs from the last bead back to the first. A closed list of one bead has no
    // edge.
    Ebead *b = a->Next ? a->Next : (list->Closed && a != list->First ? list->First : nullptr);
    if (!b) break;
    double length, sum;
    if (view) {
      if (a->Screen[2] != 0.0 || b->Screen[2] != 0.0) continue;
      length = Distance2(a->Screen[0], a->Screen[1], b->Screen[0], b->Screen[1]);
      sum = Distance2(MouseX, MouseY, a->Screen[0], a->Screen[1]) +
            Distance2(MouseX, MouseY, b->Screen[0], b->Screen[1]);
    } else {
      length = DistanceBetweenCoords(a->Point, b->Point);
      sum = DistanceBetweenCoords(point, a->Point) + DistanceBetweenCoords(point, b->Point);
    }
    // The click is on the edge when going through it is less than 0.5 percent longer than the edge
    // itself. On an edge of 100 pixels that allows about 5 pixels sideways at the middle, but only
    // 0.25 beyond either end. The zero checks come first to avoid the division.
    if (length == 0 || sum == 0 || sum / length >= 1.005) continue;
    if (!view) return InsertEbeadAfter(list, a, point);
    double dx = MouseX - a->Screen[0], dy = MouseY - a->Screen[1];
    // The fraction along the edge is measured on the axis where the click lies further from a.
    // With a at (100, 100), b at (300, 150) and the mouse at (200, 125), t is 100 / 200 = 0.5, and
    // the new bead goes halfway between the two model points.
    double t = std::fabs(dx) > std::fabs(dy) ? dx / (b->Screen[0] - a->Screen[0])
                                             : dy / (b->Screen[1] - a->Screen[1]);
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = a->Point[i] + t * (b->Point[i] - a->Point[i]);
    return InsertEbeadAfter(list, a, p);
  }
  return nullptr;
}

// Tries a bead first, then an edge, and only then adds a bead at the nearer end, or at the tail
// when both are equally far. ElistBeadClick has to come first, because the later steps use the
// screen positions it stores.
Ebead *ElistClick(View *view, Elist *list, const double point[3], double tolerance) {
  if (Ebead *hit = ElistBeadClick(view, list, point, tolerance)) {
    list->Current = hit;
    return hit;
  }
  if (Ebead *inserted = ElistEdgeClick(view, list, point)) return inserted;
  if (!list->First) return AppendEbead(list, point);
  // Remembered before adding, since both calls below move Current to the new bead, which then
  // takes over the corner or curve kind of the old one.
  Ebead *before = list->Current;
  double first = ClickDistance(view, list->First, point);
  double last = ClickDistance(view, LastElistBead(list), point);
  Ebead *b = first < last ? PrependEbead(list, point) : AppendEbead(list, point);
  if (before) b->CurvePoint = before->CurvePoint;
  return b;
}

void ForEachEbead(Elist *list, void (*function)(const double point[3], int isCurrent)) {
  // The next link is read after the call, so the function must not free the bead it is given.
  for (Ebead *b = list->First; b; b = b->Next) function(b->Point, b == list->Current);
}
