/*
 * Keeps the selection of vertices and polygons in two forms: a Selected flag in each record and
 * chains through the selected ones. Code that changes flags sets the object's changed mark, and
 * ConnectSelectedVertices or ConnectSelectedPolygons rebuilds the chain and clears the mark.
 * Connected selection floods across shared vertices, using Flag and Work as scratch marks. A quad
 * strip is the exception: its search writes the polygon chain itself, in strip order, and
 * FeedBackQstrip later walks that order.
 */
#include "store/Selection.h"

#include <cstdio>

#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "toolkit/TrackedTable.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/SceneServices.h"
#include "store/DisplaySettings.h"
#include "store/StoreHooks.h"

int LastSelectionWasQstrip = 0;

namespace {

// The target of the last strip and the bead its search started from.
Polygon *QstripTarget = nullptr;
// Remembered so that picking the same target again can go on from the next edge.
PolygonBead *QstripStart = nullptr;

// The bead list is not closed, so the last bead is followed by the first.
PolygonBead *NextInRing(Polygon *polygon, PolygonBead *bead) {
  return bead->Next ? bead->Next : polygon->FirstBead;
}

// Runs the function on the current object, or on every object in turn while
// the whole scene is shown.
void ForSelectionObjects(void (*function)(Object *)) {
  if (ObjectIsolated) {
    function(*CurrentObject());
    return;
  }
  // The accessors work on the current object, so each object is made current for its turn and the
  // old one is put back at the end.
  Object *previous = CurrentFile->CurrentObject;
  for (Object *object = *FirstObject(); object; object = object->Next) {
    CurrentFile->CurrentObject = object;
    function(object);
  }
  CurrentFile->CurrentObject = previous;
}

// Follows siblings in the loop and child polygons by recursion, so polygons nested at deeper
// levels get the value as well.
void FlagPolygonTree(Polygon *polygon, int value) {
  for (; polygon; polygon = polygon->NextInOwner) {
    polygon->Flag = value;
    FlagPolygonTree(polygon->FirstChild, value);
  }
}

bool SubObjectHidden(SubObject *sub, Lod *lod) {
  // A sub object counts as hidden just while one object is isolated, the structure editor is open
  // and hiding is switched on; otherwise the bead's Visible mark has no effect.
  if (!ObjectIsolated || !StructureEditor || !HideSubObjects) return false;
  for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next)
    if (bead->SubObject == sub && !bead->Visible) return true;
  return false;
}

bool PassesMasks(Polygon *polygon) {
  // With both masks on a polygon must pass both. The material compared is the one in use for
  // display: the textured one when the polygon has a texture and textures are on.
  if (MaskPolygonSelections) {
    Material *material =
        (polygon->Texture && TextureOn) ? polygon->TextureMaterial : polygon->NormalMaterial;
    if (material != *CurrentMaterial()) return false;
  }
  if (MaskTextureSelections && polygon->Texture != *CurrentTexture()) return false;
  return true;
}

// Flood over polygons that share vertices, from start, passing only to
// polygons the filter accepts; every polygon reached gets the modifier rule.
void FloodSelect(Polygon *start, bool (*accepts)(Polygon *start, Polygon *other)) {
  if (!start) return;
  // Flag 1 means closed to the flood. Everything is closed first and then the selected level of
  // detail is opened with 0, so the flood can't leave it; without a selected level just the start
  // polygon is handled.
  SetAllPolygonFlags();
  ClearAllVertexFlags();
  FlagPolygonsInLod(0);
  TrackedTable<Polygon *> pending;
  pending.Push(start);
  start->Flag = 1;
  while (!pending.Empty()) {
    Polygon *polygon = pending.Pop();
    ApplyPolygonSelectModifiers(polygon);
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) {
      Vertex *vertex = bead->Vertex;
      // Each vertex is expanded once, however many polygons meet there, which keeps the work in
      // proportion to the number of bead uses.
      if (vertex->Work) continue;
      vertex->Work = 1;
      for (PolygonBead *use = vertex->FirstUse; use; use = use->NextUse) {
        Polygon *other = use->Owner;
        // Marked when pushed, not when popped, so that a polygon enters the table once. With Shift
        // held the modifier rule inverts, and a second visit would undo the first. The filter
        // compares with the start polygon, not with the neighbour the flood came from.
        if (other->Flag == 0 && accepts(start, other)) {
          other->Flag = 1;
          pending.Push(other);
        }
      }
    }
  }
}

bool AnyPolygon(Polygon *, Polygon *) { return true; }

bool SameLighting(Polygon *start, Polygon *other) {
  if (other->Lighting != start->Lighting) return false;
  // Smooth polygons must also share the light group; for other lighting kinds the equal kind is
  // enough.
  return start->Lighting != Smooth || other->LightGroup == start->LightGroup;
}

}  // namespace

// Clears the flags and marks the chain stale, but leaves the old chain pointers in place until the
// next rebuild.
void DeselectAllVertices() {
  ForSelectionObjects([](Object *object) {
    for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) vertex->Selected = 0;
    object->VertexSelectionChanged = 1;
  });
}

void DeselectAllPolygons() {
  ForSelectionObjects([](Object *object) {
    for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next) polygon->Selected = 0;
    object->PolygonSelectionChanged = 1;
  });
}

void DeselectEverything() {
  DeselectAllPolygons();
  DeselectAllVertices();
}

void ClearAllVertexFlags() {
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next) vertex->Work = 0;
}

void SetAllPolygonFlags() {
  for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next) polygon->Flag = 1;
}

void ClearAllPolygonFlags() {
  for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next) polygon->Flag = 0;
}

void FlagPolygonsInLod(int value) {
  Lod *lod = *SelectedLod();
  if (!lod) return;
  for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next)
    if (bead->SubObject) FlagPolygonTree(bead->SubObject->FirstPolygon, value);
}

// Rebuilds two chains through the one Chain field. A vertex can be in just one of them, so a
// selected vertex that no polygon uses goes to the selected chain, not the loose one. Records are
// pushed at the head: v1, v2, v3 come out as v3, v2, v1.
void ConnectSelectedVertices() {
  Object *object = *CurrentObject();
  object->FirstSelectedVertex = nullptr;
  object->FirstLooseVertex = nullptr;
  for (Vertex *vertex = object->FirstVertex; vertex; vertex = vertex->Next) {
    if (vertex->Selected) {
      vertex->Chain = object->FirstSelectedVertex;
      object->FirstSelectedVertex = vertex;
    } else if (vertex->UseCount == 0) {
      vertex->Chain = object->FirstLooseVertex;
      object->FirstLooseVertex = vertex;
    }
  }
  object->VertexSelectionChanged = 0;
}

void ConnectSelectedPolygons() {
  // The rebuild overwrites NextSelected, which held the strip's order, so the selection no longer
  // counts as a strip.
  LastSelectionWasQstrip = 0;
  Object *object = *CurrentObject();
  object->FirstSelectedPolygon = nullptr;
  for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next) {
    if (!polygon->Selected) continue;
    polygon->NextSelected = object->FirstSelectedPolygon;
    object->FirstSelectedPolygon = polygon;
  }
  object->PolygonSelectionChanged = 0;
}

// Adds to the vertex selection already there; it does not clear it first.
void SelectVerticesFromPolygons() {
  for (Polygon *polygon = FirstSelectedPolygon(); polygon; polygon = polygon->NextSelected)
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) bead->Vertex->Selected = 1;
  *VertexSelectionChanged() = 1;
}

void FlagVisibleSubObjects() {
  for (SubObject *sub = *FirstSubObject(); sub; sub = sub->Next) sub->Visible = 0;
  Lod *lod = *SelectedLod();
  if (!lod) return;
  for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next)
    if (bead->SubObject && !SubObjectHidden(bead->SubObject, lod)) bead->SubObject->Visible = 1;
}

void SelectPolygonsFromVertices() {
  // Must run first, since the Visible marks it sets decide below which polygons may be taken. One
  // selected corner is enough to select a polygon.
  FlagVisibleSubObjects();
  for (Vertex *vertex = FirstSelectedVertex(); vertex; vertex = vertex->Chain)
    for (PolygonBead *bead = vertex->FirstUse; bead; bead = bead->NextUse)
      if (bead->Owner->SubObject && bead->Owner->SubObject->Visible) bead->Owner->Selected = 1;
  *PolygonSelectionChanged() = 1;
}

void SelectSubObject(SubObject *sub) {
  // Also marks the polygon chain stale, which covers the flags set in the next step.
  DeselectAllPolygons();
  for (Polygon *polygon = sub->FirstPolygon; polygon; polygon = polygon->NextInOwner) polygon->Selected = 1;
  *SelectedSubObject() = sub;
}

void SelectAllPolygons() {
  fprintf(debug, "All polygons selected\n");
  DeselectAllPolygons();
  Lod *lod = *SelectedLod();
  for (LodBead *bead = lod ? lod->FirstBead : nullptr; bead; bead = bead->Next) {
    if (!bead->SubObject) continue;
    for (Polygon *polygon = bead->SubObject->FirstPolygon; polygon; polygon = polygon->NextInOwner) {
      if (MaskPolygonSelections && polygon->NormalMaterial != *CurrentMaterial()) continue;
      if (MaskTextureSelections && polygon->Texture != *CurrentTexture()) continue;
      polygon->Selected = 1;
    }
  }
  *PolygonSelectionChanged() = 1;
  StoreHooks.DirtyModelWindows();
}

void SelectAllVertices() {
  DeselectAllVertices();
  Lod *lod = *SelectedLod();
  for (LodBead *bead = lod ? lod->FirstBead : nullptr; bead; bead = bead->Next) {
    if (!bead->SubObject) continue;
    for (Polygon *polygon = bead->SubObject->FirstPolygon; polygon; polygon = polygon->NextInOwner)
      for (PolygonBead *corner = polygon->FirstBead; corner; corner = corner->Next) corner->Vertex->Selected = 1;
  }
  // Loose vertices belong to no polygon, so the walk through the level of detail can't reach them.
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next)
    if (vertex->UseCount == 0) vertex->Selected = 1;
  *VertexSelectionChanged() = 1;
  StoreHooks.DirtyModelWindows();
}

void ClearAllSceneFlags() {
  ScanScene(*Scene(), [](Branch *branch) { branch->Mark = 0; });
}

void ApplyPolygonSelectModifiers(Polygon *polygon) {
  *PolygonSelectionChanged() = 1;
  if (!PassesMasks(polygon)) return;
  if (LeftShift || RightShift)
    polygon->Selected = !polygon->Selected;
  else if (LeftAlt || RightAlt)
    polygon->Selected = 0;
  else
    polygon->Selected = 1;
}

void SelectConnectedPolygons(Polygon *start) { FloodSelect(start, AnyPolygon); }

void SelectConnectedLighting(Polygon *start) { FloodSelect(start, SameLighting); }

int CountPolygonSides(Polygon *polygon) {
  int sides = 0;
  for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) sides++;
  return sides;
}

// Looks for a strip of quads from polygon to target, leaving polygon by the edge from bead to the
// next bead. Selected marks the polygons on the current path and stops the search from turning
// back into them, so the old selection has to be cleared before the first call. On success
// NextSelected links the path in order; on failure the mark is taken back.
int SearchStrip(Polygon *polygon, Polygon *target, PolygonBead *bead) {
  polygon->Selected = 1;
  PolygonBead *next = NextInRing(polygon, bead);
  for (PolygonBead *use = next->Vertex->FirstUse; use; use = use->NextUse) {
    Polygon *other = use->Owner;
    // Written before the tests, so that whichever neighbour leads to the target is already linked
    // when the search returns.
    polygon->NextSelected = other;
    if (other->Selected) continue;
    PolygonBead *otherNext = NextInRing(other, use);
    // The neighbour must run along the shared edge in the opposite direction, as two polygons
    // facing the same way do. An edge from P to Q here has to be Q to P there.
    if (otherNext->Vertex != bead->Vertex || CountPolygonSides(other) != 4) continue;
    if (other == target) {
      other->Selected = 1;
      other->NextSelected = nullptr;
      return 1;
    }
    // Leaves the next quad by the edge opposite the one it was entered by. Entered between corners
    // 0 and 1, it is left from corner 2 to corner 3.
    if (SearchStrip(other, target, NextInRing(other, otherNext))) return 1;
  }
  polygon->Selected = 0;
  return 0;
}

// Works in two picks: with nothing selected the pick becomes the first quad, and the next call
// takes its pick as the strip's target.
void SelectQstrip(View *view) {
  Polygon *first = FirstSelectedPolygon();
  if (!first) {
    Polygon *picked = StoreHooks.SelectSinglePolygon(view);
    if (picked) {
      picked->Selected = 1;
      *PolygonSelectionChanged() = 1;
      StoreHooks.DirtyModelWindows();
    }
    return;
  }
  if (CountPolygonSides(first) != 4) {
    TellUser(189);
    return;
  }
  Polygon *target = StoreHooks.SelectSinglePolygon(view);
  if (!target) {
    RingBell();
    return;
  }
  SelectQstripTo(target);
}

void SelectQstripTo(Polygon *target) {
  Polygon *first = FirstSelectedPolygon();
  if (!first || CountPolygonSides(first) != 4) {
    TellUser(189);
    return;
  }
  if (CountPolygonSides(target) != 4) {
    TellUser(190);
    return;
  }
  PolygonBead *start;
  // The same target picked again starts one edge further round, so repeated picks step through the
  // possible strips. If there is just one, the fourth attempt comes back to it.
  if (LastSelectionWasQstrip && target == QstripTarget) {
    start = NextInRing(first, QstripStart);
    first->Flag = (first->Flag + 1) % 4;
  } else if (!first->NextSelected) {
    // Flag counts the ring steps from the first bead to the corner FeedBackQstrip starts at, two
    // beyond the search's start bead. For start at bead 0 that is 2; each later step of start adds
    // 1 modulo 4, which keeps the two together.
    first->Flag = 2;
    DeselectAllVertices();
    start = first->FirstBead;
  } else {
    TellUser(189);
    return;
  }
  // Needed before the search, because polygons still selected from an earlier strip would be
  // skipped.
  DeselectAllPolygons();
  bool found = false;
  for (int attempt = 0; attempt < 4 && !found; attempt++) {
    if (SearchStrip(first, target, start)) {
      found = true;
    } else {
      start = NextInRing(first, start);
      first->Flag = (first->Flag + 1) % 4;
    }
  }
  // The chain written by SearchStrip becomes the selection chain as it stands. Clearing the
  // changed mark prevents a rebuild, which would replace strip order with list order.
  if (found) {
    QstripTarget = target;
    QstripStart = start;
    LastSelectionWasQstrip = 1;
    (*CurrentObject())->FirstSelectedPolygon = first;
    *PolygonSelectionChanged() = 0;
  } else {
    // Just the first quad is selected again, and the changed mark left by the deselection makes
    // the chain be rebuilt for it.
    first->Selected = 1;
    RingBell();
  }
}

// Hands the corners of each quad in the strip to the function, turned so that b2 to b3 is the edge
// shared with the following quad. It depends on the first quad's Flag, which must not have been
// reused as a scratch mark since the strip was found.
void FeedBackQstrip(void (*function)(PolygonBead *, PolygonBead *, PolygonBead *, PolygonBead *, void *),
                    void *arg) {
  Polygon *polygon = FirstSelectedPolygon();
  if (!polygon) return;
  PolygonBead *b0 = polygon->FirstBead;
  // With Flag 2 the start is bead 2, so b0 to b3 are beads 2, 3, 0 and 1, and the strip leaves by
  // the edge from bead 0 to bead 1.
  for (int step = 0; step < polygon->Flag % 4; step++) b0 = NextInRing(polygon, b0);
  while (polygon && b0) {
    PolygonBead *b1 = NextInRing(polygon, b0);
    PolygonBead *b2 = NextInRing(polygon, b1);
    PolygonBead *b3 = NextInRing(polygon, b2);
    function(b0, b1, b2, b3, arg);
    polygon = polygon->NextSelected;
    if (!polygon) break;
    // The next quad starts at its own bead on b3's vertex; its b1 then lies on b2's vertex. If it
    // has no such bead, b0 stays null and the walk ends.
    b0 = nullptr;
    for (PolygonBead *use = b3->Vertex->FirstUse; use; use = use->NextUse)
      if (use->Owner == polygon) {
        b0 = use;
        break;
      }
  }
}
