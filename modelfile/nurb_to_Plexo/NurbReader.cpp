// Bicubic Bezier patches in text into a model file: each "points" line is
// followed by 16 control points "( x y z", row by row; each patch becomes a
// 4 by 4 grid of quadrilaterals in one sub object.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ConverterShell.h"
#include "PlexoFileIO.h"

const char* const FileExtension = "nurb";
const char* const Description = "nurb file";
const bool ConvertEveryArgument = false;

namespace {

typedef double Matrix[4][4];

// The cubic Bezier basis in power form.
const Matrix BezierMatrix = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};

int patches = 0;

void CopyMatrix(Matrix destination, const Matrix source) {
  memcpy(destination, source, sizeof(Matrix));
}

// result = a times b; result may be a or b.
void MultMatrix(const Matrix a, const Matrix b, Matrix result) {
  Matrix t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      t[r][c] = 0;
      for (int k = 0; k < 4; ++k) t[r][c] += a[r][k] * b[k][c];
    }
  CopyMatrix(result, t);
}

// The transpose, in one static matrix that the next call overwrites.
const double (*MatrixTranspose(const Matrix m))[4] {
  static Matrix t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t[r][c] = m[c][r];
  return t;
}

void PatchCalc(Matrix m[3], double u, double v, real* point) {
  for (int k = 0; k < 3; ++k) {
    double sum = 0;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        double term = m[k][r][c];
        for (int i = 0; i < 3 - r; ++i) term *= u;
        for (int i = 0; i < 3 - c; ++i) term *= v;
        sum += term;
      }
    point[k] = real(sum);
  }
}

void AddPatch(Matrix g[3]) {
  for (int k = 0; k < 3; ++k) {
    MultMatrix(BezierMatrix, g[k], g[k]);
    MultMatrix(g[k], MatrixTranspose(BezierMatrix), g[k]);
  }
  real grid[5][5][3];
  double u = 0;
  for (int i = 0; i < 5; ++i, u += 0.25) {
    double v = 0;
    for (int j = 0; j < 5; ++j, v += 0.25) PatchCalc(g, u, v, grid[i][j]);
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      MPolygonBeadPtr beads = nullptr;
      Plexo_AddPolygonBead(&beads, grid[i][j], nullptr);
      Plexo_AddPolygonBead(&beads, grid[i][j + 1], nullptr);
      Plexo_AddPolygonBead(&beads, grid[i + 1][j + 1], nullptr);
      Plexo_AddPolygonBead(&beads, grid[i + 1][j], nullptr);
      Plexo_AddPolygon(beads, nullptr)->Lighting = Smooth;
    }
}

[[noreturn]] void InputError() {
  fprintf(stderr, "Error in input file!\a\n");
  exit(666);
}

void ReadNurb(FILE* f) {
  char line[1000];
  while (fgets(line, sizeof line, f)) {
    int matched = -1;
    sscanf(line, " points%n", &matched);
    if (matched < 0) continue;
    Matrix g[3];
    for (int k = 0; k < 16; ++k) {
      float x, y, z;
      // A file that ends inside a patch is as malformed as a bad point line.
      if (!fgets(line, sizeof line, f) || sscanf(line, " ( %f %f %f", &x, &y, &z) != 3)
        InputError();
      g[0][k / 4][k % 4] = x;
      g[1][k / 4][k % 4] = y;
      g[2][k / 4][k % 4] = z;
    }
    AddPatch(g);
    ++patches;
  }
}

}  // namespace

void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback) {
  StartImportModel(objectName, "Lod", true);
  patches = 0;
  // Closed also when a malformed patch ends the conversion early.
  std::unique_ptr<FILE, int (*)(FILE*)> f(OpenForeignFile(source, "r", "Couldn't open input file!", errorCallback),
                                          fclose);
  if (!f) return;
  ReadNurb(f.get());
  f.reset();
  if (patches == 0)
    errorCallback("Not a nurb file!");
  else
    WriteModel(target, errorCallback);
}
