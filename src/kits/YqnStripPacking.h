// Strip packing over plain index arrays. The packed form joins each triangle
// to the strip before it when it continues that strip in the strip rule's
// orientation; the unpacked form gives every triangle a strip of its own
// (three indices and -1). Indices lists are runs ended by -1.
#pragma once

#include <cstdint>
#include <vector>

// What one packing or unpacking reads. `materials`, `textures` and
// `normalIndex` are null or hold `count` entries like `coords`; `normals`
// holds `normalCount` x, y, z triples and is given with `normalIndex`.
struct YqnStripLists {
  const int32_t* coords = nullptr;
  int count = 0;
  const int32_t* materials = nullptr;
  const int32_t* textures = nullptr;
  const int32_t* normalIndex = nullptr;
  const float* normals = nullptr;
  int normalCount = 0;
};

// The caller's scratch memory, which receives the result: the new coordinate
// index, and the material and texture indices where the input had them.
struct YqnStripScratch {
  std::vector<int32_t> coords, materials, textures;
};

// Joins triangles into strips. With normals, a triangle continues a strip
// only where the shared edge's vertices keep their normals.
void YqnPackStrips(const YqnStripLists& in, YqnStripScratch& out);

// One strip per triangle again, turned so that every triangle keeps its
// orientation. Texture indices are not carried (`out.textures` is cleared).
void YqnUnpackStrips(const YqnStripLists& in, YqnStripScratch& out);
