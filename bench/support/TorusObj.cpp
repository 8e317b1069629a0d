/*
 * Holds the torus formulas that the mesh generators share, and writes a single torus as OBJ.
 * Vertices go out ring by ring, and the faces then refer to them by that order.
 */
#include "tvbench/TorusObj.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tvbench {

// A tube of radius 1 circles the z axis at distance 3, so x and y stay within 4 and z within 1.
// Ring 0, segment 0 is (4, 0, 0).
void torusPoint(int i, int j, int rings, int segments, double point[3]) {
  double u = 2 * M_PI * i / rings, v = 2 * M_PI * j / segments;
  point[0] = (3 + std::cos(v)) * std::cos(u);
  point[1] = (3 + std::cos(v)) * std::sin(u);
  point[2] = std::sin(v);
}

void torusNormal(int i, int j, int rings, int segments, double normal[3]) {
  double u = 2 * M_PI * i / rings, v = 2 * M_PI * j / segments;
  // This is the point minus its tube centre (3 cos u, 3 sin u, 0), already of length 1 because the
  // tube's radius is 1.
  normal[0] = std::cos(v) * std::cos(u);
  normal[1] = std::cos(v) * std::sin(u);
  normal[2] = std::sin(v);
}

void writeTorusObj(const std::string& path, int rings, int segments, bool normals) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      double p[3], n[3];
      torusPoint(i, j, rings, segments, p);
      std::fprintf(f, "v %.6f %.6f %.6f\n", p[0], p[1], p[2]);
      if (normals) {
        torusNormal(i, j, rings, segments, n);
        std::fprintf(f, "vn %.6f %.6f %.6f\n", n[0], n[1], n[2]);
      }
    }
  std::fprintf(f, "g torus\nusemtl surface\n");
  auto at = [&](int i, int j) { return (i % rings) * segments + (j % segments) + 1; };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // The corners go round the cell, so both triangles run counter-clockwise seen from outside,
      // in agreement with the normals.
      int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (normals)
        std::fprintf(f, "f %d//%d %d//%d %d//%d\nf %d//%d %d//%d %d//%d\n", a, a, b, b, c, c, a, a, c, c, d, d);
      else
        std::fprintf(f, "f %d %d %d\nf %d %d %d\n", a, b, c, a, c, d);
    }
  std::fclose(f);
}

}  // namespace tvbench
