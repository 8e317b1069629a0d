// The scene text writer gives the bytes of Inventor's own writer, and turns
// down the scenes it cannot write that way.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoLabel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SceneText.h"

namespace {

// Takes the file over and closes it. Rewinding also hands over what the stream still buffers and
// allows reading after writing.
std::string contents(FILE* file) {
  std::string text;
  std::rewind(file);
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  std::fclose(file);
  return text;
}

std::string byInventor(SoNode* root) {
  FILE* file = std::tmpfile();
  SoWriteAction writer;
  writer.getOutput()->setFilePointer(file);
  writer.apply(root);
  std::fflush(file);
  return contents(file);
}

std::string bySceneText(SoNode* root) {
  FILE* file = std::tmpfile();
  // EXPECT, as ASSERT cannot be used in a function returning a value; on a mismatch the part
  // written so far is still returned.
  EXPECT_EQ(writeSceneText(root, file), SceneTextResult::Written);
  return contents(file);
}

// Each test starts with an empty root holding one reference; dropping it in TearDown() frees the
// root and the nodes that only it holds.
struct SceneText : ::testing::Test {
  SoSeparator* root;
  void SetUp() override {
    // Inventor's types must be registered before the first node is made.
    SoDB::init();
    root = new SoSeparator;
    root->ref();
  }
  void TearDown() override { root->unref(); }
};

// A face set at the given depth below the group, as the converter builds
// them: its points and index lists of the given lengths.
void addFaceSet(SoGroup* group, int depth, int points, int indices) {
  for (int i = 0; i < depth; i++) {
    SoSeparator* inner = new SoSeparator;
    group->addChild(inner);
    group = inner;
  }
  SoCoordinate3* coords = new SoCoordinate3;
  for (int i = 0; i < points; i++) coords->point.set1Value(i, SbVec3f(i * 0.5f, -i * 1.25f, (float)i * i));
  SoIndexedFaceSet* faces = new SoIndexedFaceSet;
  // Each fifth entry is -1 and the others vary in width: entry 1 is 7919, entry 13 is 102947 -
  // 100003 = 2944. They need not name real points, as only the text is compared.
  for (int i = 0; i < indices; i++) faces->coordIndex.set1Value(i, i % 5 == 4 ? -1 : i * 7919 % 100003);
  group->addChild(coords);
  group->addChild(faces);
}

// Builds one scene with many kinds of fields and compares the whole texts, so a single wrong tab
// or digit fails it.
TEST_F(SceneText, WritesTheSameBytesAsInventor) {
  SoInfo* info = new SoInfo;
  // One string, so Inventor's own text of it is used; the quotes and line breaks must come through
  // alike.
  info->string = "a comment with \"quotes\",\n\ta tab and a new line\n";
  root->addChild(info);
  SoSeparator* layer = new SoSeparator;
  layer->setName("LAYER_1");
  root->addChild(layer);
  SoLabel* label = new SoLabel;
  label->label = "LAYER_1";
  layer->addChild(label);
  SoMaterial* material = new SoMaterial;
  material->diffuseColor.setValue(1, 0.5f, 0);
  // The temporary vector lasts to the end of the statement, long enough for its nine floats to be
  // copied.
  material->ambientColor.setValues(0, 3, (const float(*)[3]) std::vector<float>{0.25f, 0.125f, 0, 1, 2, 3, 0, 0, 1}.data());
  layer->addChild(material);
  // Lists of one value, of a line, of a line and one, and of several lines,
  // at even and odd depths (the indentation mixes tabs and spaces).
  for (int depth = 0; depth < 6; depth++) addFaceSet(layer, depth, depth + 1, std::vector<int>{1, 8, 9, 17, 40, 3}[depth]);
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
  hints->shapeType = SoShapeHints::SOLID;
  layer->addChild(hints);
  SoNormal* normal = new SoNormal;
  // Either side of the switch to exponent form: 999999 stays as it is, 1e6 becomes 1e+06 and
  // 1234567 becomes 1.23457e+06; the negative zero keeps its sign.
  const float numbers[] = {-0.0f, 0.5f, 1e6f, 999999.0f, 1234567.0f, 1e-7f, -3.25f, 123456.7f, 0.1f, -1.5707964f,
                           65536.0f, 1.0f / 3};
  for (int i = 0; i < 4; i++) normal->vector.set1Value(i, SbVec3f(numbers[3 * i], numbers[3 * i + 1], numbers[3 * i + 2]));
  layer->addChild(normal);
  SoRotationXYZ* rotation = new SoRotationXYZ;
  rotation->axis = SoRotationXYZ::X;
  rotation->angle = -1.5707964f;
  layer->addChild(rotation);
  SoScale* scale = new SoScale;
  scale->scaleFactor.setValue(0.021666f, 0.01f, -0.001f);
  layer->addChild(scale);
  SoText3* text = new SoText3;
  text->string = "1 (IMG_20160506.jpg)";
  text->parts = SoText3::FRONT | SoText3::SIDES;
  // LEFT is also the field's default, but setting a value clears the default mark, so it is
  // written.
  text->justification = SoText3::LEFT;
  layer->addChild(text);
  SoGroup* plain = new SoGroup;  // no fields, no children
  layer->addChild(plain);
  // Float lists of one value, of a line and of a line and one; lists
  // emptied on purpose.
  for (int count : {1, 4, 5, 9}) {
    SoMaterial* shades = new SoMaterial;
    for (int i = 0; i < count; i++) shades->shininess.set1Value(i, i / 7.0f);
    shades->transparency.set1Value(0, 0.4f);
    layer->addChild(shades);
  }
  SoMaterial* none = new SoMaterial;
  // A count of 0 leads to list_() with no values, which gives just the brackets.
  none->diffuseColor.setNum(0);
  none->transparency.setNum(0);
  layer->addChild(none);
  SoCoordinate3* noPoints = new SoCoordinate3;
  noPoints->point.setNum(0);
  layer->addChild(noPoints);
  SoIndexedLineSet* lines = new SoIndexedLineSet;
  lines->coordIndex.setValues(0, 3, std::vector<int32_t>{3, 4, -1}.data());
  layer->addChild(lines);
  SoShapeHints* surfaceHints = new SoShapeHints;
  surfaceHints->vertexOrdering = SoShapeHints::CLOCKWISE;
  surfaceHints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  surfaceHints->creaseAngle = 0;
  layer->addChild(surfaceHints);

  // Asserted first, as a scene the writer turns down would give only part of the text to compare.
  ASSERT_TRUE(canWriteSceneText(root));
  EXPECT_EQ(bySceneText(root), byInventor(root));
}

// Writes, before the separator's second child and at its end, a named
// separator holding points and a face set with its hints, given piece by
// piece.
struct OwnNodes : SceneTextSteps {
  SoGroup* where;
  std::vector<SbVec3f> points;
  std::vector<int32_t> index;
  void beforeChild(SoGroup*, int) override {}
  void afterGroup(SoGroup*) override {}
  void writeBefore(SoGroup* group, int at, SceneTextOut& out) override {
    // The writer asks at each position of each group. With the two children the test below gives
    // `where`, indices 1 and 2 are answered.
    if (group != where || (at != 1 && at != group->getNumChildren())) return;
    out.begin("Separator", at == 1 ? "OWN_1" : "");
    out.begin("Coordinate3");
    out.vectors("point", points.data(), (int)points.size());
    out.end();
    out.begin("ShapeHints");
    out.word("vertexOrdering", "COUNTERCLOCKWISE");
    out.end();
    out.begin("IndexedFaceSet");
    out.integers("coordIndex", index.data(), (int)index.size());
    out.end();
    out.end();
  }
};

// The same nodes made in Inventor and put where the steps write them.
SoSeparator* ownNodes(const OwnNodes& own, const char* name) {
  SoSeparator* sep = new SoSeparator;
  // An empty name means none, as it does for begin().
  if (*name) sep->setName(name);
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setValues(0, (int)own.points.size(), own.points.data());
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
  SoIndexedFaceSet* faces = new SoIndexedFaceSet;
  faces->coordIndex.setValues(0, (int)own.index.size(), own.index.data());
  sep->addChild(coords);
  sep->addChild(hints);
  sep->addChild(faces);
  return sep;
}

// Writes the steps' nodes into the text first, then puts equal nodes into the tree and lets
// Inventor write it; both must agree.
TEST_F(SceneText, WritesTheStepsOwnNodesInTheirPlaces) {
  SoSeparator* layer = new SoSeparator;
  root->addChild(layer);
  SoLabel* label = new SoLabel;
  label->label = "L";
  layer->addChild(label);
  addFaceSet(layer, 1, 3, 4);
  OwnNodes own;
  own.where = layer;
  for (int i = 0; i < 10; i++) own.points.push_back(SbVec3f(i * 0.25f, 1.0f / (i + 1), -i * 1e6f));
  // Twelve entries, so the list runs over its first line of eight.
  own.index = {0, 1, 2, -1, 3, 4, 5, 6, 7, 8, 9, -1};
  FILE* file = std::tmpfile();
  EXPECT_EQ(writeSceneText(root, file, &own), SceneTextResult::Written);
  const std::string written = contents(file);

  // Has to come after the scene was written with the steps, or the nodes would appear twice.
  // Inserting at 1 makes three children, and the unnamed one then goes after them.
  layer->insertChild(ownNodes(own, "OWN_1"), 1);
  layer->addChild(ownNodes(own, ""));
  EXPECT_EQ(written, byInventor(root));
}

// Each scene is refused twice over: by the check made in advance and by the writer itself, which
// does not rely on that check.
TEST_F(SceneText, TurnsDownWhatItCannotWriteAlike) {
  SoSeparator* shared = new SoSeparator;
  SoMatrixTransform* transform = new SoMatrixTransform;
  // Setting even the identity makes the field non-default; a default one would be skipped and the
  // node accepted.
  transform->matrix.setValue(SbMatrix::identity());
  struct Case {
    const char* what;
    std::vector<SoNode*> children;
  } cases[] = {
      {"a node under two groups", {shared, shared}},
      {"a matrix field", {transform}},
  };
  for (const Case& c : cases) {
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    // Adding takes a reference each time, so the node listed twice ends with a count of 2.
    for (SoNode* child : c.children) scene->addChild(child);
    EXPECT_FALSE(canWriteSceneText(scene)) << c.what;
    FILE* file = std::tmpfile();
    EXPECT_EQ(writeSceneText(scene, file), SceneTextResult::Unwritable) << c.what;
    std::fclose(file);
    scene->unref();
  }
}

}  // namespace
