/*
 * Writes a synthetic DXF text drawing through stdio, as pairs of a group code line and a value
 * line. The helpers append to one open FILE, so their call order is the file's order: layer table,
 * block definitions, then entities. Coordinates, names and colours come from constants and loop
 * indices, so a given scale repeats the same drawing. Entities choose layer and block names by
 * remainder, which keeps every reference within the names defined earlier.
 */
#include "BlocksDrawing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quarnbench {

namespace {

const int LAYERS = 12, BLOCKS = 20, GRID = 10, BLOCK_FACES = 20;
const int MESHES = 400, MESH_SIDE = 50;
const int POLYLINES = 10000, POLYLINE_VERTICES = 20;
const int INSERTS = 5000, LINES = 50000;

// The code selects which point of the entity is written: 2 gives groups 12, 22 and 32, the third
// corner of a 3DFACE.
void point(FILE* f, int code, double x, double y, double z) {
  std::fprintf(f, "%d\n%.6f\n%d\n%.6f\n%d\n%.6f\n", 10 + code, x, 20 + code, y, 30 + code, z);
}

void layerTable(FILE* f) {
  std::fprintf(f, "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n%d\n", LAYERS);
  for (int l = 0; l < LAYERS; ++l) std::fprintf(f, "0\nLAYER\n2\nL%d\n70\n0\n62\n%d\n6\nCONTINUOUS\n", l, 1 + l % 7);
  std::fputs("0\nENDTAB\n0\nENDSEC\n", f);
}

// Block b: a wavy polyface grid of GRID x GRID quadrilaterals and a row of
// 3DFACEs beside it.
void block(FILE* f, int b) {
  std::fprintf(f, "0\nBLOCK\n8\n0\n2\nB%d\n70\n0\n", b);
  point(f, 0, 0, 0, 0);
  std::fprintf(f, "3\nB%d\n", b);
  int vertices = (GRID + 1) * (GRID + 1);
  std::fprintf(f, "0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n%d\n72\n%d\n", vertices, GRID * GRID);
  point(f, 0, 0, 0, 0);
  for (int i = 0; i <= GRID; ++i)
    for (int j = 0; j <= GRID; ++j) {
      std::fputs("0\nVERTEX\n8\n0\n", f);
      point(f, 0, j, i, 0.2 * std::sin(0.5 * (i + b)) * std::cos(0.4 * j));
      // 192 is 128 + 64, marking a polyface vertex that holds a position; the face records below
      // carry 128 alone.
      std::fputs("70\n192\n", f);
    }
  for (int i = 0; i < GRID; ++i)
    for (int j = 0; j < GRID; ++j) {
      // Vertex numbers start at 1 and each row holds GRID + 1 of them: i = 1, j = 2 gives 14, 15,
      // 26, 25, in order round the quadrilateral.
      int a = i * (GRID + 1) + j + 1;
      std::fputs("0\nVERTEX\n8\n0\n", f);
      point(f, 0, 0, 0, 0);
      std::fprintf(f, "70\n128\n71\n%d\n72\n%d\n73\n%d\n74\n%d\n", a, a + 1, a + GRID + 2, a + GRID + 1);
    }
  std::fputs("0\nSEQEND\n8\n0\n", f);
  for (int k = 0; k < BLOCK_FACES; ++k) {
    std::fputs("0\n3DFACE\n8\n0\n", f);
    double x = 11 + 0.5 * k;
    point(f, 0, x, 0, 0);
    point(f, 1, x + 0.5, 0, 0);
    point(f, 2, x + 0.5, 1, 0.3);
    point(f, 3, x, 1, 0.3);
  }
  std::fputs("0\nENDBLK\n8\n0\n", f);
}

void polygonMesh(FILE* f, int m) {
  std::fprintf(f, "0\nPOLYLINE\n8\nL%d\n66\n1\n70\n16\n71\n%d\n72\n%d\n", m % LAYERS, MESH_SIDE, MESH_SIDE);
  point(f, 0, 0, 0, 0);
  double ox = 60.0 * (m % 20), oy = 60.0 * (m / 20);
  for (int i = 0; i < MESH_SIDE; ++i)
    for (int j = 0; j < MESH_SIDE; ++j) {
      std::fprintf(f, "0\nVERTEX\n8\nL%d\n", m % LAYERS);
      point(f, 0, ox + j, oy + i, 2 * std::sin(0.1 * (i + m)) * std::cos(0.13 * j));
      std::fputs("70\n64\n", f);
    }
  std::fprintf(f, "0\nSEQEND\n8\nL%d\n", m % LAYERS);
}

void closedPolyline(FILE* f, int p) {
  std::fprintf(f, "0\nPOLYLINE\n8\nL%d\n66\n1\n70\n9\n", p % LAYERS);
  point(f, 0, 0, 0, 0);
  double cx = 5.0 * (p % 200), cy = -5.0 * (p / 200) - 10;
  for (int k = 0; k < POLYLINE_VERTICES; ++k) {
    // Stops one step short of a full turn, because flag 9 (1 closed + 8 for 3D) already joins the
    // last vertex to the first.
    double a = 2 * M_PI * k / POLYLINE_VERTICES;
    std::fprintf(f, "0\nVERTEX\n8\nL%d\n", p % LAYERS);
    point(f, 0, cx + 2 * std::cos(a), cy + 2 * std::sin(a), 0.1 * k);
    std::fputs("70\n32\n", f);
  }
  std::fprintf(f, "0\nSEQEND\n8\nL%d\n", p % LAYERS);
}

void insert(FILE* f, int n) {
  std::fprintf(f, "0\nINSERT\n8\nL%d\n2\nB%d\n", n % LAYERS, n % BLOCKS);
  point(f, 0, 20.0 * (n % 100), 1300 + 20.0 * (n / 100), 0.5 * (n % 3));
  // Scales run from 0.50 to 1.49, with y stretched half as much again: n = 250 gives 1.0, 1.5, 1.0
  // and a rotation of 250 degrees.
  double s = 0.5 + 0.01 * (n % 100);
  std::fprintf(f, "41\n%.6f\n42\n%.6f\n43\n%.6f\n50\n%.6f\n", s, s * 1.5, s, double((n * 37) % 360));
}

void line(FILE* f, int n) {
  double x = 0.5 * (n % 1000), y = -1000 - 4.0 * (n / 1000);
  std::fprintf(f, "0\nLINE\n8\nL%d\n", n % LAYERS);
  point(f, 0, x, y, 0);
  point(f, 1, x + 0.5, y + 0.3 * std::sin(n), 0);
}

}  // namespace

void writeBlocksDrawing(const std::string& path, int scale) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  layerTable(f);
  std::fputs("0\nSECTION\n2\nBLOCKS\n", f);
  for (int b = 0; b < BLOCKS; ++b) block(f, b);
  std::fputs("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n", f);
  // Scale multiplies only the entities; the layers and blocks stay fixed.
  for (int m = 0; m < MESHES * scale; ++m) polygonMesh(f, m);
  for (int p = 0; p < POLYLINES * scale; ++p) closedPolyline(f, p);
  for (int n = 0; n < INSERTS * scale; ++n) insert(f, n);
  for (int n = 0; n < LINES * scale; ++n) line(f, n);
  std::fputs("0\nENDSEC\n0\nEOF\n", f);
  // Closing flushes buffered output, so a write failure may first appear here.
  if (std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

}  // namespace quarnbench
