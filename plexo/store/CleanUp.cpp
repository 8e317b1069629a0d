#include "store/CleanUp.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/Selection.h"
#include "store/VertexKeepers.h"
#include "store/Normals.h"
#include "store/StoreHooks.h"

int BadStuffDisabled = 0;

namespace {

// What a remaking of the connections saw on its way.
struct ConnectionSurvey {
  unsigned vertices = 0;        // vertices of the object
  bool repeatedCorner = false;  // a ring holds one vertex on two neighbouring beads
};

ConnectionSurvey RemakeConnections() {
  ConnectionSurvey survey;
  Object *object = *CurrentObject();
  for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) {
    vertex->FirstUse = nullptr;
    vertex->UseCount = 0;
    survey.vertices++;
  }
  for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next) {
    PolygonBead *first = polygon->FirstBead;
    for (PolygonBead *bead = first; bead; bead = bead->Next) {
      Vertex *vertex = bead->Vertex;
      bead->NextUse = vertex->FirstUse;
      vertex->FirstUse = bead;
      vertex->UseCount++;
      PolygonBead *next = bead->Next ? bead->Next : first;
      if (next != bead && next->Vertex == vertex) survey.repeatedCorner = true;
    }
  }
  return survey;
}

}  // namespace

void MakeConnections() { RemakeConnections(); }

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

void CleanUpIfStale() {
  Object *object = *CurrentObject();
  if (!object->ConnectionsOK || object->VertexSelectionChanged || object->PolygonSelectionChanged)
    CleanUpObject();
}

namespace {

int Order(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A total order even for NaN read from a damaged file (NaN sorts last), so
// that a sort always gets a consistent comparison.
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

void DeleteDuplicateVertices() { RemoveDuplicateVertices(); }

unsigned RemoveDuplicateVertices() {
  ConnectionSurvey survey = RemakeConnections();
  Object *object = *CurrentObject();
  unsigned count = survey.vertices;
  if (count == 0) return 0;
  // Vertices at one single-precision position merge: the unused ones into
  // one unused vertex, the used ones into one used vertex. A hash of the
  // positions finds them in linear time.
  KeeperTable keepers(count);
  // The vertices go through the table in list order, a batch at a time.
  Vertex *batch[KeeperTable::Batch], *kept[KeeperTable::Batch];
  unsigned merged = 0;
  Vertex *vertex = object->FirstVertex;
  while (vertex) {
    int filled = 0;
    for (; vertex && filled < KeeperTable::Batch; vertex = vertex->Next) {
      vertex->Work = 0;
      batch[filled++] = vertex;
    }
    keepers.Keepers(batch, filled, kept);
    for (int i = 0; i < filled; i++) {
      if (kept[i] == batch[i]) continue;
      for (PolygonBead *bead = batch[i]->FirstUse; bead; bead = bead->NextUse) bead->Vertex = kept[i];
      batch[i]->Work = 1;
      merged++;
    }
  }
  vertex = merged ? object->FirstVertex : nullptr;
  while (vertex) {
    Vertex *next = vertex->Next;
    if (vertex->Work == 1) DeleteVertex(vertex);
    vertex = next;
  }
  // Without merges the rings only change where the file repeated a corner.
  bool ringsChanged = (merged || survey.repeatedCorner) && SussMinkyPolygons() > 0;
  object->NormalsOK = 0;
  // The check is of what the merge did: with nothing merged the lists are as
  // they came (a file that shares its vertices costs one pass), and unchanged
  // rings give the same connections again.
  if (!merged && !ringsChanged) return 0;
  CheckIntegrity();
  MakeConnections();
  return merged;
}

namespace {

void AverageTextureCoord(PolygonBead *into, const PolygonBead *a, const PolygonBead *b) {
  into->TextureCoord[0] = (a->TextureCoord[0] + b->TextureCoord[0]) / 2.0f;
  into->TextureCoord[1] = (a->TextureCoord[1] + b->TextureCoord[1]) / 2.0f;
}

// Removes beads whose vertex repeats on the next bead of the ring; returns
// how many.
unsigned SussMinkyPolygon(Polygon *polygon) {
  unsigned removed = 0;
  PolygonBead *bead = polygon->FirstBead;
  while (bead) {
    for (;;) {
      PolygonBead *next = bead->Next ? bead->Next : polygon->FirstBead;
      if (next == bead || next->Vertex != bead->Vertex) break;
      if (polygon->Texture) AverageTextureCoord(bead, bead, next);
      if (next != polygon->FirstBead) {
        bead->Next = next->Next;
        FreePolygonBead(next);
        removed++;
        continue;
      }
      // b is the last bead and n the first: drop b and keep n.
      if (polygon->Texture) AverageTextureCoord(next, bead, bead);
      PolygonBead *before = polygon->FirstBead;
      while (before->Next != bead) before = before->Next;
      before->Next = nullptr;
      FreePolygonBead(bead);
      removed++;
      bead = before;
    }
    bead = bead->Next;
  }
  return removed;
}

}  // namespace

unsigned SussMinkyPolygons() {
  unsigned removed = 0;
  for (Polygon *polygon = (*CurrentObject())->FirstPolygon; polygon; polygon = polygon->Next)
    removed += SussMinkyPolygon(polygon);
  return removed;
}

void ChangeObjectRadius(double x, double y, double z) {
  double r = 1.1 * std::sqrt(x * x + y * y + z * z);
  Object *object = *CurrentObject();
  if (object->Radius < r) object->Radius = r;
}

void DisableBadStuff() {
  if (BadStuffDisabled) return;
  StoreHooks.LockCompanionWindows(1);
  BadStuffDisabled = 1;
}

void EnableBadStuff() {
  if (!BadStuffDisabled) return;
  StoreHooks.LockCompanionWindows(0);
  BadStuffDisabled = 0;
}

