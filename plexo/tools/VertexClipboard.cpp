/*
 * Moves or copies the selected vertices into the vertex paste buffer, replacing what it held.
 * Copying leaves the object's geometry alone. Cutting also deletes the polygons that use a
 * selected vertex, and does so before the vertices are unlinked, so that no polygon is left
 * pointing at a vertex that has gone.
 */
#include "tools/VertexClipboard.h"

#include <vector>

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/PasteBuffers.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "store/Selection.h"
#include "store/StoreHooks.h"


namespace {

void PushOnPaste(Vertex *v) {
  // A cut vertex still carries the link of its old list.
  v->Prev = nullptr;
  LinkVertexAt(v, &VertexPaste);
}

}  // namespace

int SomeVerticesSelected() {
  if (FirstSelectedVertex()) return 1;
  TellUser(36);
  return 0;
}

void CutVertices() {
  // The use lists and the selected chain as they stand now.
  CleanUpIfStale();
  if (!SomeVerticesSelected()) return;
  CopyCurrentObject();
  // From here on, Selected on a polygon means that it is to be deleted.
  DeselectAllPolygons();
  for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain)
    for (PolygonBead *use = v->FirstUse; use; use = use->NextUse) use->Owner->Selected = 1;
  // Unselected sub-polygons of doomed polygons move to the nearest surviving
  // ancestor, or to the top level.
  std::vector<Polygon *> orphans;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    if (!p->Selected && p->Parent && p->Parent->Selected) orphans.push_back(p);
  SubObject *selectedSub = *SelectedSubObject();
  for (Polygon *p : orphans) {
    Polygon *owner = p->Parent;
    while (owner && owner->Selected) owner = owner->Parent;
    if (p->SubObject) *SelectedSubObject() = p->SubObject;
    UnlinkPolygon(p);
    LinkPolygon(p, owner);
  }
  *SelectedSubObject() = selectedSub;
  std::vector<Polygon *> doomed;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    if (p->Selected) doomed.push_back(p);
  // Children first would be deleted twice: delete from the top of each tree.
  for (Polygon *p : doomed)
    if (!p->Parent || !p->Parent->Selected) DeletePolygon(p, 0);
  FreeVertexPaste();
  std::vector<Vertex *> cut;
  for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain) cut.push_back(v);
  Object *object = *CurrentObject();
  // The records themselves go to the paste buffer, so they are unhooked by hand instead of being
  // deleted; a vertex without Prev was the head of the object's list.
  for (Vertex *v : cut) {
    if (v->Prev) {
      v->Prev->Next = v->Next;
    } else {
      object->FirstVertex = v->Next;
    }
    if (v->Next) v->Next->Prev = v->Prev;
    for (int i = 0; i < 3; i++) v->SavedCoordinate[i] = v->Coordinate[i];
    v->Selected = 0;
    // The polygons behind these uses have just been deleted.
    v->FirstUse = nullptr;
    v->UseCount = 0;
    PushOnPaste(v);
  }
  object->FirstSelectedVertex = nullptr;
  object->FirstSelectedPolygon = nullptr;
  object->ConnectionsOK = 0;
  object->VertexSelectionChanged = object->PolygonSelectionChanged = 1;
  CheckIntegrity();
  StoreHooks.DirtyModelWindows();
}

void CopyVertices() {
  CleanUpIfStale();
  if (!SomeVerticesSelected()) return;
  FreeVertexPaste();
  // Here the buffer gets copies, and the originals stay in the object and are only deselected.
  for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain) PushOnPaste(CopyOfVertex(v));
  DeselectAllVertices();
  StoreHooks.DirtyModelWindows();
}
