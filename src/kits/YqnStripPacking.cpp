/*
 * Joins triangles into longer strips and takes strips apart again, each in one forward pass over
 * the index arrays. Packing remembers the newest triangle's position and parity and adds one
 * vertex for each triangle that continues the strip; unpacking slides a window of three vertices
 * along each strip. Both clear the scratch lists before reading the input, so the input arrays
 * must not lie in those lists.
 */
#include "YqnStripPacking.h"

#include <cassert>
#include <cstddef>

namespace {

void checkLists(const YqnStripLists& in) {
  assert(in.count >= 0);
  assert(in.count == 0 || in.coords);
  assert(!in.normalIndex || in.normalCount == 0 || in.normals);
  (void)in;
}

}  // namespace

void YqnPackStrips(const YqnStripLists& in, YqnStripScratch& out) {
  checkLists(in);
  const int n = in.count;
  const int32_t *c = in.coords, *m = in.materials, *t = in.textures, *ni = in.normalIndex;
  // Normals are compared by value, so different indices can match; an index out of range matches
  // only the same index.
  auto sameNormal = [&](int a, int b) -> bool {
    int na = ni[a], nb = ni[b];
    if (na < 0 || nb < 0 || na >= in.normalCount || nb >= in.normalCount) return na == nb;
    const float *p = in.normals + 3 * na, *q = in.normals + 3 * nb;
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
  };

  out.coords.clear();
  out.materials.clear();
  out.textures.clear();
  out.coords.reserve(n);
  if (m) out.materials.reserve(n);
  if (t) out.textures.reserve(n);
  auto emit = [&](int32_t coord, int32_t material, int32_t texture) {
    out.coords.push_back(coord);
    if (m) out.materials.push_back(material);
    if (t) out.textures.push_back(texture);
  };

  int i = 0;
  int last = -1, lastTriangle = -1;  // input position of the newest vertex and its triangle
  int parity = 0;
  bool open = false;
  while (i < n) {
    if (!open) {
      while (i < n && c[i] == -1) i++;
      if (i >= n) break;
      parity = 0;
      if (!out.coords.empty()) emit(-1, 0, -1);
      int start = i;
      for (; i < n && c[i] != -1; i++) emit(c[i], m ? m[i] : 0, t ? t[i] : 0);
      last = i - 1;
      lastTriangle = start;
      // A first face of fewer than three vertices cannot be continued.
      open = last - start == 2;
      if (i < n) i++;
      if (!open) continue;
      if (i >= n) break;
    }
    // The edge the next triangle must hold, cyclic within the newest triangle.
    auto cyclic = [&](int position, int step) {
      return lastTriangle + ((position - lastTriangle + step + 3) % 3);
    };
    // The strip rule turns every second triangle, so the shared edge is sought in alternating
    // direction. From 0 1 2, the next triangle must hold 2 then 1; after 2 1 3, it must hold 2
    // then 3. The triangles 0 1 2, 2 1 3 and 2 3 4 become 0 1 2 3 4.
    int pX = parity == 0 ? last : cyclic(last, 1);
    int pY = parity == 0 ? cyclic(last, -1) : last;
    int32_t x = c[pX], y = c[pY];
    int newVertex = -1, xAt = -1, yAt = -1;
    if (i + 2 < n && c[i] != -1 && c[i + 1] != -1 && c[i + 2] != -1 &&
        (i + 3 == n || c[i + 3] == -1)) {
      if (x == c[i] && y == c[i + 1]) newVertex = i + 2, xAt = i, yAt = i + 1;
      else if (x == c[i + 1] && y == c[i + 2]) newVertex = i, xAt = i + 1, yAt = i + 2;
      else if (x == c[i + 2] && y == c[i]) newVertex = i + 1, xAt = i + 2, yAt = i;
    }
    if (newVertex >= 0 && ni && (!sameNormal(pX, xAt) || !sameNormal(pY, yAt))) newVertex = -1;
    // Nothing is consumed here: the same run is read again as the start of a new strip.
    if (newVertex < 0) {
      open = false;
      continue;
    }
    emit(c[newVertex], m ? m[newVertex] : 0, t ? t[newVertex] : 0);
    last = newVertex;
    lastTriangle = i;
    parity ^= 1;
    i += 4;
  }
  if (!out.coords.empty()) emit(-1, 0, -1);
}

void YqnUnpackStrips(const YqnStripLists& in, YqnStripScratch& out) {
  checkLists(in);
  const int n = in.count;
  const int32_t *c = in.coords, *m = in.materials;
  out.coords.clear();
  out.materials.clear();
  out.textures.clear();
  out.coords.reserve(4 * (std::size_t)n);
  if (m) out.materials.reserve(4 * (std::size_t)n);
  int parity = 0;
  for (int k = 0; k + 2 < n;) {
    if (c[k + 2] == -1 || c[k] == -1 || c[k + 1] == -1) {
      // The strip ends here: the next one starts after its -1.
      while (k < n && c[k] != -1) k++;
      k++;
      parity = 0;
      continue;
    }
    // Odd triangles swap their first two vertices to keep the orientation: 0 1 2 3 gives 0 1 2 and
    // 2 1 3.
    int a = parity ? k + 1 : k, b = parity ? k : k + 1;
    out.coords.insert(out.coords.end(), {c[a], c[b], c[k + 2], -1});
    if (m) out.materials.insert(out.materials.end(), {m[a], m[b], m[k + 2], -1});
    parity ^= 1;
    k++;
  }
}
