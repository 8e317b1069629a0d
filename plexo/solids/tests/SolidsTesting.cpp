/*
 * Walks the current object's polygon lists to judge what a generator added, and takes messages off
 * the screen. The polygon helpers only read the store. TakeMessage changes window state: it closes
 * the message, then runs events for up to twenty rounds until it is gone.
 */
#include "SolidsTesting.h"

#include <map>
#include <set>
#include <utility>

#include "toolkit/MessageWindows.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/Records.h"

bool EdgeManifold() {
  std::map<std::pair<Vertex *, Vertex *>, int> directed;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      PolygonBead *n = b->Next ? b->Next : p->FirstBead;
      directed[{b->Vertex, n->Vertex}]++;
    }
  for (auto &[edge, count] : directed) {
    auto back = directed.find({edge.second, edge.first});
    // A count of 2 means two faces run along the edge the same way.
    if (count != 1 || back == directed.end() || back->second != 1) return false;
  }
  // An object without polygons does not pass as closed.
  return !directed.empty();
}

int CountLightGroups() {
  std::set<int> groups;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) groups.insert(p->LightGroup);
  return int(groups.size());
}

std::string TakeMessage() {
  if (!MessageWindow) return "";
  // A message window's data starts with its text.
  std::string text = *static_cast<char **>(MessageWindow->data);
  CloseWindow(MessageWindow);
  for (int i = 0; i < 20 && MessageWindow; ++i) CheckEvents();
  return text;
}
