// The primitive edits of an object: vertices, beads, polygons, sub-objects,
// levels of detail and whole objects. They act on the current object of the
// current store and keep every link consistent.
#pragma once

#include "store/Records.h"

Vertex *AddVertex(double x, double y, double z);
// Links a vertex at the head of the vertex list whose head is `*first`.
void LinkVertexAt(Vertex *vertex, Vertex **first);
void DeleteVertex(Vertex *vertex);
Vertex *CopyOfVertex(Vertex *vertex);

PolygonBead *AddPolygonBead(PolygonBead **list, Vertex *vertex);
void DeleteLastPolygonBead(PolygonBead **list, int deleteVertex);
void DeletePolygonBeadList(PolygonBead *first, int deleteVertices);
void CopyPolygonBeadInfo(PolygonBead *destination, PolygonBead *source);

Polygon *AddPolygon(PolygonBead *beads, Polygon *parent);
void LinkPolygon(Polygon *polygon, Polygon *parent);
// Links a polygon at the head of the polygon list whose head is `*first`,
// and of its parent's children or, with no parent, of the polygons of `sub`
// whose head is `*subFirst`. LinkPolygon links into the current object.
void LinkPolygonAt(Polygon *polygon, Polygon *parent, Polygon **first, SubObject *sub, Polygon **subFirst);
void UnlinkPolygon(Polygon *polygon);
void CopyPolygonInfo(Polygon *destination, Polygon *source);
// A copy through the same vertices, whose use counts go up.
Polygon *CopyOfPolygon(Polygon *polygon);
void LosePolygon(Polygon *polygon);
void DeletePolygon(Polygon *polygon, int deleteVertices);
void ReversePolygon(Polygon *polygon);
void ScanSubPolygons(Polygon *polygon, void (*function)(Polygon *, void *), void *data);

SubObject *AddSubObject(const char *name);
void DeleteSubObject(SubObject *subObject, int deleteVertices);
Lod *AddLod(const char *name);
void DeleteLod(Lod *lod);
// Appends to the selected level of detail; `last`, when given, is its last
// bead, which spares the walk to the end.
LodBead *AddLodBead(SubObject *subObject, LodBead *last = nullptr);
void DeleteLodBead(LodBead *bead);

Object *FindUnusedObject();
Object *AddObject(const char *name, int sort, int replaceUnused);
void FreeObject(Object *object);
void DeleteObject(Object *object);
void FreeAllObjects();

// The lighting that new polygons get (0 unlit, 1 lit, 2 smooth).
extern int CurrentLighting;
