// Face-set editing: faces from vertices, counting, flipping, deleting and
// splitting with their materials, and refining a region.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <vector>

#include "KitInit.h"
#include "YqnFacesUtil.h"
#include "YqnTarvoKit.h"

namespace {

// Runs the face editing functions of YqnFacesUtil and YqnTarvoKit on a small face set and compares
// the resulting lists. This helper and values() turn plain vectors into Inventor fields and back.
// The fixture builds a fresh kit for each test, but within a test each edit works on what the last
// one left. A face is named by the position of its first entry in coordIndex, so the four
// triangles are 0, 4, 8 and 12.
SoMFInt32 list(std::vector<int32_t> values) {
  SoMFInt32 field;
  field.setNum((int)values.size());
  if (!values.empty()) field.setValues(0, (int)values.size(), values.data());
  return field;
}

std::vector<int32_t> values(const SoMFInt32& field) {
  return std::vector<int32_t>(field.getValues(0), field.getValues(0) + field.getNum());
}

class FaceEdit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  // Four triangles over six points, unpacked.
  void SetUp() override {
    kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    kit->ref();
    const SbVec3f p[] = {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0),
                         SbVec3f(1, 1, 0), SbVec3f(2, 1, 0), SbVec3f(2, 2, 0)};
    coords().setValues(0, 6, p);
    index() = list({0, 1, 2, -1, 2, 1, 3, -1, 3, 4, 5, -1, 1, 4, 3, -1});
  }
  void TearDown() override { kit->unref(); }
  // TRUE creates the part if it is missing, so these accessors can be used on a kit that has just
  // been made.
  SoMFVec3f& coords() { return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point; }
  SoIndexedTriangleStripSet* shape() {
    return (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  }
  SoMFInt32& index() { return shape()->coordIndex; }
  // The binding decides how materialIndex is read: one entry per face, or one beside each entry of
  // coordIndex.
  void bind(int binding) {
    ((SoMaterialBinding*)kit->getPart("materialBinding", TRUE))->value = binding;
  }
  YqnTarvoKit* kit = nullptr;
};

TEST_F(FaceEdit, FacesFromVerticesCountsAndFlips) {
  SoMFInt32 faces;
  SoMFInt32 small = list({0, 1, 2, -1, 2, 1, 3, -1, 3, 4, 5, -1});
  // Points 1 and 2 belong to both faces 0 and 4, so with all at 0 both are picked. With all at 1
  // neither is, since each has a third corner that is not selected. Point 99 is in no face and
  // picks nothing.
  const struct { std::vector<int32_t> selected; int all; std::vector<int32_t> expected; } cases[] = {
      {{1, 2}, 0, {0, 4}}, {{1, 2}, 1, {}}, {{0, 1, 2, 3}, 1, {0, 4}}, {{}, 0, {}}, {{99}, 0, {}}};
  for (const auto& c : cases) {
    YqnFacesUtil::getFaces(nullptr, small, list(c.selected), faces, c.all);
    EXPECT_EQ(values(faces), c.expected);
  }
  // The empty face between the two -1 entries does not count, nor does the last one, which has no
  // closing -1.
  EXPECT_EQ(YqnFacesUtil::getNumFaces(list({0, 1, 2, -1, -1, 3, 4, 5})), 1);
  SoMFInt32 one = list({4, 7, 9, -1});
  YqnFacesUtil::flipFaces(nullptr, one, list({0}));
  EXPECT_EQ(values(one), (std::vector<int32_t>{9, 7, 4, -1}));
}

TEST_F(FaceEdit, DeleteKeepsMaterialsAndClosesUpPoints) {
  bind(SoMaterialBinding::PER_FACE_INDEXED);
  shape()->materialIndex = list({10, 11, 12, 13});
  // Takes out the second and fourth triangles, so materials 11 and 13 go with them.
  YqnFacesUtil::deleteFaces(kit, list({4, 12}));
  EXPECT_EQ(values(shape()->materialIndex), (std::vector<int32_t>{10, 12}));
  // Faces (0 1 2) and (3 4 5) stay; every point is still used.
  EXPECT_EQ(values(index()), (std::vector<int32_t>{0, 1, 2, -1, 3, 4, 5, -1}));
  // Points 0, 1 and 2 are no longer used and are removed; 3, 4 and 5 move down to 0, 1 and 2, so
  // the first point is now (1, 1, 0).
  YqnFacesUtil::deleteFaces(kit, list({0}));
  EXPECT_EQ(values(index()), (std::vector<int32_t>{0, 1, 2, -1}));
  EXPECT_EQ(coords().getNum(), 3);
  EXPECT_EQ(coords()[0], SbVec3f(1, 1, 0));
}

TEST_F(FaceEdit, SplitAddsACentreAndItsMaterial) {
  bind(SoMaterialBinding::PER_VERTEX_INDEXED);
  SoMaterial* material = (SoMaterial*)kit->getPart("material", TRUE);
  const SbColor colours[] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};
  material->diffuseColor.setValues(0, 3, colours);
  // Runs beside coordIndex, with a filler 0 under each -1. The first face has colour 2 at all
  // corners, the second has 0, 1 and 1.
  shape()->materialIndex = list({2, 2, 2, 0, 0, 1, 1, 0, 0, 1, 2, 0, 1, 1, 1, 0});
  YqnFacesUtil::splitFaces(kit, list({0, 4}));
  // Each split turns one triangle into three, 4 entries into 12, so two splits add 16.
  EXPECT_EQ(index().getNum(), 16 + 16);
  ASSERT_EQ(coords().getNum(), 8);
  EXPECT_NEAR((coords()[6] - SbVec3f(1 / 3.0f, 1 / 3.0f, 0)).length(), 0, 1e-6);
  EXPECT_EQ(index()[2], 6);
  // All corners share entry 2, so the centre uses it again and no colour is added.
  EXPECT_EQ(shape()->materialIndex[2], 2);
  ASSERT_EQ(material->diffuseColor.getNum(), 4);
  // The first face now fills entries 0 to 11, so the second starts at 12. Its corners differ, so
  // its centre gets a new colour, number 3.
  EXPECT_EQ(shape()->materialIndex[12 + 2], 3);
  // Out-of-range material entries are not read past the colour list.
  shape()->materialIndex = list({});
  YqnFacesUtil::splitFaces(kit, list({0}));
  YqnFacesUtil::splitFaces(kit, list({}));
  // One more centre from the first call; the empty selection adds none.
  EXPECT_EQ(coords().getNum(), 9);
}

TEST_F(FaceEdit, SubdivideSplitsOnlyFullySelectedFaces) {
  SoMFInt32 selection = list({0, 1, 2, 3});
  // Faces (0 1 2) and (2 1 3) have all corners selected and are split. Face (1 4 3) has only two
  // of its three and stays whole.
  EXPECT_EQ(kit->subdivide(&selection, 1, 1), 1);
  EXPECT_EQ(index().getNum(), 16 + 16);
  EXPECT_EQ(coords().getNum(), 8);
  // Showing the region around point 5 keeps its one face; restoring gives
  // the whole shape back.
  SoMFInt32 around = list({5});
  EXPECT_EQ(kit->showRegion(&around), 1);
  // The point numbers stay 3, 4 and 5: the points are not closed up while only a region is shown.
  EXPECT_EQ(values(index()), (std::vector<int32_t>{3, 4, 5, -1}));
  EXPECT_EQ(kit->showRegion(nullptr), 1);
  EXPECT_EQ(index().getNum(), 32);
}

}  // namespace
