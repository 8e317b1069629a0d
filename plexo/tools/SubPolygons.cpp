/*
 * Moves the selected polygons within the polygon tree, either to the top level or under a chosen
 * target. Both operations call CopyCurrentObject before the first change and work from a list of
 * the selection taken beforehand, so relinking cannot disturb the walk.
 */
#include "tools/SubPolygons.h"

#include <vector>

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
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

// Top level goes into the polygon's own sub-object.
void Relink(Polygon *p, Polygon *parent) {
  SubObject *sub = p->SubObject;
  UnlinkPolygon(p);
  if (!parent && sub) *SelectedSubObject() = sub;
  LinkPolygon(p, parent);
}

}  // namespace

void PopPolygon() {
  CleanUpIfStale();
  if (!SomePolygonsSelected()) return;
  CopyCurrentObject();
  for (Polygon *p : SelectedPolygons()) {
    UnlinkPolygon(p);
    LinkPolygon(p, nullptr);
  }
  StoreHooks.DirtyModelWindows();
}

int PushSelectedOnto(Polygon *target) {
  if (!target || target->Selected) return 0;
  CleanUpIfStale();
  CopyCurrentObject();
  SubObject *selectedSub = *SelectedSubObject();
  for (Polygon *p : SelectedPolygons()) {
    // Hanging p under its own descendant would close a loop. With p above c above target, c first
    // moves to p's parent and takes target along; then p can go under target.
    if (IsSubPolygonOf(p, target)) {
      std::vector<Polygon *> children;
      for (Polygon *c = p->FirstChild; c; c = c->NextInOwner) children.push_back(c);
      for (Polygon *c : children) Relink(c, p->Parent);
    }
    UnlinkPolygon(p);
    LinkPolygon(p, target);
  }
  *SelectedSubObject() = selectedSub;
  DeselectAllPolygons();
  StoreHooks.DirtyModelWindows();
  return 1;
}
