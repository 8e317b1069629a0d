/*
 * Writes a grid of tori as 3D Studio ASCII text, with positions from torusPoint and
 * torusGroupOffset. Each object's header states its counts before the lists follow, so the loops
 * must go on producing exactly rings * segments vertices and twice as many faces.
 */
#include "tvbench/TorusAsc.h"

#include <cstdio>
#include <cstdlib>

#include "tvbench/TorusGroupsObj.h"
#include "tvbench/TorusObj.h"

namespace tvbench {

void writeTorusAsc(const std::string& path, int objects, int rings, int segments) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fprintf(f, "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\n");
  for (int object = 0; object < objects; ++object) {
    double offset[2];
    torusGroupOffset(object, objects, offset);
    std::fprintf(f, "\nNamed object: \"torus%d\"\n", object);
    std::fprintf(f, "Tri-mesh, Vertices: %d     Faces: %d\nVertex list:\n", rings * segments, 2 * rings * segments);
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        double p[3];
        torusPoint(i, j, rings, segments, p);
        std::fprintf(f, "Vertex %d:  X: %.6f     Y: %.6f     Z: %.6f\n", i * segments + j, p[0] + offset[0],
                     p[1] + offset[1], p[2]);
      }
    std::fprintf(f, "Face list:\n");
    // Indices restart at 0 in each object, and the remainders close the surface: with 4 rings and
    // 3 segments, at(4, 3) is 0.
    auto at = [&](int i, int j) { return (i % rings) * segments + (j % segments); };
    int n = 0;
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        // The 0 flag falls on the diagonal a-c that splits the cell: CA here, AB in the next face.
        std::fprintf(f, "Face %d:    A:%d B:%d C:%d AB:1 BC:1 CA:0\nSmoothing:  1\n", n++, a, b, c);
        std::fprintf(f, "Face %d:    A:%d B:%d C:%d AB:0 BC:1 CA:1\nSmoothing:  1\n", n++, a, c, d);
      }
  }
  if (std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

}  // namespace tvbench
