/*
 * Builds and reshapes polygons held as linked lists of corners, then turns them into model
 * polygons. Corners are appended in order, and their winding gives the normal that the convex
 * split relies on. The split cuts triangles off a polygon and hangs them below it, and the
 * functions that count, add and free a tree follow the same FirstChild and Next links. Adding a
 * tree to the model leaves the tree itself in place, so it still has to be freed.
 */
#include "store/WorkPolygons.h"

#include <cmath>
#include <cstring>

#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/Structure.h"
#include "toolkit/Maths.h"

namespace {

void ToFloat(const double *in, float *out) {
  for (int i = 0; i < 3; i++) out[i] = static_cast<float>(in[i]);
}

void Subtract(const float *a, const float *b, float *out) {
  for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}

float DotF(const float *a, const float *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The corner list is open at both ends, so this and PreviousCorner close the ring; going back from
// the first corner walks the whole list.
WorkPolyBead *NextCorner(WorkPoly *poly, WorkPolyBead *bead) { return bead->Next ? bead->Next : poly->FirstBead; }

WorkPolyBead *PreviousCorner(WorkPoly *poly, WorkPolyBead *bead) {
  return bead->Prev ? bead->Prev : LastWorkPolyBead(poly->FirstBead);
}

// Needs poly->Normal to be set. Seen against the normal, a counterclockwise turn gives a cross
// product along it and is convex; a straight corner gives 0 and also counts as not concave.
void Classify(WorkPoly *poly, WorkPolyBead *bead) {
  float b[3], p[3], n[3], e1[3], e2[3], cross[3];
  ToFloat(bead->Coordinate, b);
  ToFloat(PreviousCorner(poly, bead)->Coordinate, p);
  ToFloat(NextCorner(poly, bead)->Coordinate, n);
  Subtract(n, b, e1);
  Subtract(p, b, e2);
  Crossf(e1, e2, cross);
  bead->Concave = DotF(poly->Normal, cross) < 0.0f;
}

// No other corner lies inside or on the triangle (p, b, n).
bool IsEar(WorkPoly *poly, WorkPolyBead *pb, WorkPolyBead *bb, WorkPolyBead *nb) {
  float p[3], b[3], n[3], edge[3], side[3][3], origin[3][3];
  ToFloat(pb->Coordinate, p);
  ToFloat(bb->Coordinate, b);
  ToFloat(nb->Coordinate, n);
  Subtract(p, n, edge);
  // Normal times edge points into the triangle, as its corners run counterclockwise about the
  // normal. Each side vector belongs to the origin of the same index, the start of its edge: n, p
  // and b.
  Crossf(poly->Normal, edge, side[0]);
  Subtract(b, p, edge);
  Crossf(poly->Normal, edge, side[1]);
  Subtract(n, b, edge);
  Crossf(poly->Normal, edge, side[2]);
  memcpy(origin[0], n, sizeof(n));
  memcpy(origin[1], p, sizeof(p));
  memcpy(origin[2], b, sizeof(b));
  for (WorkPolyBead *other = NextCorner(poly, nb); other != pb; other = NextCorner(poly, other)) {
    float q[3], d[3];
    ToFloat(other->Coordinate, q);
    bool inside = true;
    for (int i = 0; i < 3 && inside; i++) {
      Subtract(q, origin[i], d);
      // With >= a corner lying exactly on an edge, or at the same place as p, b or n, also
      // prevents the cut.
      inside = DotF(d, side[i]) >= 0.0f;
    }
    if (inside) return false;
  }
  return true;
}

WorkPolyBead *CopyCorner(WorkPolyBead *source) {
  WorkPolyBead *copy = NewWorkPolyBead();
  CopyWorkPolyBeadInfo(copy, source);
  return copy;
}

// Cuts the ear at b off into a new triangle that becomes the first child.
void CutEar(WorkPoly *poly, WorkPolyBead *p, WorkPolyBead *b, WorkPolyBead *n) {
  // Must come before b is unlinked and its Next cleared, or the polygon would lose its list when b
  // is the first corner.
  if (poly->FirstBead == b) poly->FirstBead = n;
  if (b->Prev) b->Prev->Next = b->Next;
  if (b->Next) b->Next->Prev = b->Prev;
  b->Next = b->Prev = nullptr;

  WorkPoly *triangle = NewWorkPoly();
  CopyWorkPolyInfo(triangle, poly);
  // The new triangle takes over the earlier children, so successive cuts form a chain that gets
  // one level deeper each time, not a row of siblings.
  triangle->FirstChild = poly->FirstChild;
  if (triangle->FirstChild) triangle->FirstChild->Parent = triangle;
  poly->FirstChild = triangle;
  triangle->Parent = poly;
  // b itself moves into the triangle, but p and n remain corners of the polygon, so the triangle
  // gets copies of them.
  WorkPolyBead *corners[3] = {CopyCorner(p), b, CopyCorner(n)};
  triangle->FirstBead = corners[0];
  for (int i = 0; i < 3; i++) {
    corners[i]->Prev = i > 0 ? corners[i - 1] : nullptr;
    corners[i]->Next = i < 2 ? corners[i + 1] : nullptr;
  }
}

int CountCorners(WorkPoly *poly, int *concave) {
  int corners = 0;
  *concave = 0;
  for (WorkPolyBead *bead = poly->FirstBead; bead; bead = bead->Next) {
    corners++;
    if (bead->Concave) (*concave)++;
  }
  return corners;
}

void AddOne(WorkPoly *poly, Texture *texture, int doubleSided, const double *matrix) {
  if (!poly->FirstBead) return;
  PolygonBead *beads = nullptr;
  for (WorkPolyBead *corner = poly->FirstBead; corner; corner = corner->Next) {
    double position[3];
    if (matrix)
      TransformCoordinate(corner->Coordinate, matrix, position);
    else
      memcpy(position, corner->Coordinate, sizeof(position));
    PolygonBead *bead = AddPolygonBead(&beads, AddVertex(position[0], position[1], position[2]));
    if (texture) {
      bead->TextureCoord[0] = corner->TextureCoord[0];
      bead->TextureCoord[1] = corner->TextureCoord[1];
    }
  }
  Polygon *polygon = AddPolygon(beads, nullptr);
  if (texture) {
    polygon->Texture = texture;
    polygon->TextureMaterial = *CurrentMaterial();
  }
  if (doubleSided) {
    Polygon *back = CopyOfPolygon(polygon);
    ReversePolygon(back);
    LinkPolygon(back, nullptr);
  }
}

}  // namespace

// With a null position the corner keeps the coordinates that NewWorkPolyBead gave it.
WorkPolyBead *AddToWorkPoly(WorkPoly *poly, const double *position) {
  WorkPolyBead *bead = NewWorkPolyBead();
  if (position) memcpy(bead->Coordinate, position, sizeof(bead->Coordinate));
  if (!poly->FirstBead) {
    poly->FirstBead = bead;
  } else {
    WorkPolyBead *last = LastWorkPolyBead(poly->FirstBead);
    last->Next = bead;
    bead->Prev = last;
  }
  return bead;
}

WorkPolyBead *LastWorkPolyBead(WorkPolyBead *bead) {
  while (bead && bead->Next) bead = bead->Next;
  return bead;
}

// Swaps the two links of each corner, so the last one visited becomes the first. Normal is not
// touched and has to be calculated again to fit the new winding.
void ReverseWorkPoly(WorkPoly *poly) {
  WorkPolyBead *bead = poly->FirstBead, *last = nullptr;
  while (bead) {
    WorkPolyBead *next = bead->Next;
    bead->Next = bead->Prev;
    bead->Prev = next;
    last = bead;
    bead = next;
  }
  poly->FirstBead = last;
}

void CopyWorkPolyInfo(WorkPoly *destination, WorkPoly *source) {
  memcpy(destination->Normal, source->Normal, sizeof(source->Normal));
}

void CopyWorkPolyBeadInfo(WorkPolyBead *destination, WorkPolyBead *source) {
  memcpy(destination->Coordinate, source->Coordinate, sizeof(source->Coordinate));
  memcpy(destination->TextureCoord, source->TextureCoord, sizeof(source->TextureCoord));
}

int PolysInWorkPoly(WorkPoly *tree) {
  int count = 0;
  for (WorkPoly *poly = tree; poly; poly = poly->Next) count += 1 + PolysInWorkPoly(poly->FirstChild);
  return count;
}

// Sums a term for each edge, so no single corner decides the result and concave outlines work too.
// The square (0,0), (1,0), (1,1), (0,1) in the xy plane sums to (0,0,2), twice its area, and gives
// the normal (0,0,1). Returns 0 and leaves Normal alone when there are no corners or the sum is
// zero.
int CalcWorkPolyNormal(WorkPoly *poly) {
  if (!poly->FirstBead) return 0;
  float n[3] = {0, 0, 0};
  for (WorkPolyBead *bead = poly->FirstBead; bead; bead = bead->Next) {
    float a[3], b[3];
    ToFloat(bead->Coordinate, a);
    ToFloat(NextCorner(poly, bead)->Coordinate, b);
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  float squared = DotF(n, n);
  if (squared == 0.0f) return 0;
  float length = std::sqrt(squared);
  for (int i = 0; i < 3; i++) poly->Normal[i] = n[i] / length;
  return 1;
}

// On failure plane is left unwritten.
int CalcWorkPolyPlane(WorkPoly *poly, double *plane) {
  if (!CalcWorkPolyNormal(poly)) return 0;
  for (int i = 0; i < 3; i++) plane[i] = poly->Normal[i];
  CalcPlaneD(plane, poly->FirstBead->Coordinate);
  return 1;
}

// Cuts ears only beside concave corners and stops when none is left, so the remainder can have
// more than three corners. The L shape (0,0), (2,0), (2,1), (1,1), (1,2), (0,2) is concave at
// (1,1): the ears at (2,1) and then (2,0) go, and four corners remain. PolysInWorkPoly then counts
// 3.
void MakeWorkPolyConvex(WorkPoly *poly) {
  CalcWorkPolyNormal(poly);
  for (WorkPolyBead *bead = poly->FirstBead; bead; bead = bead->Next) Classify(poly, bead);
  int concave;
  int corners = CountCorners(poly, &concave);
  while (concave > 0 && corners > 3) {
    bool cut = false;
    for (WorkPolyBead *b = poly->FirstBead; b && !cut; b = b->Next) {
      WorkPolyBead *p = PreviousCorner(poly, b), *n = NextCorner(poly, b);
      if (b->Concave || !(p->Concave || n->Concave) || !IsEar(poly, p, b, n)) continue;
      CutEar(poly, p, b, n);
      // Only p and n have a new neighbour, so the marks of the other corners still hold.
      Classify(poly, p);
      Classify(poly, n);
      cut = true;
    }
    if (!cut) break;  // no ear to be found
    corners = CountCorners(poly, &concave);
  }
}

void AddWorkPolyToModel(WorkPoly *tree, Texture *texture, int doubleSided, const double *matrix) {
  for (WorkPoly *poly = tree; poly; poly = poly->Next) {
    AddWorkPolyToModel(poly->FirstChild, texture, doubleSided, matrix);
    AddOne(poly, texture, doubleSided, matrix);
  }
}

// Takes the siblings of the given polygon along with it. Each link is read before the record that
// holds it is freed.
void FreeWorkPoly(WorkPoly *tree) {
  while (tree) {
    WorkPoly *next = tree->Next;
    FreeWorkPoly(tree->FirstChild);
    WorkPolyBead *bead = tree->FirstBead;
    while (bead) {
      WorkPolyBead *following = bead->Next;
      FreeWorkPolyBeadRecord(bead);
      bead = following;
    }
    FreeWorkPolyRecord(tree);
    tree = next;
  }
}
