/*
 * Each selected polygon is rebuilt from reflected copies of its corners, and the images are then
 * hung in a tree like that of the originals. CopyLink leads from an original to its image between
 * the two passes. Every corner gets a fresh vertex at first, so the duplicates are merged only at
 * the end.
 */
#include "tools/MirrorPolygons.h"

#include <vector>

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "toolkit/Maths.h"
#include "store/StoreHooks.h"

double MirrorPlane[4] = {0, 0, 1, 0};

void ReflectVertex(Vertex *vertex, int how) {
  double *c = vertex->Coordinate;
  if (how >= 0 && how < 3) {
    c[how] = -c[how];
    return;
  }
  double n[3];
  FindNearestPointOnPlane(c, MirrorPlane, n);
  // Goes twice the way to the nearest point of the plane: with the plane z = 0, a corner at z = 3
  // has its nearest point at 0 and ends at 3 + 2 * (0 - 3) = -3.
  for (int i = 0; i < 3; i++) c[i] = c[i] + 2 * (n[i] - c[i]);
}

void MirrorPolygons(View *view, int how) {
  CleanUpIfStale();
  if (!SomePolygonsSelected()) return;
  CopyCurrentObject();
  SelectAllUnselectedChildren();
  // The view is read only for this way, and the plane must be set before the first ReflectVertex.
  if (how == 3) GetPlaneFromTransformation(view->gridMatrix, MirrorPlane);
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) p->CopyLink = nullptr;
  std::vector<Polygon *> selected;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) selected.push_back(p);
  for (Polygon *p : selected) {
    PolygonBead *ring = nullptr;
    for (PolygonBead *bead = p->FirstBead; bead; bead = bead->Next) {
      const double *c = bead->Vertex->Coordinate;
      Vertex *v = AddVertex(c[0], c[1], c[2]);
      ReflectVertex(v, how);
      CopyPolygonBeadInfo(AddPolygonBead(&ring, v), bead);
    }
    *SelectedSubObject() = p->SubObject;
    Polygon *image = AddPolygon(ring, nullptr);
    p->CopyLink = image;
    CopyPolygonInfo(image, p);
    // A reflection turns the order of the corners round, so the ring is reversed to keep the image
    // facing outwards as its original does.
    ReversePolygon(image);
  }
  // A second pass, because a parent's image may be made after its child's. If the parent was not
  // selected, its CopyLink is null and the image goes to the top level.
  for (Polygon *p : selected) {
    if (!p->Parent) continue;
    Polygon *image = p->CopyLink;
    UnlinkPolygon(image);
    LinkPolygon(image, p->Parent->CopyLink);
  }
  // Joins the corners that neighbouring images share, and also joins images to originals where a
  // corner lies on the mirror plane.
  DeleteDuplicateVertices();
  DeselectAllPolygons();
  StoreHooks.DirtyModelWindows();
}
