#include "tools/DoublePolygons.h"

#include <vector>

#include "store/Accessors.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tools/Selection.h"

void DoublePolygons() {
  CopyCurrentObject();
  DoubleSelectedPolygons();
}

void DoubleSelectedPolygons() {
  ConnectSelectedPolygons();
  std::vector<Polygon *> selected;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected)
    if (!p->Parent) selected.push_back(p);
  int group = -1;
  for (Polygon *p : selected) {
    Polygon *back = CopyOfPolygon(p);
    ReversePolygon(back);
    LinkPolygon(back, nullptr);
    back->Selected = 0;
    if (back->Lighting == Smooth) {
      if (group < 0) group = GenerateLightGroup();
      back->LightGroup = group;
    }
  }
  *ConnectionsOK() = 0;
}
