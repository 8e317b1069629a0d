/*
 * Cuts the selected polygons and their sub-polygons along a plane and leaves the parts on its
 * positive side selected. Each source polygon gets new polygons as its pieces and stays in the
 * object until the tree of pieces is rebuilt, because the source's Flag and CopyLink are what lead
 * to them. Then the sources are removed and each piece's own Flag becomes its selection.
 * SelectedSubObject is changed for each cut piece on the way and put back at the end.
 */
#include "tools/SlicePolygons.h"

#include <vector>

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/PolygonClipboard.h"
#include "tools/PolygonCreation.h"
#include "tools/PolygonPlacement.h"
#include "store/Selection.h"
#include "toolkit/Maths.h"
#include "store/StoreHooks.h"

namespace {

// The edge parameter of the last cut, for its texture coordinate.
double cutAt = 0;

// The two ends must lie on opposite sides, so that db - da is not 0. With distances -1 and 3,
// cutAt is 1 / 4, a quarter of the way from a to b. ChopTexture reads the same cutAt, so it has to
// run before the next edge is cut.
Vertex *ChopEdge(const double a[3], const double b[3], const double *plane) {
  double da = DistanceFromPointToPlane(a, plane), db = DistanceFromPointToPlane(b, plane);
  cutAt = -da / (db - da);
  return AddVertex(a[0] + (b[0] - a[0]) * cutAt, a[1] + (b[1] - a[1]) * cutAt, a[2] + (b[2] - a[2]) * cutAt);
}

void ChopTexture(const float a[2], const float b[2], float out[2]) {
  for (int i = 0; i < 2; i++) out[i] = float(a[i] + (b[i] - a[i]) * cutAt);
}

PolygonBead *NextCorner(Polygon *p, PolygonBead *b) { return b->Next ? b->Next : p->FirstBead; }

void CopyCorner(PolygonBead **ring, PolygonBead *corner) {
  const double *c = corner->Vertex->Coordinate;
  CopyPolygonBeadInfo(AddPolygonBead(ring, AddVertex(c[0], c[1], c[2])), corner);
}

void CutCorner(PolygonBead **ring, PolygonBead *from, PolygonBead *to, const double *plane) {
  PolygonBead *b = AddPolygonBead(ring, ChopEdge(from->Vertex->Coordinate, to->Vertex->Coordinate, plane));
  ChopTexture(from->TextureCoord, to->TextureCoord, b->TextureCoord);
}

// The piece of a polygon with corners on both sides that `keep` accepts.
Polygon *ChopPolygon(Polygon *p, const double *plane, int (*keep)(Vertex *, const double *)) {
  // The ring keeps the corner order. With A and D accepted and B and C refused, it becomes A, the
  // cut on AB, the cut on CD, D.
  PolygonBead *start = p->FirstBead;
  while (!keep(start->Vertex, plane)) start = start->Next;
  PolygonBead *ring = nullptr;
  PolygonBead *b = start;
  CopyCorner(&ring, b);
  while (keep(NextCorner(p, b)->Vertex, plane)) {
    b = NextCorner(p, b);
    CopyCorner(&ring, b);
  }
  PolygonBead *refused = NextCorner(p, b);
  CutCorner(&ring, b, refused, plane);
  while (!keep(NextCorner(p, refused)->Vertex, plane)) refused = NextCorner(p, refused);
  PolygonBead *back = NextCorner(p, refused);
  CutCorner(&ring, refused, back, plane);
  for (b = back; b != start; b = NextCorner(p, b)) CopyCorner(&ring, b);
  *SelectedSubObject() = p->SubObject;
  Polygon *piece = AddPolygon(ring, nullptr);
  CopyPolygonInfo(piece, p);
  return piece;
}

Polygon *FrontPiece(Polygon *p) { return (p->Flag == 0 || p->Flag == 2) ? p->CopyLink : nullptr; }

Polygon *BackPiece(Polygon *p) {
  if (p->Flag == 1) return p->CopyLink;
  if (p->Flag == 2 && p->CopyLink) return p->CopyLink->CopyLink;
  return nullptr;
}

// With either one null the piece stays where it is, as when a child has a piece on a side where
// its parent has none.
void Rehang(Polygon *piece, Polygon *parentPiece) {
  if (!piece || !parentPiece) return;
  UnlinkPolygon(piece);
  LinkPolygon(piece, parentPiece);
}

void RelinkSlices(Polygon *sub, void *) {
  Rehang(FrontPiece(sub), FrontPiece(sub->Parent));
  Rehang(BackPiece(sub), BackPiece(sub->Parent));
}

}  // namespace

int InfrontCheck(Vertex *v, const double *plane) { return DistanceFromPointToPlane(v->Coordinate, plane) >= 0; }
int BehindCheck(Vertex *v, const double *plane) { return DistanceFromPointToPlane(v->Coordinate, plane) < 0; }

// On a source, Flag is 0 for wholly in front, 1 for wholly behind and 2 for cut; on a piece it is
// 1 for front and 0 for behind. A cut source links to its front piece, and that one links to the
// back piece.
void SlicePolygon(Polygon *p, const double *plane) {
  int front = 0, behind = 0;
  for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
    if (InfrontCheck(b->Vertex, plane)) {
      front = 1;
    } else {
      behind = 1;
    }
  }
  if (front && behind) {
    p->Flag = 2;
    Polygon *f = ChopPolygon(p, plane, InfrontCheck);
    p->CopyLink = f;
    Polygon *back = ChopPolygon(p, plane, BehindCheck);
    f->CopyLink = back;
    f->Flag = 1;
    back->Flag = 0;
    return;
  }
  p->Flag = front ? 0 : 1;
  Polygon *copy = CopyOfPolygon(p);
  LinkPolygon(copy, nullptr);
  p->CopyLink = copy;
  copy->Flag = short(front ? 1 : 0);
}

void SlicePolygonsByPlane(const double *plane) {
  CleanUpIfStale();
  SubObject *remembered = *SelectedSubObject();
  if (!SomePolygonsSelected()) return;
  CopyCurrentObject();
  // Polygons that are not sliced keep Flag 0, so the loop that copies Flag into Selected deselects
  // them.
  ClearAllPolygonFlags();
  SelectAllUnselectedChildren();
  std::vector<Polygon *> selected;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) selected.push_back(p);
  for (Polygon *p : selected) SlicePolygon(p, plane);
  for (Polygon *p : selected)
    if (!p->Parent) ScanSubPolygons(p, RelinkSlices, nullptr);
  // The sources go, their vertices with them where nothing else uses them.
  CleanUpObject();
  RemoveSelectedPolygons(1, 0);
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) p->Selected = p->Flag;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  CheckIntegrity();
  DeleteDuplicateVertices();
  // Follows the merging of duplicates, which could otherwise join front and back pieces again
  // along the cut.
  DetachSelectedPolygons();
  *SelectedSubObject() = remembered;
  StoreHooks.DirtyModelWindows();
}

void SlicePolygons(View *view) {
  double plane[4];
  GetPlaneFromTransformation(view->gridMatrix, plane);
  SlicePolygonsByPlane(plane);
}
