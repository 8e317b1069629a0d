// Creation and release of the store's records. The high-volume records come
// from per-type spare lists shared by both stores (vertices, beads and
// polygons carved from large blocks); objects, materials and textures come
// from and go back to the tracked allocator.
#pragma once

#include <cstddef>

#include "store/Records.h"

namespace tvmem {
class PagePopulator;
}

// While set (not null), vertices, beads and polygons have the pages a little
// ahead of the ones being taken faulted in by `populator`; set it back to
// null before the populator goes.
void PopulateRecordsAhead(tvmem::PagePopulator *populator);

// Vertices, beads and polygons made on threads of their own: each set
// carves its records from chunks of the store's blocks that it takes for
// itself (several sets may take chunks at once, while no record is taken
// otherwise), never from the spare lists. AdoptRecords counts them as the
// store's when the thread is done; they are then freed as any others.
class RecordPools {
 public:
  Vertex *NewVertex(double x, double y, double z);
  PolygonBead *NewPolygonBead();
  Polygon *NewPolygon();

  // The unused rest of a chunk, and the records taken.
  struct Chunk {
    char *next = nullptr;
    char *end = nullptr;
    size_t taken = 0;
  };

 private:
  friend void AdoptRecords(RecordPools &pools);
  Chunk vertices_, beads_, polygons_;
};

// The records of `pools` become the store's, freed to its spare lists.
void AdoptRecords(RecordPools &pools);

// How far vertices, beads and polygons have been taken from their blocks.
struct RecordsMark {
  size_t taken[3];
};
RecordsMark MarkRecords();
// No more than `vertices`, `beads` and `polygons` are taken after `mark`,
// by the records' own functions or by `sets` sets of records of their own:
// pages are populated ahead no further than those reach, so that none are
// left cleared and unused when they are all taken. Until ExpectAnyRecords.
void ExpectRecords(const RecordsMark &mark, size_t vertices, size_t beads, size_t polygons, int sets);
void ExpectAnyRecords();

// Visits every mapped block of vertices, beads and polygons (in use or not).
void ForEachRecordBlock(void (*visit)(char *start, size_t bytes));

Vertex *NewVertex(double x, double y, double z);
// `count` fresh vertices side by side, zeroed; null when memory is out or
// `count` is 0. Each is freed as any other.
Vertex *NewVertexRun(size_t count);
void FreeVertex(Vertex *vertex);
void FreeSpareVertices();

PolygonBead *NewPolygonBead();
void FreePolygonBead(PolygonBead *bead);
void FreeSparePolygonBeads();

Polygon *NewPolygon();
void FreePolygon(Polygon *polygon);
void FreeSparePolygons();

SubObject *NewSubObject();
void FreeSubObject(SubObject *subObject);
void FreeSpareSubObjects();

LodBead *NewLodBead();
void FreeLodBead(LodBead *bead);
void FreeSpareLodBeads();

Lod *NewLod();
void FreeLod(Lod *lod);
void FreeSpareLods();

// Also sets SceneChangedSize.
Branch *NewBranch();
void FreeBranch(Branch *branch);
void FreeSpareBranches();

PolyClipBead *NewPolyClipBead();
// Joins the whole chain to the front of the spare list.
void FreeClippedPolygon(PolyClipBead *chain);
void FreeClippingBeads();

WorkPoly *NewWorkPoly();
WorkPolyBead *NewWorkPolyBead();
// Gives a work polygon and its corners back (no nested polygons).
void FreeWorkPolyRecord(WorkPoly *poly);
void FreeWorkPolyBeadRecord(WorkPolyBead *bead);
void FreeWorkPolys();

Object *NewObject();
Material *NewMaterial();
Texture *NewTexture();

// Heads of the busiest spare lists.
extern Vertex *SpareVertices;
extern Polygon *SparePolygons;
extern PolygonBead *SparePolygonBeads;
