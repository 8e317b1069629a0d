// The scene builder: shared points, joined polylines, materials, polygons,
// layer names, blocks and the upright rotation.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>

#include <vector>

#include "IVBack.h"

namespace {

struct Builder : ::testing::Test {
  IVBack* iv;
  SoSeparator* root;
  void SetUp() override {
    SoDB::init();
    iv = new IVBack;
  }
  void TearDown() override {
    // The root is referenced before the builder is deleted, so there is still a living node for
    // the unref() that follows. That last call releases the scene.
    root = iv->getRoot();
    root->ref();
    delete iv;
    root->unref();
  }
  // getByName() looks among the named nodes of the whole process, not in one scene. Scenes
  // released in TearDown() keep the layer names of one test from answering in the next.
  SoSeparator* layer(const char* name) { return (SoSeparator*)SoNode::getByName(IVBack::nodeName(name).c_str()); }
  std::vector<int32_t> indexOf(SoNode* group) {
    // Child 0 holds the coordinates and child 1 the shape. The cast goes to the common base class,
    // so this serves line groups and face groups alike.
    SoIndexedShape* shape = (SoIndexedShape*)((SoSeparator*)group)->getChild(1);
    return std::vector<int32_t>(shape->coordIndex.getValues(0), shape->coordIndex.getValues(0) + shape->coordIndex.getNum());
  }
};

// The third segment is given backwards, from (2,2) to (1,1), and still extends the polyline by the
// end that touches it. The fourth touches nothing and starts a new one. Eight segment ends thus
// need only six points.
TEST_F(Builder, SegmentsJoinIntoPolylinesSharingPoints) {
  iv->addLine("L", 0, 0, 0, 1, 0, 0);
  iv->addLine("L", 1, 0, 0, 1, 1, 0);
  iv->addLine("L", 2, 2, 0, 1, 1, 0);
  iv->addLine("L", 5, 5, 0, 6, 6, 0);
  // Called for its effect: the line groups are looked at only after the root has been asked for.
  iv->getRoot();
  SoSeparator* sep = layer("L");
  ASSERT_EQ(sep->getNumChildren(), 2);  // label, line group
  EXPECT_EQ(indexOf(sep->getChild(1)), (std::vector<int32_t>{0, 1, 2, 3, -1, 4, 5, -1}));
  EXPECT_EQ(((SoCoordinate3*)((SoSeparator*)sep->getChild(1))->getChild(0))->point.getNum(), 6);
}

TEST_F(Builder, ColourChangesSplitGroupsAndUnusedMaterialsAreReplaced) {
  iv->setColor("L", 1, 0, 0);
  iv->addLine("L", 0, 0, 0, 1, 0, 0);
  // Setting the colour already in force adds no material, so the lines that follow could still
  // join the same group.
  iv->setColor("L", 1, 0, 0);
  iv->setColor("L", 0, 1, 0);
  // Nothing was drawn in green, so blue takes its place instead of adding a third material.
  iv->setColor("L", 0, 0, 1);
  iv->addLine("L", 1, 0, 0, 2, 0, 0);
  iv->getRoot();
  SoSeparator* sep = layer("L");
  ASSERT_EQ(sep->getNumChildren(), 5);  // label, red, lines, blue, lines
  EXPECT_EQ(((SoMaterial*)sep->getChild(3))->diffuseColor[0], SbColor(0, 0, 1));
  // The ambient colour is a quarter of the diffuse one: blue 1 gives 0.25.
  EXPECT_EQ(((SoMaterial*)sep->getChild(3))->ambientColor[0], SbColor(0, 0, 0.25f));
}

// A colour with nothing drawn after it gives way to the one before it
// again, whose faces go on in the same group: those drawn before stay.
TEST_F(Builder, ColourTakenBackKeepsTheFacesBeforeIt) {
  float x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1}, z[] = {0, 0, 0, 0}, far[] = {2, 3, 3, 2};
  float same[] = {5, 5, 5};
  iv->setColor("L", 1, 0, 0);
  iv->addPolygon("L", 4, x, y, z);
  iv->setColor("L", 1, 1, 0);
  // Three equal points make no face, so nothing counts as drawn in the second colour.
  iv->addPolygon("L", 3, same, same, same);
  iv->setColor("L", 1, 0, 0);
  iv->addPolygon("L", 4, far, y, z);
  iv->getRoot();
  SoSeparator* sep = layer("L");
  ASSERT_EQ(sep->getNumChildren(), 3);  // label, red, faces
  EXPECT_EQ(indexOf(sep->getChild(2)), (std::vector<int32_t>{0, 1, 2, 3, -1, 4, 5, 6, 7, -1}));
}

TEST_F(Builder, PolygonsDropRepeatsAndDegenerateOnesAreWithdrawn) {
  // The third point repeats the second and the last repeats the first, so five points come down to
  // the triangle 0 1 2.
  float x[] = {0, 1, 1, 1, 0}, y[] = {0, 0, 0, 1, 0}, z[] = {0, 0, 0, 0, 0};
  iv->addPolygon("F", 5, x, y, z);
  float same[] = {3, 3, 3};
  iv->addPolygon("F", 3, same, same, same);
  iv->addPolygon("G", 3, same, same, same);
  iv->getRoot();
  EXPECT_EQ(indexOf(layer("F")->getChild(1)), (std::vector<int32_t>{0, 1, 2, -1}));
  // Layer G got nothing but a degenerate polygon, which leaves no empty face group behind.
  EXPECT_EQ(layer("G")->getNumChildren(), 1);  // only its label
}

TEST_F(Builder, LayerNamesBecomeNodeNames) {
  EXPECT_EQ(IVBack::nodeName("WALLS"), "WALLS");
  EXPECT_EQ(IVBack::nodeName("1ST"), "group1ST");
  EXPECT_EQ(IVBack::nodeName("A B-C"), "A_B_C");
  iv->addLine("A B", 0, 0, 0, 1, 0, 0);
  // Both names turn into A_B, so layers have to be told apart by their own names and not by those
  // of their nodes.
  iv->addLine("A-B", 0, 0, 0, 1, 0, 0);
  EXPECT_EQ(iv->getRoot()->getNumChildren(), 2);  // one separator per layer, even with equal node names
}

TEST_F(Builder, BlocksBakeTheirTransformsAndEmptyOnesVanish) {
  iv->startBlock("L", "EMPTY");
  iv->endBlock();
  // The block had nothing in it, so the layer still has only its label.
  EXPECT_EQ(layer("L")->getNumChildren(), 1);
  iv->startBlock("L", "B");
  DmMat move, scale;
  dm_translate(10, 0, 0, move);
  dm_scale(2, 2, 2, scale);
  iv->setColor("L", 1, 0, 0);
  iv->addTransform(move);
  // The transform added last acts first: x = 1 is scaled to 2 and then moved to 12, and x = 2
  // becomes 14. The other order would give 22 and 24.
  iv->addTransform(scale);
  iv->addLine("L", 1, 0, 0, 2, 0, 0);
  iv->endBlock();
  iv->getRoot();  // a block of groups alone keeps them compact until then
  SoSeparator* block = (SoSeparator*)layer("L")->getChild(1);
  ASSERT_EQ(block->getNumChildren(), 3);  // label, material, line group
  SoCoordinate3* coords = (SoCoordinate3*)((SoSeparator*)block->getChild(2))->getChild(0);
  EXPECT_EQ(coords->point[0], SbVec3f(12, 0, 0));
  EXPECT_EQ(coords->point[1], SbVec3f(14, 0, 0));
}

TEST_F(Builder, TextsInBlocksTakeTheBlocksTransform) {
  iv->startBlock("L", "B");
  DmMat move, identity;
  dm_translate(10, 0, 0, move);
  dm_identity(identity);
  iv->addTransform(move);
  const double position[3] = {1, 0, 0}, size[3] = {10, 10, 0};
  iv->addText("L", "hi", "STANDARD", position, 0, size, 0, identity);
  iv->endBlock();
  SoSeparator* block = (SoSeparator*)layer("L")->getChild(1);
  ASSERT_EQ(block->getNumChildren(), 2);  // label, text
  SoSeparator* text = (SoSeparator*)block->getChild(1);
  ASSERT_TRUE(text->getChild(0)->isOfType(SoMatrixTransform::getClassTypeId()));
  SbVec3f moved;
  ((SoMatrixTransform*)text->getChild(0))->matrix.getValue().multVecMatrix(SbVec3f(0, 0, 0), moved);
  // The first matrix is the block's move alone. The text's own position, x = 1, is not part of it,
  // or the origin would land on 11.
  EXPECT_EQ(moved, SbVec3f(10, 0, 0));
}

TEST_F(Builder, OnlyTallDrawingsAreRotated) {
  iv->addLine("L", 0, 0, 0, 10, 10, 2);
  iv->orient();
  // The rotation has to be the first child, because in Inventor it acts only on the nodes that
  // come after it.
  EXPECT_TRUE(iv->getRoot()->getChild(0)->isOfType(SoRotationXYZ::getClassTypeId()));
}

TEST_F(Builder, FlatDrawingsAreNotRotated) {
  // The same extent as in the test before, but with no height.
  iv->addLine("L", 0, 0, 0, 10, 10, 0);
  iv->orient();
  EXPECT_FALSE(iv->getRoot()->getChild(0)->isOfType(SoRotationXYZ::getClassTypeId()));
}

}  // namespace
