/*
 * Moves and aligns the selected polygons by changing their vertices in place. A move runs from
 * StartPolygonMove through repeated ApplyPolygonMove calls to FinishPolygonMove or
 * CancelPolygonMove, and its vertices stay chained from DetachedVertices in between.
 */
#include "tools/PolygonPlacement.h"

#include "tools/Alignment.h"
#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/PolygonClipboard.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "tools/VertexRange.h"
#include "toolkit/Maths.h"
#include "store/StoreHooks.h"

Vertex *DetachedVertices = nullptr;

void DetachSelectedPolygons() {
  // The use lists and the selected chain as they stand now.
  CleanUpIfStale();
  DeselectAllVertices();
  ClearAllVertexFlags();
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected)
    for (PolygonBead *bead = p->FirstBead; bead; bead = bead->Next) bead->Vertex->Work = 1;
  DetachedVertices = nullptr;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) {
    if (!v->Work) continue;
    v->CopyLink = nullptr;
    int selected = 0, unselected = 0;
    for (PolygonBead *use = v->FirstUse; use; use = use->NextUse) {
      if (use->Owner->Selected) {
        selected = 1;
      } else {
        unselected = 1;
      }
    }
    Vertex *moving = v;
    // A vertex shared with an unselected polygon is split: the old one stays with the unselected
    // polygons, and a new one at the same place takes over the selected corners and moves.
    if (selected && unselected) {
      moving = AddVertex(v->Coordinate[0], v->Coordinate[1], v->Coordinate[2]);
      v->CopyLink = moving;
      // The use lists still show the old sharing after this, so the connections are marked out of
      // date at the end.
      for (PolygonBead *use = v->FirstUse; use; use = use->NextUse)
        if (use->Owner->Selected) use->Vertex = moving;
    }
    for (int i = 0; i < 3; i++) moving->SavedCoordinate[i] = moving->Coordinate[i];
    moving->DetachChain = DetachedVertices;
    DetachedVertices = moving;
  }
  *ConnectionsOK() = 0;
}

int StartPolygonMove() {
  CleanUpIfStale();
  if (!SomePolygonsSelected()) return 0;
  // The copy comes before the wider selection and the split, so that Undo takes those back too.
  CopyCurrentObject();
  SelectAllUnselectedChildren();
  DetachSelectedPolygons();
  return 1;
}

void ApplyPolygonMove(const double *matrix, int) {
  // Worked out from the saved position each time, so successive matrices replace one another and
  // rounding does not build up.
  for (Vertex *v = DetachedVertices; v; v = v->DetachChain) Transform3d(v->SavedCoordinate, matrix, v->Coordinate);
  *NormalsOK() = 0;
}

void PolygonMoveCentre(double centre[3]) { ChainCentre(DetachedVertices, &Vertex::DetachChain, centre); }

int PolygonMoveTouch(const double *plane, double *distance) {
  return ChainTouch(DetachedVertices, &Vertex::DetachChain, plane, distance);
}

void FinishPolygonMove() {
  DetachedVertices = nullptr;
  DeselectAllPolygons();
  DeleteDuplicateVertices();
  StoreHooks.DirtyModelWindows();
}

void AlignPolygons(int how) {
  CleanUpIfStale();
  ClearAllVertexFlags();
  if (!SomePolygonsSelected()) return;
  // Sub-polygons are marked as well, so they stay in place within their parents.
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) MarkPolygonVertices(p);
  // DoAlign moves the selected vertices: the marked ones, for the while.
  DeselectAllVertices();
  for (Vertex *v = *FirstVertex(); v; v = v->Next) v->Selected = v->Work;
  DoAlign(how);
  DeselectAllVertices();
}

void CancelPolygonMove() {
  DetachedVertices = nullptr;
  Undo();
  StoreHooks.DirtyModelWindows();
}
