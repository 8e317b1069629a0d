// Strip packing and unpacking of a Faces object's index lists.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>

#include <vector>

#include "KitInit.h"
#include "YqnFacesUtil.h"
#include "YqnTarvoKit.h"

namespace {

// Point numbers written as letters, so that the tables below read as faces: b, d, c stands for 1,
// 3, 2.
const int a = 0, b = 1, c = 2, d = 3, e = 4;

// Each test gets a new Faces object. The shape belongs to the kit, so its pointer is valid until
// TearDown drops the kit's reference.
class Pack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  void SetUp() override {
    kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    kit->ref();
    shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  }
  void TearDown() override { kit->unref(); }

  static void set(SoMFInt32& field, const std::vector<int32_t>& values) {
    // setValues overwrites from the start but never shortens a field. Without this, 6 values set
    // after 12 would leave the last 6 of the old list in place.
    field.setNum(0);
    if (!values.empty()) field.setValues(0, (int)values.size(), values.data());
  }
  // Returns a copy, because the field's own array may move or change with the next pack or unpack.
  static std::vector<int32_t> get(const SoMFInt32& field) {
    return std::vector<int32_t>(field.getValues(0), field.getValues(0) + field.getNum());
  }

  YqnTarvoKit* kit;
  SoIndexedTriangleStripSet* shape;
};

TEST_F(Pack, PacksAndUnpacksTheStripTables) {
  // In a strip every second triangle is turned round: a, b, c, d, e stands for (a, b, c), (c, b,
  // d) and (c, d, e). A triangle joins when it follows directly and runs along the last edge the
  // other way. In the fifth row the extra -1 between two fitting triangles is enough to keep them
  // apart.
  const struct {
    std::vector<int32_t> unpacked, packed;
  } cases[] = {
      // Three triangles continuing one strip.
      {{a, b, c, -1, c, b, d, -1, c, d, e, -1}, {a, b, c, d, e, -1}},
      // A rotation of (c, b, d) joins just the same.
      {{a, b, c, -1, b, d, c, -1}, {a, b, c, d, -1}},
      // The shared edge in the same direction does not join.
      {{a, b, c, -1, b, c, d, -1}, {a, b, c, -1, b, c, d, -1}},
      // Neighbours that are not next in the list stay apart.
      {{a, b, c, -1, e, d, a, -1, c, b, d, -1}, {a, b, c, -1, e, d, a, -1, c, b, d, -1}},
      // Empty faces vanish, and only empty faces pack into nothing.
      {{-1, -1, a, b, c, -1, -1, c, b, d, -1, -1}, {a, b, c, -1, c, b, d, -1}},
      {{-1, -1, -1}, {}},
  };
  for (const auto& t : cases) {
    set(shape->coordIndex, t.unpacked);
    YqnFacesUtil::pack(kit);
    EXPECT_EQ(get(shape->coordIndex), t.packed);
  }
  set(shape->coordIndex, {a, b, c, d, e, -1});
  // The triangles come back in the rotation the strip gives them. Here that equals the first row
  // of the table, but (b, d, c) from the second row would come back as (c, b, d).
  YqnFacesUtil::unpack(kit);
  EXPECT_EQ(get(shape->coordIndex),
            (std::vector<int32_t>{a, b, c, -1, c, b, d, -1, c, d, e, -1}));
  // Two strips unpack one after the other, each starting with parity 0.
  set(shape->coordIndex, {a, b, c, d, -1, e, d, c, b, -1});
  YqnFacesUtil::unpack(kit);
  EXPECT_EQ(get(shape->coordIndex), (std::vector<int32_t>{a, b, c, -1, c, b, d, -1, e, d, c, -1,
                                                           c, d, b, -1}));
}

TEST_F(Pack, RoundTripKeepsEveryTriangle) {
  // A grid of 20 x 20 quads, two triangles each, in row order.
  std::vector<int32_t> triangles;
  for (int row = 0; row < 20; row++)
    for (int col = 0; col < 20; col++) {
      // 20 quads need 21 points in a row, so q lies one row on from p. The first quad gives (0,
      // 21, 1) and (1, 21, 22), and the next begins with (1, 22, 2), so a whole row can join into
      // one strip.
      int p = row * 21 + col, q = p + 21;
      triangles.insert(triangles.end(), {p, q, p + 1, -1, p + 1, q, q + 1, -1});
    }
  set(shape->coordIndex, triangles);
  YqnFacesUtil::pack(kit);
  // The 800 triangles take 3200 values. A row packed into one strip takes 42 points and an end
  // mark, 860 values for the grid, so the limit of 1600 leaves room for some broken strips.
  EXPECT_LT(shape->coordIndex.getNum(), (int)triangles.size() / 2);
  YqnFacesUtil::unpack(kit);
  // The lists can be compared value by value because the triangles were written in the order and
  // rotation that unpack produces.
  EXPECT_EQ(get(shape->coordIndex), triangles);
}

TEST_F(Pack, MaterialAndTextureIndicesFollowTheStrips) {
  ((SoMaterialBinding*)kit->getPart("materialBinding", TRUE))->value =
      SoMaterialBinding::PER_VERTEX_INDEXED;
  set(shape->coordIndex, {a, b, c, -1, c, b, d, -1, a, e, b, -1, e, b, d, -1});
  set(shape->materialIndex, {1, 2, 3, -1, 3, 2, 4, -1, 5, 6, 7, -1, 8, 9, 9, -1});
  set(shape->textureCoordIndex, {10, 11, 12, -1, 12, 11, 13, -1, 14, 15, 16, -1, 17, 18, 19, -1});
  YqnFacesUtil::pack(kit);
  // The second triangle joins: on the shared points c and b both the material indices (3, 2) and
  // the texture indices (12, 11) agree. The last one runs along the edge e, b in the same
  // direction as its neighbour and stays apart.
  EXPECT_EQ(get(shape->coordIndex), (std::vector<int32_t>{a, b, c, d, -1, a, e, b, -1, e, b, d, -1}));
  // Packed material indices keep one value for each coordinate index, with 0 where the strip ends.
  // Unpack turns these back into -1.
  EXPECT_EQ(get(shape->materialIndex), (std::vector<int32_t>{1, 2, 3, 4, 0, 5, 6, 7, 0, 8, 9, 9, 0}));
  EXPECT_EQ(get(shape->textureCoordIndex),
            (std::vector<int32_t>{10, 11, 12, 13, -1, 14, 15, 16, -1, 17, 18, 19, -1}));
  YqnFacesUtil::unpack(kit);
  EXPECT_EQ(get(shape->materialIndex),
            (std::vector<int32_t>{1, 2, 3, -1, 3, 2, 4, -1, 5, 6, 7, -1, 8, 9, 9, -1}));
  // Texture indices are left alone by unpack.
  EXPECT_EQ(shape->textureCoordIndex.getNum(), 13);
}

TEST_F(Pack, ShortIndicesAreLeftAlone) {
  ((SoMaterialBinding*)kit->getPart("materialBinding", TRUE))->value =
      SoMaterialBinding::PER_VERTEX_INDEXED;
  set(shape->coordIndex, {a, b, c, -1, c, b, d, -1});
  set(shape->materialIndex, {7});
  set(shape->textureCoordIndex, {3});
  // One index cannot cover eight coordinate entries. Both lists must come through unchanged, and
  // reading them in step with the coordinates would run past their end.
  YqnFacesUtil::pack(kit);
  EXPECT_EQ(get(shape->materialIndex), (std::vector<int32_t>{7}));
  EXPECT_EQ(get(shape->textureCoordIndex), (std::vector<int32_t>{3}));
  YqnFacesUtil::unpack(kit);
  EXPECT_EQ(get(shape->materialIndex), (std::vector<int32_t>{7}));
}

TEST_F(Pack, DifferentNormalsOnTheSharedEdgeKeepStripsApart) {
  ((SoNormalBinding*)kit->getPart("normalBinding", TRUE))->value =
      SoNormalBinding::PER_VERTEX_INDEXED;
  SoNormal* normal = (SoNormal*)kit->getPart("normal", TRUE);
  normal->vector.setNum(2);
  normal->vector.set1Value(0, SbVec3f(0, 0, 1));
  normal->vector.set1Value(1, SbVec3f(0, 0.0001f, 1));
  set(shape->coordIndex, {a, b, c, -1, c, b, d, -1});
  set(shape->normalIndex, {0, 0, 0, -1, 0, 0, 0, -1});
  YqnFacesUtil::pack(kit);
  EXPECT_EQ(get(shape->coordIndex), (std::vector<int32_t>{a, b, c, d, -1}));
  set(shape->coordIndex, {a, b, c, -1, c, b, d, -1});
  set(shape->normalIndex, {0, 0, 0, -1, 0, 1, 0, -1});
  YqnFacesUtil::pack(kit);
  EXPECT_EQ(get(shape->coordIndex), (std::vector<int32_t>{a, b, c, -1, c, b, d, -1}));
  // The normal index itself is not rewritten.
  EXPECT_EQ(shape->normalIndex.getNum(), 8);
}

TEST_F(Pack, MalformedListsDoNotCrash) {
  // Lists that stop in the middle of a face or lack the last end mark. No result is checked, and
  // unpack gets whatever pack has left.
  const std::vector<int32_t> cases[] = {{a}, {a, b}, {a, b, -1, c}, {a, b, c}, {a, b, c, -1, c, b}};
  for (const auto& t : cases) {
    set(shape->coordIndex, t);
    YqnFacesUtil::pack(kit);
    YqnFacesUtil::unpack(kit);
  }
  ((SoNormalBinding*)kit->getPart("normalBinding", TRUE))->value =
      SoNormalBinding::PER_VERTEX_INDEXED;
  set(shape->coordIndex, {a, b, c, -1, c, b, d, -1});
  set(shape->normalIndex, {0, 5, 9, -1, 0, 5, 0, -1});  // no such normals
  YqnFacesUtil::pack(kit);
  // Indices 5 and 9 point at no normal, so the shared edge cannot be shown to match and the faces
  // are not joined.
  EXPECT_EQ(get(shape->coordIndex), (std::vector<int32_t>{a, b, c, -1, c, b, d, -1}));
}

}  // namespace
