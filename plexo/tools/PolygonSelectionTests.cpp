// The selection tests the polygon tools run first, and the selection of
// whole polygon trees.
#include <vector>

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "tools/PolygonCreation.h"
#include "store/DisplaySettings.h"
#include "store/Selection.h"

int SomePolygonsSelected() {
  if (FirstSelectedPolygon()) return 1;
  // Applying a texture gets the 0 without a message.
  if (!ApplyingTexture) TellUser(37);
  return 0;
}

int APolygonIsSelected() {
  Polygon *p = FirstSelectedPolygon();
  if (!p) {
    TellUser(65);
    return 0;
  }
  if (p->NextSelected) {
    TellUser(66);
    return 0;
  }
  return 1;
}

// The search goes down from p and looks for q at any depth; p itself does not count.
int IsSubPolygonOf(Polygon *p, Polygon *q) {
  for (Polygon *c = p->FirstChild; c; c = c->NextInOwner)
    if (c == q || IsSubPolygonOf(c, q)) return 1;
  return 0;
}

// Tests the ancestors and not p itself, so a top-level polygon gives 1.
int NoParentSelected(Polygon *p) {
  for (Polygon *up = p->Parent; up; up = up->Parent)
    if (up->Selected) return 0;
  return 1;
}

void SelectAllUnselectedChildren() {
  int any = 0;
  std::vector<Polygon *> stack;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected)
    for (Polygon *c = p->FirstChild; c; c = c->NextInOwner) stack.push_back(c);
  while (!stack.empty()) {
    Polygon *c = stack.back();
    stack.pop_back();
    if (!c->Selected) c->Selected = any = 1;
    for (Polygon *g = c->FirstChild; g; g = g->NextInOwner) stack.push_back(g);
  }
  // The chain is rebuilt after the walk, since it must not change while it is followed.
  if (any) ConnectSelectedPolygons();
}

void SelectAllUnselectedParents() {
  int any = 0;
  // The climb can stop at a selected ancestor: it is in the chain itself or was marked by an
  // earlier climb that went on upwards.
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected)
    for (Polygon *up = p->Parent; up && !up->Selected; up = up->Parent) up->Selected = any = 1;
  if (any) ConnectSelectedPolygons();
  SelectAllUnselectedChildren();
}
