// The primitives operation on a project of its own, with an installation
// root of the test's own holding copies of the installed primitive files.
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SceneTestSetup.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmStatistics.h"
#include "ToolRoot.h"
#include "YqmToolMgr.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsPrimitive.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/ProgramRun.h"

namespace {

// Fixture for tests that add, break or delete primitive files under root, which makeRoot fills
// afresh for the test. op is fetched only after the root is in place.
class Primitives : public ToolRootFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    std::vector<std::string> staged;
    // Each name stages two files: Cube gives primitives/Cube.object.iv, the one create reads, and
    // resources/primitivesPrivate/Cube.primitive.object.iv, the lathe form behind makeVertexObj.
    for (const char* name : {"Cube", "Sphere", "Cone", "Cylinder"}) {
      staged.push_back("primitives/" + std::string(name) + ".object.iv");
      staged.push_back("resources/primitivesPrivate/" + std::string(name) + ".primitive.object.iv");
    }
    makeRoot({"primitives", "resources", "resources/primitivesPrivate"}, staged, false);
    op = YqmToolMgr::toolOf<YqsPrimitive>(YqmToolMgr::PRIMITIVE);
  }
  // Puts a primitive into the project without op->create, so no file is read and the test picks
  // the shape and its fields itself.
  YqnTarvoKit* primitive(SoNode* shape) {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
    kit->setPart("shape", shape);
    manager->addObj(kit, "shape", nullptr);
    return kit;
  }
  // TRUE makes the part if the kit has none yet, so a kit without a complexity node reads as
  // Inventor's default of 0.5 instead of giving a null pointer.
  static float complexityOf(YqnTarvoKit* kit) {
    return ((SoComplexity*)kit->getPart("appearance.complexity", TRUE))->value.getValue();
  }

  YqsPrimitive* op = nullptr;
};

TEST_F(Primitives, CubeIsReadOnceAndEachCreateIsOneStep) {
  ASSERT_EQ(op->create("Cube"), 1);
  // create leaves the new object selected, and the tests fetch it from the selection because
  // create itself returns only a status.
  YqnTarvoKit* first = (YqnTarvoKit*)manager->getSelectedObj(-1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(first), YqnTarvoKit::PRIMITIVE);
  EXPECT_TRUE(first->getPart("shape", FALSE)->isOfType(SoCube::getClassTypeId()));
  EXPECT_STREQ(YqnUtil::getName(first), "Cube001");
  EXPECT_FLOAT_EQ(complexityOf(first), 0.5f);
  EXPECT_EQ(undoLabel(), "Create Object");

  // The private folder cannot stand in here: it holds Cube.primitive.object.iv but no
  // Cube.object.iv, so once this file is gone only the kept prototype can supply a cube.
  unlink((root + "/primitives/Cube.object.iv").c_str());
  ASSERT_EQ(op->create("Cube"), 1) << "the second comes from the prototype read before";
  YqnTarvoKit* second = (YqnTarvoKit*)manager->getSelectedObj(-1);
  EXPECT_NE(second, first);
  EXPECT_STREQ(YqnUtil::getName(second), "Cube002");
  // Two creates but one read. The exact count also needs op to start the test with no files read.
  EXPECT_EQ(op->getFilesRead(), 1);
  EXPECT_EQ(second->isDuplicate.getValue(), 1);
}

TEST_F(Primitives, MissingPublicFileIsReadFromThePrivateFolderAndUnreadableIsNamed) {
  // A private file under a public name.
  tvtest::writeFile(root + "/resources/primitivesPrivate/Torus.object.iv",
                    tvtest::readFile(root + "/primitives/Sphere.object.iv"));
  // There is no primitives/Torus.object.iv, so create has to fall back to the private folder. The
  // file there is a copy of the Sphere's text, which is why an SoSphere proves where the object
  // came from.
  ASSERT_EQ(op->create("Torus"), 1);
  EXPECT_TRUE(((YqnTarvoKit*)manager->getSelectedObj(-1))->getPart("shape", FALSE)->isOfType(
      SoSphere::getClassTypeId()));

  // The header is valid but two braces never close, so the file opens and then fails while being
  // parsed, unlike the absent file above.
  tvtest::writeFile(root + "/primitives/Broken.object.iv", "#Inventor V2.1 ascii\n\nSeparator { Cube {\n");
  // The Torus is still selected, so the count is compared with its earlier value and not with
  // zero: a failed create must leave the selection alone.
  int before = manager->getNumSelected();
  EXPECT_EQ(op->create("Broken"), 0);
  EXPECT_EQ(manager->getNumSelected(), before);
  // The message has to name the full path of the public file, so that the user can tell which file
  // is broken.
  EXPECT_NE(std::string(YqmError::lastMessage()).find(root + "/primitives/Broken.object.iv"), std::string::npos)
      << YqmError::lastMessage();
}

TEST_F(Primitives, ComplexityFitsTheWantedTriangleCount) {
  YqnTarvoKit* sphere = primitive(new SoSphere);
  ((SoComplexity*)sphere->getPart("appearance.complexity", TRUE))->value = 0.5f;
  // Fixes the starting point for the numbers below: a sphere at complexity 0.5 has 200 triangles.
  ASSERT_EQ(YqnUtil::getNumTriangles(sphere), 200);
  // The factor applies to the triangle count, not to the complexity: 200 * 0.5 asks for 100
  // triangles. Complexity cannot hit every count, so the checks accept 72 to 128, reached
  // somewhere between 0.3 and 0.4.
  EXPECT_EQ(op->changeComplexity(sphere, 0.5f), 1);
  EXPECT_GE(complexityOf(sphere), 0.3f);
  EXPECT_LE(complexityOf(sphere), 0.4f);
  int n = YqnUtil::getNumTriangles(sphere);
  EXPECT_GE(n, 72);
  EXPECT_LE(n, 128);
  EXPECT_EQ(undoLabel(), "Primitive Complexity");
  YqtUndo::undo(1);
  EXPECT_FLOAT_EQ(complexityOf(sphere), 0.5f);

  // Below the 0.0 column and at the 1.0 column.
  YqnTarvoKit* cube = primitive(new SoCube);
  // A tenth of a cube's triangles is fewer than even complexity 0 gives, so the result is held at
  // 0.0.
  op->changeComplexity(cube, 0.1f);
  EXPECT_FLOAT_EQ(complexityOf(cube), 0.0f);
  // The undo above put the sphere back to 0.5 and 200 triangles, so this asks for 20000 and is
  // held at the top of the range, 1.0.
  op->changeComplexity(sphere, 100.0f);
  EXPECT_FLOAT_EQ(complexityOf(sphere), 1.0f);

  // Through the object's settings and with undo.
  op->setComplexity(0.8f, cube, 1);
  EXPECT_FLOAT_EQ(complexityOf(cube), 0.8f);
  EXPECT_EQ(undoLabel(), "Primitive Complexity");
  // A null kit stands for the tool's own default. Setting 0.8 on the cube must leave it at 0.5,
  // while setting 0.3 with a null kit changes it.
  EXPECT_FLOAT_EQ(op->getComplexity(nullptr), 0.5f) << "another object's complexity is no default";
  op->setComplexity(0.3f, nullptr, 0);
  EXPECT_FLOAT_EQ(op->getComplexity(nullptr), 0.3f);
  char value[YqmResourceMgr::VALUE_SIZE];
  // updateCB takes the address of a char pointer and writes the text through it, so text must
  // already point at a buffer of VALUE_SIZE bytes.
  char* text = value;
  YqmResourceMgr::Resource* setting = YQM_MAIN.resourceMgr->getData("Primitives.complexity");
  ASSERT_NE(setting, nullptr);
  setting->updateCB(setting->name, setting->userData, &text);
  // The callback reports the default set just above, 0.3, printed with six decimals.
  EXPECT_STREQ(value, "0.300000");
}

TEST_F(Primitives, TheComplexityToolFitsSelectedPrimitives) {
  YqnTarvoKit* sphere = primitive(new SoSphere);
  ((SoComplexity*)sphere->getPart("appearance.complexity", TRUE))->value = 0.5f;
  // The selection has to be made before activate, since the triangles counted next are those of
  // the selected objects.
  manager->selectObj(sphere);
  YqmStatistics* statistics = YqmToolMgr::toolOf<YqmStatistics>(YqmToolMgr::STATISTICS);
  ASSERT_EQ(statistics->activate(), 1);
  ASSERT_EQ(statistics->getTriangles(), 200);
  // The argument is a wanted number of triangles, not a factor as in changeComplexity: with 200
  // counted, 100 has to lower the complexity.
  EXPECT_EQ(statistics->change(100.0f), 1);
  EXPECT_LT(complexityOf(sphere), 0.5f);
  EXPECT_LT(statistics->getTriangles(), 200);
  statistics->deactivate();
}

TEST_F(Primitives, LatheFormsKeepSizeAndParts) {
  SoCube* box = new SoCube;
  // The lathe form spans -1 to 1 on each axis, so the scale is half of each dimension: 2, 4, 6
  // gives 1, 2, 3.
  box->width = 2, box->height = 4, box->depth = 6;
  YqnTarvoKit* cube = primitive(box);
  YqnTarvoKit* lathe = op->makeVertexObj(cube);
  ASSERT_NE(lathe, nullptr);
  // A new Inventor node starts with a reference count of zero, so the test takes a reference
  // before using the kit; otherwise a ref and unref pair inside a later call would delete it. The
  // unref at the end releases it.
  lathe->ref();
  EXPECT_EQ(((SoTransform*)lathe->getPart("transform", TRUE))->scaleFactor.getValue(), SbVec3f(1, 2, 3));
  ASSERT_TRUE(lathe->isOfType(YqnSplineSurfSetKit::getClassTypeId()));
  SbBox3f bounds;  // of the unit cube before the scale
  YqnUtil::computeBBoxCoords(((SoCoordinate3*)lathe->getPart("coordinate3", TRUE))->point, bounds);
  EXPECT_NEAR(bounds.getMin()[0], -1, 1e-4);
  EXPECT_NEAR(bounds.getMax()[1], 1, 1e-4);
  lathe->unref();

  SoCylinder* can = new SoCylinder;
  // The top is left out, so the three part flags of the surface must come out as sides 1, bottom
  // 1, top 0.
  can->parts = SoCylinder::SIDES | SoCylinder::BOTTOM;
  // The height stays at Inventor's default of 2, so the expected scale is radius 2 across and 2 /
  // 2 = 1 along y.
  can->radius = 2;
  YqnTarvoKit* open = op->makeVertexObj(primitive(can));
  ASSERT_NE(open, nullptr);
  open->ref();
  YqnSplineSurfSetKit* surface = (YqnSplineSurfSetKit*)open;
  EXPECT_EQ(surface->partSides.getValue(), 1);
  EXPECT_EQ(surface->partBotCap.getValue(), 1);
  EXPECT_EQ(surface->partTopCap.getValue(), 0);
  EXPECT_EQ(((SoTransform*)open->getPart("transform", TRUE))->scaleFactor.getValue(), SbVec3f(2, 1, 2));
  open->unref();

  YqnTarvoKit* other = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  other->ref();
  // A kit that is no primitive comes back as the same pointer, so a caller cannot assume that the
  // result is a new object.
  EXPECT_EQ(op->makeVertexObj(other), other);
  other->unref();

  // This test has not asked for a sphere's lathe form before, so makeVertexObj needs the file now
  // and returns null without it.
  unlink((root + "/resources/primitivesPrivate/Sphere.primitive.object.iv").c_str());
  EXPECT_EQ(op->makeVertexObj(primitive(new SoSphere)), nullptr);
}

}  // namespace

namespace {

// The installed files: ivcat reads each public primitive; each private one is
// a lathe object of unit size.
TEST(InstalledPrimitives, PublicFilesReadElsewhereAndPrivateOnesAreUnitSized) {
  // There is no fixture here, and the node and kit classes must be initialised before readFile can
  // create them.
  initSceneClasses();
  for (const char* name : {"Cube", "Sphere", "Cone", "Cylinder"}) {
    SCOPED_TRACE(name);
    // The public file is read by a separate program, so it must make sense without this process's
    // tools or project.
    tvtest::ProgramRun request;
    request.program = "ivcat";
    request.args = {tvtest::stagePath(std::string("primitives/") + name + ".object.iv")};
    tvtest::ProgramResult result = tvtest::run(request);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("type\t5"), std::string::npos) << result.out;
    SoNode* node = YqnUtil::readFile(
        tvtest::stagePath(std::string("resources/primitivesPrivate/") + name + ".primitive.object.iv").c_str());
    ASSERT_NE(node, nullptr);
    node->ref();
    ASSERT_TRUE(node->isOfType(YqnSplineSurfSetKit::getClassTypeId()));
    SbBox3f bounds;
    YqnUtil::computeBBoxCoords(((SoCoordinate3*)((YqnTarvoKit*)node)->getPart("coordinate3", TRUE))->point,
                               bounds);
    // makeVertexObj scales by half the primitive's size, which is right only if these files span
    // -1 to 1. The four sides checked are ones that all four shapes touch, the cone included,
    // whose base has radius 1.
    EXPECT_NEAR(bounds.getMin()[1], -1, 1e-3);
    EXPECT_NEAR(bounds.getMax()[1], 1, 1e-3);
    EXPECT_NEAR(bounds.getMax()[0], 1, 1e-3);
    EXPECT_NEAR(bounds.getMin()[2], -1, 1e-3);
    node->unref();
  }
}

}  // namespace
