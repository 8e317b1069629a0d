/*
 * Writes an Inventor scene of many small separators, each with its own transform, a material and
 * one of four kinds of shape. Sizes, colours and angles come from remainders of the object's
 * index, with no random source, so the same count gives the same file. A failure to open or write
 * the file ends the whole process with status 2.
 */
#include "tvbench/ManyObjects.h"

#include <cstdio>
#include <cstdlib>

namespace tvbench {

namespace {

void writeShape(FILE* f, int object) {
  switch (object % 4) {
    case 0:
      std::fprintf(f, "    Cube { width %g height 1 depth %g }\n", 0.5 + 0.1 * (object % 5), 1.0 - 0.05 * (object % 3));
      break;
    case 1:
      std::fprintf(f, "    Sphere { radius %g }\n", 0.4 + 0.05 * (object % 7));
      break;
    case 2:
      std::fprintf(f, "    Cylinder { radius %g height %g }\n", 0.3 + 0.02 * (object % 9), 1.0 + 0.1 * (object % 4));
      break;
    default:
      // Four triangles of a small tetrahedron, each with its own three points.
      std::fprintf(f, "    Coordinate3 { point [ 0 0 0, 0 1 0, 1 0 0,  0 0 0, 1 0 0, 0 0 %g,\n"
                      "      0 0 0, 0 0 %g, 0 1 0,  1 0 0, 0 1 0, 0 0 %g ] }\n"
                      "    FaceSet { numVertices [ 3, 3, 3, 3 ] }\n",
                   1.0 + 0.1 * (object % 6), 1.0 + 0.1 * (object % 6), 1.0 + 0.1 * (object % 6));
      break;
  }
}

}  // namespace

void writeManyObjectsScene(const std::string& path, int objects) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(2);
  }
  std::fprintf(f,
               "#Inventor V2.1 ascii\n\nSeparator {\n  PerspectiveCamera { position 0 0 200 }\n"
               "  DirectionalLight { direction -0.3 -0.4 -1 }\n");
  const int side = 64;
  // Objects fill rows of 64 along x, then 64 rows along y, then start a new layer in z every 4096,
  // all 2.5 apart: object 100 stands at 90, 2.5, 0.
  for (int i = 0; i < objects; i++) {
    std::fprintf(f, "  Separator {\n    Transform {\n      translation %g %g %g\n", (i % side) * 2.5,
                 (i / side % side) * 2.5, (i / (side * side)) * 2.5);
    std::fprintf(f, "      rotation 0 0.6 0.8 %g\n      scaleFactor %g 1 %g\n    }\n", 0.05 * (i % 61),
                 1.0 + 0.01 * (i % 7), 1.0 - 0.01 * (i % 5));
    // Object 7 defines the shared material, so it has to come before objects 15, 23, 31 and so on,
    // which refer to it; the others carry their own.
    if (i % 8 == 7 && i >= 8) {
      std::fprintf(f, "    USE SharedMaterial\n");
    } else {
      std::fprintf(f, "    %sMaterial {\n      diffuseColor %g %g %g\n      shininess %g\n    }\n",
                   i == 7 ? "DEF SharedMaterial " : "", 0.2 + 0.05 * (i % 13), 0.3 + 0.04 * (i % 11),
                   0.4 + 0.03 * (i % 17), 0.1 * (i % 9));
    }
    writeShape(f, i);
    std::fprintf(f, "  }\n");
  }
  std::fprintf(f, "}\n");
  // fclose is checked too, since buffered text may fail only when it is flushed.
  if (std::ferror(f) || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(2);
  }
}

}  // namespace tvbench
