// The VRML 1.0 kit: nodes and fields as VRML 1.0 names them, shared nodes,
// the grammar of the text, the header check and the error report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QvDB.h"
#include "QvNodes.h"

// The kit leaves the traversal hooks to the program; this test visits nothing.
#define NO_TRAVERSAL(CLASS) \
  void CLASS::traverse(QvState*) {}
// Feeds short VRML texts to a QvInput, reads them with QvDB::read and compares the nodes, or the
// text caught from the standard error, with what is expected. The empty hooks come first because
// the node classes declare traverse as an override that must be defined for the program to link.
// Tests of a whole scene or of exact error texts go through read_all and look up children with
// child, while the others call the reader step by step. Nodes belong to their QvInput, so an input
// has to outlive the last look at its nodes.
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
  // Runs before the first test of the suite, which meets the rule that init comes before the first
  // read.
  static void SetUpTestSuite() { QvDB::init(); }
};

// Reads the text as one scene; the top-level nodes, or a failure.
bool read_all(QvInput& in, const std::string& text, std::vector<QvNode*>& nodes, std::string* err = nullptr) {
  in.setBuffer(text);
  ::testing::internal::CaptureStderr();
  bool ok = true;
  for (QvNode* node = nullptr;;) {
    // A failed read leaves the nodes read before it in `nodes`; they stay valid as long as the
    // caller's input does.
    if (!QvDB::read(&in, node)) {
      ok = false;
      break;
    }
    // A null node with result 1 is the regular end of the input, so `ok` stays true; an empty
    // scene is a success with no nodes.
    if (node == nullptr) break;
    nodes.push_back(node);
  }
  // Both ways out of the loop come through here, as the capture started above has to be ended
  // before another can start. This is why a failure breaks instead of returning.
  std::string captured = ::testing::internal::GetCapturedStderr();
  if (err) *err = captured;
  return ok;
}

// Gives null when the node is no group, has no child i or has a child of another class, so one
// null check covers all three. The index must not be negative, since only the upper end is
// compared.
template <class T>
T* child(QvNode* group, int i) {
  QvGroup* g = dynamic_cast<QvGroup*>(group);
  return g && i < g->getNumChildren() ? dynamic_cast<T*>(g->getChild(i)) : nullptr;
}

TEST_F(Vrml1, TheGrammarOfTheTextIsRead) {
  QvInput in;  // the nodes belong to it
  std::vector<QvNode*> nodes;
  std::string err;
  ASSERT_TRUE(read_all(in,
      "#VRML V1.0 ascii Cube { } and the rest of the header line are ignored\n"
      "Separator { # a comment\n"
      "  Info { string \"a \\\"quoted\\\" c:\\\\dir # no comment\n{ second line }\" }\n"
      "  IndexedFaceSet { coordIndex 3 materialIndex [ ] normalIndex [0 1, 2,] textureCoordIndex [-0x2, 010] }\n"
      "  Cone { parts ( SIDES | BOTTOM ) bottomRadius +.5e1 height 0x10 }\n"
      "  MaterialBinding { value DEFAULT } NormalBinding { value DEFAULT }\n"
      "  Complexity { value 0.5 nested { \"}\" } }\n"
      "  Extended { fields [ SFFloat size, MFNode parts ] size 2 DEF Inner Sphere { radius 3 } }\n"
      "  Separator { renderCulling ON USE Inner }\n"
      "  DEF Joe Cube { } DEF Joe Sphere { } USE Joe\n"
      "  DEF Self Group { USE Self }\n"
      "  AsciiText { string [\"one\", two] }\n"
      "  Texture2 { filename \"a.rgb\" image 1 1 1 0x10 } Texture2 { image 1 1 1 0x10 filename \"b.rgb\" }\n"
      "}\n",
      nodes, &err))
      << err;
  // The Cube written on the header line must not be read, or there would be two top-level nodes
  // here.
  ASSERT_EQ(nodes.size(), 1u);
  QvNode* root = nodes[0];
  // Only the escaped quotes lose their backslash: the two backslashes before "dir" in the file
  // stay two. The '#', the line break and the brace are plain text inside a string.
  EXPECT_EQ(child<QvInfo>(root, 0)->string.value, "a \"quoted\" c:\\\\dir # no comment\n{ second line }");
  QvIndexedFaceSet* faces = child<QvIndexedFaceSet>(root, 1);
  // A single value without brackets makes a list of one entry.
  EXPECT_EQ(faces->coordIndex.values, std::vector<long>{3});
  EXPECT_EQ(faces->materialIndex.num(), 0);
  // Commas and blanks both separate entries, and the comma before the closing bracket adds none.
  EXPECT_EQ(faces->normalIndex.values, (std::vector<long>{0, 1, 2}));
  // Integers follow the C prefixes: -0x2 is hexadecimal -2, and 010 is octal 8.
  EXPECT_EQ(faces->textureCoordIndex.values, (std::vector<long>{-2, 8}));
  QvCone* cone = child<QvCone>(root, 2);
  // The names in parentheses are joined by their bits: SIDES 1 and BOTTOM 2 give 3.
  EXPECT_EQ(cone->parts.value, QV_CONE_SIDES | QV_CONE_BOTTOM);
  EXPECT_FLOAT_EQ(cone->bottomRadius.value, 5.0f);
  // A float field takes a hexadecimal integer as well, so 0x10 becomes 16.
  EXPECT_FLOAT_EQ(cone->height.value, 16.0f);
  // DEFAULT is stored under the name of the value it stands for, which differs by node: OVERALL
  // for materials, PER_VERTEX_INDEXED for normals.
  EXPECT_STREQ(child<QvMaterialBinding>(root, 3)->value.valueName, "OVERALL");
  EXPECT_STREQ(child<QvNormalBinding>(root, 4)->value.valueName, "PER_VERTEX_INDEXED");
  // Unknown types: passed over without a description, read with one.
  QvUnknownNode* skipped = child<QvUnknownNode>(root, 5);
  // The body of Complexity holds nested braces and a quoted "}". If either ended the skipping
  // early, the children after this one would be misread or shifted.
  ASSERT_NE(skipped, nullptr);
  EXPECT_EQ(skipped->className, "Complexity");
  QvUnknownNode* described = child<QvUnknownNode>(root, 6);
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(described->className, "Extended");
  // The described field size takes its value 2, so the Sphere after it is read as a node and
  // becomes child 0.
  QvSphere* inner = child<QvSphere>(described, 0);
  ASSERT_NE(inner, nullptr);
  // renderCulling is accepted although QvSeparator has no member for it, and adds no child, so USE
  // Inner is child 0. The name was defined inside a node of unknown type and still holds outside
  // it.
  EXPECT_EQ(child<QvSphere>(child<QvSeparator>(root, 7), 0), inner);
  // A name stands for its latest definition; a node cannot contain itself.
  EXPECT_NE(child<QvSphere>(root, 10), nullptr);
  // Children 8 and 9 are both named Joe, a Cube and then a Sphere; child 10 is the USE and must be
  // the very same Sphere object.
  EXPECT_EQ(child<QvSphere>(root, 10), child<QvSphere>(root, 9));
  QvGroup* self = child<QvGroup>(root, 11);
  ASSERT_NE(self, nullptr);
  EXPECT_NE(self->getChild(0), self);
  // The bare word two counts as a string beside the quoted one.
  EXPECT_EQ(child<QvAsciiText>(root, 12)->string.values, (std::vector<std::string>{"one", "two"}));
  // The later of a file name and an inline image counts.
  EXPECT_EQ(child<QvTexture2>(root, 13)->filename.value, "");
  EXPECT_EQ(child<QvTexture2>(root, 13)->image.pixels, std::vector<unsigned char>{0x10});
  // In child 13 the image came last and emptied the file name; here the name came last and emptied
  // the pixels, so bytes() gives null.
  EXPECT_EQ(child<QvTexture2>(root, 14)->filename.value, "b.rgb");
  EXPECT_EQ(child<QvTexture2>(root, 14)->image.bytes(), nullptr);
}

TEST_F(Vrml1, ReadErrorsNameTheirLine) {
  struct Case {
    std::string body;  // after the header line
    std::string message;
    int line;
  };
  std::string nested, shared = "DEF A ";
  for (int i = 0; i < 300; ++i) nested += "Group {\n";
  // A node used at depth 100 adds its own 200 levels there.
  for (int i = 0; i < 200; ++i) shared += "Group {\n";
  shared += std::string(200, '}') + "\n";
  for (int i = 0; i < 100; ++i) shared += "Group {\n";
  shared += "USE A";
  // Each line doubles the nodes a walk meets; the top level adds up.
  std::string doubling = "DEF a0 Group { Info { } }\n";
  for (int i = 1; i <= 22; ++i) {
    std::string used = "USE a" + std::to_string(i - 1);
    doubling += "DEF a" + std::to_string(i) + " Group { " + used + " " + used + " }\n";
  }
  const Case cases[] = {
      {"Cube {\n  width abc }", "Expected a number, found 'abc'", 3},
      {"Cube { width 1e999 }", "Expected a number, found '1e999'", 2},
      {"Cube { width nan }", "Expected a number, found 'nan'", 2},
      {"Cube { size 2 }", "Unknown field \"size\" in Cube", 2},
      {"IndexedFaceSet { coordIndex [ 1.5 ] }", "Expected an integer, found '1.5'", 2},
      {"Switch { whichChild 4294967296 }", "Expected an integer, found '4294967296'", 2},
      {"Coordinate3 { point [ 1 2 3,\n 4 5 ] }", "Expected a number, found ']'", 3},
      {"MaterialBinding { value SOMETIMES }", "Unknown value \"SOMETIMES\"", 2},
      {"Cone { parts (SIDES BOTTOM) }", "Expected ')' after the names of a bit mask, found 'BOTTOM'", 2},
      {"PointLight { on maybe }", "Expected TRUE or FALSE, found 'maybe'", 2},
      {"Separator { USE nothing }", "Unknown name \"nothing\" after USE", 2},
      {"DEF { }", "Expected a name after DEF, found '{'", 2},
      {"Cube }", "Expected '{' after Cube, found '}'", 2},
      {"Separator { [ ] }", "Expected a field or '}' in Separator, found '['", 2},
      {"Cube { }\n}", "Expected a node, found '}'", 3},
      {"Separator {\n Cube { }\n", "Expected a field or '}' in Separator, found the end of the input", 4},
      {"Info {\n string \"open\n }\n", "End of the input inside a string", 3},
      {"Foo {\n bar { \"}\" }\n", "End of the input inside Foo", 4},
      {"Foo { fields [ SFWhatever x ] }", "Unknown field type \"SFWhatever\"", 2},
      {"Texture2 { image 40000 1 1 0 }", "Image wider or higher than 32767 pixels", 2},
      {"Texture2 { image 1 1 5 0 }", "Image with more than 4 components", 2},
      {"Texture2 { image 2 1 1 0xff }", "Expected an integer, found '}'", 2},
      {"Texture2 { image -1 1 1 }", "Integer out of range (0 to 2147483647): '-1'", 2},
      {nested, "Nodes nested deeper than 256 levels", 258},
      {shared, "Nodes nested deeper than 256 levels", 303},
      {doubling, "Scene of more than 4000000 nodes, each USE counted as a copy", 22},
  };
  for (const Case& c : cases) {
    // An input stays failed after an error, so each case needs its own.
    QvInput in;
    std::vector<QvNode*> nodes;
    std::string err;
    EXPECT_FALSE(read_all(in, "#VRML V1.0 ascii\n" + c.body, nodes, &err)) << c.body;
    char line[32];
    snprintf(line, sizeof line, "%3d", c.line);
    EXPECT_EQ(err, "VRML read error: " + c.message + "\nOccurred at line " + line + "\n") << c.body;
  }
}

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
  // USE Red sits inside the Switch and the Cube inside the LOD, so neither counts among these
  // eight.
  ASSERT_EQ(separator->getNumChildren(), 8);

  QvMaterial* red = dynamic_cast<QvMaterial*>(separator->getChild(0));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->objName, "Red");
  EXPECT_EQ(red->diffuseColor.num(), 2);
  // Components lie flat, so entry 1 starts at 3 * 1 and index 4 is its green, the 1 in "0 1 0".
  EXPECT_FLOAT_EQ(red->diffuseColor.values[4], 1.0f);
  EXPECT_FLOAT_EQ(red->shininess.values[0], 0.5f);
  EXPECT_STREQ(dynamic_cast<QvMaterialBinding*>(separator->getChild(1))->value.valueName, "PER_FACE");
  EXPECT_STREQ(dynamic_cast<QvShapeHints*>(separator->getChild(2))->vertexOrdering.valueName, "CLOCKWISE");
  QvCone* cone = dynamic_cast<QvCone*>(separator->getChild(3));
  EXPECT_EQ(cone->parts.value, QV_CONE_BOTTOM);
  EXPECT_FLOAT_EQ(cone->height.value, 3.0f);
  // The text gives no bottomRadius. The 1 is the field's default, which has to be set for the
  // cone, as a bare QvSFFloat starts at 0.
  EXPECT_FLOAT_EQ(cone->bottomRadius.value, 1.0f);
  QvTexture2* texture = dynamic_cast<QvTexture2*>(separator->getChild(4));
  EXPECT_EQ(texture->image.size[0], 1);
  EXPECT_EQ(texture->image.size[1], 2);
  ASSERT_NE(texture->image.bytes(), nullptr);
  // At width 1 with one component a row is one byte, so index 1 is the second row.
  EXPECT_EQ(texture->image.bytes()[1], 0x20);
  QvSwitch* choice = dynamic_cast<QvSwitch*>(separator->getChild(5));
  EXPECT_EQ(choice->whichChild.value, -3);
  // Compares addresses: the USE must give the Material itself and not a copy.
  EXPECT_EQ(choice->getChild(0), red);
  QvWWWAnchor* anchor = dynamic_cast<QvWWWAnchor*>(separator->getChild(6));
  EXPECT_STREQ(anchor->name.getString(), "http://x/");
  QvLOD* lod = dynamic_cast<QvLOD*>(anchor->getChild(0));
  ASSERT_NE(lod, nullptr);
  EXPECT_FLOAT_EQ(dynamic_cast<QvCube*>(lod->getChild(0))->width.value, 4.0f);
  QvIndexedFaceSet* faces = dynamic_cast<QvIndexedFaceSet*>(separator->getChild(7));
  // The -1 that ends the face is kept as an entry of its own.
  EXPECT_EQ(faces->coordIndex.num(), 4);
  EXPECT_EQ(faces->coordIndex.values[3], -1);

  // Overwriting root loses nothing, as the input still owns the Separator.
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
  // "2." and 38 zeros make 40 characters, the longest word that is still accepted.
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
  // The run of 90 zero bytes counts as one overlong word; building it as a std::string keeps the
  // text from ending at the first zero. The 44 letters stand where a pixel value is due, so the
  // limit must hold inside image data too.
  const std::string cases[] = {
      "IndexedLineSet { coordIndex [ " + word + " 0, 1, -1 ] }",
      "IndexedLineSet { coordIndex [ " + digits + ", 1, -1 ] }",
      "Separator {\n" + std::string(400, 'n') + " { } }",
      "IndexedLineSet { coordIndex [ " + std::string(90, '\0') + " 0, 1, -1 ] }",
      "Texture2 { image 2 1 3 0xff0000 " + std::string(44, 'z') + " }",
  };
  for (const std::string& body : cases) {
    QvInput in;
    in.setBuffer("#VRML V1.0 ascii\n" + body + "\n");
    QvNode* node = nullptr;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(QvDB::read(&in, node), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("VRML read error: Word longer than 40 characters\nOccurred at line", 0), 0u) << err;
  }
  QvInput huge;
  // 213 * 1044480 is 222474240 pixels, far above 16777216. The height is also above 32767, so the
  // expected message requires the pixel count to be checked before the sides.
  huge.setBuffer("#VRML V1.0 ascii\nTexture2 { image 213 1044480 3 0xff0000 }\n");
  QvNode* image = nullptr;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(QvDB::read(&huge, image), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "VRML read error: Image larger than 16777216 pixels\nOccurred at line   2\n");
  QvInput in;
  // Words of 90 characters pass in a comment and in a quoted string, and the escaped quote between
  // them does not end the string.
  in.setBuffer("#VRML V1.0 ascii\n# " + word + "\nInfo { string \"" + word + " \\\" " + word + "\" }\n");
  QvNode* node = nullptr;
  EXPECT_EQ(QvDB::read(&in, node), 1);
}

TEST_F(Vrml1, BadInputIsReportedAsAReadError) {
  struct Case {
    std::string text;
    std::string message;
  };
  // V1.1 gets the plain header message and no version refusal, in line with QvOtherVersion giving
  // an empty string for 1.x. The X3D line ends in "\r\n", which must not reach the version in the
  // message.
  const Case cases[] = {
      {"#Inventor V2.1 ascii\nCube {}\n", "VRML read error: File does not have a valid header string\n"},
      {"", "VRML read error: File does not have a valid header string\n"},
      {"#VRML V2.0 utf8\nShape {}\n", "VRML read error: The file is VRML 2.0; only VRML 1.0 is read\n"},
      {"#X3D V3.3 utf8\r\nShape {}\n", "VRML read error: The file is X3D 3.3; only VRML 1.0 is read\n"},
      {"#VRML V1.1 ascii\n", "VRML read error: File does not have a valid header string\n"},
      {"#VRML V1.0 ascii\nCube { size 2 }\n", "VRML read error: Unknown field \"size\""},
      {"#VRML V1.0 ascii\nCube { }\n}\n", "VRML read error: "},
  };
  for (const Case& c : cases) {
    QvInput in;
    in.setBuffer(c.text);
    QvNode* node = nullptr;
    ::testing::internal::CaptureStderr();
    int first = QvDB::read(&in, node);
    // In the last case the Cube is read well and only the second read meets the stray brace.
    if (first == 1) first = QvDB::read(&in, node);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, 0) << c.text;
    // Expected texts are beginnings, so the cases can leave out the rest of the message and the
    // position.
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    EXPECT_EQ(QvDB::read(&in, node), 0);  // the input stays failed
  }
}

}  // namespace
