// A UV sphere of radius 1 with 2 x slices x (stacks - 1) triangles, one per
// four index entries, shared by the Faces benchmarks.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <Inventor/SbLinear.h>

inline void makeSphereMesh(int slices, int stacks, std::vector<SbVec3f>& p, std::vector<int32_t>& ix) {
  p = {SbVec3f(0, 1, 0), SbVec3f(0, -1, 0)};
  for (int i = 1; i < stacks; i++)
    for (int l = 0; l < slices; l++) {
      float a = float(M_PI) * i / stacks, b = 2 * float(M_PI) * l / slices;
      p.push_back(SbVec3f(sinf(a) * cosf(b), cosf(a), sinf(a) * sinf(b)));
    }
  auto at = [&](int i, int l) { return 2 + (i - 1) * slices + (l % slices); };
  ix.clear();
  for (int l = 0; l < slices; l++) {
    ix.insert(ix.end(), {0, at(1, l + 1), at(1, l), -1, 1, at(stacks - 1, l), at(stacks - 1, l + 1), -1});
    for (int i = 1; i + 1 < stacks; i++)
      ix.insert(ix.end(), {at(i, l), at(i, l + 1), at(i + 1, l), -1, at(i, l + 1), at(i + 1, l + 1), at(i + 1, l), -1});
  }
}
