#include "store/RecordLife.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "toolkit/Allocator.h"
#include "toolkit/Messages.h"
#include "store/RecordWatch.h"
#include "store/SceneServices.h"
#include "tv_bulkmem.h"
#include "tv_populate.h"

Vertex *SpareVertices = nullptr;
PolygonBead *SparePolygonBeads = nullptr;
Polygon *SparePolygons = nullptr;

// Kept apart from the mapping, so that mapping a block touches none of its
// pages.
struct RecordBlock {
  RecordBlock *older;
  char *start;
  size_t bytes;
};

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
// being taken are faulted in on its threads, a huge page to a request so
// that the helpers share them; when that lead runs past the block in use the
// next block is mapped at once and its first pages populated too, so that
// the records never wait for the kernel to clear a page.
struct RecordBlocks {
  RecordBlock *newest = nullptr;  // every block mapped, the one ahead first when there is one
  char *start = nullptr;          // of the block in use
  char *next = nullptr;           // the unused rest of the block in use
  char *end = nullptr;
  char *pause = nullptr;      // where taking records next leaves the fast path: end, or sooner to populate
  char *populated = nullptr;  // populating was asked for up to here in the block in use
  RecordBlock *ahead = nullptr;  // mapped before it is needed
  char *aheadPopulated = nullptr;
  size_t live = 0;       // records handed out and not freed
  size_t nextBytes = 0;  // size of the next block
  size_t passed = 0;     // bytes of the blocks used before the one in use
  size_t expectedEnd = AnyEnd;  // where populating ahead stops, in Taken() bytes
  static const size_t AnyEnd = SIZE_MAX;

  size_t Taken() const { return passed + static_cast<size_t>(next - start); }
};

const size_t FirstBlockBytes = 64u << 10;
const size_t MaxBlockBytes = 32u << 20;
const size_t HugePage = 2u << 20;
const size_t PopulateLead = 8u << 20;  // how far ahead of the records taken
const size_t PopulateStep = 2u << 20;  // how often the lead is renewed
const size_t PrefetchBytes = 1024;
const size_t ChunkRecords = 1024;  // taken at once by a set of records of its own

RecordBlocks VertexBlocks, BeadBlocks, PolygonBlocks;
RecordBlocks *const Kinds[3] = {&VertexBlocks, &BeadBlocks, &PolygonBlocks};  // in the order of RecordsMark
tvmem::PagePopulator *Populator = nullptr;
std::mutex ChunkTaking;

char *HugePageAfter(const char *at) {
  return reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(at) / HugePage + 1) * HugePage);
}

// Asks for [from, to) one huge page at a time, and notes how far it got.
void PopulateUpTo(char *to, char *from, char *&populated) {
  if (populated > from) from = populated;
  for (char *stop; from < to; from = stop) {
    stop = HugePageAfter(from) < to ? HugePageAfter(from) : to;
    Populator->Populate(from, static_cast<size_t>(stop - from));
  }
  if (to > populated) populated = to;
}

// Maps the block after the one in use, of `least` bytes or more; false when
// memory is out.
bool MapAhead(RecordBlocks &blocks, size_t least) {
  size_t bytes = blocks.nextBytes ? blocks.nextBytes : FirstBlockBytes;
  while (bytes < least) bytes *= 2;
  // Not the tracked memory of the model.
  RecordBlock *block = static_cast<RecordBlock *>(std::malloc(sizeof(RecordBlock)));
  char *start = block ? static_cast<char *>(tvmem::mapZeroed(bytes)) : nullptr;
  if (!start) {
    std::free(block);
    return false;
  }
  *block = {blocks.newest, start, bytes};
  RecordBlockMapped();
  blocks.newest = blocks.ahead = block;
  blocks.aheadPopulated = start;
  blocks.nextBytes = bytes < MaxBlockBytes ? 2 * bytes : bytes;
  return true;
}

// Makes room for a record of `size` bytes: the next block when the one in
// use is full, and the populating lead renewed. False when memory is out.
bool MakeRoom(RecordBlocks &blocks, size_t size) {
  while (static_cast<size_t>(blocks.end - blocks.next) < size) {  // an ahead block may be too small
    if (!blocks.ahead && !MapAhead(blocks, size)) {
      fprintf(stderr, "Memory: allocation failed!\n");
      return false;
    }
    blocks.passed += static_cast<size_t>(blocks.end - blocks.start);
    blocks.start = blocks.next = blocks.ahead->start;
    blocks.end = blocks.next + blocks.ahead->bytes;
    blocks.populated = blocks.aheadPopulated;
    blocks.ahead = nullptr;
  }
  blocks.pause = blocks.end;
  if (!Populator) return true;
  size_t left = static_cast<size_t>(blocks.end - blocks.next);
  size_t lead = PopulateLead;
  if (blocks.expectedEnd != RecordBlocks::AnyEnd) {
    size_t taken = blocks.Taken();
    size_t expected = blocks.expectedEnd > taken ? blocks.expectedEnd - taken : 0;
    if (expected < lead) lead = expected;
  }
  char *wanted = lead ? HugePageAfter(blocks.next + lead - 1) : blocks.next;
  PopulateUpTo(wanted < blocks.end ? wanted : blocks.end, blocks.next, blocks.populated);
  if (left < lead && (blocks.ahead || MapAhead(blocks, size))) {
    char *start = blocks.ahead->start;
    char *aheadWanted = HugePageAfter(start + (lead - left) - 1);
    char *aheadEnd = start + blocks.ahead->bytes;
    PopulateUpTo(aheadWanted < aheadEnd ? aheadWanted : aheadEnd, start, blocks.aheadPopulated);
  }
  if (left > PopulateStep + size) blocks.pause = blocks.next + PopulateStep;
  return true;
}

// Takes `bytes` from the blocks; null when memory is out.
char *TakeBytes(RecordBlocks &blocks, size_t bytes) {
  if (static_cast<size_t>(blocks.pause - blocks.next) < bytes && !MakeRoom(blocks, bytes)) return nullptr;
  char *taken = blocks.next;
  blocks.next += bytes;
  return taken;
}

// Records are filled as soon as they are taken: the lines of a record a few
// ahead of `next` are asked for now, so that its stores do not wait on
// memory. A prefetch past the mapped end is dropped, never faults.
template <typename T>
void PrefetchAhead(const char *next) {
  __builtin_prefetch(next + PrefetchBytes, 1);
  __builtin_prefetch(next + PrefetchBytes + sizeof(T) - 1, 1);
}

// A record carved from the blocks, zeroed.
template <typename T>
T *TakeFreshRecord(RecordBlocks &blocks) {
  T *record = reinterpret_cast<T *>(TakeBytes(blocks, sizeof(T)));
  if (record) blocks.live++;
  PrefetchAhead<T>(blocks.next);
  return record;
}

// A record carved from a chunk of the blocks taken for one thread.
template <typename T>
T *TakeChunkedRecord(RecordPools::Chunk &chunk, RecordBlocks &blocks) {
  if (static_cast<size_t>(chunk.end - chunk.next) < sizeof(T)) {
    std::lock_guard<std::mutex> hold(ChunkTaking);
    char *taken = TakeBytes(blocks, ChunkRecords * sizeof(T));
    if (!taken) return nullptr;
    chunk.next = taken;
    chunk.end = taken + ChunkRecords * sizeof(T);
  }
  T *record = reinterpret_cast<T *>(chunk.next);
  chunk.next += sizeof(T);
  chunk.taken++;
  PrefetchAhead<T>(chunk.next);
  return record;
}

template <typename T>
T *TakePooledRecord(T *&spare, RecordBlocks &blocks) {
  if (!spare) return TakeFreshRecord<T>(blocks);
  blocks.live++;
  return TakeRecord(spare);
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
  if (blocks.newest) RecordBlocksUnmapping();
  while (RecordBlock *block = blocks.newest) {
    tvmem::unmapZeroed(block->start, block->bytes);
    blocks.newest = block->older;
    std::free(block);
  }
  blocks = RecordBlocks();
}

Vertex *Placed(Vertex *vertex, double x, double y, double z) {
  vertex->Coordinate[0] = x;
  vertex->Coordinate[1] = y;
  vertex->Coordinate[2] = z;
  return vertex;
}

void SetIdentity(double m[16]) {
  for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

}  // namespace

Vertex *RecordPools::NewVertex(double x, double y, double z) {
  return Placed(TakeChunkedRecord<Vertex>(vertices_, VertexBlocks), x, y, z);
}

PolygonBead *RecordPools::NewPolygonBead() { return TakeChunkedRecord<PolygonBead>(beads_, BeadBlocks); }
Polygon *RecordPools::NewPolygon() { return TakeChunkedRecord<Polygon>(polygons_, PolygonBlocks); }

void AdoptRecords(RecordPools &pools) {
  VertexBlocks.live += pools.vertices_.taken;
  BeadBlocks.live += pools.beads_.taken;
  PolygonBlocks.live += pools.polygons_.taken;
  pools = RecordPools();
}

RecordsMark MarkRecords() {
  std::lock_guard<std::mutex> hold(ChunkTaking);
  RecordsMark mark;
  for (int kind = 0; kind < 3; kind++) mark.taken[kind] = Kinds[kind]->Taken();
  return mark;
}

// Each set leaves at most one chunk of each kind part used.
void ExpectRecords(const RecordsMark &mark, size_t vertices, size_t beads, size_t polygons, int sets) {
  const size_t records[3] = {vertices, beads, polygons};
  const size_t sizes[3] = {sizeof(Vertex), sizeof(PolygonBead), sizeof(Polygon)};
  std::lock_guard<std::mutex> hold(ChunkTaking);
  for (int kind = 0; kind < 3; kind++) {
    size_t most = records[kind] + static_cast<size_t>(sets) * ChunkRecords;
    Kinds[kind]->expectedEnd = mark.taken[kind] + most * sizes[kind];
  }
}

void ExpectAnyRecords() {
  std::lock_guard<std::mutex> hold(ChunkTaking);
  for (RecordBlocks *blocks : Kinds) blocks->expectedEnd = RecordBlocks::AnyEnd;
}

void ForEachRecordBlock(void (*visit)(char *start, size_t bytes)) {
  for (RecordBlocks *blocks : Kinds)
    for (RecordBlock *block = blocks->newest; block; block = block->older) visit(block->start, block->bytes);
}

void PopulateRecordsAhead(tvmem::PagePopulator *populator) {
  Populator = populator;
  for (RecordBlocks *blocks : Kinds) blocks->pause = blocks->next;
}

Vertex *NewVertex(double x, double y, double z) { return Placed(TakePooledRecord(SpareVertices, VertexBlocks), x, y, z); }

// The run's pages are asked for at once, in order, while it is filled; the
// lead is renewed from its end with the next record.
Vertex *NewVertexRun(size_t count) {
  if (count == 0) return nullptr;
  char *run = TakeBytes(VertexBlocks, count * sizeof(Vertex));
  if (!run) return nullptr;
  VertexBlocks.live += count;
  if (Populator) PopulateUpTo(VertexBlocks.next, run, VertexBlocks.populated);
  VertexBlocks.pause = VertexBlocks.next;
  return reinterpret_cast<Vertex *>(run);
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
