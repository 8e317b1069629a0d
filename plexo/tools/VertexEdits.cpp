/*
 * Changes the vertices of the current object: deletes unused ones, joins, flattens, moves or
 * merges selected ones. Most commands first refresh stale use lists and selection with
 * CleanUpIfStale, take an undo copy with CopyCurrentObject, edit, and then clear ConnectionsOK so
 * that the links are rebuilt. A move runs from StartVertexMove through repeated ApplyVertexMove
 * calls to FinishVertexMove or CancelVertexMove, with SavedCoordinate as its fixed start.
 * Amalgamation keeps its groups in an Amalgamation and in the vertices' DetachChain between
 * marking and merging.
 */
#include "tools/VertexEdits.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tools/ClosePairs.h"
#include "store/CleanUp.h"
#include "store/Selection.h"
#include "tools/VertexClipboard.h"
#include "tools/VertexRange.h"
#include "toolkit/Maths.h"
#include "store/StoreHooks.h"

namespace {

// Takes a snapshot, so callers can delete or deselect vertices while looping. The Selected test
// drops vertices deselected since the chain was built.
std::vector<Vertex *> SelectedChain() {
  std::vector<Vertex *> chain;
  for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain)
    if (v->Selected) chain.push_back(v);
  return chain;
}

// Changes just the bead's vertex pointer. The beads stay in the use list of `from`, so callers
// must clear ConnectionsOK afterwards.
void HandBeads(Vertex *from, Vertex *to) {
  for (PolygonBead *use = from->FirstUse; use; use = use->NextUse) use->Vertex = to;
}

// The vertices that have a close neighbour, sorted by x (list order among
// equal x), as the object stands now: Undo or Open may have replaced the
// vertices since the window opened. Each group is chained from its first
// vertex through DetachChain, as a sweep along x would chain it.
void MarkCloseGroups(Amalgamation *a, double t) {
  FreeAmalgamation(a);
  std::vector<Vertex *> all;
  std::vector<double> xyz;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) {
    all.push_back(v);
    xyz.insert(xyz.end(), v->Coordinate, v->Coordinate + 3);
  }
  std::vector<std::pair<int, int>> pairs = FindClosePairs(xyz, t);
  if (pairs.empty()) return;
  std::vector<int> involved;
  for (const auto &p : pairs) {
    involved.push_back(p.first);
    involved.push_back(p.second);
  }
  std::sort(involved.begin(), involved.end());
  // A vertex with several close neighbours occurs in several pairs but gets one place in the
  // sorted array.
  involved.erase(std::unique(involved.begin(), involved.end()), involved.end());
  std::stable_sort(involved.begin(), involved.end(),
                   [&](int p, int q) { return all[size_t(p)]->Coordinate[0] < all[size_t(q)]->Coordinate[0]; });
  // Maps a list index to its place by x, with -1 for vertices without a close neighbour. If
  // vertices 0 and 2 are close at x 3.0 and 2.9, vertex 2 gets rank 0 and vertex 0 rank 1; the
  // pair (0, 2) becomes (1, 0) and is swapped to (0, 1).
  std::vector<int> rank(all.size(), -1);
  for (size_t r = 0; r < involved.size(); r++) rank[size_t(involved[r])] = int(r);
  for (auto &p : pairs) {
    p = {rank[size_t(p.first)], rank[size_t(p.second)]};
    if (p.first > p.second) std::swap(p.first, p.second);
  }
  // Brings the pairs of one base together, with bases in rising x, as the chaining loop needs.
  std::sort(pairs.begin(), pairs.end());
  a->count = int(involved.size());
  a->sorted = static_cast<Vertex **>(Allocate(sizeof(Vertex *) * involved.size()));
  for (size_t r = 0; r < involved.size(); r++) a->sorted[r] = all[size_t(involved[r])];
  Vertex *tail = nullptr;
  int base = -1;
  for (const auto &p : pairs) {
    if (p.first != base) {
      base = p.first;
      tail = a->sorted[base];
    }
    Vertex *c = a->sorted[p.second];
    c->Selected = a->sorted[base]->Selected = 1;
    // Groups can grow through shared neighbours: pairs (0,1) and (1,2) link 0 to 1 and 1 to 2, so
    // walking from 0 also reaches 2 although those two aren't a close pair.
    tail->DetachChain = c;
    tail = c;
  }
}

}  // namespace

void DeleteUnusedVertices() {
  // The use counts as they stand now, whatever the last redraw left.
  CleanUpIfStale();
  int copied = 0, deleted = 0;
  Vertex *v = *FirstVertex();
  while (v) {
    // Read before DeleteVertex, after which v can't be followed.
    Vertex *next = v->Next;
    if (v->UseCount == 0) {
      // One undo copy is taken, before the first deletion, and none when every vertex is in use.
      if (!copied) {
        CopyCurrentObject();
        copied = 1;
      }
      DeleteVertex(v);
      deleted++;
    }
    v = next;
  }
  if (!deleted) return;
  *VertexSelectionChanged() = 1;
  StoreHooks.DirtyModelWindows();
  CheckIntegrity();
}

// Merges the selected vertices into the first of the chain at their mean: (0,0,0), (3,0,0) and
// (6,3,0) give (3,1,0). Fewer than two leave the object and the undo copy untouched.
void JoinVertices() {
  CleanUpIfStale();
  if (!SomeVerticesSelected()) return;
  std::vector<Vertex *> chain = SelectedChain();
  if (chain.size() < 2) return;
  CopyCurrentObject();
  Vertex *keeper = chain[0];
  double sum[3] = {0, 0, 0};
  for (Vertex *v : chain)
    for (int i = 0; i < 3; i++) sum[i] += v->Coordinate[i];
  for (size_t k = 1; k < chain.size(); k++) {
    // The polygons must point to the keeper before the vertex they used is deleted.
    HandBeads(chain[k], keeper);
    DeleteVertex(chain[k]);
  }
  for (int i = 0; i < 3; i++) keeper->Coordinate[i] = sum[i] / double(chain.size());
  *ConnectionsOK() = 0;
  *VertexSelectionChanged() = 1;
  StoreHooks.DirtyModelWindows();
}

void StickVerticesToPlane(const double *plane) {
  CleanUpIfStale();
  if (!SomeVerticesSelected()) return;
  CopyCurrentObject();
  for (Vertex *v : SelectedChain()) {
    double p[3];
    FindNearestPointOnPlane(v->Coordinate, plane, p);
    for (int i = 0; i < 3; i++) v->Coordinate[i] = p[i];
    v->Selected = 0;
  }
  *VertexSelectionChanged() = 1;
  *ConnectionsOK() = 0;
  StoreHooks.DirtyModelWindows();
}

// Gives a selected vertex a twin when polygons both inside and outside the selected level of
// detail use it. The outside polygons take the twin, so moving the original leaves them in place.
// With two inside uses and one outside, the twin gets that one. Returns the number of twins made,
// 0 without a selected level.
int SplitVertexClashes() {
  Lod *lod = *SelectedLod();
  if (!lod) return 0;
  CleanUpIfStale();
  // Flag marks the polygons of this level, so marks left from earlier use have to go first.
  ClearAllPolygonFlags();
  for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next)
    if (bead->SubObject)
      for (Polygon *p = bead->SubObject->FirstPolygon; p; p = p->NextInOwner) p->Flag = 1;
  int clashes = 0;
  for (Vertex *v : SelectedChain()) {
    int in = 0, out = 0;
    for (PolygonBead *use = v->FirstUse; use; use = use->NextUse) {
      if (use->Owner->Flag) {
        in = 1;
      } else {
        out = 1;
      }
    }
    // A vertex used on one side alone, or not at all, needs no twin.
    if (!in || !out) continue;
    Vertex *split = AddVertex(v->Coordinate[0], v->Coordinate[1], v->Coordinate[2]);
    for (PolygonBead *use = v->FirstUse; use; use = use->NextUse)
      if (!use->Owner->Flag) use->Vertex = split;
    clashes++;
  }
  fprintf(debug, "%d vertex clashes detected\n", clashes);
  if (clashes) *ConnectionsOK() = 0;
  return clashes;
}

int StartVertexMove() {
  CleanUpIfStale();
  if (!SomeVerticesSelected()) return 0;
  SplitVertexClashes();
  for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain)
    for (int i = 0; i < 3; i++) v->SavedCoordinate[i] = v->Coordinate[i];
  return 1;
}

void ApplyVertexMove(const double *matrix, int) {
  int used = 0;
  for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain) {
    // Computed from the saved position, so repeated calls during a drag replace each other and
    // rounding errors don't build up.
    Transform3d(v->SavedCoordinate, matrix, v->Coordinate);
    ChangeObjectRadius(v->Coordinate[0], v->Coordinate[1], v->Coordinate[2]);
    used |= v->UseCount != 0;
  }
  // Loose vertices carry no normals; stale ones stay stale.
  if (used) *NormalsOK() = 0;
}

void CancelVertexMove() {
  for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain)
    for (int i = 0; i < 3; i++) v->Coordinate[i] = v->SavedCoordinate[i];
  *ConnectionsOK() = 0;
  StoreHooks.DirtyModelWindows();
}

void FinishVertexMove() {
  auto swap = [] {
    for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain)
      for (int i = 0; i < 3; i++) std::swap(v->Coordinate[i], v->SavedCoordinate[i]);
  };
  // With x saved as 1 and moved to 4, the first swap puts 1 in Coordinate for the copy and the
  // second brings back 4.
  swap();
  CopyCurrentObject();  // the undo copy holds the positions before the move
  swap();
  for (Vertex *v = FirstSelectedVertex(); v; v = v->Chain) v->Selected = 0;
  *VertexSelectionChanged() = 1;
  *ConnectionsOK() = 0;
  StoreHooks.DirtyModelWindows();
}

void SelectedVerticesCentre(double centre[3]) { ChainCentre(FirstSelectedVertex(), &Vertex::Chain, centre); }

int SelectedVerticesTouch(const double *plane, double *distance) {
  return ChainTouch(FirstSelectedVertex(), &Vertex::Chain, plane, distance);
}

int StartAmalgamation(Amalgamation *a) {
  a->gap = 1.0;
  FreeAmalgamation(a);
  return *FirstVertex() != nullptr;
}

// Can be called again after a release, since sorted is then null. The array must come from
// Allocate or be null.
void FreeAmalgamation(Amalgamation *a) {
  if (a->sorted) Free(a->sorted);
  a->sorted = nullptr;
  a->count = 0;
}

void MarkAmalgamation(Amalgamation *a) {
  // The tolerance follows the object's size: a radius of 50 gives 0.05 at gap 1.0 and 0.1 at gap
  // 2.0.
  double t = *ObjectRadius() * 0.001 * a->gap;
  DeselectAllVertices();
  // Links of an earlier marking would otherwise survive on vertices that are in no group now.
  for (Vertex *v = *FirstVertex(); v; v = v->Next) v->DetachChain = nullptr;
  MarkCloseGroups(a, t);
  StoreHooks.DirtyModelWindows();
}

void DoAmalgamation(Amalgamation *a) {
  fprintf(debug, "Doing amalgamate...\n");
  // Marked again on the object as it stands, keeping what the user
  // deselected since.
  std::vector<Vertex *> deselected;
  // Must be gathered before MarkAmalgamation, which selects every group member again.
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    if (!v->Selected) deselected.push_back(v);
  MarkAmalgamation(a);
  for (Vertex *v : deselected) v->Selected = 0;
  CleanUpIfStale();
  CopyCurrentObject();
  int count = 0;
  // A vertex is walked under one base only (Work), and only those whose
  // beads went to their base are deleted.
  ClearAllVertexFlags();
  std::vector<Vertex *> merged;
  for (int i = 0; i < a->count; i++) {
    Vertex *base = a->sorted[i];
    if (!base->Selected || !base->DetachChain || base->Work) continue;
    base->Work = 1;
    count++;
    double sum[3] = {base->Coordinate[0], base->Coordinate[1], base->Coordinate[2]};
    int n = 1;
    Vertex *c = base->DetachChain;
    // Stops at a vertex already taken. With pairs (0,2) and (1,2), base 0 takes 2; base 1 then
    // finds it marked and keeps its own position.
    while (c && !c->Work) {
      c->Work = 1;
      for (int k = 0; k < 3; k++) sum[k] += c->Coordinate[k];
      n++;
      if (c->Selected) {
        HandBeads(c, base);
        merged.push_back(c);
      }
      // The link is read before it is cleared, or the rest of the chain would be lost.
      Vertex *next = c->DetachChain;
      c->DetachChain = nullptr;
      c = next;
    }
    base->DetachChain = nullptr;
    // n counts the base too: x values 1, 2 and 6 give 3.
    for (int k = 0; k < 3; k++) base->Coordinate[k] = sum[k] / n;
    base->Selected = 0;
  }
  fprintf(debug, "%d amalgamations done...\n", count);
  Object *object = *CurrentObject();
  object->ConnectionsOK = 0;
  // Deletion waits until the loop is done, because a->sorted still points to the merged vertices
  // while it runs.
  for (Vertex *v : merged) DeleteVertex(v);
  int deleted = int(merged.size());
  DeselectAllVertices();
  object->VertexSelectionChanged = 1;
  fprintf(debug, "%d vertices deleted...\n", deleted);
  FreeAmalgamation(a);
  CheckIntegrity();
  StoreHooks.DirtyModelWindows();
}
