/*
 * Writes the torus as a list of triangles that spell out their points and normals instead of using
 * indices. All vertex texts are built in memory first, and the faces then look them up by
 * position, so both vectors must be filled in ring-then-segment order.
 */
#include "tvbench/TorusWorld.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tvbench/TorusObj.h"

namespace tvbench {

namespace {

// "x y z" of three numbers as "%.6f" writes them.
std::string triple(const double v[3]) {
  char text[128];
  // Torus coordinates stay within 4, so each takes at most 9 characters and the whole text 29,
  // well inside the buffer.
  std::snprintf(text, sizeof text, "%.6f %.6f %.6f", v[0], v[1], v[2]);
  return text;
}

}  // namespace

void writeTorusWorld(const std::string& path, int rings, int segments, bool placed) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  // Each vertex is formatted once; the triangles repeat its text.
  std::vector<std::string> points, normals;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      double p[3], n[3];
      torusPoint(i, j, rings, segments, p);
      torusNormal(i, j, rings, segments, n);
      points.push_back(triple(p));
      normals.push_back(triple(n));
    }
  // Counts from 0, unlike the OBJ writers, because the result indexes the vectors directly.
  auto at = [&](int i, int j) { return (i % rings) * segments + (j % segments); };
  auto triangle = [&](int a, int b, int c) {
    std::fprintf(f, "\ttriangle p %s %s %s \\\n\t         n %s %s %s\n", points[a].c_str(), points[b].c_str(),
                 points[c].c_str(), normals[a].c_str(), normals[b].c_str(), normals[c].c_str());
  };
  std::fprintf(f, "TriangleList torus {\n");
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      triangle(a, b, c);
      triangle(a, c, d);
    }
  std::fprintf(f, "}\n");
  if (placed) std::fprintf(f, "\nNode torus {\n\tgeometry torus\n}\n");
  // Output is buffered, so a full disk may show up only when the last of it is flushed here.
  if (std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

}  // namespace tvbench
