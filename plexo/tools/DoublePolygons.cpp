/*
 * Selected polygons are either turned round in place or given a reversed copy. Both paths first
 * extend the selection to the children, then copy the selected chain into a vector, because
 * linking and unlinking polygons would disturb a walk over the live lists. The link from each
 * original to its twin is held in CopyLink, which is what lets the twins be arranged into the same
 * tree afterwards.
 */
#include "tools/DoublePolygons.h"

#include <vector>

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "store/StoreHooks.h"

namespace {

std::vector<Polygon *> SelectedPolygons() {
  std::vector<Polygon *> selected;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) selected.push_back(p);
  return selected;
}

// Moves a twin from the top level to below its parent's twin. Without a twin on both levels it
// stays where it is.
void RelinkTwin(Polygon *sub, void *) {
  Polygon *twin = sub->CopyLink;
  if (!twin || !sub->Parent || !sub->Parent->CopyLink) return;
  UnlinkPolygon(twin);
  LinkPolygon(twin, sub->Parent->CopyLink);
}

void TwinSelected(int group) {
  SelectAllUnselectedChildren();
  // Stale links would make RelinkTwin take an old copy for a twin, so every polygon is cleared,
  // not just the selected ones.
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) p->CopyLink = nullptr;
  std::vector<Polygon *> selected = SelectedPolygons();
  for (Polygon *p : selected) {
    Polygon *twin = CopyOfPolygon(p);
    p->CopyLink = twin;
    LinkPolygon(twin, nullptr);
    ReversePolygon(twin);
    twin->Selected = 0;
    if (twin->Lighting == Smooth) twin->LightGroup = group;
  }
  // Relinking waits until all twins exist, since a child may come before its parent in the
  // selection.
  for (Polygon *p : selected)
    if (NoParentSelected(p)) ScanSubPolygons(p, RelinkTwin, nullptr);
  *ConnectionsOK() = 0;
  StoreHooks.DirtyModelWindows();
}

}  // namespace

void ReversePolygons() {
  CleanUpIfStale();
  if (!SomePolygonsSelected()) return;
  CopyCurrentObject();
  SelectAllUnselectedChildren();
  std::vector<Polygon *> selected = SelectedPolygons();
  // A polygon whose parent is not being reversed leaves that parent and becomes top level; one
  // whose parent is also selected keeps its place in the tree.
  for (Polygon *p : selected)
    if (p->Parent && !p->Parent->Selected) {
      UnlinkPolygon(p);
      LinkPolygon(p, nullptr);
    }
  for (Polygon *p : selected) ReversePolygon(p);
  StoreHooks.DirtyModelWindows();
}

void DoublePolygons() {
  CleanUpIfStale();
  int group = GenerateLightGroup();
  if (!SomePolygonsSelected()) return;
  CopyCurrentObject();
  TwinSelected(group);
}

void DoubleSelectedPolygons() {
  // The caller may have changed the selection since the last clean-up, so the chain that
  // TwinSelected walks is rebuilt first.
  ConnectSelectedPolygons();
  TwinSelected(GenerateLightGroup());
}
