// The VRML 1.0 kit: nodes and fields as VRML 1.0 names them, shared nodes,
// the header check and the error report.
#include <gtest/gtest.h>

#include <string>

#include "QvDB.h"
#include "QvNodes.h"

// The kit leaves the traversal hooks to the program; this test visits nothing.
#define NO_TRAVERSAL(CLASS) \
  void CLASS::traverse(QvState*) {}
NO_TRAVERSAL(QvGroup)
NO_TRAVERSAL(QvSeparator)
NO_TRAVERSAL(QvTransformSeparator)
NO_TRAVERSAL(QvSwitch)
NO_TRAVERSAL(QvLevelOfDetail)
NO_TRAVERSAL(QvLOD)
NO_TRAVERSAL(QvWWWAnchor)
NO_TRAVERSAL(QvCoordinate3)
NO_TRAVERSAL(QvMaterial)
NO_TRAVERSAL(QvMaterialBinding)
NO_TRAVERSAL(QvNormal)
NO_TRAVERSAL(QvNormalBinding)
NO_TRAVERSAL(QvShapeHints)
NO_TRAVERSAL(QvTextureCoordinate2)
NO_TRAVERSAL(QvTexture2)
NO_TRAVERSAL(QvTexture2Transform)
NO_TRAVERSAL(QvDirectionalLight)
NO_TRAVERSAL(QvPointLight)
NO_TRAVERSAL(QvSpotLight)
NO_TRAVERSAL(QvOrthographicCamera)
NO_TRAVERSAL(QvPerspectiveCamera)
NO_TRAVERSAL(QvTransform)
NO_TRAVERSAL(QvRotation)
NO_TRAVERSAL(QvMatrixTransform)
NO_TRAVERSAL(QvTranslation)
NO_TRAVERSAL(QvScale)
NO_TRAVERSAL(QvCone)
NO_TRAVERSAL(QvCube)
NO_TRAVERSAL(QvCylinder)
NO_TRAVERSAL(QvSphere)
NO_TRAVERSAL(QvIndexedFaceSet)
NO_TRAVERSAL(QvIndexedLineSet)
NO_TRAVERSAL(QvPointSet)
NO_TRAVERSAL(QvWWWInline)
NO_TRAVERSAL(QvInfo)
NO_TRAVERSAL(QvAsciiText)
NO_TRAVERSAL(QvFontStyle)
NO_TRAVERSAL(QvUnknownNode)

namespace {

class Vrml1 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { QvDB::init(); }
};

TEST_F(Vrml1, NodesCarryTheirVrmlFieldsAndSharedNodesStayShared) {
  QvInput in;
  in.setBuffer(
      "#VRML V1.0 ascii\n"
      "Separator {\n"
      "  DEF Red Material { diffuseColor [1 0 0, 0 1 0] shininess 0.5 }\n"
      "  MaterialBinding { value PER_FACE }\n"
      "  ShapeHints { vertexOrdering CLOCKWISE }\n"
      "  Cone { parts BOTTOM height 3 }\n"
      "  Texture2 { image 1 2 1 0x10 0x20 }\n"
      "  Switch { whichChild -3 USE Red }\n"
      "  WWWAnchor { name \"http://x/\" LOD { range [1] Cube { width 4 } } }\n"
      "  IndexedFaceSet { coordIndex [0, 1, 2, -1] }\n"
      "}\n"
      "Rotation { rotation 0 1 0 1.5 }\n");
  QvNode* root = nullptr;
  ASSERT_EQ(QvDB::read(&in, root), 1);
  QvSeparator* separator = dynamic_cast<QvSeparator*>(root);
  ASSERT_NE(separator, nullptr);
  ASSERT_EQ(separator->getNumChildren(), 8);

  QvMaterial* red = dynamic_cast<QvMaterial*>(separator->getChild(0));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->objName, "Red");
  EXPECT_EQ(red->diffuseColor.num(), 2);
  EXPECT_FLOAT_EQ(red->diffuseColor.values[4], 1.0f);
  EXPECT_FLOAT_EQ(red->shininess.values[0], 0.5f);
  EXPECT_STREQ(dynamic_cast<QvMaterialBinding*>(separator->getChild(1))->value.valueName, "PER_FACE");
  EXPECT_STREQ(dynamic_cast<QvShapeHints*>(separator->getChild(2))->vertexOrdering.valueName, "CLOCKWISE");
  QvCone* cone = dynamic_cast<QvCone*>(separator->getChild(3));
  EXPECT_EQ(cone->parts.value, QV_CONE_BOTTOM);
  EXPECT_FLOAT_EQ(cone->height.value, 3.0f);
  EXPECT_FLOAT_EQ(cone->bottomRadius.value, 1.0f);
  QvTexture2* texture = dynamic_cast<QvTexture2*>(separator->getChild(4));
  EXPECT_EQ(texture->image.size[0], 1);
  EXPECT_EQ(texture->image.size[1], 2);
  ASSERT_NE(texture->image.bytes(), nullptr);
  EXPECT_EQ(texture->image.bytes()[1], 0x20);
  QvSwitch* choice = dynamic_cast<QvSwitch*>(separator->getChild(5));
  EXPECT_EQ(choice->whichChild.value, -3);
  EXPECT_EQ(choice->getChild(0), red);
  QvWWWAnchor* anchor = dynamic_cast<QvWWWAnchor*>(separator->getChild(6));
  EXPECT_STREQ(anchor->name.getString(), "http://x/");
  QvLOD* lod = dynamic_cast<QvLOD*>(anchor->getChild(0));
  ASSERT_NE(lod, nullptr);
  EXPECT_FLOAT_EQ(dynamic_cast<QvCube*>(lod->getChild(0))->width.value, 4.0f);
  QvIndexedFaceSet* faces = dynamic_cast<QvIndexedFaceSet*>(separator->getChild(7));
  EXPECT_EQ(faces->coordIndex.num(), 4);
  EXPECT_EQ(faces->coordIndex.values[3], -1);

  ASSERT_EQ(QvDB::read(&in, root), 1);
  QvRotation* rotation = dynamic_cast<QvRotation*>(root);
  ASSERT_NE(rotation, nullptr);
  EXPECT_FLOAT_EQ(rotation->rotation.axis[1], 1.0f);
  EXPECT_FLOAT_EQ(rotation->rotation.angle, 1.5f);
  ASSERT_EQ(QvDB::read(&in, root), 1);
  EXPECT_EQ(root, nullptr);
}

TEST_F(Vrml1, LongNumbersAreRead) {
  QvInput in;
  in.setBuffer("#VRML V1.0 ascii\nCube { width 2." + std::string(38, '0') + " }\n");
  QvNode* root = nullptr;
  ASSERT_EQ(QvDB::read(&in, root), 1);
  QvCube* cube = dynamic_cast<QvCube*>(root);
  ASSERT_NE(cube, nullptr);
  EXPECT_FLOAT_EQ(cube->width.value, 2.0f);
}

// Words that would overflow the reader's buffers, and images it could not
// allocate, are refused before it sees them; long strings and comments are
// no words.
TEST_F(Vrml1, OverlongWordsAreReadErrors) {
  const std::string word(90, 's'), digits(100, '1');
  const std::string cases[] = {
      "IndexedLineSet { coordIndex [ " + word + " 0, 1, -1 ] }",
      "IndexedLineSet { coordIndex [ " + digits + ", 1, -1 ] }",
      "Separator {\n" + std::string(400, 'n') + " { } }",
      "IndexedLineSet { coordIndex [ " + std::string(90, '\0') + " 0, 1, -1 ] }",
      "Texture2 { image 2 1 3 0xff0000 " + std::string(44, 'z') + " }",
  };
  for (const std::string& body : cases) {
    QvInput in;
    in.setBuffer("#VRML V1.0 ascii " + body + "\n");  // the header line goes on
    QvNode* node = nullptr;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(QvDB::read(&in, node), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("VRML read error: Word longer than 40 characters\nOccurred at line", 0), 0u) << err;
  }
  QvInput huge;
  huge.setBuffer("#VRML V1.0 ascii\nTexture2 { image 213 1044480 3 0xff0000 }\n");
  QvNode* image = nullptr;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(QvDB::read(&huge, image), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "VRML read error: Image larger than 16777216 pixels\nOccurred at line   2\n");
  QvInput in;
  in.setBuffer("#VRML V1.0 ascii\n# " + word + "\nInfo { string \"" + word + " \\\" " + word + "\" }\n");
  QvNode* node = nullptr;
  EXPECT_EQ(QvDB::read(&in, node), 1);
}

TEST_F(Vrml1, BadInputIsReportedAsAReadError) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"#Inventor V2.1 ascii\nCube {}\n", "VRML read error: File does not have a valid header string\n"},
      {"", "VRML read error: File does not have a valid header string\n"},
      {"#VRML V1.0 ascii\nCube { size 2 }\n", "VRML read error: Unknown field \"size\""},
      {"#VRML V1.0 ascii\nCube { }\n}\n", "VRML read error: "},
  };
  for (const Case& c : cases) {
    QvInput in;
    in.setBuffer(c.text);
    QvNode* node = nullptr;
    ::testing::internal::CaptureStderr();
    int first = QvDB::read(&in, node);
    if (first == 1) first = QvDB::read(&in, node);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, 0) << c.text;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    EXPECT_EQ(QvDB::read(&in, node), 0);  // the input stays failed
  }
}

}  // namespace
