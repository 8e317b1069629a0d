/*
 * Builds and takes apart the linked records of a model. Vertices, polygons, sub-objects, levels of
 * detail and objects go in at the head of their lists, while beads are appended, since their order
 * is the polygon's outline. Adding goes through accessors such as CurrentObject(); deleting reads
 * the CurrentObject slot, so an object must be current before its parts are deleted. Edits to its
 * vertices and polygons clear ConnectionsOK. An object is taken down in order: levels, sub-objects
 * with their polygons, then vertices.
 */
#include "store/Structure.h"

#include <cstdio>
#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/Storage.h"

int CurrentLighting = Smooth;

// ---- Vertices

Vertex *AddVertex(double x, double y, double z) {
  Vertex *vertex = NewVertex(x, y, z);
  Object *object = *CurrentObject();
  LinkVertexAt(vertex, &object->FirstVertex);
  object->ConnectionsOK = 0;
  return vertex;
}

// The vertex's own Prev is not written, so it must come in null, or DeleteVertex would later take
// the head for a vertex in mid-list. Clearing ConnectionsOK is left to the caller.
void LinkVertexAt(Vertex *vertex, Vertex **first) {
  vertex->Next = *first;
  if (*first) (*first)->Prev = vertex;
  *first = vertex;
}

// UseCount is not consulted, so the caller must know that no remaining bead needs the vertex. A
// vertex without Prev is taken for the current object's head, so its own object must be current.
void DeleteVertex(Vertex *vertex) {
  Object *object = CurrentFile->CurrentObject;
  if (vertex->Prev)
    vertex->Prev->Next = vertex->Next;
  else if (object)
    object->FirstVertex = vertex->Next;
  if (vertex->Next) vertex->Next->Prev = vertex->Prev;
  FreeVertex(vertex);
  if (object) object->ConnectionsOK = 0;
}

Vertex *CopyOfVertex(Vertex *vertex) {
  return NewVertex(vertex->Coordinate[0], vertex->Coordinate[1], vertex->Coordinate[2]);
}

// ---- Beads

PolygonBead *AddPolygonBead(PolygonBead **list, Vertex *vertex) {
  PolygonBead *bead = NewPolygonBead();
  bead->Vertex = vertex;
  if (!*list) {
    *list = bead;
  } else {
    PolygonBead *last = *list;
    while (last->Next) last = last->Next;
    last->Next = bead;
  }
  return bead;
}

void DeleteLastPolygonBead(PolygonBead **list, int deleteVertex) {
  if (!*list) return;
  // Walking by the address of each link covers a list of one bead too: the link cleared is then
  // *list itself.
  PolygonBead **link = list;
  while ((*link)->Next) link = &(*link)->Next;
  PolygonBead *last = *link;
  *link = nullptr;
  if (deleteVertex) DeleteVertex(last->Vertex);
  FreePolygonBead(last);
}

// With deleteVertices set, vertices go without a look at UseCount, so none may occur twice in the
// list or be shared with another polygon. DeletePolygon is the one that counts.
void DeletePolygonBeadList(PolygonBead *first, int deleteVertices) {
  while (first) {
    PolygonBead *next = first->Next;
    if (deleteVertices) DeleteVertex(first->Vertex);
    FreePolygonBead(first);
    first = next;
  }
}

void CopyPolygonBeadInfo(PolygonBead *destination, PolygonBead *source) {
  destination->TextureCoord[0] = source->TextureCoord[0];
  destination->TextureCoord[1] = source->TextureCoord[1];
}

// ---- Polygons

Polygon *AddPolygon(PolygonBead *beads, Polygon *parent) {
  Polygon *polygon = NewPolygon();
  LinkPolygon(polygon, parent);
  polygon->NormalMaterial = *CurrentMaterial();
  polygon->Lighting = static_cast<unsigned char>(CurrentLighting);
  if (parent) polygon->SubObject = *SelectedSubObject();  // the linking gave a top polygon its sub-object
  // The bead list is taken over, not copied: deleting the polygon frees it.
  polygon->FirstBead = beads;
  for (PolygonBead *bead = beads; bead; bead = bead->Next) bead->Owner = polygon;
  return polygon;
}

void LinkPolygon(Polygon *polygon, Polygon *parent) {
  Object *object = *CurrentObject();
  Polygon **first = &object->FirstPolygon;
  SubObject *sub = parent ? nullptr : *SelectedSubObject();
  LinkPolygonAt(polygon, parent, first, sub, sub ? &sub->FirstPolygon : nullptr);
  object->ConnectionsOK = 0;
}

// A linked polygon sits in two lists at once: Next and Prev run through the whole object,
// NextInOwner and PrevInOwner through its parent's children or its sub-object's top polygons. With
// no parent, subFirst must point at a list head. A child's SubObject is not set here; AddPolygon
// fills it in.
void LinkPolygonAt(Polygon *polygon, Polygon *parent, Polygon **first, SubObject *sub, Polygon **subFirst) {
  polygon->Prev = nullptr;
  polygon->Next = *first;
  if (*first) (*first)->Prev = polygon;
  *first = polygon;
  polygon->PrevInOwner = nullptr;
  Polygon **owned = parent ? &parent->FirstChild : subFirst;
  polygon->NextInOwner = *owned;
  if (*owned) (*owned)->PrevInOwner = polygon;
  *owned = polygon;
  polygon->Parent = parent;
  if (!parent) polygon->SubObject = sub;
}

void UnlinkPolygon(Polygon *polygon) {
  // The slot itself: releasing an object that is out of the list must not
  // create a new one.
  Object *object = CurrentFile->CurrentObject;
  if (polygon->Prev)
    polygon->Prev->Next = polygon->Next;
  else
    object->FirstPolygon = polygon->Next;
  if (polygon->Next) polygon->Next->Prev = polygon->Prev;

  Polygon *parent = polygon->Parent;
  // With no predecessor the polygon heads its owner's list, so the owner's pointer must move on:
  // FirstChild of the parent, or FirstPolygon of the sub-object.
  if (polygon->PrevInOwner) {
    polygon->PrevInOwner->NextInOwner = polygon->NextInOwner;
  } else if (parent) {
    parent->FirstChild = polygon->NextInOwner;
    if (polygon->NextInOwner) polygon->NextInOwner->Parent = parent;
  } else if (polygon->SubObject) {
    polygon->SubObject->FirstPolygon = polygon->NextInOwner;
  }
  if (polygon->NextInOwner) polygon->NextInOwner->PrevInOwner = polygon->PrevInOwner;

  polygon->Next = polygon->Prev = nullptr;
  polygon->NextInOwner = polygon->PrevInOwner = nullptr;
  polygon->Parent = nullptr;
  object->ConnectionsOK = 0;
}

void CopyPolygonInfo(Polygon *destination, Polygon *source) {
  destination->NormalMaterial = source->NormalMaterial;
  destination->TextureMaterial = source->TextureMaterial;
  destination->Lighting = source->Lighting;
  destination->Texture = source->Texture;
  destination->LightGroup = source->LightGroup;
  destination->Flags = source->Flags;
}

// The copy is in no list until the caller links it, and children are not copied. UseCount rises
// once per bead because DeletePolygon lowers it once per bead: a vertex at 1 goes to 2, and
// deleting either polygon with its vertices leaves it at 1.
Polygon *CopyOfPolygon(Polygon *polygon) {
  Polygon *copy = NewPolygon();
  for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) {
    Vertex *vertex = bead->Vertex;
    vertex->UseCount++;
    PolygonBead *newBead = AddPolygonBead(&copy->FirstBead, vertex);
    CopyPolygonBeadInfo(newBead, bead);
    newBead->Owner = copy;
  }
  CopyPolygonInfo(copy, polygon);
  copy->SubObject = polygon->SubObject;
  return copy;
}

void LosePolygon(Polygon *polygon) {
  DeletePolygonBeadList(polygon->FirstBead, 0);
  FreePolygon(polygon);
}

// Each child's unlinking moves FirstChild on, which ends the loop. Without deleteVertices the
// vertices stay in the object and their use counts are not lowered here.
void DeletePolygon(Polygon *polygon, int deleteVertices) {
  while (polygon->FirstChild) DeletePolygon(polygon->FirstChild, deleteVertices);
  UnlinkPolygon(polygon);
  if (!deleteVertices) {
    LosePolygon(polygon);
    return;
  }
  PolygonBead *bead = polygon->FirstBead;
  while (bead) {
    PolygonBead *next = bead->Next;
    Vertex *vertex = bead->Vertex;
    if (vertex && --vertex->UseCount == 0) DeleteVertex(vertex);
    FreePolygonBead(bead);
    bead = next;
  }
  FreePolygon(polygon);
}

// Relinks the beads in place: A, B, C becomes C, B, A, which turns the polygon to face the other
// way.
void ReversePolygon(Polygon *polygon) {
  PolygonBead *reversed = nullptr;
  PolygonBead *bead = polygon->FirstBead;
  while (bead) {
    PolygonBead *next = bead->Next;
    bead->Next = reversed;
    reversed = bead;
    bead = next;
  }
  polygon->FirstBead = reversed;
  *ConnectionsOK() = 0;
}

// Goes depth first and does not pass the starting polygon itself. The function must not unlink or
// free the child, whose links are read after the call.
void ScanSubPolygons(Polygon *polygon, void (*function)(Polygon *, void *), void *data) {
  for (Polygon *child = polygon->FirstChild; child; child = child->NextInOwner) {
    function(child, data);
    ScanSubPolygons(child, function, data);
  }
}

// ---- Sub-objects and levels of detail

SubObject *AddSubObject(const char *name) {
  Object *object = *CurrentObject();
  SubObject *sub = NewSubObject();
  sub->Name = CopyOfString(name);
  sub->Next = object->FirstSubObject;
  if (sub->Next) sub->Next->Prev = sub;
  object->FirstSubObject = sub;
  object->SelectedSubObject = sub;
  return sub;
}

void DeleteSubObject(SubObject *sub, int deleteVertices) {
  Object *object = CurrentFile->CurrentObject;
  if (sub->Prev)
    sub->Prev->Next = sub->Next;
  else
    object->FirstSubObject = sub->Next;
  if (sub->Next) sub->Next->Prev = sub->Prev;

  // Level beads showing this sub-object go first, or they would point at a freed record. The next
  // bead is read beforehand because DeleteLodBead frees the current one.
  for (Lod *lod = object->FirstLod; lod; lod = lod->Next) {
    LodBead *bead = lod->FirstBead;
    while (bead) {
      LodBead *next = bead->Next;
      if (bead->SubObject == sub) DeleteLodBead(bead);
      bead = next;
    }
  }
  while (Polygon *polygon = sub->FirstPolygon) {
    DeletePolygon(polygon, deleteVertices);
    if (sub->FirstPolygon == polygon) sub->FirstPolygon = nullptr;  // owner link was broken
  }
  if (sub->Name) Free(sub->Name);
  sub->Name = nullptr;
  FreeSubObject(sub);
}

Lod *AddLod(const char *name) {
  Object *object = *CurrentObject();
  Lod *lod = NewLod();
  lod->Name = CopyOfString(name);
  lod->Next = object->FirstLod;
  if (lod->Next) lod->Next->Prev = lod;
  object->FirstLod = lod;
  object->SelectedLod = lod;
  return lod;
}

void DeleteLod(Lod *lod) {
  Object *object = CurrentFile->CurrentObject;
  if (lod->Prev)
    lod->Prev->Next = lod->Next;
  else
    object->FirstLod = lod->Next;
  if (lod->Next) lod->Next->Prev = lod->Prev;
  while (lod->FirstBead) DeleteLodBead(lod->FirstBead);
  if (lod->Name) Free(lod->Name);
  lod->Name = nullptr;
  FreeLod(lod);
}

LodBead *AddLodBead(SubObject *sub, LodBead *last) {
  Lod *lod = *SelectedLod();
  LodBead *bead = NewLodBead();
  bead->SubObject = sub;
  bead->Owner = lod;
  if (!lod->FirstBead) {
    lod->FirstBead = bead;
  } else {
    // The walk goes on from `last` to the real end, so an earlier bead also works, but it must
    // belong to the selected level.
    if (!last) last = lod->FirstBead;
    while (last->Next) last = last->Next;
    last->Next = bead;
    bead->Prev = last;
  }
  return bead;
}

void DeleteLodBead(LodBead *bead) {
  Lod *lod = bead->Owner;
  if (bead->Prev)
    bead->Prev->Next = bead->Next;
  else
    lod->FirstBead = bead->Next;
  if (bead->Next) bead->Next->Prev = bead->Prev;
  FreeLodBead(bead);
}

// ---- Objects

Object *FindUnusedObject() {
  // Compares only the prefix, so an empty object whose name has more text after msg(4) also counts
  // as unused.
  const char *unnamed = msg(4);
  size_t length = strlen(unnamed);
  for (Object *object = CurrentFile->FirstObject; object; object = object->Next)
    if (!object->FirstVertex && !object->FirstPolygon && object->Name &&
        strncmp(object->Name, unnamed, length) == 0)
      return object;
  return nullptr;
}

Object *AddObject(const char *name, int sort, int replaceUnused) {
  if (replaceUnused) {
    Object *unused = FindUnusedObject();
    if (unused) DeleteObject(unused);
  }
  Object *object = NewObject();
  object->Next = CurrentFile->FirstObject;
  if (object->Next) object->Next->Prev = object;
  CurrentFile->FirstObject = object;
  CurrentFile->CurrentObject = object;
  object->Name = CopyOfString(name ? name : msg(4));
  if (sort) SortObjectList();
  return object;
}

// The delete calls below act on the current object, so this one is made current meanwhile;
// afterwards the former one returns, or null if it was this one. The file's object list is not
// touched, so an UndoCopy can be freed the same way.
void FreeObject(Object *object) {
  Object *previous = CurrentFile->CurrentObject;
  CurrentFile->CurrentObject = object;
  if (object->UndoCopy) {
    FreeObject(object->UndoCopy);
    object->UndoCopy = nullptr;
  }
  while (object->FirstLod) DeleteLod(object->FirstLod);
  while (object->FirstSubObject) DeleteSubObject(object->FirstSubObject, 0);
  // Polygons outside every sub-object cannot exist in a sound store, but a
  // half-built one may hold them.
  while (object->FirstPolygon) {
    Polygon *polygon = object->FirstPolygon;
    object->FirstPolygon = polygon->Next;
    LosePolygon(polygon);
  }
  while (object->FirstVertex) DeleteVertex(object->FirstVertex);
  if (object->Name) Free(object->Name);
  Free(object);
  CurrentFile->CurrentObject = (previous == object) ? nullptr : previous;
}

void DeleteObject(Object *object) {
  // The choice is made before FreeObject, which puts it back when done: the next object, else the
  // previous, else null for the last one.
  if (CurrentFile->CurrentObject == object)
    CurrentFile->CurrentObject = object->Next ? object->Next : object->Prev;
  if (object->Prev)
    object->Prev->Next = object->Next;
  else
    CurrentFile->FirstObject = object->Next;
  if (object->Next) object->Next->Prev = object->Prev;
  FreeObject(object);
  WorkSaved = 0;
}

void FreeAllObjects() {
  while (CurrentFile->FirstObject) DeleteObject(CurrentFile->FirstObject);
  if (Quitting) {
    FreeSpareVertices();
    FreeSparePolygonBeads();
    FreeSparePolygons();
    FreeSpareSubObjects();
    FreeSpareLods();
    FreeSpareLodBeads();
  }
  fprintf(debug, "objects freed...\n");
}
