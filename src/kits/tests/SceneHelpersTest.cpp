// Scene helpers: scene files with their title node, names, copies, searches
// and statistics, on small scenes and on inventor-data models.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/manips/SoPointLightManip.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <sys/stat.h>

#include <cmath>
#include <string>

#include "YqnUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

// Exercises the YqnUtil scene helpers by building or reading a small scene, calling one helper and
// checking the nodes, the returned value or the bytes on disk. The Inventor classes are registered
// once for the suite, before a test creates a node. The title that writeFile() puts in a scene
// file is state shared by the tests, so SetUp() clears it before each one. Nodes are referenced as
// soon as a test holds them and unreferenced at its end, and files go to the test's own scratch
// folder.
class SceneHelpers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    YqnUtil::init();
  }
  void SetUp() override { YqnUtil::setWriteFileTitle(nullptr); }
  tvtest::ScratchDir dir;
};

TEST_F(SceneHelpers, AWrittenTitleIsItsOwnTopLevelNodeAndIsDroppedOnReading) {
  SoSeparator* scene = new SoSeparator;
  scene->ref();
  scene->addChild(new SoCube);
  YqnUtil::setWriteFileTitle("My scene");
  // Neither folder exists yet; the write has to create both.
  std::string path = dir.file("deep/folder/scene.iv");
  ASSERT_EQ(YqnUtil::writeFile(path.c_str(), scene, 0, 6), 1);
  std::string text = tvtest::readFile(path);
  EXPECT_EQ(text.find("#Inventor V2.1 ascii"), 0u);
  size_t title = text.find("DEF Title Info");
  ASSERT_NE(title, std::string::npos);
  EXPECT_LT(title, text.find("Separator"));
  EXPECT_NE(text.find("My scene"), std::string::npos);

  SoNode* read = YqnUtil::readFile(path.c_str());
  ASSERT_NE(read, nullptr);
  read->ref();
  EXPECT_TRUE(read->isOfType(SoSeparator::getClassTypeId()));
  ASSERT_EQ(((SoSeparator*)read)->getNumChildren(), 1) << "the one scene node, not a wrapper";
  // A wrapper around the scene's Separator would also have one child, so the count alone proves
  // little; the child must be the cube itself.
  EXPECT_TRUE(((SoSeparator*)read)->getChild(0)->isOfType(SoCube::getClassTypeId()));
  read->unref();
  scene->unref();
}

TEST_F(SceneHelpers, SeveralTopLevelNodesReadBackInOneSeparator) {
  SoNode* read = YqnUtil::readString("#Inventor V2.1 ascii\nCube {}\nSphere {}\n");
  ASSERT_NE(read, nullptr);
  read->ref();
  ASSERT_TRUE(read->isOfType(SoSeparator::getClassTypeId()));
  EXPECT_EQ(((SoSeparator*)read)->getNumChildren(), 2);
  read->unref();
  // One unknown field fails the whole read: null comes back, not a partly read scene.
  EXPECT_EQ(YqnUtil::readString("#Inventor V2.1 ascii\nCube { nonsense 1 }\n"), nullptr);
  EXPECT_EQ(YqnUtil::readFile(dir.file("missing.iv").c_str()), nullptr);
}

TEST_F(SceneHelpers, AnExistingTitleNodeIsEmptiedWhenNoTitleIsSet) {
  SoSeparator* scene = new SoSeparator;
  scene->ref();
  SoInfo* title = new SoInfo;
  title->setName("Title");
  title->string = "old title";
  scene->addChild(title);
  std::string path = dir.file("scene.iv");
  ASSERT_EQ(YqnUtil::writeFile(path.c_str(), scene, 0, 6), 1);
  // The write changes the caller's scene, not just the file: the node's own string is now empty.
  EXPECT_EQ(title->string.getValue(), "");
  std::string text = tvtest::readFile(path);
  // The first and last positions agree only when the text occurs no more than once.
  EXPECT_EQ(text.find("DEF Title"), text.rfind("DEF Title")) << "no second title node";
  scene->unref();
}

TEST_F(SceneHelpers, AFailedWriteLeavesTheOldFile) {
  std::string path = dir.write("scene.iv", "#Inventor V2.1 ascii\nCube {}\n");
  // A folder without write permission still lets an existing file be overwritten in place, so the
  // 0 expected below relies on the write needing a new entry in the folder.
  chmod(dir.path().c_str(), 0555);
  SoCube* cube = new SoCube;
  cube->ref();
  int written = YqnUtil::writeFile(path.c_str(), cube, 0, 6);
  // Restored before the checks, so that the scratch folder can be emptied whatever they find.
  chmod(dir.path().c_str(), 0755);
  // Root is not held back by permission bits, so for root the write may succeed; the header check
  // below holds either way.
  if (geteuid() != 0) EXPECT_EQ(written, 0);
  EXPECT_EQ(tvtest::readFile(path).substr(0, 20), "#Inventor V2.1 ascii");
  std::string notAFolder = dir.write("file", "x");
  // A plain file stands where the folder should be, so this write fails for root as well.
  EXPECT_EQ(YqnUtil::writeFile((notAFolder + "/scene.iv").c_str(), cube, 0, 6), 0);
  cube->unref();
}

// The scene file holds what Inventor writes to a file of its own, byte for
// byte, in text and in binary.
TEST_F(SceneHelpers, AWrittenSceneHoldsTheBytesInventorWrites) {
  const char* models[] = {"engine.iv", "chair.iv", "slotMachine.iv", "bird.iv", "star.iv",
                          "household/trackLights.iv"};
  for (const char* model : models) {
    SoNode* scene = YqnUtil::readFile((std::string("/usr/share/inventor/data/models/") + model).c_str());
    ASSERT_NE(scene, nullptr) << model;
    scene->ref();
    for (int binary = 0; binary < 2; binary++) {
      std::string ours = dir.file("ours.iv"), inventors = dir.file("inventors.iv");
      ASSERT_EQ(YqnUtil::writeFile(ours.c_str(), scene, binary, 6), 1) << model;
      // The reference file is written by Inventor's own action with the same form and float
      // precision; a difference in either setting would change the bytes. Both must be set before
      // apply() writes.
      SoWriteAction writer;
      ASSERT_TRUE(writer.getOutput()->openFile(inventors.c_str()));
      writer.getOutput()->setBinary(binary ? TRUE : FALSE);
      writer.getOutput()->setFloatPrecision(6);
      writer.apply(scene);
      // Closing flushes what is still buffered; the file is compared only after that.
      writer.getOutput()->closeFile();
      std::string written = tvtest::readFile(ours);
      // Two empty files would also be equal, so some content is required first.
      EXPECT_GT(written.size(), 100u) << model;
      // Compared inside EXPECT_TRUE so that a mismatch prints the model's name and not two whole
      // files.
      EXPECT_TRUE(written == tvtest::readFile(inventors)) << model << (binary ? " in binary" : " as text");
    }
    scene->unref();
  }
}

TEST_F(SceneHelpers, ValidInventorFilesAreRecognisedByTheirHeader) {
  EXPECT_EQ(YqnUtil::isValidIvFile("/usr/share/inventor/data/models/bird.iv"), 1);
  EXPECT_EQ(YqnUtil::isValidIvFile(dir.write("empty.iv", "").c_str()), 0);
  EXPECT_EQ(YqnUtil::isValidIvFile(dir.write("text.iv", "hello\n").c_str()), 0);
  EXPECT_EQ(YqnUtil::isValidIvFile(dir.file("missing.iv").c_str()), 0);
}

TEST_F(SceneHelpers, NamesHideTheForeignPrefixAndAreMadeSafe) {
  SoCube* cube = new SoCube;
  cube->ref();
  cube->setName("Dezu1_0_Table");
  EXPECT_STREQ(YqnUtil::getName(cube), "Table");
  // A null name keeps the present one but stores it without the prefix, so the node itself is now
  // called Table.
  YqnUtil::setName(cube, nullptr);
  EXPECT_STREQ(cube->getName().getString(), "Table");
  // The dot and the space each become an underscore.
  YqnUtil::setName(cube, "my.table top");
  EXPECT_STREQ(cube->getName().getString(), "my_table_top");
  EXPECT_EQ(YqnUtil::hasValidName(cube), 1);
  YqnUtil::setName(cube, "");
  EXPECT_EQ(YqnUtil::hasValidName(cube), 0);
  cube->unref();
}

TEST_F(SceneHelpers, ChildrenAreFoundByNamePrefixAndType) {
  SoGroup* group = new SoGroup;
  group->ref();
  EXPECT_EQ(YqnUtil::getChildByName(group, "Camera"), -1);
  SoSwitch* cameras = new SoSwitch;
  cameras->setName("Cameras");
  group->addChild(new SoCube);
  group->addChild(cameras);
  group->addChild(new SoCube);
  // The argument matches as a prefix, so Camera finds the node named Cameras and gives its index
  // in the group. No match gives -1, as for the empty group above.
  EXPECT_EQ(YqnUtil::getChildByName(group, "Camera"), 1);
  // Matches are counted from 0: number 1 is the second cube, child 2 of the group, and there is no
  // number 2.
  EXPECT_EQ(YqnUtil::getChildByType(group, SoCube::getClassTypeId(), 1), group->getChild(2));
  EXPECT_EQ(YqnUtil::getChildByType(group, SoCube::getClassTypeId(), 2), nullptr);
  SoSearchAction* search = (SoSearchAction*)YqnUtil::getAction(YqnUtil::SEARCH);
  search->setType(SoCube::getClassTypeId());
  search->setInterest(SoSearchAction::ALL);
  // Settings made by one caller must not reach the next: the interest is back to FIRST and no
  // search criterion is set. A caller therefore has to set up the action each time it asks for it.
  search = (SoSearchAction*)YqnUtil::getAction(YqnUtil::SEARCH);
  EXPECT_EQ(search->getInterest(), SoSearchAction::FIRST) << "handed out reset";
  EXPECT_EQ(search->getFind(), 0);
  group->unref();
}

TEST_F(SceneHelpers, RemovingTheOnlyShownChildOfASwitchShowsNothing) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoSwitch* sw = new SoSwitch;
  sw->addChild(new SoCube);
  sw->whichChild = 0;
  // A new SoSwitch has whichChild at -1, so an ordinary traversal would pass over the cube inside
  // it.
  SoSwitch* hidden = new SoSwitch;
  hidden->addChild(new SoCube);
  root->addChild(sw);
  root->addChild(hidden);
  root->addChild(new SoCube);
  YqnUtil::removeNodes(root, SoCube::getClassTypeId());
  // Index 0 no longer names a child, so the switch is set to -1, which shows nothing.
  EXPECT_EQ(sw->whichChild.getValue(), -1);
  EXPECT_EQ(sw->getNumChildren(), 0);
  EXPECT_EQ(hidden->getNumChildren(), 0) << "unchosen switch children are searched too";
  // The cube directly under the root is gone and the two emptied switches remain.
  EXPECT_EQ(root->getNumChildren(), 2);
  root->unref();
}

TEST_F(SceneHelpers, CopiesAreDeepAndSeparate) {
  SoNode* model = YqnUtil::readFile("/usr/share/inventor/data/models/chair.iv");
  ASSERT_NE(model, nullptr);
  model->ref();
  int triangles = YqnUtil::getNumTriangles(model);
  EXPECT_GT(triangles, 0);
  SoNode* copy = YqnUtil::copyNode(model);
  ASSERT_NE(copy, nullptr);
  copy->ref();
  EXPECT_NE(copy, model);
  EXPECT_EQ(YqnUtil::getNumTriangles(copy), triangles);
  // The second way of copying must keep the same geometry, so it is held to the same triangle
  // count.
  SoNode* written = YqnUtil::copyNodeWrite(model);
  ASSERT_NE(written, nullptr);
  written->ref();
  EXPECT_EQ(YqnUtil::getNumTriangles(written), triangles);
  written->unref();
  copy->unref();
  model->unref();

  SoTransform* a = new SoTransform;
  a->ref();
  a->translation.setValue(1, 2, 3);
  a->center.setValue(9, 9, 9);
  SoTransform* b = new SoTransform;
  b->ref();
  // The destination comes first: b receives the fields of a.
  YqnUtil::copyFields(b, a);
  EXPECT_EQ(b->translation.getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(b->center.getValue(), SbVec3f(0, 0, 0)) << "the centre stays";
  a->unref();
  b->unref();
}

TEST_F(SceneHelpers, TrianglesOfManipulatorsAreNotCounted) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  root->addChild(new SoCube);
  // Six faces of two triangles each.
  EXPECT_EQ(YqnUtil::getNumTriangles(root), 12);
  // The manipulator brings its own dragger geometry into the scene, and the count must stay at the
  // cube's 12.
  root->addChild(new SoPointLightManip);
  EXPECT_EQ(YqnUtil::getNumTriangles(root), 12);
  EXPECT_EQ(YqnUtil::getNumTriangles(nullptr), 0);
  root->unref();
}

TEST_F(SceneHelpers, SceneInfoNamesTheEntireSceneAndCountsTriangles) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  root->setName("Tarvo_Scene_Tarvo");
  root->addChild(new SoCube);
  SoNodeList list;
  list.append(root);
  // Starts at a count no scene can have, so a call that fails to set it is noticed.
  int triangles = -1;
  const char* text = YqnUtil::getSceneInfo(list, triangles);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(triangles, 12);
  // The root's special name is shown as Entire Scene instead of being printed as it stands.
  EXPECT_STREQ(text, "Name:   Entire Scene\n# of Triangles:          12");
  SoNodeList empty;
  EXPECT_EQ(YqnUtil::getSceneInfo(empty, triangles), nullptr);
  root->unref();
}

TEST_F(SceneHelpers, BoxesAndSorting) {
  SoMFVec3f points;
  SbBox3f box;
  // Without points the result is a box of zeros, not the inverted box that a new SbBox3f holds.
  YqnUtil::computeBBoxCoords(points, box);
  EXPECT_EQ(box.getMin(), SbVec3f(0, 0, 0));
  EXPECT_EQ(box.getMax(), SbVec3f(0, 0, 0));
  points.set1Value(0, SbVec3f(1, -2, 3));
  points.set1Value(1, SbVec3f(-1, 2, 0));
  YqnUtil::computeBBoxCoords(points, box);
  // Each axis is taken on its own: the smallest x and z come from the second point, the smallest y
  // from the first.
  EXPECT_EQ(box.getMin(), SbVec3f(-1, -2, 0));
  EXPECT_EQ(box.getMax(), SbVec3f(1, 2, 3));

  SoMFFloat values;
  float v[] = {3, 1, 2};
  values.setValues(0, 3, v);
  // A flag of 1 sorts downwards, giving 3, 2, 1; a flag of 0 sorts upwards.
  YqnUtil::sortMField(&values, 1);
  EXPECT_EQ(values[0], 3);
  EXPECT_EQ(values[2], 1);
  YqnUtil::sortMField(&values, 0);
  EXPECT_EQ(values[0], 1);
}

// The pointer meets the plane through the origin that faces the eye of each
// view in turn: front, from above, then an examiner's turned perspective.
TEST_F(SceneHelpers, APointerPositionMeetsThePlaneFacingEachView) {
  SoOrthographicCamera* front = new SoOrthographicCamera;
  front->ref();
  front->position.setValue(0, 0, 5);
  SoOrthographicCamera* top = new SoOrthographicCamera;
  top->ref();
  top->position.setValue(0, 5, 0);
  // A camera looks along -z until turned; -90 degrees about x makes that -y, down at the origin
  // from y = 5.
  top->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), -float(M_PI) / 2));
  SoPerspectiveCamera* turned = new SoPerspectiveCamera;
  turned->ref();
  turned->position.setValue(4, 0, 0);
  // A turn of +90 degrees about y makes the view direction -x, towards the origin from x = 4.
  turned->orientation.setValue(SbRotation(SbVec3f(0, 1, 0), float(M_PI) / 2));
  // Away from the centre (0.5, 0.5), where all three views would meet the plane at the origin and
  // a mix-up between them would not show.
  const SbVec2f at(0.7f, 0.6f);
  // The second round has the front view follow the turned one, so a plane kept from the previous
  // view would give a wrong point.
  for (int round = 0; round < 2; round++)
    for (SoCamera* camera : {(SoCamera*)front, (SoCamera*)top, (SoCamera*)turned}) {
      SCOPED_TRACE(camera->getTypeId().getName().getString());
      SbViewVolume volume = camera->getViewVolume(1.0f);
      SbLine ray;
      volume.projectPointToLine(at, ray);
      // The projection direction points from the eye into the scene; negated, it is the normal of
      // the plane facing the eye.
      SbVec3f eyeward = -volume.getProjectionDirection();
      for (int how = 0; how < 2; how++) {
        // Starts far off the plane, so a call that leaves p untouched fails the checks.
        SbVec3f p(99, 99, 99);
        if (how == 0)
          YqnUtil::projectMouse(at, volume, p);
        else
          YqnUtil::projectMouse(at, camera, p);
        // The plane passes through the origin, so a point on it has a zero dot product with the
        // normal. For the front camera, with its default height of 2, p is (0.4, 0.2, 0).
        EXPECT_NEAR(p.dot(eyeward), 0, 1e-4) << "on the plane facing the eye, " << how;
        // The plane check alone would accept a wrong spot on the plane; a zero distance to the ray
        // fixes the one point under the pointer.
        EXPECT_NEAR((ray.getClosestPoint(p) - p).length(), 0, 1e-4) << "under the pointer, " << how;
      }
    }
  front->unref();
  top->unref();
  turned->unref();
}

}  // namespace
