/*
 * Copies selected polygon trees into a clipboard of separate vertices and polygons, and builds
 * live ones from it on a paste. The two sides are tied by the vertices' CopyLink: while the
 * clipboard is filled it leads from an object vertex to its clipboard copy, during a paste from a
 * clipboard vertex to the live one. Vertices are therefore made before polygons in both
 * directions, and the corners are then found through the links.
 */
#include "tools/PolygonClipboard.h"

#include <vector>

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/PasteBuffers.h"
#include "store/ObjectServices.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "tools/VertexRange.h"
#include "store/DisplaySettings.h"
#include "toolkit/Maths.h"
#include "store/ViewRecord.h"
#include "store/StoreHooks.h"

namespace {

// A polygon out of any object whose corners are the CopyLink of the
// source's vertices.
Polygon *CopyThroughLinks(Polygon *source) {
  Polygon *copy = NewPolygon();
  for (PolygonBead *bead = source->FirstBead; bead; bead = bead->Next) {
    PolygonBead *b = AddPolygonBead(&copy->FirstBead, bead->Vertex->CopyLink);
    CopyPolygonBeadInfo(b, bead);
    for (int i = 0; i < 3; i++) b->Normal[i] = bead->Normal[i];
    b->Owner = copy;
  }
  CopyPolygonInfo(copy, source);
  for (int i = 0; i < 3; i++) copy->Normal[i] = source->Normal[i];
  return copy;
}

// Copies a sibling chain with every sub-polygon under `parent`.
void CopyPolygonTree(Polygon *first, Polygon *parent) {
  // The copy made last is kept so that siblings are chained in their old order; the first one
  // becomes the parent's FirstChild. An empty chain leaves the parent without children.
  Polygon *last = nullptr;
  for (Polygon *p = first; p; p = p->NextInOwner) {
    Polygon *copy = CopyThroughLinks(p);
    copy->Parent = parent;
    copy->PrevInOwner = last;
    if (last) {
      last->NextInOwner = copy;
    } else {
      parent->FirstChild = copy;
    }
    last = copy;
    CopyPolygonTree(p->FirstChild, copy);
  }
}

// Needs CopyLink set on the clipboard vertices, which StartPolygonPaste does first. The polygon
// just made is the parent for the next level, so the tree keeps its shape.
void AddPastedPolygon(Polygon *clip, Polygon *parent) {
  // The ring is built at its tail: a paste makes many polygons at once.
  PolygonBead *ring = nullptr, **tail = &ring;
  for (PolygonBead *bead = clip->FirstBead; bead; bead = bead->Next) {
    PolygonBead *b = NewPolygonBead();
    b->Vertex = bead->Vertex->CopyLink;
    CopyPolygonBeadInfo(b, bead);
    for (int i = 0; i < 3; i++) b->Normal[i] = bead->Normal[i];
    *tail = b;
    tail = &b->Next;
  }
  Polygon *made = AddPolygon(ring, parent);
  made->Selected = 1;
  CopyPolygonInfo(made, clip);
  for (Polygon *child = clip->FirstChild; child; child = child->NextInOwner) AddPastedPolygon(child, made);
}

}  // namespace

// Nothing is cleared here, so callers clear the flags first; a vertex shared by several polygons
// is simply marked again.
void MarkPolygonVertices(Polygon *polygon) {
  for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) bead->Vertex->Work = 1;
  for (Polygon *child = polygon->FirstChild; child; child = child->NextInOwner) MarkPolygonVertices(child);
}

void FillPolygonPaste() {
  FreePolygonPaste();
  ClearAllVertexFlags();
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) MarkPolygonVertices(p);
  for (Vertex *v = *FirstVertex(); v; v = v->Next) {
    // Cleared on unmarked vertices too, so that no link from an earlier operation survives.
    v->CopyLink = nullptr;
    if (!v->Work) continue;
    Vertex *copy = CopyOfVertex(v);
    LinkVertexAt(copy, &PolygonPasteVertices);
    v->CopyLink = copy;
  }
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) {
    // A polygon below a selected one is copied with that one's tree; taking it here too would put
    // it in twice.
    if (!NoParentSelected(p)) continue;
    Polygon *copy = CopyThroughLinks(p);
    // Each copy goes in at the head, so A, B, C selected in that order end as C, B, A.
    copy->Next = PolygonPaste;
    if (PolygonPaste) PolygonPaste->Prev = copy;
    PolygonPaste = copy;
    CopyPolygonTree(p->FirstChild, copy);
  }
}

void CopyPolygons() {
  CleanUpIfStale();
  if (!SomePolygonsSelected()) return;
  FillPolygonPaste();
  DeselectAllPolygons();
  StoreHooks.DirtyModelWindows();
}

void RemoveSelectedPolygons(int deleteVertices, int takeUndoCopy) {
  CleanUpIfStale();
  if (!SomePolygonsSelected()) return;
  if (takeUndoCopy) CopyCurrentObject();
  SelectAllUnselectedChildren();
  // The list is copied because deleting would break the selected chain while it is walked.
  std::vector<Polygon *> selected;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) selected.push_back(p);
  for (Polygon *p : selected)
    if (p->Parent) {
      // Lifted to the top level before any deletion: as all sub-polygons are selected too, no
      // polygon in the list then has a parent or child still in it.
      UnlinkPolygon(p);
      LinkPolygon(p, nullptr);
    }
  for (Polygon *p : selected) DeletePolygon(p, deleteVertices);
  Object *object = *CurrentObject();
  object->FirstSelectedPolygon = nullptr;
  object->ConnectionsOK = 0;
  object->VertexSelectionChanged = object->PolygonSelectionChanged = 1;
  StoreHooks.DirtyModelWindows();
}

void DeletePolygons() { RemoveSelectedPolygons(0, 1); }

void CutPolygons() {
  CleanUpIfStale();
  if (!SomePolygonsSelected()) return;
  // The clipboard is filled while the polygons still exist and are selected.
  FillPolygonPaste();
  RemoveSelectedPolygons(1, 1);
}

int StartPolygonPaste() {
  if (!PolygonPaste) {
    TellUser(39);
    return 0;
  }
  if (!PolygonCreationAllowed()) return 0;
  CopyCurrentObject();
  // Tested before anything is added, as the views are devalidated just for a paste into emptiness.
  if (ObjectIsolated ? !AnythingInObject() : !AnythingInMemory()) {
    if (ObjectIsolated) {
      DevalidateObjectViews();
    } else {
      DevalidateSceneViews();
    }
  }
  DeselectAllPolygons();
  for (Vertex *clip = PolygonPasteVertices; clip; clip = clip->Next)
    clip->CopyLink = AddVertex(clip->Coordinate[0], clip->Coordinate[1], clip->Coordinate[2]);
  for (Polygon *clip = PolygonPaste; clip; clip = clip->Next) AddPastedPolygon(clip, nullptr);
  *PolygonSelectionChanged() = 1;
  CheckIntegrity();
  return 1;
}

void ApplyPolygonPaste(const double *matrix, int) {
  // The clipboard positions are the fixed start of each call, so matrices do not add up: a shift
  // of 2 followed by a shift of 3 ends at 3.
  for (Vertex *clip = PolygonPasteVertices; clip; clip = clip->Next)
    Transform3d(clip->Coordinate, matrix, clip->CopyLink->Coordinate);
  *NormalsOK() = 0;
}

void PolygonPasteCentre(double centre[3]) { ChainCentre(PolygonPasteVertices, &Vertex::Next, centre); }

int PolygonPasteTouch(const double *plane, double *distance) {
  // The rule is of the pasted vertices where they stand now, chained
  // through their DetachChain for the walk.
  Vertex *first = PolygonPasteVertices ? PolygonPasteVertices->CopyLink : nullptr;
  for (Vertex *clip = PolygonPasteVertices; clip; clip = clip->Next)
    clip->CopyLink->DetachChain = clip->Next ? clip->Next->CopyLink : nullptr;
  return ChainTouch(first, &Vertex::DetachChain, plane, distance);
}
