// Creation and release of the store's records. The high-volume records come
// from per-type spare lists shared by both stores (vertices, beads and
// polygons carved from large blocks); objects, materials and textures come
// from and go back to the tracked allocator.
#pragma once

#include "store/Records.h"

namespace tvmem {
class PagePopulator;
}

// While set (not null), vertices, beads and polygons have the pages a little
// ahead of the ones being taken faulted in by `populator`; set it back to
// null before the populator goes.
void PopulateRecordsAhead(tvmem::PagePopulator *populator);

Vertex *NewVertex(double x, double y, double z);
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
