#include "tools/CleanUp.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

namespace {

// Open-addressing table from a single-precision position to the vertex kept
// there: one for the unused vertices and one for the used ones, so an unused
// vertex is never merged into a used one.
class KeeperTable {
 public:
  explicit KeeperTable(unsigned count) {
    unsigned size = 16;
    while (size < count + count / 2) size *= 2;
    slots_ = static_cast<Slot *>(Allocate(size * sizeof(Slot)));
    memset(static_cast<void *>(slots_), 0, size * sizeof(Slot));
    mask_ = size - 1;
  }
  ~KeeperTable() { Free(slots_); }
  KeeperTable(const KeeperTable &) = delete;
  KeeperTable &operator=(const KeeperTable &) = delete;

  // The vertex kept at the vertex's position for its kind, or the vertex
  // itself when it is the first there.
  Vertex *Keeper(Vertex *vertex, const SinglePoint &point) {
    bool used = vertex->UseCount != 0;
    uint32_t bits[3];
    memcpy(bits, &point, sizeof(bits));
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t b : bits) hash = (hash ^ b) * 1099511628211ull;
    for (unsigned i = static_cast<unsigned>(hash ^ (hash >> 29)) & mask_;; i = (i + 1) & mask_) {
      Slot &slot = slots_[i];
      if (!slot.used && !slot.unused) {
        slot.point = point;
        (used ? slot.used : slot.unused) = vertex;
        return vertex;
      }
      if (!SamePoint(slot.point, point)) continue;
      Vertex *&keeper = used ? slot.used : slot.unused;
      if (!keeper) keeper = vertex;
      return keeper;
    }
  }

 private:
  struct Slot {
    SinglePoint point;
    Vertex *used;
    Vertex *unused;
  };
  Slot *slots_;
  unsigned mask_;
};

}  // namespace

void DeleteDuplicateVertices() {
  MakeConnections();
  Object *object = *CurrentObject();
  unsigned count = 0;
  for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) count++;
  if (count == 0) return;
  // Vertices at one single-precision position merge: the unused ones into
  // one unused vertex, the used ones into one used vertex. A hash of the
  // positions finds them in linear time.
  KeeperTable keepers(count);
  for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) {
    vertex->Work = 0;
    SinglePoint point = SingleOf(vertex);
    if (std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z)) continue;  // equals nothing
    if (point.x == 0.0f) point.x = 0.0f;  // -0 and +0 are one position
    if (point.y == 0.0f) point.y = 0.0f;
    if (point.z == 0.0f) point.z = 0.0f;
    Vertex *keeper = keepers.Keeper(vertex, point);
    if (keeper == vertex) continue;
    for (PolygonBead *bead = vertex->FirstUse; bead; bead = bead->NextUse) bead->Vertex = keeper;
    vertex->Work = 1;
  }
  Vertex *vertex = object->FirstVertex;
  while (vertex) {
    Vertex *next = vertex->Next;
    if (vertex->Work == 1) DeleteVertex(vertex);
    vertex = next;
  }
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
