// The benchmarks' model: a gently waved grid of triangles in the z = 0
// plane from -1 to 1, added to the current object.
#pragma once

#include <vector>

#include "store/Records.h"
#include "store/Structure.h"

namespace benchmodel {

inline void AddWavedGrid(int triangles) {
  int side = 1;
  while (2 * side * side < triangles) ++side;
  std::vector<Vertex *> grid((side + 1) * (side + 1));
  for (int y = 0; y <= side; ++y)
    for (int x = 0; x <= side; ++x)
      grid[y * (side + 1) + x] =
          AddVertex(-1 + 2.0 * x / side, -1 + 2.0 * y / side, 0.02 * ((x * 7 + y * 3) % 5));
  int made = 0;
  for (int y = 0; y < side && made < triangles; ++y)
    for (int x = 0; x < side && made < triangles; ++x)
      for (int half = 0; half < 2 && made < triangles; ++half, ++made) {
        Vertex *a = grid[y * (side + 1) + x], *b = grid[y * (side + 1) + x + 1],
               *c = grid[(y + 1) * (side + 1) + x + 1], *d = grid[(y + 1) * (side + 1) + x];
        PolygonBead *beads = nullptr;
        for (Vertex *v : half ? std::vector<Vertex *>{a, c, d} : std::vector<Vertex *>{a, b, c})
          AddPolygonBead(&beads, v);
        AddPolygon(beads, nullptr);
      }
}

}  // namespace benchmodel
