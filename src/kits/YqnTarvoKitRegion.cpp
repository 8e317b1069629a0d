// Regions of an object: refining the part of the shape around selected
// vertices, showing it alone, and the point of a quad mesh at a texture
// coordinate.
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>

#include <algorithm>

#include "YqnFacesUtil.h"
#include "YqnTarvoKit.h"

namespace {

// Answers the kit's quad mesh only when it starts at the first coordinate, because the callers
// index the coordinates from 0. A region that showRegion cut from a later row has a start index
// above 0 and gives null here.
SoQuadMesh* quadMeshOf(YqnTarvoKit* kit) {
  SoNode* shape = kit->getPart("shape", FALSE);
  if (!shape || !shape->isOfType(SoQuadMesh::getClassTypeId())) return nullptr;
  SoQuadMesh* mesh = (SoQuadMesh*)shape;
  return mesh->startIndex.getValue() == 0 ? mesh : nullptr;
}

SoIndexedTriangleStripSet* stripsOf(YqnTarvoKit* kit) {
  SoNode* shape = kit->getPart("shape", FALSE);
  return shape && shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())
             ? (SoIndexedTriangleStripSet*)shape
             : nullptr;
}

void pairsOf(const std::vector<int>& seen, std::vector<int>& out) {
  for (int a : seen)
    if (std::find(seen.begin(), seen.end(), a + 1) != seen.end()) out.push_back(a);
}

}  // namespace

// Turns selected vertex indices into pairs of neighbouring rows and columns, numbered from 1: a
// listed value a means that both a and a + 1 hold a selected vertex. With 4 columns, the selection
// 1, 5, 6 falls in rows 1, 2, 2 and columns 2, 2, 3, so rows becomes {1} and cols becomes {2}.
// Rows and columns are judged apart, so the two vertices of a pair need not be neighbours in the
// grid. Results have no duplicates but come in the order of selection, not sorted.
void YqnTarvoKit::getSelRowCol(int numCols, SoMFInt32* selection, std::vector<int>& rows,
                               std::vector<int>& cols, int) {
  rows.clear();
  cols.clear();
  if (numCols <= 0 || !selection) return;
  std::vector<int> rowsSeen, colsSeen;
  // Columns run from 1 to numCols, and the look at a + 1 below reaches numCols + 1, hence two
  // extra marks. The number of rows is not known here, so their marks grow on demand and need a
  // bounds check instead.
  std::vector<char> rowMark, colMark(numCols + 2, 0);
  for (int i = 0; i < selection->getNum(); i++) {
    int s = (*selection)[i];
    if (s < 0) continue;
    int row = s / numCols + 1, col = s - numCols * (s / numCols) + 1;
    if (row >= (int)rowMark.size()) rowMark.resize(row + 1, 0);
    if (!rowMark[row]) rowMark[row] = 1, rowsSeen.push_back(row);
    if (!colMark[col]) colMark[col] = 1, colsSeen.push_back(col);
  }
  for (int a : rowsSeen)
    if (a + 1 < (int)rowMark.size() && rowMark[a + 1]) rows.push_back(a);
  for (int a : colsSeen)
    if (colMark[a + 1]) cols.push_back(a);
}

// A triangle-strip shape (unpacked) has the faces all of whose vertices
// are selected split around their centres.
int YqnTarvoKit::subdivide(SoMFInt32* selection, int doRows, int doCols) {
  if (stripsOf(this)) {
    if (selection) YqnFacesUtil::subdivide(this, *selection);
    geomChanged(this);
    return 1;
  }
  SoQuadMesh* mesh = quadMeshOf(this);
  if (!mesh) return 0;
  SoMFVec3f& points = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  int w = mesh->verticesPerRow.getValue(), h = mesh->verticesPerColumn.getValue();
  // The sweep below reads w * h points, so a grid larger than its coordinates is refused before
  // anything changes.
  if (w <= 0 || h <= 0 || w * h > points.getNum()) return 0;
  std::vector<int> rows, cols;
  getSelRowCol(w, selection, rows, cols, 0);
  // All new rows and columns are placed in one sweep over the grid.
  std::vector<int> newRows, newCols;
  // A pair r, counted from 1, is also the index from 0 of its second row, so the new row goes in
  // just before row r. The range test drops pairs that lie outside the grid, since the selection
  // may name vertices beyond it.
  if (doRows)
    for (int r : rows)
      if (r >= 1 && r < h) newRows.push_back(r);
  if (doCols)
    for (int j : cols)
      if (j >= 1 && j < w) newCols.push_back(j);
  // The sweep moves one cursor through each list and compares only the entry under it, so both
  // must ascend without duplicates.
  std::sort(newRows.begin(), newRows.end());
  newRows.erase(std::unique(newRows.begin(), newRows.end()), newRows.end());
  std::sort(newCols.begin(), newCols.end());
  newCols.erase(std::unique(newCols.begin(), newCols.end()), newCols.end());
  if (!newRows.empty() || !newCols.empty()) {
    std::vector<SbVec3f> grid;
    const SbVec3f* p = points.getValues(0);
    int nh = h + (int)newRows.size(), nw = w + (int)newCols.size();
    grid.reserve((size_t)nh * nw);
    // Writes one row of the new grid, with a midpoint before each column listed in newCols. Given
    // a reader that already averages two rows, a midpoint becomes the mean of four old points. A
    // grid of 4 by 3 with one new row and one new column grows from 12 points to 20.
    auto emitRow = [&](auto at) {
      size_t c = 0;
      for (int j = 0; j < w; j++) {
        if (c < newCols.size() && newCols[c] == j) grid.push_back((at(j - 1) + at(j)) * 0.5f), c++;
        grid.push_back(at(j));
      }
    };
    size_t r = 0;
    for (int i = 0; i < h; i++) {
      if (r < newRows.size() && newRows[r] == i) {
        emitRow([&](int j) { return (p[(i - 1) * w + j] + p[i * w + j]) * 0.5f; });
        r++;
      }
      emitRow([&](int j) { return p[i * w + j]; });
    }
    // The new grid is built apart because p points into this field, and is written back only once
    // the sweep has finished reading. The mesh's dimensions must change with it, or the rows would
    // be cut at the wrong places.
    points.setValues(0, (int)grid.size(), grid.data());
    points.setNum((int)grid.size());
    mesh->verticesPerRow = nw;
    mesh->verticesPerColumn = nh;
  }
  points.touch();
  geomChanged(this);
  return 1;
}

int YqnTarvoKit::showRegion(SoMFInt32* selection) {
  SoNode* shape = getPart("shape", FALSE);
  // No selection means going back to the whole shape. It is looked up by the current shape's type,
  // which works because a region is made of the same class as the shape it stands for. With
  // nothing to restore the answer is still 1.
  if (!selection) {
    if (!shape) return 1;
    SoNode* whole = getAlternate(shape->getTypeId(), 0);
    if (whole) {
      // Held while it moves from the alternates to the shape part, so that it outlives the
      // removal.
      whole->ref();
      setPart("shape", whole);
      removeAlternate(whole->getTypeId(), 0);
      whole->unref();
    }
    return 1;
  }
  if (SoIndexedTriangleStripSet* strips = stripsOf(this)) {
    // Faces holding a selected vertex, found with a marker per vertex.
    const SoMFInt32& index = strips->coordIndex;
    // One more than the highest index in use; the negative end markers never raise it. Selected
    // vertices outside this range are ignored.
    int most = 0;
    for (int i = 0; i < index.getNum(); i++) most = std::max(most, (int)index[i] + 1);
    std::vector<char> marked(most, 0);
    for (int i = 0; i < selection->getNum(); i++)
      if ((*selection)[i] >= 0 && (*selection)[i] < most) marked[(*selection)[i]] = 1;
    std::vector<int32_t> shown;
    for (int start = 0; start < index.getNum();) {
      int end = start;
      bool hit = false;
      while (end < index.getNum() && index[end] >= 0) hit = hit || marked[index[end++]];
      if (hit) {
        shown.insert(shown.end(), index.getValues(start), index.getValues(end));
        shown.push_back(-1);
      }
      start = end + 1;
    }
    if (shown.empty()) return 0;
    SoIndexedTriangleStripSet* region = new SoIndexedTriangleStripSet;
    region->coordIndex.setValues(0, (int)shown.size(), shown.data());
    setAlternate(strips, 1);
    setPart("shape", region);
    return 1;
  }
  SoQuadMesh* mesh = quadMeshOf(this);
  if (!mesh) return 0;
  int w = mesh->verticesPerRow.getValue(), h = mesh->verticesPerColumn.getValue();
  std::vector<int> rows, cols;
  getSelRowCol(w, selection, rows, cols, 0);
  // The block is exactly the rows of the selected pairs: a listed row r
  // stands for rows r - 1 and r (from 0). No pair shows nothing (answer 0).
  if (rows.empty()) return 0;
  // Only the lowest and highest pairs count, so rows between separate pairs are shown too, and
  // always at full width. With pairs 2 and 3 in a mesh 4 wide and 6 high, first is 1 and last is
  // 3: the region starts at index 4 and has 3 rows.
  int first = *std::min_element(rows.begin(), rows.end()) - 1;
  int last = *std::max_element(rows.begin(), rows.end());
  first = std::max(first, 0);
  last = std::min(last, h - 1);
  // A block as large as the mesh would change nothing, so the shape stays and the answer is 0.
  if (first == 0 && last == h - 1) return 0;
  SoQuadMesh* region = new SoQuadMesh;
  region->verticesPerRow = w;
  region->startIndex = first * w;
  region->verticesPerColumn = last - first + 1;
  // The whole mesh is stored before the part is replaced, since replacing it drops the kit's
  // reference; a later call without a selection finds it there.
  setAlternate(mesh, 1);
  setPart("shape", region);
  return 1;
}

// A parameter in no cell of the grid answers 0 and leaves the outputs zero.
int YqnTarvoKit::computeParamPoint(SoNode* node, const SbVec2f& param, SbVec3f& point,
                                   SbVec3f& normal) {
  if (!node || !node->isOfType(YqnTarvoKit::getClassTypeId())) return 0;
  YqnTarvoKit* kit = (YqnTarvoKit*)node;
  SoNode* shape = kit->getPart("shape", FALSE);
  if (!shape || !shape->isOfType(SoQuadMesh::getClassTypeId())) return 0;
  SoQuadMesh* mesh = (SoQuadMesh*)shape;
  SoMFVec3f& coords = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  // A query can therefore change the kit. Texture coordinates are required below, while missing
  // normals count as zero vectors.
  if (!kit->getPart("normal", FALSE)) computeNorm(kit);
  if (!kit->getPart("textureCoordinate2", FALSE)) computeTex(kit);
  point.setValue(0, 0, 0);
  normal.setValue(0, 0, 0);
  SoNormal* normals = (SoNormal*)kit->getPart("normal", FALSE);
  SoTextureCoordinate2* tex = (SoTextureCoordinate2*)kit->getPart("textureCoordinate2", FALSE);
  int w = mesh->verticesPerRow.getValue(), h = mesh->verticesPerColumn.getValue();
  if (!tex || w < 2 || h < 2) return 0;
  int count = std::min({coords.getNum(), tex->point.getNum(), w * h});
  const float eps = 1e-6f;
  float u = param[0], v = param[1];
  for (int r = 0; r + 1 < h; r++)
    for (int j = 0; j + 1 < w; j++) {
      int k = r * w + j;
      // The cell's last corner has its highest index, and later cells only go higher, so the whole
      // search can end here.
      if (k + w + 1 >= count) return 0;
      const SoMFVec2f& t = tex->point;
      // The cell must have u growing along the row and v falling from one row to the next. The
      // tolerance admits points on an edge, and the first matching cell in row order takes them.
      if (!(u - t[k][0] > -eps && v - t[k][1] < eps && u - t[k + 1][0] < eps &&
            v - t[k + 1][1] < eps && u - t[k + w][0] > -eps && v - t[k + w][1] > -eps &&
            u - t[k + w + 1][0] < eps && v - t[k + w + 1][1] > -eps))
        continue;
      float sum = 0;
      for (int corner : {k, k + 1, k + w, k + w + 1}) {
        SbVec3f n = normals && corner < normals->vector.getNum() ? normals->vector[corner]
                                                                  : SbVec3f(0, 0, 0);
        float d = (param - t[corner]).length();
        // On a corner the distance is near zero and its inverse would blow up, so the corner's own
        // values replace whatever has been summed so far.
        if (d > -eps && d < eps) {
          point = coords[corner];
          normal = n;
          return 1;
        }
        sum += 1.0f / d;
        point += coords[corner] * (1.0f / d);
        normal += n * (1.0f / d);
      }
      // Dividing by the sum makes the inverse-distance weights add up to 1. In a unit cell, a
      // parameter a quarter across and halfway up gives the two near corners about 0.31 each and
      // the far ones 0.19. The normal is a plain weighted mean and is not brought back to unit
      // length.
      point *= 1.0f / sum;
      normal *= 1.0f / sum;
      return 1;
    }
  return 0;
}
