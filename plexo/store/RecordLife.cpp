#include "store/RecordLife.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "shell/Allocator.h"
#include "shell/Messages.h"
#include "store/SceneServices.h"
#include "tv_bulkmem.h"
#include "tv_populate.h"

Vertex *SpareVertices = nullptr;
PolygonBead *SparePolygonBeads = nullptr;
Polygon *SparePolygons = nullptr;

namespace {

SubObject *SpareSubObjects = nullptr;
LodBead *SpareLodBeads = nullptr;
Lod *SpareLods = nullptr;
Branch *SpareBranches = nullptr;
PolyClipBead *SpareClipBeads = nullptr;
WorkPoly *SpareWorkPolys = nullptr;
WorkPolyBead *SpareWorkPolyBeads = nullptr;

// Takes the head of a spare list linked through Next, or a fresh block; the
// record comes back cleared.
template <typename T>
T *TakeRecord(T *&spare) {
  T *record = spare;
  if (record)
    spare = record->Next;
  else
    record = static_cast<T *>(Allocate(sizeof(T)));
  memset(static_cast<void *>(record), 0, sizeof(T));
  return record;
}

template <typename T>
void PushRecord(T *&spare, T *record) {
  record->Next = spare;
  spare = record;
}

template <typename T>
void ReleaseSpares(T *&spare) {
  while (spare) {
    T *next = spare->Next;
    Free(spare);
    spare = next;
  }
}

// Vertices, beads and polygons are carved from blocks of many records: one
// allocation, and memory touched in order, for thousands of records instead
// of one allocation each. Blocks are zeroed mappings in huge pages where
// large, so a fresh record is taken as it is. A freed record goes to its
// spare list as before; the blocks are unmapped when no record of the kind is
// in use. While a populator is set, the pages a little ahead of the records
// being taken are faulted in on its thread.
struct RecordBlocks {
  void *first = nullptr;  // the blocks, linked through their first word
  char *next = nullptr;   // the unused rest of the newest block
  char *end = nullptr;
  char *pause = nullptr;      // where taking records next leaves the fast path: end, or sooner to populate
  char *populated = nullptr;  // populating was asked for up to here in the newest block
  size_t live = 0;        // records handed out and not freed
  size_t nextBytes = 0;   // size of the next block
};

struct BlockHeader {
  void *next;
  size_t bytes;
};

const size_t FirstBlockBytes = 64u << 10;
const size_t MaxBlockBytes = 32u << 20;
const size_t PopulateLead = 2u << 20;  // how far ahead of the records taken
const size_t PopulateStep = 1u << 20;  // how often the lead is renewed

RecordBlocks VertexBlocks, BeadBlocks, PolygonBlocks;
tvmem::PagePopulator *Populator = nullptr;

// Makes room for a record of `size` bytes: a new block when the newest is
// full, and the populating lead renewed. False when memory is out.
bool MakeRoom(RecordBlocks &blocks, size_t size, size_t align) {
  if (static_cast<size_t>(blocks.end - blocks.next) < size) {
    const size_t header = (sizeof(BlockHeader) + align - 1) / align * align;
    size_t bytes = blocks.nextBytes ? blocks.nextBytes : FirstBlockBytes;
    char *block = static_cast<char *>(tvmem::mapZeroed(bytes));
    if (!block) {
      fprintf(stderr, "Memory: allocation failed!\n");
      return false;
    }
    *reinterpret_cast<BlockHeader *>(block) = {blocks.first, bytes};
    blocks.first = block;
    blocks.next = block + header;
    blocks.end = block + bytes;
    blocks.populated = block;
    blocks.nextBytes = bytes < MaxBlockBytes ? 2 * bytes : bytes;
  }
  blocks.pause = blocks.end;
  if (Populator) {
    char *from = blocks.populated > blocks.next ? blocks.populated : blocks.next;
    char *to = static_cast<size_t>(blocks.end - blocks.next) > PopulateLead ? blocks.next + PopulateLead : blocks.end;
    if (to > from) Populator->Populate(from, static_cast<size_t>(to - from));
    if (to > blocks.populated) blocks.populated = to;
    if (static_cast<size_t>(blocks.end - blocks.next) > PopulateStep + size) blocks.pause = blocks.next + PopulateStep;
  }
  return true;
}

template <typename T>
T *TakePooledRecord(T *&spare, RecordBlocks &blocks) {
  if (spare) {
    blocks.live++;
    return TakeRecord(spare);
  }
  if (static_cast<size_t>(blocks.pause - blocks.next) < sizeof(T) && !MakeRoom(blocks, sizeof(T), alignof(T)))
    return nullptr;
  T *record = reinterpret_cast<T *>(blocks.next);
  blocks.next += sizeof(T);
  blocks.live++;
  return record;
}

template <typename T>
void GiveBackPooledRecord(T *&spare, RecordBlocks &blocks, T *record) {
  PushRecord(spare, record);
  blocks.live--;
}

// Forgets the spare records; their blocks are unmapped once none of the kind
// is in use.
template <typename T>
void ReleasePooledSpares(T *&spare, RecordBlocks &blocks) {
  spare = nullptr;
  if (blocks.live) return;
  while (blocks.first) {
    BlockHeader header = *static_cast<BlockHeader *>(blocks.first);
    tvmem::unmapZeroed(blocks.first, header.bytes);
    blocks.first = header.next;
  }
  blocks = RecordBlocks();
}

void SetIdentity(double m[16]) {
  for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

}  // namespace

void PopulateRecordsAhead(tvmem::PagePopulator *populator) {
  Populator = populator;
  for (RecordBlocks *blocks : {&VertexBlocks, &BeadBlocks, &PolygonBlocks}) blocks->pause = blocks->next;
}

Vertex *NewVertex(double x, double y, double z) {
  Vertex *vertex = TakePooledRecord(SpareVertices, VertexBlocks);
  vertex->Coordinate[0] = x;
  vertex->Coordinate[1] = y;
  vertex->Coordinate[2] = z;
  return vertex;
}

void FreeVertex(Vertex *vertex) {
  GiveBackPooledRecord(SpareVertices, VertexBlocks, vertex);
  vertex->Prev = Poisoned<Vertex>();
  vertex->Chain = Poisoned<Vertex>();
  vertex->FirstUse = Poisoned<PolygonBead>();
}

void FreeSpareVertices() { ReleasePooledSpares(SpareVertices, VertexBlocks); }

PolygonBead *NewPolygonBead() { return TakePooledRecord(SparePolygonBeads, BeadBlocks); }

void FreePolygonBead(PolygonBead *bead) {
  GiveBackPooledRecord(SparePolygonBeads, BeadBlocks, bead);
  bead->NextUse = Poisoned<PolygonBead>();
  bead->Owner = Poisoned<Polygon>();
}

void FreeSparePolygonBeads() { ReleasePooledSpares(SparePolygonBeads, BeadBlocks); }

Polygon *NewPolygon() { return TakePooledRecord(SparePolygons, PolygonBlocks); }

void FreePolygon(Polygon *polygon) {
  GiveBackPooledRecord(SparePolygons, PolygonBlocks, polygon);
  polygon->Prev = Poisoned<Polygon>();
  polygon->NextInOwner = Poisoned<Polygon>();
  polygon->PrevInOwner = Poisoned<Polygon>();
  polygon->Parent = Poisoned<Polygon>();
  polygon->FirstChild = Poisoned<Polygon>();
  polygon->NextSelected = Poisoned<Polygon>();
  polygon->FirstBead = Poisoned<PolygonBead>();
}

void FreeSparePolygons() { ReleasePooledSpares(SparePolygons, PolygonBlocks); }

SubObject *NewSubObject() { return TakeRecord(SpareSubObjects); }
void FreeSubObject(SubObject *subObject) { PushRecord(SpareSubObjects, subObject); }
void FreeSpareSubObjects() { ReleaseSpares(SpareSubObjects); }

LodBead *NewLodBead() {
  LodBead *bead = TakeRecord(SpareLodBeads);
  bead->Visible = 1;
  return bead;
}
void FreeLodBead(LodBead *bead) { PushRecord(SpareLodBeads, bead); }
void FreeSpareLodBeads() { ReleaseSpares(SpareLodBeads); }

Lod *NewLod() {
  Lod *lod = TakeRecord(SpareLods);
  lod->SwitchOut = 1000000.0;
  return lod;
}
void FreeLod(Lod *lod) { PushRecord(SpareLods, lod); }
void FreeSpareLods() { ReleaseSpares(SpareLods); }

// Spare branches are linked through Across.
Branch *NewBranch() {
  Branch *branch = SpareBranches;
  if (branch)
    SpareBranches = branch->Across;
  else
    branch = static_cast<Branch *>(Allocate(sizeof(Branch)));
  memset(static_cast<void *>(branch), 0, sizeof(Branch));
  branch->Visible = 1;
  SetIdentity(branch->Trans);
  SceneChangedSize = 1;
  return branch;
}

void FreeBranch(Branch *branch) {
  branch->Across = SpareBranches;
  SpareBranches = branch;
}

void FreeSpareBranches() {
  while (SpareBranches) {
    Branch *next = SpareBranches->Across;
    Free(SpareBranches);
    SpareBranches = next;
  }
}

PolyClipBead *NewPolyClipBead() {
  PolyClipBead *bead = SpareClipBeads;
  if (bead)
    SpareClipBeads = bead->Next;
  else
    bead = static_cast<PolyClipBead *>(Allocate(sizeof(PolyClipBead)));
  bead->Next = nullptr;
  return bead;
}

void FreeClippedPolygon(PolyClipBead *chain) {
  if (!chain) return;
  PolyClipBead *last = chain;
  while (last->Next) last = last->Next;
  last->Next = SpareClipBeads;
  SpareClipBeads = chain;
}

void FreeClippingBeads() { ReleaseSpares(SpareClipBeads); }

WorkPoly *NewWorkPoly() { return TakeRecord(SpareWorkPolys); }
WorkPolyBead *NewWorkPolyBead() { return TakeRecord(SpareWorkPolyBeads); }
void FreeWorkPolyRecord(WorkPoly *poly) { PushRecord(SpareWorkPolys, poly); }
void FreeWorkPolyBeadRecord(WorkPolyBead *bead) { PushRecord(SpareWorkPolyBeads, bead); }

void FreeWorkPolys() {
  ReleaseSpares(SpareWorkPolys);
  ReleaseSpares(SpareWorkPolyBeads);
}

Object *NewObject() {
  Object *object = static_cast<Object *>(Allocate(sizeof(Object)));
  memset(static_cast<void *>(object), 0, sizeof(Object));
  object->GridIndex = 1;
  object->GridSteps = 1;
  return object;
}

Material *NewMaterial() {
  Material *material = static_cast<Material *>(Allocate(sizeof(Material)));
  memset(static_cast<void *>(material), 0, sizeof(Material));
  material->Name = CopyOfString(msg(4));
  for (int i = 0; i < 3; i++) {
    material->Diffuse[i] = 0.1f;
    material->Specular[i] = 1.0f;
  }
  material->Shine = 64.0f;
  material->Alpha = 1.0f;
  return material;
}

Texture *NewTexture() {
  Texture *texture = static_cast<Texture *>(Allocate(sizeof(Texture)));
  memset(static_cast<void *>(texture), 0, sizeof(Texture));
  texture->GLIndex = -1;
  texture->Aspect = 1.0f;
  return texture;
}
