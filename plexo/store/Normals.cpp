/*
 * Recomputes the geometry derived from the current object's vertices and polygons. GenerateNormals
 * first makes the face normals and deletes polygons that have none, then walks the vertices once,
 * growing the boxes and smoothing the corners round each vertex, and last takes the radius from
 * the finished box. The face normals must be complete before that walk, because smoothing adds up
 * the normals of neighbouring polygons.
 */
#include "store/Normals.h"

#include <cmath>
#include <cstdio>

#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "toolkit/Maths.h"

int SussingRadius = 0;

// Uses Newell's method: summing a term for each edge, with the last corner joined to the first,
// also works for concave outlines. The square (0,0,0), (1,0,0), (1,1,0), (0,1,0) sums to (0,0,2)
// and gives the normal (0,0,1).
int GeneratePolygonNormal(Polygon *polygon) {
  PolygonBead *first = polygon->FirstBead;
  if (!first) return 0;
  double n[3] = {0.0, 0.0, 0.0};
  for (PolygonBead *bead = first; bead; bead = bead->Next) {
    const double *a = bead->Vertex->Coordinate;
    const double *b = (bead->Next ? bead->Next : first)->Vertex->Coordinate;
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  double squared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  // One or two corners, or corners enclosing no area, cancel out to zero; Normal then keeps its
  // old value.
  if (squared == 0.0) return 0;
  double length = std::sqrt(squared);
  for (int i = 0; i < 3; i++) polygon->Normal[i] = static_cast<float>(n[i] / length);
  return 1;
}

namespace {

// The box starts inside out, so the first point added sets both bounds. A box that gets no point
// stays infinite.
void ResetBox(double min[3], double max[3]) {
  for (int i = 0; i < 3; i++) {
    min[i] = HUGE_VAL;
    max[i] = -HUGE_VAL;
  }
}

void ExtendBox(double min[3], double max[3], const double p[3]) {
  for (int i = 0; i < 3; i++) {
    if (p[i] < min[i]) min[i] = p[i];
    if (p[i] > max[i]) max[i] = p[i];
  }
}

// Groups the smooth-lit beads round one vertex: a bead joins the group of a
// seed when its polygon's normal is less than 120 degrees from the seed's and
// it has the seed's light group and sub-object; each group shares the
// normalised sum of its normals.
void SmoothVertex(Vertex *vertex) {
  // The limit is about -0.5. Unit normals at a right angle have dot product 0 and so still join.
  const double joinLimit = std::cos(2.0943951);
  PolygonBead *start = vertex->FirstUse;
  while (start) {
    int count = 0;
    PolygonBead *nextStart = nullptr, *seed = nullptr;
    float sum[3] = {0, 0, 0};
    float seedNormal[3] = {0, 0, 0};
    for (PolygonBead *bead = start; bead; bead = bead->NextUse) {
      Polygon *polygon = bead->Owner;
      // SmoothMark is 0 for a bead not yet grouped, 1 for a member of the group being built and 2
      // once its normal is settled.
      if (polygon->Lighting != Smooth || bead->SmoothMark != 0) continue;
      if (count == 0) {
        count = 1;
        seed = bead;
        for (int i = 0; i < 3; i++) sum[i] = seedNormal[i] = polygon->Normal[i];
        bead->SmoothMark = 1;
      } else if (Dotf(seedNormal, polygon->Normal) > joinLimit &&
                 polygon->LightGroup == seed->Owner->LightGroup &&
                 polygon->SubObject == seed->Owner->SubObject) {
        count++;
        for (int i = 0; i < 3; i++) sum[i] += polygon->Normal[i];
        bead->SmoothMark = 1;
      } else if (!nextStart) {
        // The first bead that does not fit seeds the next pass. Eligible beads before it have
        // joined already, and each pass marks its seed, so the loop ends.
        nextStart = bead;
      }
    }
    start = nextStart;
    if (count == 1) {
      seed->SmoothMark = 2;
      for (int i = 0; i < 3; i++) seed->Normal[i] = sum[i];
    } else if (count >= 2) {
      float squared = sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2];
      // Normals can cancel, as four spread evenly with dot products of -1/3 do; the sum is then
      // stored undivided.
      if (squared != 0.0f) {
        float length = std::sqrt(squared);
        for (int i = 0; i < 3; i++) sum[i] /= length;
      }
      // Starting at the seed is enough, since members were collected from there onwards.
      for (PolygonBead *bead = seed; bead; bead = bead->NextUse) {
        if (bead->SmoothMark != 1) continue;
        bead->SmoothMark = 2;
        for (int i = 0; i < 3; i++) bead->Normal[i] = sum[i];
      }
    }
  }
}

// True when the polygon is a sub-polygon, at any depth, of the ancestor.
bool LiesUnder(Polygon *polygon, Polygon *ancestor) {
  for (polygon = polygon->Parent; polygon; polygon = polygon->Parent)
    if (polygon == ancestor) return true;
  return false;
}

}  // namespace

void GenerateNormals() {
  Object *object = *CurrentObject();
  int bad = 0;
  Polygon *polygon = object->FirstPolygon;
  while (polygon) {
    // Fetched first, because the polygon may be deleted below.
    Polygon *next = polygon->Next;
    if (!GeneratePolygonNormal(polygon)) {
      // Deleting a parent takes its sub-polygons along: skip past them.
      while (next && LiesUnder(next, polygon)) next = next->Next;
      DeletePolygon(polygon, 1);
      bad++;
    }
    polygon = next;
  }
  if (bad) {
    fprintf(debug, "GenerateNormals: %d bad polygons deleted\n", bad);
    MakeConnections();
    object->VertexSelectionChanged = 1;
    object->PolygonSelectionChanged = 1;
  }
  ResetBox(object->Min, object->Max);
  for (SubObject *sub = object->FirstSubObject; sub; sub = sub->Next) ResetBox(sub->Min, sub->Max);
  int vertices = 0;
  for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) {
    vertices++;
    ExtendBox(object->Min, object->Max, vertex->Coordinate);
    for (PolygonBead *bead = vertex->FirstUse; bead; bead = bead->NextUse) {
      SubObject *sub = bead->Owner->SubObject;
      if (sub) ExtendBox(sub->Min, sub->Max, vertex->Coordinate);
      // Marks from an earlier run must be cleared on all the vertex's beads before SmoothVertex,
      // which skips marked ones.
      bead->SmoothMark = 0;
    }
    SmoothVertex(vertex);
  }
  SussingRadius = 1;
  // Without vertices the box is still infinite, so fixed values replace it.
  if (vertices == 0) {
    object->Radius = 10.0;
    for (int i = 0; i < 3; i++) object->Min[i] = object->Max[i] = 0.0;
  } else {
    double sum = 0.0;
    for (int i = 0; i < 3; i++) {
      // Takes the bound farther from the origin on each axis: Min (-3,0,0) and Max (1,4,0) give
      // -3, 4 and 0, so length 5 and radius 5.5.
      double bound = std::fabs(object->Min[i]) > std::fabs(object->Max[i]) ? object->Min[i] : object->Max[i];
      sum += bound * bound;
    }
    object->Radius = std::sqrt(sum) * 1.1;
  }
  SussingRadius = 0;
}
