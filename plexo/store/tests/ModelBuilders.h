// Small model builders for tests: polygons of the current object and counts.
#pragma once

#include <vector>

#include "store/Records.h"

// A polygon of the current object through new vertices at the given corners.
Polygon *MakePolygon(const std::vector<std::vector<double>> &corners, Polygon *parent = nullptr);
// A polygon through existing vertices.
Polygon *MakePolygonOf(const std::vector<Vertex *> &vertices, Polygon *parent = nullptr);
int CountVertices();
int CountPolygons();
