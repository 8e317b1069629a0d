// Small closed meshes and the checks the cut and mirror tests share.
#pragma once

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <map>
#include <utility>
#include <vector>

inline void initScene() { SoDB::init(); }

// A cube of the given half size about the origin, one outward triangle per
// four index entries; `inward` turns it round (the wall of a hollow).
inline void addCube(SoMFVec3f& points, SoMFInt32& index, float half, bool inward = false) {
  int base = points.getNum();
  for (int i = 0; i < 8; i++)
    points.set1Value(base + i, SbVec3f(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
  static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces) {
    int32_t t[4] = {base + f[0], base + (inward ? f[2] : f[1]), base + (inward ? f[1] : f[2]), -1};
    index.setValues(index.getNum(), 4, t);
  }
}

// The triangles of every run of the index, strips taken with their
// alternating order.
inline std::vector<std::vector<int32_t>> triangles(const SoMFInt32& index) {
  std::vector<std::vector<int32_t>> out;
  for (int start = 0; start < index.getNum();) {
    int end = start;
    while (end < index.getNum() && index[end] >= 0) end++;
    for (int k = start; k + 2 < end; k++) {
      if ((k - start) & 1)
        out.push_back({index[k + 1], index[k], index[k + 2]});
      else
        out.push_back({index[k], index[k + 1], index[k + 2]});
    }
    start = end + 1;
  }
  return out;
}

inline double volume(const SoMFVec3f& points, const SoMFInt32& index, const SbMatrix& m = SbMatrix::identity()) {
  double sum = 0;
  for (const auto& t : triangles(index)) {
    SbVec3f a, b, c;
    m.multVecMatrix(points[t[0]], a);
    m.multVecMatrix(points[t[1]], b);
    m.multVecMatrix(points[t[2]], c);
    sum += a.dot(b.cross(c));
  }
  return sum / 6;
}

// Every directed edge is used once and its reverse once: closed, consistently
// wound and edge-manifold.
inline bool isClosedManifold(const SoMFInt32& index) {
  std::map<std::pair<int32_t, int32_t>, int> uses;
  for (const auto& t : triangles(index))
    for (int k = 0; k < 3; k++) uses[{t[k], t[(k + 1) % 3]}]++;
  for (const auto& [edge, count] : uses) {
    auto back = uses.find({edge.second, edge.first});
    if (count != 1 || back == uses.end() || back->second != 1) return false;
  }
  return !uses.empty();
}
