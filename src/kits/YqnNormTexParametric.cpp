// The parametric texture mapping of spline surfaces: every tessellated piece
// is spread over the whole texture, u along its rows and v down its columns,
// each in proportion to the accumulated edge length.
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>

#include <algorithm>
#include <vector>

#include "YqnNormTexKit.h"
#include "YqnSplineSurfSetKit.h"

namespace {

const float kEps = 1e-6f;

bool withinEps(const SbVec3f& v) {
  return v[0] > -kEps && v[0] < kEps && v[1] > -kEps && v[1] < kEps && v[2] > -kEps &&
         v[2] < kEps;
}

// One tessellated piece: its grid's coordinate numbers (-1 where no quad
// names a vertex) read back from the quads of the unpacked index.
struct Piece {
  int start, cols, rows;
  std::vector<int32_t> grid;
  int at(int r, int c) const { return grid[r * cols + c]; }
};

Piece readPiece(const SoMFInt32& index, int start, int cols, int rows) {
  Piece piece{start, cols, rows, std::vector<int32_t>((size_t)cols * rows, -1)};
  for (int r = 0; r + 1 < rows; r++)
    for (int c = 0; c + 1 < cols; c++) {
      const int32_t* quad = index.getValues(start + 8 * ((cols - 1) * r + c));
      piece.grid[r * cols + c] = quad[0];
      piece.grid[(r + 1) * cols + c] = quad[1];
      piece.grid[r * cols + c + 1] = quad[2];
      piece.grid[(r + 1) * cols + c + 1] = quad[6];
    }
  return piece;
}

// Writes the piece's cols x rows texture coordinates from position t.
void writeCoords(const Piece& piece, const SoMFVec3f& points, SbVec2f* texture) {
  const int cols = piece.cols, rows = piece.rows, n = points.getNum();
  auto edge = [&](int from, int to) {
    if (from < 0 || to < 0 || from >= n || to >= n) return SbVec3f(0, 0, 0);
    return points[to] - points[from];
  };
  std::vector<SbVec3f> du((size_t)cols * rows, SbVec3f(0, 0, 0)), dv(du);
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) {
      if (c + 1 < cols) du[r * cols + c] = edge(piece.at(r, c), piece.at(r, c + 1));
      if (r + 1 < rows) dv[r * cols + c] = edge(piece.at(r, c), piece.at(r + 1, c));
    }
  // A row collapsed to a point (a pole) takes its neighbour's spacing.
  for (int c = 0; c + 1 < cols && rows > 1; c++) {
    if (withinEps(du[c])) du[c] = du[cols + c];
    int last = (rows - 1) * cols + c;
    if (withinEps(du[last])) du[last] = du[last - cols];
  }
  for (int r = 0; r < rows; r++) {
    float length = 0;
    for (int c = 0; c + 1 < cols; c++) length += du[r * cols + c].length();
    float fu = length > -kEps && length < kEps ? 0 : 1 / length, sum = 0;
    for (int c = 0; c < cols; c++) {
      texture[r * cols + c][0] = c == cols - 1 ? 1 : sum * fu;
      sum += du[r * cols + c].length();
    }
  }
  for (int c = 0; c < cols; c++) {
    float height = 0;
    for (int r = 0; r + 1 < rows; r++) height += dv[r * cols + c].length();
    float fv = height > -kEps && height < kEps ? 0 : 1 / height, sum = 0;
    for (int r = 0; r < rows; r++) {
      texture[r * cols + c][1] = r == rows - 1 ? 0 : 1 - sum * fv;
      sum += dv[r * cols + c].length();
    }
  }
}

}  // namespace

void YqnNormTexKit::computeTexParametric(YqnTarvoKit* object) {
  if (!object || !object->isOfType(YqnSplineSurfSetKit::getClassTypeId())) return;
  YqnSplineSurfSetKit* surface = (YqnSplineSurfSetKit*)object;
  SoNode* shape = object->getPart("shape", FALSE);
  if (!shape || !shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) return;
  SoIndexedTriangleStripSet* strips = (SoIndexedTriangleStripSet*)shape;
  const SoMFInt32& index = strips->coordIndex;
  const SoMFVec3f& points = ((SoCoordinate3*)object->getPart("coordinate3", TRUE))->point;
  SoMFVec2f& texture = ((SoTextureCoordinate2*)object->getPart("textureCoordinate2", TRUE))->point;
  SoMFInt32& texIndex = strips->textureCoordIndex;
  const int entries = index.getNum();

  // The pieces whose grids the index holds, each checked against its bounds.
  std::vector<Piece> pieces;
  int total = 0, start = 0;
  const int count = surface->pieceTessRow.getNum() < surface->pieceFacesIx.getNum()
                        ? surface->pieceTessRow.getNum() : surface->pieceFacesIx.getNum();
  for (int p = 0; p < count; p++) {
    int end = surface->pieceFacesIx[p], cols = surface->pieceTessRow[p];
    if (end < start || end > entries) continue;
    if (cols >= 2 && end > start && (end - start) % (8 * (cols - 1)) == 0) {
      pieces.push_back(readPiece(index, start, cols, (end - start) / (8 * (cols - 1)) + 1));
      total += cols * pieces.back().rows;
    }
    start = end;
  }

  texture.setNum(total);
  texIndex.setNum(entries);
  SbVec2f* coords = texture.startEditing();
  int32_t* out = texIndex.startEditing();
  // Caps and anything else past the pieces take texture coordinate 0.
  const int32_t* in = index.getValues(0);
  for (int i = 0; i < entries; i++) out[i] = in[i] < 0 ? -1 : 0;
  int base = 0;
  for (const Piece& piece : pieces) {
    writeCoords(piece, points, coords + base);
    int m = piece.start;
    for (int r = 0; r + 1 < piece.rows; r++)
      for (int c = 0; c + 1 < piece.cols; c++, m += 8) {
        int k = base + r * piece.cols + c, below = k + piece.cols;
        const int32_t quad[8] = {k, below, k + 1, -1, k + 1, below, below + 1, -1};
        std::copy(quad, quad + 8, out + m);
      }
    base += piece.cols * piece.rows;
  }
  texIndex.finishEditing();
  texture.finishEditing();
}
