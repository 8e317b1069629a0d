// Plain scenes into objects and back: which nodes become which objects, the
// state they carry, their names, and the plain form written for others.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoFontStyle.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoWWWAnchor.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "KitInit.h"
#include "WrittenForm.h"
#include "YqnSceneGuard.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

namespace {

// Turns small scenes given as text into kits with YqnTarvoKit::makeTarvoKit, then checks the kits,
// or the plain nodes that makeNonTarvoKit makes of them. The fixture holds a reference to what its
// helpers read and convert until the test ends, so tests look at parts through bare pointers; what
// a test makes by calling YqnTarvoKit itself, it must ref and unref. The last tests work on the
// store of spare kits, which is shared by the whole program: each step there starts from the count
// the step before it left, so their order matters.
class Conversion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  SoNode* read(const char* text) {
    SoNode* node = YqnUtil::readString(text);
    EXPECT_NE(node, nullptr) << text;
    // The list takes a reference of its own, so the count goes 1, 2, 1: the temporary one keeps
    // the node alive while it is added and is then given back without deleting it.
    node->ref();
    held.append(node);
    node->unrefNoDelete();
    return node;
  }
  // A scene without shapes gives null, which is handed on and not held, so a test can check for
  // it. The text is held as well as the kit, since a kit may use the very nodes of its source.
  YqnTarvoKit* convert(const char* text, int convert = 1, const char* file = nullptr) {
    YqnTarvoKit* kit = YqnTarvoKit::makeTarvoKit(read(text), convert, file);
    if (kit) held.append(kit);
    return kit;
  }
  // Nothing is created here: the group must already have its childList, and i must lie below its
  // number of children.
  static YqnTarvoKit* child(YqnTarvoKit* group, int i) {
    return (YqnTarvoKit*)((SoNodeKitListPart*)group->getPart("childList", FALSE))->getChild(i);
  }
  // Counts paths, not nodes: a node used in two places counts twice. Derived types count too, as
  // do children that a switch leaves out.
  static int count(SoNode* root, SoType type) {
    SoSearchAction search;
    search.setType(type, TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    return search.getPaths().getLength();
  }
  // Googletest makes a new fixture for each test, so these references end with the test that took
  // them.
  SoNodeList held;
};

// Inventor reads text only after such a header line. The name cases below leave it out of their
// scenes and have it added in their loop.
const char kHeader[] = "#Inventor V2.1 ascii\n";

TEST_F(Conversion, OneShapeIsOneObjectWithTheStateAboveIt) {
  YqnTarvoKit* kit = convert(
      "#Inventor V2.1 ascii\nSeparator { Material { diffuseColor 1 0 0 } "
      "Translation { translation 1 2 3 } DEF Ball Sphere {} }");
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->type.getValue(), YqnTarvoKit::PRIMITIVE);
  // The shape's own DEF name becomes the name of the kit.
  EXPECT_STREQ(kit->getName().getString(), "Ball");
  SoMaterial* material = (SoMaterial*)kit->getPart("appearance.material", FALSE);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->diffuseColor[0], SbColor(1, 0, 0));
  // The separate Translation node ends up as the translation field of the kit's one transform.
  SoTransform* xform = (SoTransform*)kit->getPart("transform", FALSE);
  EXPECT_EQ(xform->translation.getValue(), SbVec3f(1, 2, 3));
  EXPECT_TRUE(kit->getPart("shape", FALSE)->isOfType(SoSphere::getClassTypeId()));
}

TEST_F(Conversion, ObjectsComeInTableOrderUnderAGroupNamedAfterTheFile) {
  YqnTarvoKit* group = convert(
      "#Inventor V2.1 ascii\nSeparator { Cone {} Cube {} "
      "Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } IndexedFaceSet { coordIndex [0,1,2,3,-1] } "
      "PerspectiveCamera {} }",
      1, "/models/chair.old.iv");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->type.getValue(), YqnTarvoKit::GROUP);
  // The folder and both endings are cut off: "/models/chair.old.iv" gives "chair".
  EXPECT_STREQ(group->getName().getString(), "chair");
  SoNodeKitListPart* list = (SoNodeKitListPart*)group->getPart("childList", FALSE);
  ASSERT_EQ(list->getNumChildren(), 3);
  // The scene names the Cone first, yet the Cube comes out first: the order goes by type, not by
  // place in the scene. The camera gives no object, which leaves three.
  EXPECT_TRUE(child(group, 0)->getPart("shape", FALSE)->isOfType(SoCube::getClassTypeId()));
  YqnTarvoKit* faces = child(group, 2);
  EXPECT_EQ(faces->type.getValue(), YqnTarvoKit::FACES);
  // The face set has no DEF name and nothing named above it, so it falls back on the file's name
  // as the group does.
  EXPECT_STREQ(faces->getName().getString(), "chair");
  // Two triangles, unpacked: one three-vertex strip each.
  SoIndexedTriangleStripSet* strips = (SoIndexedTriangleStripSet*)faces->getPart("shape", FALSE);
  // The four-cornered face is cut in two, and each triangle takes three point numbers and a
  // closing -1: 2 * 4 = 8.
  EXPECT_EQ(strips->coordIndex.getNum(), 8);
  // The scene has neither a Complexity nor a ShapeHints node, so these two parts come from the
  // conversion itself. The crease angle is in radians, 0.5236 being 30 degrees.
  EXPECT_FLOAT_EQ(((SoComplexity*)faces->getPart("complexity", FALSE))->value.getValue(), 0.5f);
  EXPECT_NEAR(((SoShapeHints*)faces->getPart("shapeHints", FALSE))->creaseAngle.getValue(), 0.5236f,
              1e-5);
}

// Inventor's own answer for the node of a type in effect at a path's tail:
// a search of everything traversed before it, keeping the last one that no
// separator off the path shuts away.
SoNode* searchedInEffect(SoPath* path, SoType type) {
  SoSearchAction search;
  search.setType(type, TRUE);
  search.setInterest(SoSearchAction::ALL);
  // Applied to a path, the search covers the path's nodes and what is traversed before them, so
  // nothing after the tail can be found.
  search.apply(path);
  SoPathList& found = search.getPaths();
  // The last node found wins, since a later material replaces an earlier one; going backwards, the
  // first that passes is the answer.
  for (int i = found.getLength() - 1; i >= 0; i--)
    for (int j = found[i]->getLength() - 1; j >= 0; j--) {
      SoNode* node = found[i]->getNode(j);
      // Climbs from the found node towards the root. This check must come before the one for
      // separators: a separator that lies on the path also holds the tail, so it hides nothing.
      // One met before the path is reached closes the node off, and the next earlier one is tried.
      if (path->containsNode(node)) return found[i]->getTail();
      if (node->isOfType(SoSeparator::getClassTypeId())) break;
    }
  // Null is an answer too: the tests compare it with getPart(..., FALSE), which gives null for a
  // part that was never made.
  return nullptr;
}

// Every cube's object carries the material, texture and complexity that
// Inventor finds in effect above it, and the matrix its path gives, through
// groups and separators, shared groups, switches, transform separators,
// resets, units and levels of detail.
TEST_F(Conversion, ObjectsTakeWhatInventorFindsInEffect) {
  SoNode* source = read(
      "#Inventor V2.1 ascii\nSeparator { Material { diffuseColor 1 0 0 } Complexity { value 0.3 }\n"
      "Group { Material { diffuseColor 0 1 0 } Translation { translation 1 0 0 } }\n"
      "Separator { Material { diffuseColor 0 0 1 } Texture2 {} Translation { translation 0 5 0 } Cube {} }\n"
      "Cube {}\n"
      "Group { Scale { scaleFactor 2 1 1 } Separator { Material {} } Group { Cube {} } }\n"
      "Switch { whichChild 0 Material { diffuseColor 1 1 0 } Cube {} }\n"
      "Cube {}\n"
      "Switch { whichChild -1 Material { diffuseColor 0 1 1 } Cube {} }\n"
      "TransformSeparator { Rotation { rotation 0 0 1 0.5 } Cube {} }\n"
      "Cube {}\n"
      "Separator { ResetTransform {} RotationXYZ { axis Z angle 1 } Cube {}\n"
      "  MatrixTransform { matrix 1 0 0 0 0 2 0 0 0 0 1 0 3 4 5 1 } Cube {} }\n"
      "DEF Shared Group { Texture2 {} Rotation { rotation 1 0 0 0.25 } Cube {} }\n"
      "USE Shared\n"
      "Separator { Units { units CENTIMETERS } Cube {} }\n"
      "Group { Transform { translation 1 2 3 rotation 0 1 0 0.7 scaleFactor 1 2 3 center 1 1 1 } "
      "Separator { Cube {} } Cube {} } }");
  YqnTarvoKit* group = YqnTarvoKit::makeTarvoKit(source, 1, nullptr);
  ASSERT_NE(group, nullptr);
  // This kit did not come through convert(), so the fixture does not hold it and the test needs
  // its own reference.
  group->ref();
  SoSearchAction search;
  search.setType(SoCube::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  // Without this the cubes in the two Switch nodes would be missed, as neither switch selects its
  // cube. The conversion makes objects of them too, so the counts would differ.
  search.setSearchingAll(TRUE);
  search.apply(source);
  SoPathList& paths = search.getPaths();
  SoNodeKitListPart* list = (SoNodeKitListPart*)group->getPart("childList", FALSE);
  // Must stop the test on a mismatch, because the loop uses one index for both lists. That pairing
  // works because every object here is a cube, so ordering by type leaves them in scene order.
  ASSERT_EQ(list->getNumChildren(), paths.getLength());
  // The braces matter: with round brackets this line would declare a function instead of an
  // action.
  SoGetMatrixAction matrix{SbViewportRegion()};
  for (int i = 0; i < paths.getLength(); i++) {
    YqnTarvoKit* object = child(group, i);
    // Pointers are compared, here and for the texture and complexity: the kit must hold the very
    // node found in the scene, and an equal copy would fail.
    EXPECT_EQ(object->getPart("appearance.material", FALSE),
              searchedInEffect(paths[i], SoMaterial::getClassTypeId())) << "cube " << i;
    EXPECT_EQ(object->getPart("texture2", FALSE), searchedInEffect(paths[i], SoTexture2::getClassTypeId()))
        << "cube " << i;
    EXPECT_EQ(object->getPart("complexity", FALSE),
              searchedInEffect(paths[i], SoComplexity::getClassTypeId())) << "cube " << i;
    matrix.apply(paths[i]);
    // Inventor splits the path's matrix into translation, rotation and scale here. The comparison
    // below has no tolerance, so the conversion has to arrive at exactly the same split.
    SoTransform* expected = new SoTransform;
    expected->ref();
    expected->setMatrix(matrix.getMatrix());
    SoTransform* xform = (SoTransform*)object->getPart("transform", FALSE);
    EXPECT_EQ(xform->translation.getValue(), expected->translation.getValue()) << "cube " << i;
    EXPECT_EQ(xform->rotation.getValue(), expected->rotation.getValue()) << "cube " << i;
    EXPECT_EQ(xform->scaleFactor.getValue(), expected->scaleFactor.getValue()) << "cube " << i;
    expected->unref();
  }
  group->unref();
}

TEST_F(Conversion, TheSourceGraphIsNeverChanged) {
  SoNode* source = read(
      "#Inventor V2.1 ascii\nSeparator { PerspectiveCamera {} ShapeHints { shapeType SOLID } "
      "Complexity { value 0.9 } Cube {} Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } "
      "IndexedFaceSet { coordIndex [0, 1, 2, -1] } }");
  // Both ways of converting run over the same source, and each kit is deleted before the checks,
  // so a change made by building or by deleting a kit would show.
  for (int convert : {0, 1}) {
    YqnTarvoKit* kit = YqnTarvoKit::makeTarvoKit(source, convert, nullptr);
    ASSERT_NE(kit, nullptr);
    kit->ref();
    kit->unref();
  }
  SoGroup* group = (SoGroup*)source;
  // The camera is left out of converted scenes, so this checks that it was not taken out of the
  // source to get there.
  EXPECT_TRUE(group->getChild(0)->isOfType(SoCamera::getClassTypeId()));
  EXPECT_EQ(((SoShapeHints*)group->getChild(1))->shapeType.getValue(), SoShapeHints::SOLID);
  EXPECT_FLOAT_EQ(((SoComplexity*)group->getChild(2))->value.getValue(), 0.9f);
}

TEST_F(Conversion, UnconvertedScenesAndOddShapesAreForeign) {
  YqnTarvoKit* asIs = convert("#Inventor V2.1 ascii\nSeparator { PerspectiveCamera {} Cube {} }", 0,
                              "dir/Room.iv");
  // With convert 0 the whole scene becomes one FOREIGN kit, named after its file and without the
  // camera.
  EXPECT_EQ(asIs->type.getValue(), YqnTarvoKit::FOREIGN);
  EXPECT_STREQ(asIs->getName().getString(), "Room");
  EXPECT_EQ(count(asIs, SoCamera::getClassTypeId()), 0);
  YqnTarvoKit* copies = convert(
      "#Inventor V2.1 ascii\nSeparator { MultipleCopy { matrix [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1] "
      "Cube {} } }");
  // Conversion is on here, but a MultipleCopy draws its cube through a list of matrices, and the
  // result is still one FOREIGN kit.
  EXPECT_EQ(copies->type.getValue(), YqnTarvoKit::FOREIGN);
  // A light and a camera make no object, so there is no kit at all.
  EXPECT_EQ(convert("#Inventor V2.1 ascii\nSeparator { DirectionalLight {} OrthographicCamera {} }"),
            nullptr);
}

TEST_F(Conversion, NamesLoseTheirExportPrefix) {
  // The cases show where a name is looked for: first on the shape, less its prefix, then on the
  // separator above, then in the file's name. "Tarvo_Chair" gives "Chair" although the separator
  // is called Room. "Tarvo_" has nothing left after its prefix and nothing named above it, so
  // "base" is used.
  struct Case {
    const char* scene;
    const char* name;
  } cases[] = {
      {"DEF Room Separator { DEF Tarvo_Chair Cube {} }", "Chair"},
      {"DEF Room Separator { Cube {} }", "Room"},
      {"Separator { DEF Tarvo_ Cube {} }", "base"},
      {"Separator { DEF Zpht1_0_Old Cube {} }", "Old"},
  };
  for (const Case& c : cases) {
    YqnTarvoKit* kit = convert((std::string(kHeader) + c.scene).c_str(), 1, "/x/base.iv");
    ASSERT_NE(kit, nullptr);
    EXPECT_STREQ(kit->getName().getString(), c.name) << c.scene;
  }
}

TEST_F(Conversion, ExportGivesPlainSeparatorsNamedForReimport) {
  YqnTarvoKit* group = convert(
      "#Inventor V2.1 ascii\nSeparator { DEF One Cube {} Translation { translation 2 0 0 } "
      "DEF Two Sphere {} }");
  ASSERT_NE(group, nullptr);
  // The result comes without a reference, so the test takes one before it searches the graph.
  SoNode* plain = YqnTarvoKit::makeNonTarvoKit(group, 0, 0, nullptr);
  plain->ref();
  EXPECT_EQ(count(plain, YqnTarvoKit::getClassTypeId()), 0);
  SoGroup* top = (SoGroup*)plain;
  ASSERT_EQ(top->getNumChildren(), 2);
  SoGroup* first = (SoGroup*)top->getChild(0);
  // Table order: the sphere's object comes first.
  EXPECT_STREQ(first->getName().getString(), "Two");
  // The shape is the last child of its separator, behind the nodes that set its state. It carries
  // the prefix that makeTarvoKit strips again, which is how the name survives the round trip
  // below.
  EXPECT_STREQ(first->getChild(first->getNumChildren() - 1)->getName().getString(), "Tarvo_Two");
  // The group's own kit is untouched and the reimport names come back.
  EXPECT_EQ(count(group, YqnTarvoKit::getClassTypeId()), 3);
  // Converts the exported nodes once more; names, order and the sphere's place must come back as
  // they were.
  YqnTarvoKit* again = YqnTarvoKit::makeTarvoKit(plain, 1, nullptr);
  again->ref();
  EXPECT_STREQ(child(again, 0)->getName().getString(), "Two");
  EXPECT_STREQ(child(again, 1)->getName().getString(), "One");
  EXPECT_EQ(((SoTransform*)child(again, 0)->getPart("transform", FALSE))->translation.getValue(),
            SbVec3f(2, 0, 0));
  again->unref();
  plain->unref();
}

TEST_F(Conversion, AnchorsGoAboveAndVrmlTextsBecomeAscii) {
  YqnTarvoKit* kit = convert(
      "#Inventor V2.1 ascii\nWWWAnchor { name \"http://h/p\" "
      "Font { name \"Helvetica\" size 3 } Text3 { string \"Hi\" parts FRONT } }");
  ASSERT_NE(kit, nullptr);
  // The second argument is 1 here and 0 in the other tests. With it the Text3 leaves as an
  // AsciiText with a FontStyle.
  SoNode* plain = YqnTarvoKit::makeNonTarvoKit(kit, 1, 0, nullptr);
  plain->ref();
  // The anchor that stood around the text in the source must be the root of the exported graph.
  ASSERT_TRUE(plain->isOfType(SoWWWAnchor::getClassTypeId()));
  EXPECT_EQ(count(plain, SoAsciiText::getClassTypeId()), 1);
  EXPECT_EQ(count(plain, SoFontStyle::getClassTypeId()), 1);
  EXPECT_EQ(count(plain, SoText3::getClassTypeId()), 0);
  plain->unref();
}

TEST_F(Conversion, SceneRootIsRenamedAndOffSwitchesDropped) {
  SoNode* scene = read(
      "#Inventor V2.1 ascii\nDEF Tarvo_Scene_Tarvo Separator { Switch { whichChild -1 Cube {} } "
      "Switch { whichChild -3 Sphere {} } }");
  // The argument need not be a kit: here a plain separator goes in.
  SoNode* plain = YqnTarvoKit::makeNonTarvoKit(scene, 0, 0, nullptr);
  plain->ref();
  EXPECT_STREQ(plain->getName().getString(), "Tarvo_Scene");
  // A whichChild of -1 shows nothing, so that switch goes; -3 shows all children, so the other one
  // stays.
  EXPECT_EQ(((SoGroup*)plain)->getNumChildren(), 1);
  plain->unref();
}

// The shapes a scene's text names: whole type names only, none in binary.
TEST_F(Conversion, ObjectsAreCountedFromTheSceneText) {
  // In the first row MyCube is only a name and Material is no shape, which leaves 2. In the fifth
  // the escaped quote does not end the string, so the Cube after it is still text, and only the
  // last one counts, even with no space before its brace. In the sixth the names after DEF and USE
  // do not count though they spell shape types; the Cone does, with a comment before its brace.
  const struct {
    const char* text;
    size_t objects;
  } cases[] = {
      {"#Inventor V2.1 ascii\nSeparator { Cube {} Sphere {} DEF MyCube Material {} }", 2},
      {"#Inventor V2.1 ascii\nLOD { FaceSet {} IndexedFaceSet {} } Cubes {} USE Sphere1", 3},
      {"#Inventor V2.1 ascii\nSeparator { Material {} }", 0},
      {"#Inventor V2.1 binary\nCube Sphere", 0},
      {"#Inventor V2.1 ascii\n# Cube {} Sphere {}\nInfo { string \"Cone { \\\" Cube {}\" } Cube{}", 1},
      {"#Inventor V2.1 ascii\nDEF Cube Material {} DEF Sphere Cone # a comment\n {} USE Cube", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(YqnTarvoKit::countObjectsInText(c.text, strlen(c.text)), c.objects) << c.text;
}

// Kits made ahead while a scene is read become the same objects as kits
// made on the spot.
TEST_F(Conversion, SpareKitsMakeTheSameObjects) {
  const char scene[] =
      "#Inventor V2.1 ascii\nSeparator { DEF A Cube {} Material { diffuseColor 1 0 0 } Sphere {} "
      "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } FaceSet { numVertices 3 } }";
  // Converts the scene anew at each call and gives the kit as text, so kits made with and without
  // spares can be compared whole.
  auto written = [&] {
    YqnTarvoKit* kit = convert(scene, 1, "spares.iv");
    EXPECT_NE(kit, nullptr);
    return writtenForm(kit);
  };
  std::string made = written();
  // The callback is asked whether to stop; false lets the work run to its end.
  YqnTarvoKit::makeSpareKits(scene, strlen(scene), [] { return false; });
  EXPECT_EQ(written(), made);
  // A spare is as new; those a conversion leaves are dropped.
  YqnTarvoKit::makeSpareKits(scene, strlen(scene), [] { return false; });
  // Three shapes, Cube, Sphere and FaceSet, and one group to hold them.
  EXPECT_EQ(YqnTarvoKit::spareKitCount(), 4u);
  YqnTarvoKit* spare = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  spare->ref();
  // No name and no parts may be there yet, or they would turn up in the object made from this kit.
  EXPECT_STREQ(spare->getName().getString(), "");
  EXPECT_EQ(spare->getPart("appearance", FALSE), nullptr);
  EXPECT_EQ(spare->getPart("transform", FALSE), nullptr);
  spare->unref();
  // Taking one spare brings 4 down to 3, and letting go of that kit does not put it back.
  EXPECT_EQ(YqnTarvoKit::spareKitCount(), 3u);
  YqnTarvoKit::makeSpareKits(scene, strlen(scene), [] { return false; });
  EXPECT_EQ(convert("#Inventor V2.1 ascii\nCube {}")->type.getValue(), YqnTarvoKit::PRIMITIVE);
  // One Cube needs fewer kits than were ready; the rest must not stay for a later scene.
  EXPECT_EQ(YqnTarvoKit::spareKitCount(), 0u);
  // The work stops when the child answers.
  YqnTarvoKit::makeSpareKits(scene, strlen(scene), [] { return true; });
  EXPECT_EQ(YqnTarvoKit::spareKitCount(), 0u);
}

// The heap in use now.
size_t heapInUse() {
  // Large blocks are mapped apart from the ordinary heap and counted in hblkhd, so both figures
  // are needed to see everything held.
  struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// What a scene handed to the program leaves held once it is read: no spare
// kit for a scene whose reading failed at its end, after many shapes, nor
// for the shape words of a string (here made while a reading that never
// answers would be waited for).
TEST_F(Conversion, AHandedSceneLeavesNoSpareKitsHeld) {
  YqnTarvoKit::makeSparesWhileReading();
  // 4 MiB, room for ordinary changes in the heap but far less than kits for 200000 shapes would
  // take.
  const size_t bound = 4 << 20;
  std::string failing = "#Inventor V2.1 ascii\nSeparator {\n";
  for (int i = 0; i < 200000; i++) failing += "Sphere { radius 0.5 }\n";
  // A radius without a value makes the reading fail, but only after 200000 good spheres, when many
  // spares could already have been made.
  failing += "Sphere { radius }\n}\n";
  // Measured after the text is built, so the text's own bytes are in both figures. The second
  // scene measures again for the same reason.
  size_t before = heapInUse();
  EXPECT_EQ(YqnUtil::readBuffer(failing.data(), failing.size()), nullptr);
  EXPECT_EQ(YqnTarvoKit::spareKitCount(), 0u);
  EXPECT_LT(heapInUse(), before + bound) << "bytes held after the failed reading";
  std::string words = "#Inventor V2.1 ascii\nSeparator { Info { string \"";
  for (int i = 0; i < 1000000; i++) words += "Sphere ";
  words += "\" } Cube {} }\n";
  before = heapInUse();
  YqnTarvoKit::makeSpareKits(words.data(), words.size(), [] { return false; });
  // One for the real Cube and at most one for a group; the million words in the string must add
  // none.
  EXPECT_LE(YqnTarvoKit::spareKitCount(), 2u);
  EXPECT_LT(heapInUse(), before + bound) << "bytes held for the scene's one string";
  // The store and the hook that runs while reading outlive this test, so both are cleared for the
  // tests that follow.
  YqnTarvoKit::dropSpareKits();
  YqnSceneGuard::setWhileReading(nullptr, nullptr);
}

}  // namespace
