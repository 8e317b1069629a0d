// One measure of a reduction's error for every side: how far the original
// surface lies from the reduced one, taken at the original's vertices and
// triangle centres (each to its nearest reduced triangle, found through a
// grid of cells), as a fraction of the original's bounding-box diagonal.
#pragma once

#include <Inventor/SbLinear.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Measures how far samples of one triangle mesh lie from another, as a mean and a maximum.
// surfaceDistance lays a uniform grid over the original's bounding box, files the reduced
// triangles under the cells their own boxes touch, then searches outward from each sample's cell.
// closestOnTriangle gives the distance to each candidate, so the grid only narrows the choice.
// Until the final division, the mean field holds a running sum.
struct SurfaceDistance {
  double mean = 0, most = 0;
};

namespace surfacedistance {

// Tests the corner and edge regions in turn and returns at the first match; only a point
// projecting inside the triangle reaches the last line.
inline SbVec3f closestOnTriangle(const SbVec3f& p, const SbVec3f& a, const SbVec3f& b, const SbVec3f& c) {
  SbVec3f ab = b - a, ac = c - a, ap = p - a;
  float d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  SbVec3f bp = p - b;
  float d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // A weight of zero or less puts p beyond edge ab. With a (0,0,0), b (2,0,0), c (0,2,0) and p
  // (1,-1,0), d1 is 2, d3 is -2 and vc is -8, so the result lies halfway, at (1,0,0).
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  SbVec3f cp = p - c;
  float d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace surfacedistance

// `original` and `reduced` are triangle lists of three indices each into
// their point lists.
inline SurfaceDistance surfaceDistance(const std::vector<SbVec3f>& points, const std::vector<uint32_t>& original,
                                       const std::vector<SbVec3f>& reducedPoints,
                                       const std::vector<uint32_t>& reduced) {
  SurfaceDistance result;
  // An empty side gives zeros, the same figures as a perfect match.
  if (reduced.empty() || original.empty()) return result;
  SbVec3f low = points[0], high = points[0];
  for (const SbVec3f& p : points)
    for (int k = 0; k < 3; k++) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
  const double diagonal = (high - low).length();
  const size_t triangles = reduced.size() / 3;
  // Cells about as wide as a reduced triangle, at most 2^22 of them.
  double area = 0;
  for (size_t t = 0; t < triangles; t++) {
    const SbVec3f &a = reducedPoints[reduced[3 * t]], &b = reducedPoints[reduced[3 * t + 1]],
                  &c = reducedPoints[reduced[3 * t + 2]];
    area += 0.5 * ((b - a).cross(c - a)).length();
  }
  // An average area of 0.04 gives cells 0.3 wide; the diagonal's share keeps h above zero when the
  // triangles have no area.
  double h = std::max(std::sqrt(area / triangles) * 1.5, diagonal * 1e-4);
  int n[3];
  for (;;) {
    for (int k = 0; k < 3; k++) n[k] = std::max(1, (int)std::ceil((high[k] - low[k]) / h));
    // Multiplied as double because the product of three counts can overflow an int.
    if ((double)n[0] * n[1] * n[2] <= (1 << 22)) break;
    h *= 1.5;
  }
  // Reduced points outside the original's box fall into the border cells.
  auto cellOf = [&](float v, int k) { return std::min(n[k] - 1, std::max(0, (int)((v - low[k]) / h))); };
  std::vector<std::vector<uint32_t>> cells((size_t)n[0] * n[1] * n[2]);
  auto at = [&](int x, int y, int z) -> std::vector<uint32_t>& { return cells[((size_t)z * n[1] + y) * n[0] + x]; };
  for (size_t t = 0; t < triangles; t++) {
    int lo[3], hi[3];
    for (int k = 0; k < 3; k++) {
      float a = reducedPoints[reduced[3 * t]][k], b = reducedPoints[reduced[3 * t + 1]][k],
            c = reducedPoints[reduced[3 * t + 2]][k];
      lo[k] = cellOf(std::min({a, b, c}), k);
      hi[k] = cellOf(std::max({a, b, c}), k);
    }
    for (int z = lo[2]; z <= hi[2]; z++)
      for (int y = lo[1]; y <= hi[1]; y++)
        for (int x = lo[0]; x <= hi[0]; x++) at(x, y, z).push_back((uint32_t)t);
  }
  auto nearest = [&](const SbVec3f& q) {
    int c[3] = {cellOf(q[0], 0), cellOf(q[1], 1), cellOf(q[2], 2)};
    double best = INFINITY;
    int most = std::max({n[0], n[1], n[2]});
    for (int ring = 0; ring <= most; ring++) {
      for (int z = c[2] - ring; z <= c[2] + ring; z++)
        for (int y = c[1] - ring; y <= c[1] + ring; y++)
          for (int x = c[0] - ring; x <= c[0] + ring; x++) {
            if (x < 0 || y < 0 || z < 0 || x >= n[0] || y >= n[1] || z >= n[2]) continue;
            // Visits only the shell at this distance, as earlier rings covered the cells inside
            // it.
            if (std::max({std::abs(x - c[0]), std::abs(y - c[1]), std::abs(z - c[2])}) != ring) continue;
            for (uint32_t t : at(x, y, z)) {
              SbVec3f p = surfacedistance::closestOnTriangle(q, reducedPoints[reduced[3 * t]],
                                                             reducedPoints[reduced[3 * t + 1]],
                                                             reducedPoints[reduced[3 * t + 2]]);
              best = std::min(best, (double)(p - q).length());
            }
          }
      // Unvisited cells are at least ring * h away. With h 0.3 and best 0.5, ring 1 goes on and
      // ring 2 stops.
      if (best <= ring * h) break;
    }
    return best;
  };
  size_t samples = 0;
  auto sample = [&](const SbVec3f& q) {
    double d = nearest(q) / diagonal;
    result.mean += d;
    result.most = std::max(result.most, d);
    samples++;
  };
  std::vector<char> used(points.size(), 0);
  for (size_t i = 0; i + 2 < original.size(); i += 3) {
    // Shared vertices are sampled once, and points outside the triangles not at all.
    for (int k = 0; k < 3; k++)
      if (!used[original[i + k]]) used[original[i + k]] = 1, sample(points[original[i + k]]);
    sample((points[original[i]] + points[original[i + 1]] + points[original[i + 2]]) / 3.0f);
  }
  result.mean /= (double)samples;
  return result;
}
