/*
 * Builds polygons in the current object as chains of beads, one bead per corner, and counts by
 * walking the linked lists; MakePolygon calls AddVertex for each corner and passes the vertices on
 * to MakePolygonOf.
 */
#include "ModelBuilders.h"

#include "store/Accessors.h"
#include "store/Structure.h"

Polygon *MakePolygonOf(const std::vector<Vertex *> &vertices, Polygon *parent) {
  PolygonBead *beads = nullptr;
  for (Vertex *vertex : vertices) AddPolygonBead(&beads, vertex);
  return AddPolygon(beads, parent);
}

Polygon *MakePolygon(const std::vector<std::vector<double>> &corners, Polygon *parent) {
  std::vector<Vertex *> vertices;
  // Each corner needs at least three numbers.
  for (const auto &c : corners) vertices.push_back(AddVertex(c[0], c[1], c[2]));
  return MakePolygonOf(vertices, parent);
}

int CountVertices() {
  int count = 0;
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next) count++;
  return count;
}

int CountPolygons() {
  int count = 0;
  for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next) count++;
  return count;
}
