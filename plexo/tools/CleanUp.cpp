#include "tools/CleanUp.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/Allocator.h"
#include "shell/DisplayServices.h"
#include "shell/ProgramState.h"
#include "store/Accessors.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tools/Selection.h"
#include "views/Normals.h"

int BadStuffDisabled = 0;

void MakeConnections() {
  Object *object = *CurrentObject();
  for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) {
    vertex->FirstUse = nullptr;
    vertex->UseCount = 0;
  }
  for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next) {
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) {
      Vertex *vertex = bead->Vertex;
      bead->NextUse = vertex->FirstUse;
      vertex->FirstUse = bead;
      vertex->UseCount++;
    }
  }
}

void CleanUpObject() {
  Object *object = *CurrentObject();
  if (!object->ConnectionsOK) {
    fprintf(debug, "Connections remade\n");
    SortObject();
    MakeConnections();
    object->ConnectionsOK = 1;
    object->NormalsOK = 0;
    object->VertexSelectionChanged = 1;
    object->PolygonSelectionChanged = 1;
  }
  if (!object->NormalsOK) {
    fprintf(debug, "Normals calculated\n");
    GenerateNormals();
    object->NormalsOK = 1;
  }
  if (object->VertexSelectionChanged) ConnectSelectedVertices();
  if (object->PolygonSelectionChanged) ConnectSelectedPolygons();
}

namespace {

struct SinglePoint {
  float x, y, z;
};

SinglePoint SingleOf(const Vertex *vertex) {
  return {static_cast<float>(vertex->Coordinate[0]), static_cast<float>(vertex->Coordinate[1]),
          static_cast<float>(vertex->Coordinate[2])};
}

bool SamePoint(const SinglePoint &a, const SinglePoint &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

int Order(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A total order even for NaN read from a damaged file (NaN sorts last), so
// that qsort always gets a consistent comparison.
int Order(float a, float b) {
  bool nanA = std::isnan(a), nanB = std::isnan(b);
  if (nanA || nanB) return Order(static_cast<int>(nanA), static_cast<int>(nanB));
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

int VertexCompare(const void *a, const void *b) {
  const Vertex *va = *static_cast<const Vertex *const *>(a);
  const Vertex *vb = *static_cast<const Vertex *const *>(b);
  SinglePoint pa = SingleOf(va), pb = SingleOf(vb);
  if (int order = Order(pa.x, pb.x)) return order;
  if (int order = Order(pa.y, pb.y)) return order;
  if (int order = Order(pa.z, pb.z)) return order;
  return Order(va->UseCount, vb->UseCount);
}

void DeleteDuplicateVertices() {
  MakeConnections();
  Object *object = *CurrentObject();
  unsigned count = 0;
  for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) count++;
  if (count == 0) return;
  Vertex **sorted = static_cast<Vertex **>(Allocate(count * sizeof(Vertex *)));
  unsigned index = 0;
  for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) {
    vertex->Work = 0;
    sorted[index++] = vertex;
  }
  qsort(sorted, count, sizeof(Vertex *), VertexCompare);

  Vertex *keeper = sorted[0];
  SinglePoint keeperPoint = SingleOf(keeper);
  for (index = 1; index < count; index++) {
    Vertex *vertex = sorted[index];
    SinglePoint point = SingleOf(vertex);
    if (SamePoint(point, keeperPoint) && (keeper->UseCount != 0 || vertex->UseCount == 0)) {
      for (PolygonBead *bead = vertex->FirstUse; bead; bead = bead->NextUse) bead->Vertex = keeper;
      vertex->Work = 1;
    } else {
      keeper = vertex;
      keeperPoint = point;
    }
  }
  Vertex *vertex = object->FirstVertex;
  while (vertex) {
    Vertex *next = vertex->Next;
    if (vertex->Work == 1) DeleteVertex(vertex);
    vertex = next;
  }
  Free(sorted);
  SussMinkyPolygons();
  CheckIntegrity();
  MakeConnections();
  object->NormalsOK = 0;
}

namespace {

void AverageTextureCoord(PolygonBead *into, const PolygonBead *a, const PolygonBead *b) {
  into->TextureCoord[0] = (a->TextureCoord[0] + b->TextureCoord[0]) / 2.0f;
  into->TextureCoord[1] = (a->TextureCoord[1] + b->TextureCoord[1]) / 2.0f;
}

// Removes beads whose vertex repeats on the next bead of the ring.
void SussMinkyPolygon(Polygon *polygon) {
  PolygonBead *bead = polygon->FirstBead;
  while (bead) {
    for (;;) {
      PolygonBead *next = bead->Next ? bead->Next : polygon->FirstBead;
      if (next == bead || next->Vertex != bead->Vertex) break;
      if (polygon->Texture) AverageTextureCoord(bead, bead, next);
      if (next != polygon->FirstBead) {
        bead->Next = next->Next;
        FreePolygonBead(next);
        continue;
      }
      // b is the last bead and n the first: drop b and keep n.
      if (polygon->Texture) AverageTextureCoord(next, bead, bead);
      PolygonBead *before = polygon->FirstBead;
      while (before->Next != bead) before = before->Next;
      before->Next = nullptr;
      FreePolygonBead(bead);
      bead = before;
    }
    bead = bead->Next;
  }
}

}  // namespace

void SussMinkyPolygons() {
  for (Polygon *polygon = (*CurrentObject())->FirstPolygon; polygon; polygon = polygon->Next)
    SussMinkyPolygon(polygon);
}

void ChangeObjectRadius(double x, double y, double z) {
  double r = 1.1 * std::sqrt(x * x + y * y + z * z);
  Object *object = *CurrentObject();
  if (object->Radius < r) object->Radius = r;
}

void DisableBadStuff() {
  if (BadStuffDisabled) return;
  DisableSceneBuilder();
  DisableObjectBrowser();
  DisableStructureEditor();
  DisableTextureGizmo();
  DisableTextGenerator();
  BadStuffDisabled = 1;
}

void EnableBadStuff() {
  if (!BadStuffDisabled) return;
  EnableSceneBuilder();
  EnableObjectBrowser();
  EnableStructureEditor();
  EnableTextureGizmo();
  EnableTextGenerator();
  BadStuffDisabled = 0;
}

void ErrorMessage(const char *text) { fprintf(stderr, "\n\nPlexo:%s\a\n", text); }

void hw(int n) { fprintf(debug, "Hello, world %d!\n", n); }
