/*
 * Manages the store as a whole: setting up and emptying it, object undo, an integrity check and
 * the ordering of its lists. Undo rests on CopyCurrentObject having made a full copy before the
 * edit; Undo then puts that copy in the object's place and keeps the edited object as the next
 * copy. The functions work on the current object through the accessors, so code that visits other
 * objects switches the current one and puts it back. Flag, Work and CopyLink are scratch fields
 * here and hold nothing lasting between calls.
 */
#include "store/Storage.h"

#include "store/PasteBuffers.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "toolkit/TrackedTable.h"
#include "store/Accessors.h"
#include "store/FileInformation.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/RecordLife.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "store/Structure.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "store/StoreHooks.h"

int DoingNew = 0;
int NextFreeTexture = 1;

// Call this before a scene has been stored: ScenePaste and SceneUndo are set to null without
// freeing, whereas ResetStorage releases the trees.
void InitialiseStorage() {
  fprintf(debug, "Storage initialised:\n");
  fprintf(debug, "A Vertex occupies:\t%u bytes\n", static_cast<unsigned>(sizeof(Vertex)));
  fprintf(debug, "A Polygon occupies:\t%u bytes\n", static_cast<unsigned>(sizeof(Polygon)));
  fprintf(debug, "A PolygonBead occupies:\t%u bytes\n", static_cast<unsigned>(sizeof(PolygonBead)));
  fprintf(debug, "A SubObject occupies:\t%u bytes\n", static_cast<unsigned>(sizeof(SubObject)));
  fprintf(debug, "An Object occupies:\t%u bytes\n", static_cast<unsigned>(sizeof(Object)));
  InitFileStructs();
  ScenePaste = nullptr;
  SceneUndo = nullptr;
  NextFreeTexture = 1;
}

// Frees the scene, objects, textures and materials, then sets defaults according to the mode.
// During a merge the paste buffers, file details and display state stay as they are, because they
// belong to the open file. When quitting, nothing is set up again after the release.
void ResetStorage() {
  FreeScene();
  FreeAllObjects();
  FreeAllTextures();
  FreeAllMaterials();
  if (!Mergeing) {
    FreePolygonPaste();
    FreeVertexPaste();
  }
  if (Quitting) return;
  if (!Mergeing) {
    DevalidateSceneViews();
    ObjectIsolated = 1;
    *CurrentTexture() = nullptr;
    FilePublicDomain = 0;
    FileCreateId = SystemId();
    for (int i = 0; i < 8; i++) FileInfoText(i)[0] = '\0';
  }
  // Display settings go back to their defaults just for a new file; other resets keep what the
  // user had chosen.
  if (DoingNew) {
    Backface = SolidView = WindowLabels = 1;
    MaskTextureSelections = MaskPolygonSelections = SelectionsSolid = 0;
    ShowVertices = HideVertices = GridSnap = SelectionsOnTop = MoveWire = WorkMode = 0;
    if (NoViewports == 1) StoreHooks.ChangeNoViewports();
  }
}

// ---- Object undo

namespace {

void ReleaseUndoCopies() {
  for (Object *object = *FirstObject(); object; object = object->Next) {
    if (object->UndoCopy) {
      FreeObject(object->UndoCopy);
      object->UndoCopy = nullptr;
    }
  }
}

}  // namespace

void CopyCurrentObject() {
  // Releases the copies of all objects, not just the current one, so a single object at most can
  // be undone at a time.
  ReleaseUndoCopies();
  Object *source = *CurrentObject();
  // The copies of the vertices by list place; the place of each vertex is in
  // its Work field while the copy is made. Without the memory for the table
  // there is no undo copy.
  TrackedTable<Vertex *> vertexCopies;
  unsigned vertices = 0;
  for (Vertex *vertex = source->FirstVertex; vertex; vertex = vertex->Next) vertices++;
  // Grown to full size before the copy is started, so that a failure here leaves no half-made
  // object behind.
  if (!vertexCopies.Grow(vertices)) return;
  Object *copy = NewObject();
  source->UndoCopy = copy;
  copy->Name = CopyOfString(source->Name);
  copy->Attributes = source->Attributes;
  copy->Radius = source->Radius;

  SubObject *selectedSub = *SelectedSubObject();
  for (SubObject *sub = *FirstSubObject(); sub; sub = sub->Next) {
    SubObject *subCopy = NewSubObject();
    subCopy->Name = CopyOfString(sub->Name);
    // CopyLink leads from each original to its copy; the level of detail beads and the polygon
    // links below are translated through it.
    sub->CopyLink = subCopy;
    // Pushed at the head, so A, B, C are stored as C, B, A. Undo calls SortObject, which brings
    // them back into name order.
    subCopy->Next = copy->FirstSubObject;
    if (subCopy->Next) subCopy->Next->Prev = subCopy;
    copy->FirstSubObject = subCopy;
    if (sub == selectedSub) copy->SelectedSubObject = subCopy;
  }

  Lod *selectedLod = source->SelectedLod;
  for (Lod *lod = *FirstLod(); lod; lod = lod->Next) {
    Lod *lodCopy = NewLod();
    lodCopy->Name = CopyOfString(lod->Name);
    lodCopy->SwitchOut = lod->SwitchOut;
    lodCopy->Next = copy->FirstLod;
    if (lodCopy->Next) lodCopy->Next->Prev = lodCopy;
    copy->FirstLod = lodCopy;
    LodBead *last = nullptr;
    for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next) {
      LodBead *beadCopy = NewLodBead();
      beadCopy->SubObject = bead->SubObject ? bead->SubObject->CopyLink : nullptr;
      beadCopy->Visible = bead->Visible;
      beadCopy->Owner = lodCopy;
      beadCopy->Prev = last;
      if (last)
        last->Next = beadCopy;
      else
        lodCopy->FirstBead = beadCopy;
      // Beads are appended at the tail, unlike the levels of detail themselves, so their order
      // within a level is kept.
      last = beadCopy;
    }
    if (lod == selectedLod) copy->SelectedLod = lodCopy;
  }

  Vertex *lastVertex = nullptr;
  unsigned place = 0;
  for (Vertex *vertex = source->FirstVertex; vertex; vertex = vertex->Next, place++) {
    Vertex *vertexCopy = CopyOfVertex(vertex);
    // For example, the third vertex gets Work 2, and each bead on it is then given
    // vertexCopies[2]. The Work fields must stay untouched until the polygons are copied.
    vertex->Work = static_cast<int>(place);
    vertexCopies[place] = vertexCopy;
    vertexCopy->Prev = lastVertex;
    if (lastVertex)
      lastVertex->Next = vertexCopy;
    else
      copy->FirstVertex = vertexCopy;
    lastVertex = vertexCopy;
  }

  Polygon *lastPolygon = nullptr;
  for (Polygon *polygon = source->FirstPolygon; polygon; polygon = polygon->Next) {
    Polygon *polygonCopy = NewPolygon();
    polygon->CopyLink = polygonCopy;
    polygonCopy->Prev = lastPolygon;
    if (lastPolygon)
      lastPolygon->Next = polygonCopy;
    else
      copy->FirstPolygon = polygonCopy;
    lastPolygon = polygonCopy;
    PolygonBead *lastBead = nullptr;
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) {
      PolygonBead *beadCopy = NewPolygonBead();
      beadCopy->Vertex = vertexCopies[static_cast<unsigned>(bead->Vertex->Work)];
      beadCopy->Owner = polygonCopy;
      CopyPolygonBeadInfo(beadCopy, bead);
      if (lastBead)
        lastBead->Next = beadCopy;
      else
        polygonCopy->FirstBead = beadCopy;
      lastBead = beadCopy;
    }
    CopyPolygonInfo(polygonCopy, polygon);
  }

  // Links between polygons wait for this second pass, because they can point to a polygon further
  // down the list whose copy did not exist during the first. Null links stay null.
  auto copyOf = [](Polygon *polygon) { return polygon ? polygon->CopyLink : nullptr; };
  for (SubObject *sub = source->FirstSubObject; sub; sub = sub->Next)
    sub->CopyLink->FirstPolygon = copyOf(sub->FirstPolygon);
  for (Polygon *polygon = source->FirstPolygon; polygon; polygon = polygon->Next) {
    Polygon *polygonCopy = polygon->CopyLink;
    polygonCopy->NextInOwner = copyOf(polygon->NextInOwner);
    polygonCopy->PrevInOwner = copyOf(polygon->PrevInOwner);
    polygonCopy->Parent = copyOf(polygon->Parent);
    polygonCopy->FirstChild = copyOf(polygon->FirstChild);
    polygonCopy->SubObject = polygon->SubObject ? polygon->SubObject->CopyLink : nullptr;
  }
  WorkSaved = 0;
}

void SortOutScene(Branch *branch) {
  Object *current = *CurrentObject();
  // Compares with the current object, so it has to run while the original is still current and
  // still holds its UndoCopy.
  if (branch->Obj == current) branch->Obj = current->UndoCopy;
}

void Undo() {
  Object *original = *CurrentObject();
  Object *copy = original->UndoCopy;
  if (!copy) return;
  fprintf(debug, "UNDO\n");
  WorkSaved = 0;  // the model differs from what was saved
  // Takes the original out of the object list; the copy goes in at the head, so the object's place
  // in the list can change.
  if (original->Prev)
    original->Prev->Next = original->Next;
  else
    CurrentFile->FirstObject = original->Next;
  if (original->Next) original->Next->Prev = original->Prev;
  original->Next = original->Prev = nullptr;
  copy->Prev = nullptr;
  copy->Next = CurrentFile->FirstObject;
  if (copy->Next) copy->Next->Prev = copy;
  CurrentFile->FirstObject = copy;

  // Branches refer to objects by pointer, so the open scene, the undo tree and the clipboard must
  // all be turned to the copy. A null tree is passed over by ScanScene.
  ScanScene(*Scene(), SortOutScene);
  ScanScene(SceneUndo, SortOutScene);
  ScanScene(ScenePaste, SortOutScene);

  CurrentFile->CurrentObject = copy;
  // The roles are exchanged: the edited object becomes the copy's undo copy, and the next Undo
  // returns to it.
  copy->UndoCopy = original;
  original->UndoCopy = nullptr;

  // Views, work area and grid are taken from the edited object, so the undo changes the model
  // without moving the user's view of it.
  int viewports = NoViewports == 1 ? 1 : 3;
  for (int i = 0; i < viewports; i++) CopyView(&copy->Views[i], &original->Views[i]);
  copy->WorkArea = original->WorkArea;
  copy->GridIndex = original->GridIndex;
  copy->GridSteps = original->GridSteps;

  MaterialsNeedDefining = 1;
  // Also marks the selection chains stale, so they are rebuilt from the cleared flags.
  DeselectEverything();
  SortObject();
  CheckIntegrity();
  StoreHooks.DirtyModelWindows();
  if (StructureEditor) DirtyWindow(StructureEditor);
}

// ---- Integrity check

void IntegrityFail(const char *text) {
  fprintf(stderr, "\n\n\nPlexo: data integrity failure - %s!\a\n", text);
  KillProgram(KillFatalError);
}

namespace {

void ClearMark(Polygon *polygon, void *) { polygon->Flag = 0; }

}  // namespace

// Checks the current object's lists with one mark per polygon. The walk along the main list raises
// Flag, the walk through the sub objects lowers it again. A mark already raised in the first walk
// means a loop, a mark already lowered in the second means a polygon reached twice, and one left
// raised at the end means a polygon without a sub object.
void CheckIntegrity() {
  Object *object = *CurrentObject();
  // Clearing stops where a looping list comes round again; the walk below
  // reports the loop.
  Polygon *slow = object->FirstPolygon;
  int step = 0;
  for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next) {
    polygon->Flag = 0;
    // The slow pointer moves at half speed, so in a looping list the walk catches up with it after
    // at least one full turn, when all marks are cleared. In a plain list the walk ends at null
    // first.
    if (++step % 2 == 0) slow = slow->Next;
    if (polygon->Next == slow) break;
  }
  if (object->FirstPolygon && object->FirstPolygon->Prev) IntegrityFail("First polygon has a previous");
  for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next) {
    if (polygon->Next && polygon->Next->Prev != polygon) IntegrityFail("Next polygon doesn't point back");
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next)
      if (bead->Owner != polygon) IntegrityFail("Polygon bead has bad owner");
    if (polygon->Flag) IntegrityFail("Polygon list loops back on itself");
    polygon->Flag = 1;
  }
  for (SubObject *sub = *FirstSubObject(); sub; sub = sub->Next) {
    if (sub->FirstPolygon && sub->FirstPolygon->PrevInOwner)
      IntegrityFail("First polygon in sub object has a previous");
    for (Polygon *polygon = sub->FirstPolygon; polygon; polygon = polygon->NextInOwner) {
      if (polygon->NextInOwner && polygon->NextInOwner->PrevInOwner != polygon)
        IntegrityFail("Next polygon in sub object doesn't point back");
      if (!polygon->SubObject) IntegrityFail("Polygon has NULL owner");
      if (polygon->SubObject != sub) IntegrityFail("Polygon has bad owner");
      if (!polygon->Flag) IntegrityFail("Loop in sub object polygons");
      polygon->Flag = 0;
      // Polygons nested below this one are not in the NextInOwner list, so their marks are lowered
      // here; otherwise the last check would report them.
      ScanSubPolygons(polygon, ClearMark, nullptr);
    }
  }
  for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next)
    if (polygon->Flag) IntegrityFail("Polygon not part of a sub object");
  for (Lod *lod = *FirstLod(); lod; lod = lod->Next)
    for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next)
      if (bead->Owner != lod) IntegrityFail("Lod bead doesn't point back to owner");
}

// ---- Views

void CopyView(View *destination, View *source) {
  // The test for the same view is needed because memcpy must not be given overlapping memory.
  if (destination != source) memcpy(destination, source, sizeof(View));
}

void SwapViews(View *a, View *b) {
  View temporary;
  CopyView(&temporary, a);
  CopyView(a, b);
  CopyView(b, &temporary);
}

// ---- Sorting: the order is that of a selection sort into a new list that
// pushes the greatest remaining record at the head: ascending, and equal keys
// end up in the reverse of their previous order.

namespace {

template <typename T, typename Greater>
T *SelectionSort(T *list, Greater greater) {
  T *sorted = nullptr;
  while (list) {
    T *best = list;
    for (T *record = list->Next; record; record = record->Next)
      if (greater(record, best)) best = record;
    if (best->Prev)
      best->Prev->Next = best->Next;
    else
      list = best->Next;
    if (best->Next) best->Next->Prev = best->Prev;
    best->Prev = nullptr;
    best->Next = sorted;
    if (sorted) sorted->Prev = best;
    sorted = best;
  }
  return sorted;
}

// Stable merge of two Next-linked lists sorted greatest first.
template <typename T, typename Greater>
T *MergeGreatestFirst(T *a, T *b, Greater greater) {
  T *merged = nullptr, **tail = &merged;
  while (a && b) {
    // Taken is a reference to a or b itself, so advancing it below moves that list on. On equal
    // keys the record comes from a, the earlier list, which keeps the merge stable.
    T *&taken = greater(b, a) ? b : a;
    *tail = taken;
    // The tail now points at the taken record's own Next, which is overwritten by the following
    // round or by the leftover list at the end.
    tail = &taken->Next;
    taken = taken->Next;
  }
  *tail = a ? a : b;
  return merged;
}

// Sorts the first n (at least 1) records of a Next-linked list stably,
// greatest first; *rest receives the record after them.
template <typename T, typename Greater>
T *SortGreatestFirst(T *list, size_t n, T **rest, Greater greater) {
  // Cuts the record off from the list, after handing on what follows. That is how the right half
  // finds its start without a second walk.
  if (n == 1) {
    *rest = list->Next;
    list->Next = nullptr;
    return list;
  }
  T *after = nullptr;
  // Five records split into two and three. For n of 2 or more both halves have at least one
  // record, so the recursion ends at n == 1.
  T *left = SortGreatestFirst(list, n / 2, &after, greater);
  T *right = SortGreatestFirst(after, n - n / 2, rest, greater);
  return MergeGreatestFirst(left, right, greater);
}

// The order of the selection sort in n log n, for keys that are totally
// ordered: a stable merge sort greatest first, then turned round.
template <typename T, typename Greater>
T *TotalOrderSort(T *list, Greater greater) {
  size_t count = 0;
  for (T *record = list; record; record = record->Next) count++;
  if (count == 0) return nullptr;
  T *rest = nullptr;
  T *record = SortGreatestFirst(list, count, &rest, greater);
  T *sorted = nullptr;
  // Turning the list round makes it ascending, reverses equal keys and rebuilds Prev, which the
  // merge ignores. With equal keys a1, a2 the list b, a1, a2 becomes a2, a1, b.
  while (record) {
    T *next = record->Next;
    record->Prev = nullptr;
    record->Next = sorted;
    if (sorted) sorted->Prev = record;
    sorted = record;
    record = next;
  }
  return sorted;
}

// The string comparisons must not be given null, so a record without a name is compared as one
// with an empty name.
const char *NameOrEmpty(const char *name) { return name ? name : ""; }

}  // namespace

// Case is ignored, so names such as "Cube" and "cube" count as equal and change places with each
// call.
void SortObjectList() {
  CurrentFile->FirstObject = TotalOrderSort(CurrentFile->FirstObject, [](Object *a, Object *b) {
    return strcasecmp(NameOrEmpty(a->Name), NameOrEmpty(b->Name)) > 0;
  });
}

// Sub object names are compared with case, unlike object names. Just the head pointer is replaced;
// the records stay where they are, so pointers to them remain valid.
void SortObject() {
  Object *object = *CurrentObject();
  object->FirstSubObject = TotalOrderSort(object->FirstSubObject, [](SubObject *a, SubObject *b) {
    return strcmp(NameOrEmpty(a->Name), NameOrEmpty(b->Name)) > 0;
  });
  SortLods();
}

// Orders the levels of detail by ascending SwitchOut and returns 1 when it had to rearrange them.
// A list already in order is left alone, which keeps levels with equal distances from changing
// places on repeated calls. Distances 50, 10, 50 do need sorting and end as 10, then the later 50,
// then the earlier one.
int SortLods() {
  Object *object = *CurrentObject();
  bool inOrder = true;
  for (Lod *lod = object->FirstLod; lod && lod->Next; lod = lod->Next)
    if (lod->Next->SwitchOut < lod->SwitchOut) inOrder = false;
  if (inOrder) return 0;
  // The largest distance (the earlier of equal ones) goes to the front, again
  // and again: equal distances end in reverse order.
  Lod *remaining = object->FirstLod, *sorted = nullptr;
  while (remaining) {
    Lod *largest = remaining;
    for (Lod *lod = remaining->Next; lod; lod = lod->Next)
      if (lod->SwitchOut > largest->SwitchOut) largest = lod;
    // A null Prev marks the head of the remaining list, so there the head moves on instead of a
    // neighbour's link.
    if (largest->Prev) largest->Prev->Next = largest->Next; else remaining = largest->Next;
    if (largest->Next) largest->Next->Prev = largest->Prev;
    largest->Prev = nullptr;
    largest->Next = sorted;
    if (sorted) sorted->Prev = largest;
    sorted = largest;
  }
  object->FirstLod = sorted;
  return 1;
}

// Objects without vertices do not count, so a store that holds just empty objects reports 0.
int AnythingInMemory() {
  for (Object *object = *FirstObject(); object; object = object->Next)
    if (object->FirstVertex) return 1;
  return 0;
}

int AnythingInObject() { return (*CurrentObject())->FirstVertex != nullptr; }

void ScanEverySinglePolygonEver(void (*function)(Polygon *)) {
  // Polygons in undo copies and in the paste buffer are outside the object list and would be
  // missed by the walk, so both are given up first. Object undo is not available after this call.
  ReleaseUndoCopies();
  FreePolygonPaste();
  Object *previous = CurrentFile->CurrentObject;
  for (Object *object = *FirstObject(); object; object = object->Next) {
    CurrentFile->CurrentObject = object;
    // The polygon's Next is read after the function returns, so the function must not free the
    // polygon it is given.
    for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next) function(polygon);
  }
  CurrentFile->CurrentObject = previous;
}
