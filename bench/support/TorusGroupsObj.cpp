/*
 * Writes many tori into one OBJ file, each in its own group and shifted to its own grid cell. With
 * corners on, the material library is written first and the groups cycle through its materials. A
 * running base index links each group's faces to the vertices written just before them.
 */
#include "tvbench/TorusGroupsObj.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tvbench/TorusObj.h"

namespace tvbench {

namespace {

FILE* openOrExit(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return f;
}

}  // namespace

void torusGroupOffset(int group, int groups, double offset[2]) {
  // A nearly square grid, filled row by row: 5 groups give ceil(2.24) = 3 columns, so group 4 lies
  // at column 1, row 1, offset (10, 10). The count must be at least 1, or the column count is 0
  // and the remainder below has no value. A torus is 8 wide, so a spacing of 10 keeps neighbours
  // apart.
  const int columns = int(std::ceil(std::sqrt(double(groups))));
  offset[0] = 10.0 * (group % columns);
  offset[1] = 10.0 * (group / columns);
}

long writeTorusGroupsObj(const std::string& path, int groups, int rings, int segments, bool corners) {
  const int kMaterials = 8;
  // Without a slash, npos + 1 wraps to 0 and the folder is empty, so the library goes into the
  // current directory.
  std::string folder = path.substr(0, path.find_last_of('/') + 1);
  if (corners) {
    FILE* mtl = openOrExit(folder + "tori.mtl");
    for (int m = 0; m < kMaterials; ++m)
      std::fprintf(mtl, "newmtl material%d\nKa 0.1 0.1 0.1\nKd %.3f %.3f %.3f\nKs 0.5 0.5 0.5\nNs 32\n\n", m,
                   0.2 + 0.1 * m, 0.8 - 0.05 * m, 0.3 + 0.07 * m);
    std::fclose(mtl);
  }
  FILE* f = openOrExit(path);
  std::fprintf(f, "# %d tori\n", groups);
  if (corners) std::fprintf(f, "mtllib tori.mtl\n");
  long base = 1, triangles = 0;
  for (int g = 0; g < groups; ++g) {
    double offset[2];
    torusGroupOffset(g, groups, offset);
    std::fprintf(f, "g torus%d\n", g);
    if (corners) std::fprintf(f, "usemtl material%d\n", g % kMaterials);
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        double p[3], n[3];
        torusPoint(i, j, rings, segments, p);
        std::fprintf(f, "v %.6f %.6f %.6f\n", p[0] + offset[0], p[1] + offset[1], p[2]);
        if (!corners) continue;
        torusNormal(i, j, rings, segments, n);
        std::fprintf(f, "vt %.6f %.6f\nvn %.6f %.6f %.6f\n", double(i) / rings, double(j) / segments, n[0], n[1],
                     n[2]);
      }
    auto at = [&](int i, int j) { return base + (i % rings) * segments + (j % segments); };
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        long a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        // One number serves for point, texture coordinate and normal because the vertex loop
        // writes all three once per corner, in the same order.
        if (corners)
          std::fprintf(f, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\nf %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", a, a, a,
                       b, b, b, c, c, c, a, a, a, c, c, c, d, d, d);
        else
          std::fprintf(f, "f %ld %ld %ld\nf %ld %ld %ld\n", a, b, c, a, c, d);
      }
    // OBJ indices run on through the whole file: after a first torus of 4 x 3 vertices, the next
    // starts at 13.
    base += long(rings) * segments;
    triangles += 2L * rings * segments;
  }
  std::fclose(f);
  return triangles;
}

}  // namespace tvbench
