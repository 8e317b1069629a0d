/*
 * Streams one torus per part, choosing the shape node, the normals and the colours from the part
 * number alone, so a count gives the same scene on every run. Both shape nodes cover the same grid
 * with the same number of triangles, which is why the total is a plain product.
 */
#include "StripScene.h"

#include <cstdio>
#include <cstdlib>

#include "TorusLists.h"

namespace ivbench {

namespace {

// A strip a ring of the torus: 2 * (SIDES + 1) points, 2 * SIDES triangles.
const int RINGS = 40, SIDES = 99;
// 40 * 99 * 2 = 7920, whichever shape node the part uses.
const int PART_TRIANGLES = RINGS * SIDES * 2;

// Both directions wrap, so the neighbour past the last ring or side is the first one: point(40,
// 99) is 0.
int point(int ring, int side) { return (ring % RINGS) * SIDES + side % SIDES; }

void writePart(FILE* f, int part) {
  const double big = 1.0 + 0.1 * (part % 5), small = 0.25 + 0.05 * (part % 3);
  // The three choices have periods of 2, 4 and 5, so their combinations repeat after 20 parts.
  // Normals go by pairs: parts 0 and 1 have them, 2 and 3 don't.
  const bool strips = part % 2 == 1, normals = part / 2 % 2 == 0, coloured = part % 5 == 0;
  std::fprintf(f, "  Separator {\n    Transform {\n      translation %g %g %g\n", (part % 8) * 3.5,
               (part / 8 % 8) * 3.5, (part / 64) * 3.5);
  std::fprintf(f, "      rotation 0 %g %g %g\n    }\n", 0.6, 0.8, 0.1 * (part % 31));
  std::fprintf(f, "    ShapeHints {\n      vertexOrdering COUNTERCLOCKWISE\n      shapeType SOLID\n"
                  "      creaseAngle 0.5\n    }\n");
  if (coloured) {
    std::fprintf(f, "    Material {\n      diffuseColor [\n");
    // PER_FACE takes a colour for each triangle, in strips too, so the list must hold
    // PART_TRIANGLES entries.
    for (int face = 0; face < PART_TRIANGLES; face++) {
      int k = face % 12;
      std::fprintf(f, "        %g %g %g,\n", 0.2 + 0.05 * k, 0.8 - 0.05 * k, 0.1 * (k % 4));
    }
    std::fprintf(f, "      ]\n    }\n    MaterialBinding {\n      value PER_FACE\n    }\n");
  } else {
    std::fprintf(f, "    Material {\n      diffuseColor %g %g %g\n      shininess %g\n    }\n",
                 0.3 + 0.05 * (part % 9), 0.4 + 0.03 * (part % 7), 0.5 + 0.02 * (part % 11),
                 0.2 + 0.1 * (part % 6));
  }
  std::fprintf(f, "    Coordinate3 {\n      point [\n");
  writeTorusPoints(f, RINGS, SIDES, big, small);
  std::fprintf(f, "      ]\n    }\n");
  // No normalIndex is written: Inventor then uses coordIndex for the normals, which fits because
  // both lists have the same order.
  if (normals) {
    std::fprintf(f, "    Normal {\n      vector [\n");
    writeTorusNormals(f, RINGS, SIDES);
    std::fprintf(f, "      ]\n    }\n    NormalBinding {\n      value PER_VERTEX_INDEXED\n    }\n");
  }
  std::fprintf(f, "    %s {\n      coordIndex [\n", strips ? "IndexedTriangleStripSet" : "IndexedFaceSet");
  for (int i = 0; i < RINGS; i++) {
    if (strips) {
      std::fprintf(f, "       ");
      // Side SIDES wraps to side 0, so the strip ends on the pair it began with and closes the
      // tube. Ring 0 runs 0, 99, 1, 100 and on to 0, 99: 200 indices, 198 triangles.
      for (int j = 0; j <= SIDES; j++) std::fprintf(f, " %d, %d,", point(i, j), point(i + 1, j));
      std::fprintf(f, " -1,\n");
      continue;
    }
    for (int j = 0; j < SIDES; j++) {
      int a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      std::fprintf(f, "        %d, %d, %d, -1, %d, %d, %d, -1,\n", a, b, c, a, c, d);
    }
  }
  std::fprintf(f, "      ]\n    }\n  }\n");
}

}  // namespace

int stripSceneTriangles(int parts) { return parts * PART_TRIANGLES; }

void writeStripScene(const std::string& path, int parts) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(2);
  }
  std::fprintf(f, "#Inventor V2.1 ascii\n\nSeparator {\n");
  std::fprintf(f, "  PerspectiveCamera {\n    position 14 14 60\n    orientation 0 0 1 0\n"
                  "    focalDistance 60\n    heightAngle 0.785398\n  }\n");
  std::fprintf(f, "  DirectionalLight {\n    direction -0.5 -0.5 -1\n  }\n");
  for (int part = 0; part < parts; part++) writePart(f, part);
  std::fprintf(f, "}\n");
  // fclose flushes the last text, so it can fail where ferror saw nothing.
  if (std::ferror(f) || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(2);
  }
}

}  // namespace ivbench
