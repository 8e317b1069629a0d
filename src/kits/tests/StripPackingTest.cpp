// Strip packing on plain index arrays, without a scene.
#include <gtest/gtest.h>

#include <vector>

#include "YqnStripPacking.h"

namespace {

YqnStripLists lists(const std::vector<int32_t>& coords) {
  YqnStripLists in;
  in.coords = coords.data();
  in.count = (int)coords.size();
  return in;
}

TEST(StripPacking, CarriesMaterialsAndReusesTheCallersScratch) {
  const std::vector<int32_t> coords = {0, 1, 2, -1, 2, 1, 3, -1};
  const std::vector<int32_t> materials = {5, 6, 7, -1, 7, 6, 8, -1};
  YqnStripScratch scratch;
  // A longer result first: nothing of it may be left in the next one.
  const std::vector<int32_t> longer = {0, 1, 2, -1, 4, 5, 6, -1, 7, 8, 9, -1};
  YqnPackStrips(lists(longer), scratch);
  EXPECT_EQ(scratch.coords, longer);

  YqnStripLists in = lists(coords);
  in.materials = materials.data();
  YqnPackStrips(in, scratch);
  EXPECT_EQ(scratch.coords, (std::vector<int32_t>{0, 1, 2, 3, -1}));
  EXPECT_EQ(scratch.materials, (std::vector<int32_t>{5, 6, 7, 8, 0}));
  EXPECT_TRUE(scratch.textures.empty());

  YqnStripLists packed = lists(scratch.coords);
  std::vector<int32_t> packedMaterials = scratch.materials;
  packed.materials = packedMaterials.data();
  YqnStripScratch back;
  YqnUnpackStrips(packed, back);
  EXPECT_EQ(back.coords, coords);
  EXPECT_EQ(back.materials, materials);
}

TEST(StripPacking, AnEdgeWhoseNormalsDifferEndsTheStrip) {
  const std::vector<int32_t> coords = {0, 1, 2, -1, 2, 1, 3, -1};
  const float normals[] = {0, 0, 1, 0, 1, 0};
  const struct {
    std::vector<int32_t> normalIndex;
    std::vector<int32_t> packed;
  } cases[] = {
      {{0, 0, 0, -1, 0, 0, 0, -1}, {0, 1, 2, 3, -1}},
      // Vertex 1 has another normal in the second triangle.
      {{0, 0, 0, -1, 0, 1, 0, -1}, {0, 1, 2, -1, 2, 1, 3, -1}},
      // Indices beyond the normals compare as indices.
      {{0, 9, 0, -1, 0, 9, 0, -1}, {0, 1, 2, 3, -1}},
  };
  for (const auto& t : cases) {
    YqnStripLists in = lists(coords);
    in.normalIndex = t.normalIndex.data();
    in.normals = normals;
    in.normalCount = 2;
    YqnStripScratch out;
    YqnPackStrips(in, out);
    EXPECT_EQ(out.coords, t.packed);
  }
}

}  // namespace
