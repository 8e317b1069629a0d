// The private node record of a geometry.
#pragma once

#include "quillet/DrawMode.h"
#include "quillet/Geometry.h"
#include "quillet/Material.h"

struct geometryClass::node {
  renderListClass renderList;
  geometryClass* parent = nullptr;
  geometryClass* boundingBox = nullptr;
  geometryClass* owner = nullptr;
  sLinkClass children;
  // Keyed by the index that addVertex() returns.
  sLinkClass vertices;
  float position[3] = {0, 0, 0};
  float minimum[3] = {0, 0, 0}, maximum[3] = {0, 0, 0};
  float color[4] = {1, 1, 1, 1};
  quatClass orientation;
  quatClass attachOrientation;
  vectorClass axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  int slot = -1;
  int vertexCount = 0;
  // listsCurrent falls to 0 when primitives change and returns to 1 once draw() has rebuilt the
  // lists.
  int primitivesDrawn = 1, listsCurrent = 0, finished = 0;
  int id = 0;
  // nodeMatrix is derived from the other three by compose().
  matrixClass rotation, positionMatrix, nodeMatrix, attachMatrix;
  drawModeClass drawMode;
  // Owned by the kernel's material list, not by this record.
  materialClass* material = nullptr;
};
