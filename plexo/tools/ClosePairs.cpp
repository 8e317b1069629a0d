#include "tools/ClosePairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct Cell {
  int64_t c[3];
  int index;
};

bool Before(const int64_t *a, const int64_t *b) {
  for (int k = 0; k < 3; k++)
    if (a[k] != b[k]) return a[k] < b[k];
  return false;
}

bool Same(const int64_t *a, const int64_t *b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// The cells packed into one key with 21 bits an axis, when they fit.
bool Pack(const std::vector<Cell> &cells, std::vector<uint64_t> *keys) {
  const int64_t limit = int64_t(1) << 20;
  keys->resize(cells.size());
  for (size_t i = 0; i < cells.size(); i++) {
    uint64_t key = 0;
    for (int k = 0; k < 3; k++) {
      int64_t v = cells[i].c[k];
      if (v < -limit || v >= limit) return false;
      key = key << 21 | uint64_t(v + limit);
    }
    (*keys)[i] = key;
  }
  return true;
}

// Orders the cells by their packed keys, index order kept within a cell:
// a radix sort, 16 bits a pass, passes whose digit never changes skipped.
void RadixSort(std::vector<Cell> &cells, std::vector<uint64_t> &keys) {
  std::vector<Cell> cellsOut(cells.size());
  std::vector<uint64_t> keysOut(keys.size());
  std::vector<size_t> count(65537);
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(count.begin(), count.end(), 0);
    for (uint64_t key : keys) count[((key >> shift) & 0xffff) + 1]++;
    bool trivial = false;
    for (size_t d = 1; d <= 65536; d++)
      if (count[d] == keys.size()) trivial = true;
    if (trivial) continue;
    for (size_t d = 1; d <= 65536; d++) count[d] += count[d - 1];
    for (size_t i = 0; i < keys.size(); i++) {
      size_t at = count[(keys[i] >> shift) & 0xffff]++;
      keysOut[at] = keys[i];
      cellsOut[at] = cells[i];
    }
    cells.swap(cellsOut);
    keys.swap(keysOut);
  }
}

}  // namespace

std::vector<std::pair<int, int>> FindClosePairs(const std::vector<double> &xyz, double t) {
  std::vector<std::pair<int, int>> pairs;
  if (!(t > 0) || !std::isfinite(t)) return pairs;
  const double t2 = t * t;
  const double limit = 4e18;
  std::vector<Cell> cells;
  cells.reserve(xyz.size() / 3);
  for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
    Cell cell;
    bool finite = true;
    for (int k = 0; k < 3; k++) {
      double v = std::floor(xyz[i + size_t(k)] / t);
      if (!std::isfinite(xyz[i + size_t(k)])) finite = false;
      cell.c[k] = int64_t(std::fmax(-limit, std::fmin(limit, v)));
    }
    if (!finite) continue;
    cell.index = int(i / 3);
    cells.push_back(cell);
  }
  std::vector<uint64_t> keys;
  if (Pack(cells, &keys)) {
    RadixSort(cells, keys);
  } else {
    std::sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
      return Before(a.c, b.c) || (Same(a.c, b.c) && a.index < b.index);
    });
  }
  auto close = [&](int a, int b) {
    const double *p = &xyz[size_t(a) * 3], *q = &xyz[size_t(b) * 3];
    double d2 = 0;
    for (int k = 0; k < 3; k++) d2 += (p[k] - q[k]) * (p[k] - q[k]);
    return d2 < t2;
  };
  auto add = [&](int a, int b) { pairs.push_back(a < b ? std::make_pair(a, b) : std::make_pair(b, a)); };
  // The forward half of the neighbourhood in rows of z: row (0, 0) from the
  // next cell in z, row (0, 1), and the three rows of x + 1. Each row's
  // start only moves forward as the cells do.
  const int rows[5][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}, {0, 0}};
  size_t start[5] = {0, 0, 0, 0, 0};
  const size_t n = cells.size();
  for (size_t p = 0; p < n; p++) {
    const Cell &base = cells[p];
    // The same cell: the points after this one.
    for (size_t q = p + 1; q < n && Same(cells[q].c, base.c); q++)
      if (close(base.index, cells[q].index)) add(base.index, cells[q].index);
    for (int r = 0; r < 5; r++) {
      int64_t from[3] = {base.c[0] + rows[r][0], base.c[1] + rows[r][1], base.c[2] + (r == 4 ? 1 : -1)};
      int64_t to[3] = {from[0], from[1], base.c[2] + 1};
      size_t &s = start[r];
      while (s < n && Before(cells[s].c, from)) s++;
      for (size_t q = s; q < n && !Before(to, cells[q].c); q++)
        if (close(base.index, cells[q].index)) add(base.index, cells[q].index);
    }
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}
