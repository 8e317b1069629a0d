// The display style and shading tools on a project of their own: the draw
// styles written into objects and their group members, the standard parts of
// new objects, the defaults and their settings, shading, lit sides and the
// crease angle, and what a saved scene holds.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoLists.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "TextureFile.h"
#include "YqlDisplayStyle.h"
#include "YqlShading.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnNormTexKit.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

// Gives each test the project of ProjectFixture and the two tools under test. The tools write to
// whatever the manager has selected, so the tests steer them through selectObj and deselectAll.
class Appearance : public ProjectFixture {
 protected:
  Appearance() : ProjectFixture(false) {}
  void SetUp() override {
    ProjectFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it has to be checked
    // before the tools are fetched.
    if (HasFatalFailure()) return;
    style = YqmToolMgr::toolOf<YqlDisplayStyle>(YqmToolMgr::DISPLAY_STYLE);
    shading = YqmToolMgr::toolOf<YqlShading>(YqmToolMgr::SHADING);
  }
  // The defaults are static and outlive the project. A test that stores or sets others would pass
  // them on to new objects in the next test, so they go back to filled, width 1, both sides lit
  // and 30 degrees.
  void TearDown() override {
    ProjectFixture::TearDown();
    YqlDisplayStyle::_defaultStyle = 0;
    YqlDisplayStyle::_defaultLineWidth = 1;
    YqlShading::_defaultShading = 0;
    YqlShading::_defaultSides = 2;
    YqlShading::_defaultAngle = 30.0f;
  }
  YqnTarvoKit* add(const char* name, int type = YqnTarvoKit::FACES, SoSeparatorKit* parent = nullptr) {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(type);
    manager->addObj(kit, name, parent);
    return kit;
  }
  // Members are named after the group: group("grp", 3) makes grp0, grp1 and grp2. They are put
  // straight into the group and not through addObj, so the manager has to go over the names below
  // it once at the end.
  YqnTarvoKit* group(const char* name, int members) {
    YqnTarvoKit* g = add(name, YqnTarvoKit::GROUP);
    for (int i = 0; i < members; i++) {
      std::string member = std::string(name) + std::to_string(i);
      YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
      YqnUtil::setName(kit, member.c_str());
      g->addChildObj(kit);
    }
    manager->addRemoveNamesUnderNode(g, 1, 0);
    return g;
  }
  // TRUE makes getPart create a missing part, so a kit whose draw style was never written reads as
  // Inventor's default, FILLED, and not through a null pointer. The other parts are fetched with
  // FALSE, which creates nothing.
  static int drawStyleOf(YqnTarvoKit* k) {
    return ((SoDrawStyle*)k->getPart("appearance.drawStyle", TRUE))->style.getValue();
  }
  YqlDisplayStyle* style = nullptr;
  YqlShading* shading = nullptr;
};

TEST_F(Appearance, EachDrawStyleWritesItsRowOfParts) {
  // Styles 1 and 3 both draw lines; they differ in complexity and picking, where 3 uses the
  // bounding box for both. Only style 0 keeps PHONG lighting.
  const struct { int style, draw, complexity, light, pick; } rows[] = {
      {0, SoDrawStyle::FILLED, SoComplexity::OBJECT_SPACE, SoLightModel::PHONG, SoPickStyle::SHAPE},
      {1, SoDrawStyle::LINES, SoComplexity::OBJECT_SPACE, SoLightModel::BASE_COLOR, SoPickStyle::SHAPE},
      {2, SoDrawStyle::POINTS, SoComplexity::OBJECT_SPACE, SoLightModel::BASE_COLOR, SoPickStyle::SHAPE},
      {3, SoDrawStyle::LINES, SoComplexity::BOUNDING_BOX, SoLightModel::BASE_COLOR,
       SoPickStyle::BOUNDING_BOX},
  };
  for (const auto& row : rows) {
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    // Inventor nodes start with a reference count of zero, so a kit outside any scene needs its
    // own reference, or a passing ref and unref inside a call would delete it. The unref at the
    // end of the loop frees it.
    kit->ref();
    YqlDisplayStyle::setDrawStyle(kit, row.style);
    EXPECT_EQ(drawStyleOf(kit), row.draw) << row.style;
    EXPECT_EQ(((SoComplexity*)kit->getPart("appearance.complexity", FALSE))->type.getValue(),
              row.complexity) << row.style;
    EXPECT_EQ(((SoLightModel*)kit->getPart("appearance.lightModel", FALSE))->model.getValue(),
              row.light) << row.style;
    EXPECT_EQ(((SoPickStyle*)kit->getPart("pickStyle", FALSE))->style.getValue(), row.pick)
        << row.style;
    EXPECT_EQ(YqlDisplayStyle::isHidden(kit), 0);
    // Hidden changes only the draw and pick styles; an unknown style nothing.
    YqlDisplayStyle::setDrawStyle(kit, 4);
    EXPECT_EQ(drawStyleOf(kit), SoDrawStyle::INVISIBLE);
    // The light model must still be the row's own after hiding, for example PHONG for row 0 and
    // BASE_COLOR for row 1.
    EXPECT_EQ(((SoLightModel*)kit->getPart("appearance.lightModel", FALSE))->model.getValue(),
              row.light);
    EXPECT_EQ(YqlDisplayStyle::isHidden(kit), 1);
    YqlDisplayStyle::setDrawStyle(kit, 7);
    EXPECT_EQ(drawStyleOf(kit), SoDrawStyle::INVISIBLE);
    kit->unref();
  }
}

TEST_F(Appearance, AStyleChosenForAGroupLandsOnEveryMemberNotOnTheGroup) {
  YqnTarvoKit* g = group("grp", 3);
  add("other");
  // Only the group is selected. The tool has to pass the style and the width on to the members,
  // while "other", never selected, stays filled.
  manager->selectObj(g);
  style->setDrawStyle(YqlDisplayStyle::WIREFRAME, 1);
  style->setLineWidth(4);
  SoBaseList members;
  g->getGroupedChildren(members);
  ASSERT_EQ(members.getLength(), 3);
  for (int i = 0; i < 3; i++) {
    YqnTarvoKit* m = (YqnTarvoKit*)members[i];
    EXPECT_EQ(drawStyleOf(m), SoDrawStyle::LINES);
    EXPECT_EQ(((SoLightModel*)m->getPart("appearance.lightModel", FALSE))->model.getValue(),
              SoLightModel::BASE_COLOR);
    EXPECT_FLOAT_EQ(((SoDrawStyle*)m->getPart("appearance.drawStyle", FALSE))->lineWidth.getValue(), 4.0f);
  }
  EXPECT_EQ(drawStyleOf(g), SoDrawStyle::FILLED) << "the group keeps its own values";
  EXPECT_EQ(drawStyleOf((YqnTarvoKit*)manager->getObj("other")), SoDrawStyle::FILLED);
}

TEST_F(Appearance, NewObjectsGetTheStandardParts) {
  YqnTarvoKit* faces = add("faces", YqnTarvoKit::FACES);
  YqnTarvoKit* primitive = add("cube", YqnTarvoKit::PRIMITIVE);
  for (YqnTarvoKit* kit : {faces, primitive}) {
    SoMaterial* material = (SoMaterial*)kit->getPart("appearance.material", FALSE);
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->getName().getString(), "Tarvo_Material_dup");
    // The pointers are compared, not the colours: the node itself is shared, so changing it in
    // place would change each object that still uses it.
    EXPECT_EQ(material, YqlDisplayStyle::defaultMaterial()) << "one material shared by all";
    EXPECT_NE(kit->getPart("appearance.texture2", FALSE), nullptr);
    EXPECT_EQ(((SoSwitch*)kit->getPart("alternate", FALSE))->whichChild.getValue(), SO_SWITCH_NONE);
    EXPECT_EQ(((YqnRenderKit*)kit->getPart("render", FALSE))->textureMode.getValue(), 1);
    EXPECT_EQ(((SoNormalBinding*)kit->getPart("normalBinding", FALSE))->value.getValue(),
              SoNormalBinding::PER_VERTEX_INDEXED);
    EXPECT_EQ(((YqnNormTexKit*)kit->getPart("normTex", FALSE))->isNormalFlip.getValue(), 0);
    // Every new object has shape hints: both sides lit, 30 degrees.
    SoShapeHints* hints = (SoShapeHints*)kit->getPart("shapeHints", FALSE);
    ASSERT_NE(hints, nullptr);
    // In Inventor an unknown shape type together with a known vertex ordering turns on two-sided
    // lighting without culling, which is how "both sides" is expressed.
    EXPECT_EQ(hints->shapeType.getValue(), SoShapeHints::UNKNOWN_SHAPE_TYPE);
    EXPECT_EQ(hints->vertexOrdering.getValue(), SoShapeHints::COUNTERCLOCKWISE);
    // creaseAngle is in radians while the tool and the settings use degrees: 30 degrees is about
    // 0.5236.
    EXPECT_NEAR(hints->creaseAngle.getValue(), 30.0 * M_PI / 180.0, 1e-6);
  }
  // Only the surface kinds get convex faces and half complexity.
  EXPECT_EQ(((SoShapeHints*)faces->getPart("shapeHints", FALSE))->faceType.getValue(),
            SoShapeHints::CONVEX);
  EXPECT_FLOAT_EQ(((SoComplexity*)faces->getPart("complexity", FALSE))->value.getValue(), 0.5f);
}

// Texture mode reaches each object's render kit: on, the object shows its
// texture layer 0 through its own texture; off, it shows none, and the layer
// keeps its image. An object taken from a plain scene shows the layer node
// itself, which turning the mode off must not empty.
TEST_F(Appearance, TextureModeShowsOrHidesEachObjectsFirstLayer) {
  std::string image = dir.file("squares.rgb");
  ASSERT_TRUE(writeTextureFile(image));
  SoNode* plain = YqnUtil::readString(("#Inventor V2.1 ascii\nSeparator { Texture2 { filename \"" +
                                        image + "\" } Cube {} }\n").c_str());
  ASSERT_NE(plain, nullptr);
  // The reference keeps the plain scene alive while makeTarvoKit takes it in; it is given back
  // right after, and the kit must hold on to what it uses.
  plain->ref();
  YqnTarvoKit* crate = YqnTarvoKit::makeTarvoKit(plain, 1, nullptr);
  plain->unref();
  ASSERT_NE(crate, nullptr);
  manager->addObj(crate, "crate", nullptr);
  YqnTarvoKit* made = add("made");
  ((YqnRenderKit*)made->getPart("render", FALSE))->getTexture(0)->filename = image.c_str();

  // Two textures matter here: the one the object draws with, and layer 0 in its render kit. They
  // may be one node, as for the crate, or two.
  auto shown = [](YqnTarvoKit* kit) { return (SoTexture2*)kit->getPart("texture2", FALSE); };
  auto layer = [](YqnTarvoKit* kit) {
    return ((YqnRenderKit*)kit->getPart("render", FALSE))->getTexture(0);
  };
  // Copies the image bytes, width times height times components, into a string, so that images
  // compare with == and a texture without an image gives an empty string.
  auto pixelsOf = [](SoTexture2* texture) {
    SbVec2s size(0, 0);
    int components = 0;
    const unsigned char* bytes = texture->image.getValue(size, components);
    return bytes ? std::string((const char*)bytes, size[0] * size[1] * components) : std::string();
  };
  // The crate is only the hard case while both are the same node: emptying the shown texture in
  // place would then empty the layer too. Hence an ASSERT before the loop.
  ASSERT_EQ(shown(crate), layer(crate)) << "as a plain scene is taken in";
  for (YqnTarvoKit* kit : {made, crate}) {
    SCOPED_TRACE(YqnUtil::getName(kit));
    YqlDisplayStyle::setTextureMode(kit, 0);
    EXPECT_EQ(((YqnRenderKit*)kit->getPart("render", FALSE))->getTextureMode(), 0);
    EXPECT_EQ(shown(kit)->filename.getValue(), SbString(""));
    EXPECT_EQ(pixelsOf(shown(kit)), "") << "nothing left to draw";
    EXPECT_EQ(layer(kit)->filename.getValue(), SbString(image.c_str()));
    // Ensures that the layer really holds pixels; otherwise the comparison after switching the
    // mode on again could pass with two empty strings.
    ASSERT_EQ(pixelsOf(layer(kit)).size(), 12u);
    YqlDisplayStyle::setTextureMode(kit, 1);
    EXPECT_EQ(((YqnRenderKit*)kit->getPart("render", FALSE))->getTextureMode(), 1);
    EXPECT_EQ(pixelsOf(shown(kit)), pixelsOf(layer(kit)));
  }
}

TEST_F(Appearance, DefaultsComeFromUseAsDefaultAndFromTheSettings) {
  // Nothing selected: the choice is only recorded, then stored as default.
  style->setDrawStyle(YqlDisplayStyle::POINTS, 1);
  style->useAsDefaults();
  // 2 is the number of the points style, as in the rows of the first test.
  EXPECT_EQ(YQM_MAIN.resourceMgr->getInt("Display.drawStyle"), 2);
  EXPECT_EQ(drawStyleOf(add("dots")), SoDrawStyle::POINTS);

  YQM_MAIN.resourceMgr->setInt("Display.lineWidth", 3, 1);
  YQM_MAIN.resourceMgr->setFloat("Display.angle", 60.0f, 1);
  // No tool is called between the settings and this object, so width 3 and 60 degrees can only
  // have come from the changed settings.
  YqnTarvoKit* kit = add("thick");
  EXPECT_FLOAT_EQ(((SoDrawStyle*)kit->getPart("appearance.drawStyle", FALSE))->lineWidth.getValue(), 3.0f);
  EXPECT_NEAR(((SoShapeHints*)kit->getPart("shapeHints", FALSE))->creaseAngle.getValue(),
              60.0 * M_PI / 180.0, 1e-6);

  shading->activate();
  manager->selectObj(kit);
  shading->setSides(YqlShading::INSIDE);
  shading->setAngle(45.0f);
  // Stores the tool's present values, so the 45 degrees chosen here replace the 60 set above.
  shading->useAsDefaults();
  EXPECT_EQ(YQM_MAIN.resourceMgr->getInt("Display.sides"), 0);
  EXPECT_FLOAT_EQ(YQM_MAIN.resourceMgr->getFloat("Display.angle"), 45.0f);
  YqnTarvoKit* next = add("next");
  // Inside lighting flips the normals of new objects; with the usual default of both sides this
  // field is 0.
  EXPECT_EQ(((YqnNormTexKit*)next->getPart("normTex", FALSE))->isNormalFlip.getValue(), 1);
}

TEST_F(Appearance, ANewCreaseAngleGivesADuplicateItsOwnCopyAndLeavesTheOriginal) {
  // Two triangles meeting at a right angle: faceted below 90 degrees,
  // smoothed along their edge above.
  YqnTarvoKit* original = add("fold");
  // The first triangle lies in the plane z = 0, the second in y = 0, and they share the edge from
  // point 0 to point 1. Their normals are (0, 0, 1) and (0, 1, 0), 90 degrees apart, so an angle
  // of 30 keeps the edge sharp and 120 smooths it.
  const SbVec3f points[] = {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0), SbVec3f(0, 0, 1)};
  const int32_t index[] = {0, 1, 2, -1, 0, 3, 1, -1};
  ((SoCoordinate3*)original->getPart("coordinate3", TRUE))->point.setValues(0, 4, points);
  ((SoIndexedTriangleStripSet*)original->getPart("shape", TRUE))->coordIndex.setValues(0, 8, index);
  YqlShading::setAngle(original, 30.0f);
  YqnTarvoKit::computeNorm(original);
  auto normals = [](YqnTarvoKit* kit) {
    SoMFVec3f& v = ((SoNormal*)kit->getPart("normal", TRUE))->vector;
    return std::vector<SbVec3f>(v.getValues(0), v.getValues(0) + v.getNum());
  };
  // A copy by value, so that a later change to the original's normals in place would show up in
  // the comparison.
  std::vector<SbVec3f> before = normals(original);
  manager->selectObj(original);
  manager->duplicate();
  YqnTarvoKit* duplicate = manager->getSelectedObj(0);
  ASSERT_NE(duplicate, original);
  // The sharing is what makes the case worth testing: new normals written into this common node
  // would change the original as well.
  ASSERT_EQ(duplicate->getPart("normal", FALSE), original->getPart("normal", FALSE))
      << "a duplicate shares its data";

  shading->activate();
  manager->deselectAll();
  manager->selectObj(duplicate);
  shading->setAngle(120.0f);
  // The object is taken from the selection again because setAngle puts a new kit in place of the
  // duplicate. From here on the old pointer is only compared, never followed.
  YqnTarvoKit* copy = manager->getSelectedObj(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, duplicate) << "the duplicate was replaced by its own copy";
  EXPECT_EQ(copy->isDuplicate.getValue(), 0);
  EXPECT_NE(copy->getPart("normal", FALSE), original->getPart("normal", FALSE));
  EXPECT_EQ(normals(original), before) << "the original keeps its normals";
  EXPECT_NE(normals(copy), before) << "the copy is smoothed along the edge";
  EXPECT_NEAR(((SoShapeHints*)original->getPart("shapeHints", FALSE))->creaseAngle.getValue(),
              30.0 * M_PI / 180.0, 1e-6);
  EXPECT_NEAR(((SoShapeHints*)copy->getPart("shapeHints", FALSE))->creaseAngle.getValue(),
              120.0 * M_PI / 180.0, 1e-6);
}

TEST_F(Appearance, ShadingWritesSidesAndAnglesAndReadsThemBack) {
  YqnTarvoKit* g = group("pair", 2);
  YqnTarvoKit* single = add("single");
  shading->activate();
  manager->selectObj(g);
  // New objects start with PER_VERTEX_INDEXED, so finding PER_FACE_INDEXED in the members shows
  // that the choice went through the group to them.
  shading->setShading(YqlShading::FACETED);
  SoBaseList members;
  g->getGroupedChildren(members);
  for (int i = 0; i < members.getLength(); i++)
    EXPECT_EQ(((SoNormalBinding*)((YqnTarvoKit*)members[i])->getPart("normalBinding", FALSE))
                  ->value.getValue(),
              SoNormalBinding::PER_FACE_INDEXED);

  manager->deselectAll();
  manager->selectObj(single);
  shading->setSides(YqlShading::INSIDE);
  shading->setAngle(45.0f);
  SoShapeHints* hints = (SoShapeHints*)single->getPart("shapeHints", FALSE);
  // For a solid Inventor culls back faces, and the clockwise ordering makes the inner sides the
  // front ones, so the inside is what shows.
  EXPECT_EQ(hints->shapeType.getValue(), SoShapeHints::SOLID);
  EXPECT_EQ(hints->vertexOrdering.getValue(), SoShapeHints::CLOCKWISE);
  EXPECT_NEAR(hints->creaseAngle.getValue(), 0.7854, 1e-4);

  // Reading the kit again gives inside and 45; an unknown binding keeps the
  // shading last read.
  shading->sides = 2;
  // The tool's values are set wrong on purpose, 0 here against 45 in the kit, so that a match
  // afterwards proves that they were read back.
  shading->angle = 0;
  shading->shading = YqlShading::SMOOTH;
  ((SoNormalBinding*)single->getPart("normalBinding", FALSE))->value = SoNormalBinding::PER_PART;
  // The object is still selected, so it is deselected first; selecting it afresh is what makes the
  // active tool read it.
  manager->deselectAll();
  manager->selectObj(single);
  EXPECT_EQ(shading->sides, YqlShading::INSIDE);
  EXPECT_NEAR(shading->angle, 45.0f, 1e-4);
  EXPECT_EQ(shading->shading, YqlShading::SMOOTH);

  // Inactive, selections change neither the tool nor the objects.
  shading->deactivate();
  // 12 is a marker that no object here has. The members of the group have 30 degrees, so a tool
  // that still read the selection would lose it.
  shading->angle = 12;
  manager->deselectAll();
  manager->selectObj(g);
  EXPECT_FLOAT_EQ(shading->angle, 12.0f);
}

TEST_F(Appearance, OnlyGroupsAndSurfaceObjectsTakeShading) {
  const struct { int type; bool editable; } kinds[] = {
      {YqnTarvoKit::FACES, true}, {YqnTarvoKit::QMESH, true}, {YqnTarvoKit::SPLINE, true},
      {YqnTarvoKit::POTTER, true}, {YqnTarvoKit::GROUP, true}, {YqnTarvoKit::PRIMITIVE, false},
      {YqnTarvoKit::TEXT3D, false}, {YqnTarvoKit::LINES, false}};
  // canEditObject answers with a pointer, null meaning that the tool refuses the object. A null
  // object is refused too, as checked after the loop.
  for (const auto& k : kinds) {
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(k.type);
    kit->ref();
    EXPECT_EQ(shading->canEditObject(kit, 0) != nullptr, k.editable) << k.type;
    kit->unref();
  }
  EXPECT_EQ(shading->canEditObject(nullptr, 0), nullptr);
}

TEST_F(Appearance, TheSavedSceneHoldsTheDrawStyleInTheObjectsAppearance) {
  YqnTarvoKit* cube = add("cube", YqnTarvoKit::PRIMITIVE);
  cube->setPart("shape", new SoCube);
  manager->selectObj(cube);
  style->setDrawStyle(YqlDisplayStyle::WIREFRAME, 1);
  manager->deselectAll();  // as saving does, so that no manipulator is written
  std::string file = dir.file("out.iv");
  ASSERT_EQ(manager->saveSceneFile(file.c_str(), 0, 0, 0), 1);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  // The object's name is written as its DEF name, which gives the place where its text starts; the
  // searches below begin there, so that nothing earlier in the file can match.
  size_t at = scene.find("DEF cube YqnTarvoKit");
  ASSERT_NE(at, std::string::npos) << scene.substr(0, 400);
  size_t lines = scene.find("style\tLINES", at);
  size_t appearance = scene.find("appearance", at);
  ASSERT_NE(lines, std::string::npos) << scene.substr(at, 1500);
  // The draw style must follow the word appearance. Without that word find returns npos, the
  // largest size_t, and the comparison fails as well.
  EXPECT_LT(appearance, lines);
  EXPECT_EQ(scene.find("Manip"), std::string::npos);
}

}  // namespace
