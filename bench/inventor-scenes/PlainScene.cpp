/*
 * Streams a scene and its checker image straight to disk, with nothing random: each part's size,
 * place, material and face form follow from remainders of its number, so the same count gives the
 * same text. The image is written first, then the camera, the lights and the parts in ascending
 * order, which the shared materials rely on. Both files go through create and finish, which end
 * the program with status 2 on an error.
 */
#include "PlainScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TorusLists.h"

namespace ivbench {

namespace {

// Their product must stay equal to QUADS_PER_PART in the header, 24 * 48 = 1152, from which
// callers work out the expected triangles.
const int RINGS = 24, SIDES = 48;

FILE* create(const std::string& path) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) {
    perror(path.c_str());
    exit(2);
  }
  return f;
}

void finish(FILE* f, const std::string& path) {
  // The text is buffered, so a full disk may show only when fclose flushes it; both results are
  // needed.
  if (ferror(f) || fclose(f) != 0) {
    perror(path.c_str());
    exit(2);
  }
}

// A 16 x 16 checker as an uncompressed SGI image (the format Inventor reads).
void writeTexture(const std::string& path) {
  FILE* f = create(path);
  unsigned char header[512] = {0};  // big-endian fields
  header[0] = 0x01, header[1] = 0xda;   // magic 474
  header[3] = 1;                        // verbatim, one byte a channel
  header[5] = 3;                        // dimension
  header[7] = 16, header[9] = 16;       // width, height
  header[11] = 3;                       // channels
  header[19] = 255;                     // largest value
  fwrite(header, 1, sizeof header, f);
  // The format stores whole channels one after another, not pixel by pixel. Values run from 40 to
  // 230 + 16 = 246 and so fit a byte.
  for (int channel = 0; channel < 3; channel++)
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) fputc(((x / 4 + y / 4) % 2 ? 230 : 40) + channel * 8, f);
  finish(f, path);
}

void writePart(FILE* f, int part) {
  const float big = 1.0f + 0.1f * (part % 5), small = 0.25f + 0.05f * (part % 3);
  // Parts fill a grid of 8 by 8 by layers, 3.5 apart: part 70 has steps 6, 0 and 1, so it stands
  // at 21, 0, 3.5.
  std::fprintf(f, "  Separator {\n    Transform {\n      translation %g %g %g\n", (part % 8) * 3.5,
               (part / 8 % 8) * 3.5, (part / 64) * 3.5);
  std::fprintf(f, "      rotation 0 %g %g %g\n      scaleFactor %g %g %g\n    }\n", 0.6, 0.8,
               0.1 * (part % 31), 1.0 + 0.01 * (part % 7), 1.0, 1.0 - 0.01 * (part % 5));
  // Every fourth part reuses a material: part 3 takes Shared0, part 7 Shared1, part 11 Shared0
  // again. Parts 0 and 4 define them, and a DEF must come before its USE in the file.
  if (part % 4 == 3) {
    std::fprintf(f, "    USE Shared%d\n", part % 8 / 4);
  } else {
    // No line break here, since the Material printed next is the node being named.
    if (part < 8 && part % 4 == 0) std::fprintf(f, "    DEF Shared%d", part / 4);
    std::fprintf(f,
                 "    Material {\n      ambientColor %g %g %g\n      diffuseColor %g %g %g\n"
                 "      specularColor 0.5 0.5 0.5\n      shininess %g\n    }\n",
                 0.1 + 0.01 * (part % 9), 0.1, 0.12, 0.3 + 0.05 * (part % 9), 0.4 + 0.03 * (part % 7),
                 0.5 + 0.02 * (part % 11), 0.2 + 0.1 * (part % 6));
  }
  if (part % 2 == 1)
    std::fprintf(f, "    Texture2 {\n      filename \"checker.rgb\"\n      model MODULATE\n    }\n");
  std::fprintf(f,
               "    ShapeHints {\n      vertexOrdering COUNTERCLOCKWISE\n      shapeType SOLID\n"
               "      creaseAngle 0.5\n    }\n");
  std::fprintf(f, "    Coordinate3 {\n      point [\n");
  writeTorusPoints(f, RINGS, SIDES, big, small);
  std::fprintf(f, "      ]\n    }\n    Normal {\n      vector [\n");
  writeTorusNormals(f, RINGS, SIDES);
  std::fprintf(f, "      ]\n    }\n    NormalBinding {\n      value PER_VERTEX_INDEXED\n    }\n");
  std::fprintf(f, "    TextureCoordinate2 {\n      point [\n");
  // One more row and column than the points, 25 * 49, because the seam needs both 0 and 1 as
  // texture coordinates where the torus has a single point.
  for (int i = 0; i <= RINGS; i++)
    for (int j = 0; j <= SIDES; j++)
      std::fprintf(f, "        %.6g %.6g,\n", double(i) / RINGS, double(j) / SIDES);
  std::fprintf(f, "      ]\n    }\n    IndexedFaceSet {\n");
  const bool triangles = part % 2 == 0;
  // Point indices wrap at the seam, texture indices don't: corner (24, 48) is point 0 but texture
  // coordinate 24 * 49 + 48 = 1224, the last.
  auto p = [](int i, int j) { return (i % RINGS) * SIDES + (j % SIDES); };
  auto t = [](int i, int j) { return i * (SIDES + 1) + j; };
  const char* names[] = {"coordIndex", "normalIndex", "textureCoordIndex"};
  for (int list = 0; list < 3; list++) {
    std::fprintf(f, "      %s [\n", names[list]);
    for (int i = 0; i < RINGS; i++)
      for (int j = 0; j < SIDES; j++) {
        int a, b, c, d;
        // The corners run counterclockwise seen from outside, as the ShapeHints promise. The three
        // lists must keep the same corner order and the same -1 places, since Inventor matches
        // them entry by entry.
        if (list < 2) a = p(i, j), b = p(i + 1, j), c = p(i + 1, j + 1), d = p(i, j + 1);
        else a = t(i, j), b = t(i + 1, j), c = t(i + 1, j + 1), d = t(i, j + 1);
        if (triangles)
          std::fprintf(f, "        %d, %d, %d, -1, %d, %d, %d, -1,\n", a, b, c, a, c, d);
        else
          std::fprintf(f, "        %d, %d, %d, %d, -1,\n", a, b, c, d);
      }
    std::fprintf(f, "      ]\n");
  }
  std::fprintf(f, "    }\n  }\n");
}

}  // namespace

void writePlainScene(const std::string& path, int parts) {
  // Without a slash rfind gives npos, and npos + 1 is 0, so the folder is empty and the image
  // lands in the current folder.
  std::string folder = path.substr(0, path.rfind('/') + 1);
  writeTexture(folder + "checker.rgb");
  FILE* f = create(path);
  std::fprintf(f, "#Inventor V2.1 ascii\n\nSeparator {\n");
  std::fprintf(f,
               "  PerspectiveCamera {\n    position 14 14 60\n    orientation 0 0 1 0\n"
               "    focalDistance 60\n    heightAngle 0.785398\n  }\n");
  std::fprintf(f, "  DirectionalLight {\n    direction -0.5 -0.5 -1\n  }\n");
  std::fprintf(f, "  PointLight {\n    location 10 10 30\n    intensity 0.6\n  }\n");
  const int perAssembly = 8;
  for (int first = 0; first < parts; first += perAssembly) {
    // A Group, unlike a Separator, doesn't restore the state, so these translations add up: steps
    // of 0, 0.5, 1 and 0 put the first four assemblies at z 0, 0.5, 1.5 and 1.5.
    std::fprintf(f, "  Group {\n  Transform {\n    translation 0 0 %g\n  }\n", 0.5 * (first / perAssembly % 3));
    for (int part = first; part < parts && part < first + perAssembly; part++) writePart(f, part);
    std::fprintf(f, "  }\n");
  }
  std::fprintf(f, "}\n");
  finish(f, path);
}

}  // namespace ivbench
