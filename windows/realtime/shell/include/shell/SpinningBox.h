// A box that turns about one of its own axes by a fixed angle in every frame.
#pragma once

#include "quillet/quillet.h"

class spinningBox : public frameObjectClass {
 public:
  // The box geometry joins the current universe and has a bounding box.
  spinningBox(float angle, int axis, float sizeX, float sizeY, float sizeZ);
  ~spinningBox() override;
  void update() override;

  geometryClass* geometry;
  float angle;
  int axis;
};
