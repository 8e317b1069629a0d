/*
 * Generates one scene of tori twice, as world text and as Wavefront OBJ with its material file.
 * Both writers take their shapes, grid positions and triangle corners from the same helpers, so
 * the two programs timed on them get the same geometry. The world text keeps each list in its own
 * coordinates and leaves the placing to a node, while the OBJ has the translation added to its
 * vertices. A file that cannot be opened or closed ends the program.
 */
#include "ManyListsWorld.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace worldbench {

namespace {

// A torus has 25 x 10 cells of two triangles, 500 in all, and four tori make the 2,000 of
// TRIANGLES_PER_LIST in the header, which must change along with these.
const int RINGS = 25, SEGMENTS = 10, TORI = 4, MATERIALS = 8;

struct Vec {
  double x, y, z;
};

FILE* create(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return f;
}

// Closing flushes what is still buffered, so a full disk may show up only here.
void finish(FILE* f, const std::string& path) {
  if (std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// Torus k of list l, in the list's own coordinates: side by side along x,
// each list's tube a little thicker than the one before.
Vec torusPoint(int l, int k, int i, int j) {
  double u = 2 * M_PI * i / RINGS, v = 2 * M_PI * j / SEGMENTS;
  // The tube radius runs from 0.5 to 0.698 and repeats after 100 lists. A torus thus reaches at
  // most 3.698 from its centre, so neighbours 10 apart stay separate pieces.
  double tube = 0.5 + 0.002 * (l % 100);
  return Vec{10.0 * k + (3 + tube * std::cos(v)) * std::cos(u), (3 + tube * std::cos(v)) * std::sin(u),
             tube * std::sin(v)};
}

Vec texturePoint(int i, int j) { return Vec{double(i) / RINGS, double(j) / SEGMENTS, 0}; }

// The direction follows the corner order by the right-hand rule. The three points must not lie on
// one line, or the length is zero.
Vec faceNormal(const Vec& a, const Vec& b, const Vec& c) {
  Vec e{b.x - a.x, b.y - a.y, b.z - a.z}, f{c.x - a.x, c.y - a.y, c.z - a.z};
  Vec n{e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x};
  double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return Vec{n.x / l, n.y / l, n.z / l};
}

// The node's translation: lists on a square grid, 50 units apart.
Vec placement(int l, int lists) {
  // For 250 lists the side is 16, so list 249 lands in column 9 of row 15, at (450, 750).
  int side = int(std::ceil(std::sqrt(double(lists))));
  return Vec{50.0 * (l % side), 50.0 * (l / side), 0};
}

// The two triangles of cell (i, j), as (ring, segment) corners.
void cellTriangles(int i, int j, int corners[2][3][2]) {
  // Corners are not wrapped: they reach RINGS and SEGMENTS at the seams, and callers wrap them for
  // points only.
  int a[2] = {i, j}, b[2] = {i + 1, j}, c[2] = {i + 1, j + 1}, d[2] = {i, j + 1};
  const int* t[2][3] = {{a, b, c}, {a, c, d}};
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 3; ++k)
      for (int q = 0; q < 2; ++q) corners[s][k][q] = t[s][k][q];
}

void writeWorld(const std::string& path, int lists) {
  FILE* f = create(path);
  std::fprintf(f, "# %d triangle lists of %d tori\n\n", lists, TORI);
  for (int m = 0; m < MATERIALS; ++m)
    std::fprintf(f,
                 "Material m%d {\n  Ambient 0.1 0.1 0.1\n  Diffuse %.3f %.3f %.3f\n  Specular 0.2 0.2 0.2\n"
                 "  Shininess 0.3\n  Alpha 1\n}\n\n",
                 m, 0.2 + 0.1 * m, 0.9 - 0.1 * m, 0.5);
  for (int l = 0; l < lists; ++l) {
    std::fprintf(f, "TriangleList tori%d {\n", l);
    for (int k = 0; k < TORI; ++k)
      for (int i = 0; i < RINGS; ++i)
        for (int j = 0; j < SEGMENTS; ++j) {
          int corners[2][3][2];
          cellTriangles(i, j, corners);
          for (auto& t : corners) {
            Vec p[3], tx[3];
            for (int c = 0; c < 3; ++c) {
              // Ring 25 is ring 0 again as a point, which closes the torus, but its texture
              // coordinate must stay 1 rather than jump back to 0.
              p[c] = torusPoint(l, k, t[c][0] % RINGS, t[c][1] % SEGMENTS);
              tx[c] = texturePoint(t[c][0], t[c][1]);
            }
            Vec n = faceNormal(p[0], p[1], p[2]);
            std::fprintf(f, "  Triangle p");
            for (const Vec& v : p) std::fprintf(f, " %.6f %.6f %.6f", v.x, v.y, v.z);
            std::fprintf(f, " \\\n    n");
            for (int c = 0; c < 3; ++c) std::fprintf(f, " %.6f %.6f %.6f", n.x, n.y, n.z);
            std::fprintf(f, " \\\n    t");
            for (const Vec& v : tx) std::fprintf(f, " %.6f %.6f %.6f", v.x, v.y, v.z);
            std::fprintf(f, "\n");
          }
        }
    std::fprintf(f, "}\n\n");
    Vec at = placement(l, lists);
    std::fprintf(f,
                 "Node part%d {\n  Frame m 1 0 0 \\\n    0 1 0 \\\n    0 0 1 \\\n    %.1f %.1f %.1f\n"
                 "  Material m%d\n  Geometry tori%d\n}\n\n",
                 l, at.x, at.y, at.z, l % MATERIALS, l);
  }
  finish(f, path);
}

void writeObj(const std::string& path, int lists) {
  FILE* f = create(path);
  std::fprintf(f, "mtllib tori.mtl\n");
  // Texture coordinates are shared by every torus; the seams repeat ring 0
  // and segment 0 as RINGS and SEGMENTS.
  for (int i = 0; i <= RINGS; ++i)
    for (int j = 0; j <= SEGMENTS; ++j) {
      Vec t = texturePoint(i, j);
      std::fprintf(f, "vt %.6f %.6f\n", t.x, t.y);
    }
  // OBJ numbers vertices from 1 across the whole file, so each list moves base on by its 1,000
  // vertices.
  long base = 1;
  for (int l = 0; l < lists; ++l) {
    Vec at = placement(l, lists);
    for (int k = 0; k < TORI; ++k)
      for (int i = 0; i < RINGS; ++i)
        for (int j = 0; j < SEGMENTS; ++j) {
          Vec p = torusPoint(l, k, i, j);
          std::fprintf(f, "v %.6f %.6f %.6f\n", p.x + at.x, p.y + at.y, p.z + at.z);
        }
    std::fprintf(f, "g part%d\nusemtl m%d\n", l, l % MATERIALS);
    for (int k = 0; k < TORI; ++k) {
      long first = base + long(k) * RINGS * SEGMENTS;
      for (int i = 0; i < RINGS; ++i)
        for (int j = 0; j < SEGMENTS; ++j) {
          int corners[2][3][2];
          cellTriangles(i, j, corners);
          for (auto& t : corners) {
            std::fprintf(f, "f");
            for (auto& c : t)
              std::fprintf(f, " %ld/%d", first + (c[0] % RINGS) * SEGMENTS + c[1] % SEGMENTS,
                           c[0] * (SEGMENTS + 1) + c[1] + 1);
            std::fprintf(f, "\n");
          }
        }
    }
    base += long(TORI) * RINGS * SEGMENTS;
  }
  finish(f, path);
  // The name must match the mtllib line, which is looked up beside the OBJ. For a path without a
  // slash, npos + 1 wraps to 0 and the file goes into the current folder.
  std::string mtl = path.substr(0, path.rfind('/') + 1) + "tori.mtl";
  FILE* m = create(mtl);
  // The colours repeat the formulas in writeWorld and have to stay equal to them.
  for (int k = 0; k < MATERIALS; ++k)
    std::fprintf(m, "newmtl m%d\nKa 0.1 0.1 0.1\nKd %.3f %.3f 0.5\nKs 0.2 0.2 0.2\n\n", k, 0.2 + 0.1 * k,
                 0.9 - 0.1 * k);
  finish(m, mtl);
}

}  // namespace

void writeManyListsWorld(const std::string& worldPath, const std::string& objPath, int lists) {
  writeWorld(worldPath, lists);
  writeObj(objPath, lists);
}

}  // namespace worldbench
