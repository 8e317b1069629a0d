// The transform tool, the Euler angles of its window, the complexity,
// anchor and animation controller tools and the operation base on a project of their own (the window
// itself is tested with the interface).
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "YqkController.h"
#include "YqmAnchor.h"
#include "YqnControllerKit.h"
#include "YqmMain.h"
#include "YqmOperation.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmStatistics.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqmXYZText.h"
#include "SceneTestSetup.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnFullPath.h"
#include "YqtLazyTransformerManip.h"
#include "YqtManipList.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqtUtil.h"
#include "YqxGrid.h"
#include "tvtest/ScratchDir.h"

namespace {

TEST(EulerAngles, RoundTripsAndNearestForms) {
  const struct { float in[3], previous[3], out[3]; } cases[] = {
      {{30, 40, 50}, {30, 40, 50}, {30, 40, 50}},
      // At 90 degrees about y the first and third angles merge; z reads 0.
      {{0, 90, 30}, {0, 90, 30}, {30, 90, 0}},
      // Continuity past 180 degrees.
      {{190, 0, 0}, {170, 0, 0}, {190, 0, 0}},
      // The second form (x + 180, 180 - y, z + 180) when it lies nearer.
      {{10, 20, 30}, {190, 160, 210}, {190, 160, 210}},
  };
  for (const auto& c : cases) {
    SbMatrix m;
    float x = c.in[0], y = c.in[1], z = c.in[2];
    exportValuesToInventor(x, y, z, nullptr, &m);
    float a = c.previous[0], b = c.previous[1], d = c.previous[2];
    YqmTransform::getEulerXform(nullptr, &m, a, b, d, 1);
    EXPECT_NEAR(a, c.out[0], 0.02) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    EXPECT_NEAR(b, c.out[1], 0.02);
    EXPECT_NEAR(d, c.out[2], 0.02);
  }
  // Without a rotation the angles stay; rounding for display is toward zero
  // after adding one half.
  float a = 1, b = 2, d = 3;
  importValuesFromInventor(nullptr, nullptr, a, b, d);
  EXPECT_EQ(a + b + d, 6);
  SbMatrix m;
  float x = 12.346f, y = 0, z = 0;
  exportValuesToInventor(x, y, z, nullptr, &m);
  a = 12.346f, b = 0, d = 0;
  YqmTransform::getEulerXform(nullptr, &m, a, b, d, 1);
  EXPECT_FLOAT_EQ(a, 12.35f);
}

class Tools : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    if (HasFatalFailure()) return;
    tool = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
  }
  void TearDown() override {
    ProjectFixture::TearDown();
    YqxGrid::_sNumSubDivs = 10;
  }
  // A box of the given size (a cube shape) at the origin.
  YqnTarvoKit* box(const char* name, float size = 1.0f) {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
    SoCube* cube = new SoCube;
    cube->width = cube->height = cube->depth = size;
    kit->setPart("shape", cube);
    manager->addObj(kit, name, nullptr);
    return kit;
  }
  SoTransform* xformOf(YqnTarvoKit* kit) { return (SoTransform*)kit->getPart("transform", TRUE); }
  std::string undoLabel() {
    YqtUndoData* step = YqtUndo::getData(1, -1);
    return step && step->label ? step->label : "";
  }
  YqmTransform* tool = nullptr;
};

TEST_F(Tools, SelectedObjectsGetTheManipulatorOfTheHighlightMode) {
  YqnTarvoKit* a = box("a");
  manager->selectObj(a);
  EXPECT_TRUE(xformOf(a)->isOfType(SoTransformerManip::getClassTypeId()));
  EXPECT_EQ(tool->getManipList()->getLength(), 1);
  tool->setSelectHilite(YqmTransform::BOX);
  EXPECT_FALSE(xformOf(a)->isOfType(SoTransformManip::getClassTypeId()));
  manager->deselectAll();
  manager->selectObj(a);
  EXPECT_EQ(tool->getManipList()->getLength(), 1) << "an entry without manipulator";
  EXPECT_EQ(tool->getManipList()->get(0)->manip, nullptr);
  tool->setSelectHilite(YqmTransform::TRACKBALL);
  EXPECT_TRUE(xformOf(a)->isOfType(SoTrackballManip::getClassTypeId()));
  manager->deselectAll();
  EXPECT_EQ(tool->getManipList()->getLength(), 0);
  EXPECT_FALSE(xformOf(a)->isOfType(SoTransformManip::getClassTypeId()));
}

// However its manipulator goes, an object is freed once it leaves the scene:
// the surround scale that sizes the handles keeps nothing of it, also when
// it finds nothing to surround (a spline surface without patches).
TEST_F(Tools, AnObjectThatHadAManipulatorIsFreedOnceItLeaves) {
  // As Tarvo opens it: a spline surface that names patches it does not
  // hold, which has nothing to surround.
  auto patchless = [this] {
    std::string scene = dir.file("patchless.iv");
    tvtest::writeFile(scene,
                      "#Inventor V2.1 ascii\n\n"
                      "YqnSplineSurfSetKit { type 3 pieceIx [ 0 ] numSurfU [ 2 ] numSurfV [ 1 ] }\n");
    EXPECT_EQ(manager->loadFile(scene.c_str(), 0, nullptr, 0), 1);
    YqnTarvoKit* kit = manager->getSelectedObj(-1);
    manager->deselectAll();
    return kit;
  };
  auto surface = [] {
    YqnTarvoKit* kit = addSelectedSplinePatch();
    YQM_MAIN.projectMgr->deselectAll();
    return kit;
  };
  const struct {
    const char* object;
    std::function<YqnTarvoKit*()> make;
  } objects[] = {{"cube", [this] { return box("cube"); }}, {"spline surface", surface}, {"patchless surface", patchless}};
  const struct {
    const char* how;
    YqmTransform::SelectHilite hilite;
    bool all;  // Select All of two: the second gets a lazy manipulator
  } selections[] = {{"transformer", YqmTransform::MANIP, false},
                    {"trackball", YqmTransform::TRACKBALL, false},
                    {"Select All", YqmTransform::MANIP, true}};
  for (const auto& object : objects)
    for (const auto& selection : selections)
      for (bool closing : {false, true}) {
        SCOPED_TRACE(std::string(object.object) + ", " + selection.how + (closing ? ", project closed" : ", deleted"));
        tool->setSelectHilite(selection.hilite);
        std::vector<YqnTarvoKit*> kits = {object.make()};
        if (selection.all) kits.push_back(object.make());
        for (YqnTarvoKit* kit : kits) kit->ref();
        if (selection.all)
          manager->selectAll();
        else
          manager->selectObj(kits[0]);
        ASSERT_TRUE(xformOf(kits.back())->isOfType(SoTransformManip::getClassTypeId()));
        // Drawn once: the handles are sized.
        SoGetBoundingBoxAction measure(SbViewportRegion(100, 100));
        measure.apply(manager->getSceneRoot());
        if (closing) {
          ASSERT_EQ(manager->newProject(nullptr, 0), 1);
        } else {
          manager->deselectAll();
          for (YqnTarvoKit* kit : kits) manager->removeObj(kit, nullptr, 1);
        }
        YqtUndo::reset(1);
        for (YqnTarvoKit* kit : kits) {
          EXPECT_EQ(kit->getRefCount(), 1) << "held by the scene or the transform tool";
          kit->unref();
        }
      }
}

// A cube that counts how often a bounding box is asked of it.
int boxesAsked = 0;
class CountingCube : public SoCube {
 public:
  void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override {
    boxesAsked++;
    SoCube::computeBBox(action, box, center);
  }
};

// Select All puts a manipulator on each object and sizes it from that
// object alone: the boxes asked grow with the objects, not with their square.
TEST_F(Tools, SelectAllSizesEachManipulatorFromItsOwnObject) {
  auto boxesForSelectAll = [&](int count) {
    manager->deselectAll();
    SoSwitch* objects = manager->getObjectsSwitch();
    while (objects->getNumChildren() < count) {
      YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
      kit->setPart("shape", new CountingCube);
      manager->addObj(kit, "cube", nullptr);
    }
    boxesAsked = 0;
    manager->selectAll();
    EXPECT_EQ(tool->getManipList()->getLength(), count);
    // The entries share the selection's paths, which still end at the objects.
    for (int i = 0; i < count && i < tool->getManipList()->getLength(); i++) {
      EXPECT_EQ(manager->getSelectedObj(i), objects->getChild(i)) << i;
      EXPECT_EQ(yqnFullTail(tool->getManipList()->get(i)->path), objects->getChild(i)) << i;
      EXPECT_EQ(yqnFullTail(tool->getManipList()->get(i)->xformPath), tool->getManipList()->get(i)->manip) << i;
    }
    return boxesAsked;
  };
  int few = boxesForSelectAll(10);
  int many = boxesForSelectAll(40);
  EXPECT_GT(few, 0);
  EXPECT_LE(many, 4 * few) << few << " boxes for 10 objects";
}

// Deselect All keeps the manipulators it takes off, however many, and the
// next selection takes them back: each then sits on its new object's own
// transform and is sized from that object, as a new one would be.
TEST_F(Tools, ManipulatorsTakenOffAreTakenBackAndSizedForTheirNewObject) {
  const float sizes[] = {1, 2, 4, 8, 16, 32};
  std::vector<YqnTarvoKit*> boxes;
  for (float size : sizes) boxes.push_back(box(("sized" + std::to_string(int(size))).c_str(), size));
  auto boxSize = [](YqnTarvoKit* kit) {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(kit);
    SbVec3f low, high;
    action.getBoundingBox().getBounds(low, high);
    return high[0] - low[0];
  };
  manager->selectAll();
  std::set<SoNode*> first;
  std::vector<float> firstSizes;
  for (YqnTarvoKit* kit : boxes) {
    ASSERT_TRUE(xformOf(kit)->isOfType(SoTransformerManip::getClassTypeId()) ||
                xformOf(kit)->isOfType(YqtLazyTransformerManip::getClassTypeId()));
    first.insert(xformOf(kit));
    firstSizes.push_back(boxSize(kit));
  }
  EXPECT_GT(firstSizes.back(), 16 * firstSizes.front());
  manager->deselectAll();
  for (YqnTarvoKit* kit : boxes) EXPECT_FALSE(xformOf(kit)->isOfType(SoTransformManip::getClassTypeId()));
  // One by one from the last: each object gets another object's manipulator.
  for (size_t i = boxes.size(); i-- > 0;) manager->selectObj(boxes[i]);
  std::set<SoNode*> again;
  for (size_t i = 0; i < boxes.size(); i++) {
    again.insert(xformOf(boxes[i]));
    EXPECT_FLOAT_EQ(boxSize(boxes[i]), firstSizes[i]) << "object of size " << sizes[i];
  }
  EXPECT_EQ(again, first) << "manipulators built again";
  EXPECT_EQ(tool->getManipList()->getLength(), (int)boxes.size());
}

// Every node under a manipulator.
std::set<SoNode*> nodesUnder(SoNode* root) {
  std::set<SoNode*> nodes;
  std::vector<SoNode*> todo{root};
  while (!todo.empty()) {
    SoNode* node = todo.back();
    todo.pop_back();
    if (!nodes.insert(node).second) continue;
    if (SoChildList* children = node->getChildren())
      for (int i = 0; i < children->getLength(); i++) todo.push_back((*children)[i]);
  }
  return nodes;
}

// Each name in a manipulator and how many nodes carry it.
std::map<std::string, int> namesUnder(SoNode* root) {
  std::map<std::string, int> names;
  for (SoNode* node : nodesUnder(root)) {
    if (node->getName().getLength() == 0) continue;
    SoNodeList named;
    names[node->getName().getString()] = SoNode::getByName(node->getName(), named);
  }
  return names;
}

// The parts a new manipulator copies from the dragger's resources lose
// their names, so that many manipulators leave Inventor's name tables as
// they were; the resources keep theirs.
TEST_F(Tools, ManipulatorsAddNoNamedNodes) {
  for (int trackball = 0; trackball < 2; trackball++) {
    SCOPED_TRACE(trackball ? "trackball" : "transformer");
    tool->setSelectHilite(trackball ? YqmTransform::TRACKBALL : YqmTransform::MANIP);
    std::vector<YqnTarvoKit*> boxes;
    for (int i = 0; i < 4; i++) boxes.push_back(box(("named" + std::to_string(trackball * 4 + i)).c_str()));
    manager->deselectAll();
    manager->selectObj(boxes[0]);
    SoNode* first = xformOf(boxes[0]);
    ASSERT_TRUE(first->isOfType(SoTransformManip::getClassTypeId()));
    std::map<std::string, int> before = namesUnder(first);
    ASSERT_FALSE(before.empty()) << "the resources keep their names";
    for (int i = 1; i < 4; i++) manager->selectObj(boxes[i]);
    ASSERT_EQ(tool->getManipList()->getLength(), 4);
    std::map<std::string, int> after = namesUnder(xformOf(boxes[3]));
    after.erase("Tarvo_Manip");
    before.erase("Tarvo_Manip");
    EXPECT_EQ(after, before);
    manager->deselectAll();
  }
}

// A manipulator's own separators build no render caches (drawing many new
// manipulators compiled display lists for each); the resources that every
// manipulator of its kind shares are left as they were.
TEST_F(Tools, ManipulatorsOwnSeparatorsDrawWithoutCaches) {
  for (int trackball = 0; trackball < 2; trackball++) {
    SCOPED_TRACE(trackball ? "trackball" : "transformer");
    tool->setSelectHilite(trackball ? YqmTransform::TRACKBALL : YqmTransform::MANIP);
    YqnTarvoKit* one = box(("cached" + std::to_string(trackball * 2)).c_str());
    YqnTarvoKit* other = box(("cached" + std::to_string(trackball * 2 + 1)).c_str());
    manager->deselectAll();
    manager->selectObj(one);
    manager->selectObj(other);
    ASSERT_EQ(tool->getManipList()->getLength(), 2);
    std::set<SoNode*> first = nodesUnder(xformOf(one)), second = nodesUnder(xformOf(other));
    int own = 0, sharedCaching = 0;
    for (SoNode* node : second) {
      if (!node->isOfType(SoSeparator::getClassTypeId())) continue;
      int value = ((SoSeparator*)node)->renderCaching.getValue();
      if (first.count(node)) {
        if (value != SoSeparator::OFF) sharedCaching++;
      } else {
        own++;
        EXPECT_EQ(value, SoSeparator::OFF) << node->getTypeId().getName().getString();
      }
    }
    EXPECT_GT(own, 0);
    EXPECT_GT(sharedCaching, 0) << "the resources keep their caches";
    manager->deselectAll();
  }
}

// One selection after another reuses the manipulator taken off the last
// object: it must take the new object's values and size, and leave the
// last object a plain transform of its own values.
TEST_F(Tools, AManipulatorTakenOffOneObjectFitsTheNextOne) {
  YqnTarvoKit* big = box("big", 4);
  YqnTarvoKit* small = box("small", 1);
  xformOf(big)->translation.setValue(5, 0, 0);
  xformOf(small)->translation.setValue(-3, 1, 0);
  auto width = [&](YqnTarvoKit* kit) {
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(kit);
    SbVec3f low, high;
    box.getBoundingBox().getBounds(low, high);
    return high[0] - low[0];
  };
  manager->selectObj(small);
  float alone = width(small);  // the cube with its own manipulator around it
  manager->deselectAll();
  manager->selectObj(big);
  SoTransform* used = xformOf(big);
  manager->deselectAll();
  manager->selectObj(small);
  ASSERT_TRUE(xformOf(small)->isOfType(SoTransformerManip::getClassTypeId()));
  EXPECT_EQ(xformOf(small), used);
  EXPECT_EQ(xformOf(small)->translation.getValue(), SbVec3f(-3, 1, 0));
  EXPECT_FALSE(xformOf(big)->isOfType(SoTransformManip::getClassTypeId()));
  EXPECT_EQ(xformOf(big)->translation.getValue(), SbVec3f(5, 0, 0));
  EXPECT_NEAR(width(small), alone, 0.01f) << "sized from the object it was on before";
  // Moving it moves this object and is undone as one step.
  SoPath* path = tool->getManipList()->get(0)->xformPath;
  tool->manipStart(path);
  xformOf(small)->translation.setValue(0, 0, 2);
  tool->manipMotion(path);
  tool->manipFinish(path);
  EXPECT_EQ(xformOf(big)->translation.getValue(), SbVec3f(5, 0, 0));
  YqtUndo::undo(1);
  EXPECT_EQ(xformOf(small)->translation.getValue(), SbVec3f(-3, 1, 0));
}

TEST_F(Tools, TypedScaleAndSizeFollowUniformAndRefuseDivisionByZero) {
  YqnTarvoKit* a = box("a", 2.5f);
  tool->setSelectHilite(YqmTransform::BOX);  // plain transforms take any scale
  manager->selectObj(a);
  tool->activate();
  tool->setType(YqmTransform::SCALE);
  xformOf(a)->scaleFactor.setValue(1, 2, 4);
  tool->setUniform(1);
  tool->setValue(0, 2);
  EXPECT_EQ(xformOf(a)->scaleFactor.getValue(), SbVec3f(2, 4, 8));
  tool->setUniform(0);
  xformOf(a)->scaleFactor.setValue(1, 2, 4);
  tool->setValue(0, 2);
  EXPECT_EQ(xformOf(a)->scaleFactor.getValue(), SbVec3f(2, 2, 4));

  // An old value of 0 under uniform scaling gives no ratio: nothing changes.
  tool->setUniform(1);
  xformOf(a)->scaleFactor.setValue(0, 2, 4);
  tool->setValue(0, 3);
  EXPECT_EQ(xformOf(a)->scaleFactor.getValue(), SbVec3f(0, 2, 4));

  // Global size: 5 along x for a global x size of 2.5 doubles the x scale;
  // a flat axis cannot be sized.
  tool->setUniform(0);
  xformOf(a)->scaleFactor.setValue(1, 1, 1);
  tool->setType(YqmTransform::SIZE);
  EXPECT_NEAR(tool->getGlobalBBoxSize()[0], 2.5f, 1e-5);
  tool->setValue(0, 5);
  EXPECT_NEAR(xformOf(a)->scaleFactor.getValue()[0], 2.0f, 1e-5);
  xformOf(a)->scaleFactor.setValue(1, 0, 1);
  tool->setValue(1, 3);
  EXPECT_EQ(xformOf(a)->scaleFactor.getValue(), SbVec3f(1, 0, 1));
  tool->deactivate();
}

TEST_F(Tools, WheelsTurnInStepsAndEachEditIsOneUndoStep) {
  YqnTarvoKit* a = box("a");
  manager->selectObj(a);
  tool->activate();
  // 0.1 / 0.033421 + 0.1 gives 3 steps.
  tool->setValueWheel(0, 0.1f);
  EXPECT_NEAR(xformOf(a)->translation.getValue()[0], 0.15f, 1e-6);
  tool->setValueWheel(0, -0.1f);
  EXPECT_NEAR(xformOf(a)->translation.getValue()[0], 0.0f, 1e-6);
  tool->setType(YqmTransform::SCALE);
  tool->setUniform(0);
  tool->setValueWheel(1, 0.1f);
  EXPECT_NEAR(xformOf(a)->scaleFactor.getValue()[1], 1.03f, 1e-6);

  tool->setType(YqmTransform::TRANSLATE);
  tool->setValue(2, 7);
  EXPECT_EQ(undoLabel(), "Transform Object");
  YqtUndo::undo(1);
  EXPECT_NEAR(xformOf(a)->translation.getValue()[2], 0.0f, 1e-6);
  YqtUndo::undo(0);
  EXPECT_NEAR(xformOf(a)->translation.getValue()[2], 7.0f, 1e-6);

  // Reset in rotate keeps the translation; its undo brings the rotation back.
  tool->setType(YqmTransform::ROTATE);
  SbRotation turned(SbVec3f(1, 0, 0), 0.5f);
  xformOf(a)->rotation.setValue(turned);
  tool->reset();
  EXPECT_EQ(undoLabel(), "Transform");
  EXPECT_TRUE(xformOf(a)->rotation.getValue().equals(SbRotation::identity(), 1e-6));
  EXPECT_NEAR(xformOf(a)->translation.getValue()[2], 7.0f, 1e-6);
  YqtUndo::undo(1);
  EXPECT_TRUE(xformOf(a)->rotation.getValue().equals(turned, 1e-5));

  // Copy and paste carry all values.
  tool->copy();
  xformOf(a)->translation.setValue(0, 0, 0);
  tool->paste();
  EXPECT_NEAR(xformOf(a)->translation.getValue()[2], 7.0f, 1e-6);
  tool->deactivate();
}

TEST_F(Tools, DraggingTogetherMovesTheOthersAndSnapToGridLandsTheLeadingFace) {
  YqnTarvoKit* a = box("a");
  YqnTarvoKit* b = box("b");
  manager->selectObj(a);
  manager->selectObj(b);
  ASSERT_EQ(tool->getManipList()->getLength(), 2);
  SoPath* pathA = tool->getManipList()->get(0)->xformPath;
  tool->setMode(YqmTransform::TOGETHER);
  tool->manipStart(pathA);
  xformOf(a)->translation.setValue(1, 2, 0);
  tool->manipMotion(pathA);
  tool->manipFinish(pathA);
  EXPECT_EQ(xformOf(b)->translation.getValue(), SbVec3f(1, 2, 0));
  YqtUndo::undo(1);
  EXPECT_EQ(xformOf(a)->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(xformOf(b)->translation.getValue(), SbVec3f(0, 0, 0));

  // A grid step of 1: the box's leading face dragged to x = 2.3 snaps to 2.
  manager->deselectAll();
  manager->selectObj(a);
  pathA = tool->getManipList()->get(0)->xformPath;
  YqxGrid::_sNumSubDivs = 1;
  tool->setMode(YqmTransform::SNAP_GRID);
  tool->manipStart(pathA);
  xformOf(a)->translation.setValue(1.8f, 0, 0);
  tool->manipMotion(pathA);
  tool->manipFinish(pathA);
  EXPECT_NEAR(xformOf(a)->translation.getValue()[0], 1.5f, 1e-5);
}

TEST_F(Tools, ANumericEntryLinkIsATargetOfItsOwn) {
  YqmXYZText link(1, 1, 0, nullptr);
  EXPECT_STREQ(link.label, "Vertex");
  tool->activate();
  SbVec3f at(1, 2, 3);
  link.setValue(&at, nullptr, nullptr);
  EXPECT_EQ(tool->getTargetKind(), YqmTransform::VERTEX);
  struct Seen { SbVec3f t; int calls = 0; } seen;
  link.setCallback([](void* d, SoTransform* t) {
    ((Seen*)d)->t = t->translation.getValue();
    ((Seen*)d)->calls++;
  }, &seen);
  tool->setValue(0, 5);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.t, SbVec3f(5, 2, 3));
  EXPECT_EQ(undoLabel(), "Transform Vertex");
  tool->deactivate();
}

TEST_F(Tools, ComplexityRefusesACountOfNothing) {
  box("a");
  YqmStatistics* stats = YqmToolMgr::toolOf<YqmStatistics>(YqmToolMgr::STATISTICS);
  stats->activate();
  EXPECT_EQ(stats->getTriangles(), 12) << "the whole scene when nothing is selected";
  manager->selectObj("a");
  for (float wanted : {0.0f, -3.0f, 0.5f, NAN}) {
    EXPECT_EQ(stats->change(wanted), 0);
    EXPECT_EQ(YqtUndo::getData(1, -1), nullptr) << wanted;
  }
  stats->change(6.0f);
  EXPECT_EQ(undoLabel(), "Change Complexity");
  stats->deactivate();
}

TEST_F(Tools, AnAnchorWithAURLIsSavedAndAnEmptyOneRemoved) {
  YqnTarvoKit* linked = box("linked");
  YqnTarvoKit* plain = box("plain");
  YqmAnchor* anchor = YqmToolMgr::toolOf<YqmAnchor>(YqmToolMgr::ANCHOR);
  manager->selectObj(linked);
  anchor->activate();
  ASSERT_NE(anchor->getAnchor(), nullptr);
  EXPECT_STREQ(anchor->getURL(), "http://");
  anchor->setURL("http://example.org/page.html");
  anchor->setDescription("A page");
  manager->deselectAll();
  EXPECT_NE(linked->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);

  manager->selectObj(plain);
  EXPECT_NE(plain->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);
  manager->deselectAll();
  EXPECT_EQ(plain->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);
  anchor->deactivate();

  std::string file = dir.file("anchor.iv");
  ASSERT_EQ(manager->saveSceneFile(file.c_str(), 0, 0, 0), 1);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  size_t at = scene.find("DEF linked");
  ASSERT_NE(at, std::string::npos);
  size_t www = scene.find("WWWAnchor", at);
  ASSERT_NE(www, std::string::npos);
  EXPECT_LT(www, scene.find("DEF plain"));
  EXPECT_NE(scene.find("http://example.org/page.html", www), std::string::npos);
}

class TestOperation : public YqmPlaneOperation {
 public:
  explicit TestOperation(SoSelection* s) : YqmPlaneOperation(s) {}
};

// An operation that starts a new, empty object of its own.
class NewObjectOperation : public YqmOperation {
 public:
  explicit NewObjectOperation(SoSelection* s) : YqmOperation(s, 0) {}
  void activateOp(SoNode* given) override {
    seen = given;
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
    ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point.setNum(0);
    create("Faces", kit, 1);
    object = kit;
  }
  SoNode* seen = nullptr;
};

TEST_F(Tools, AnOperationDropsTheEmptyObjectItStartedAndKeepsAFilledOne) {
  NewObjectOperation op(manager->getSelection());
  ASSERT_EQ(op.activate(), 1) << "no selection needed";
  EXPECT_EQ(op.seen, nullptr);
  ASSERT_NE(manager->getObj("Faces001"), nullptr);
  op.deactivate(0);
  EXPECT_EQ(manager->getObj("Faces001"), nullptr) << "an empty object is not kept";

  ASSERT_EQ(op.activate(), 1);
  SoSeparatorKit* kit = manager->getObj("Faces002");
  ASSERT_NE(kit, nullptr);
  ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point.set1Value(0, SbVec3f(1, 2, 3));
  op.deactivate(0);
  EXPECT_EQ(manager->getObj("Faces002"), kit);
  EXPECT_EQ(manager->getNumSelected(), 1) << "the new object ends selected";
  EXPECT_EQ(manager->getSelectedObj(0), kit);
}

TEST_F(Tools, OperationsNameNewObjectsAndPlaceDefaultPlanes) {
  TestOperation op(manager->getSelection()), other(manager->getSelection());
  EXPECT_STREQ(op.createObjectName("Faces"), "Faces001");
  EXPECT_STREQ(op.createObjectName("Faces"), "Faces002");
  EXPECT_STREQ(op.createObjectName("Lines"), "Lines001");
  EXPECT_STREQ(other.createObjectName("Faces"), "Faces001");

  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  ASSERT_EQ(op.create("Faces", kit, 1), 1);
  EXPECT_STREQ(YqnUtil::getName(kit), "Faces003");
  EXPECT_EQ(undoLabel(), "Create Object");
  YqtUndo::undo(1);
  EXPECT_EQ(manager->getObj("Faces003"), nullptr);

  SoMFVec3f points;
  points.set1Value(0, SbVec3f(0, 0, 0));
  points.set1Value(1, SbVec3f(2, 4, 6));
  op.setPlaneParam(&points, nullptr, 0.75f);
  SbPlane top = op.getDefaultPlane(YqmPlaneOperation::TOP);
  EXPECT_EQ(top.getNormal(), SbVec3f(0, 1, 0));
  EXPECT_FLOAT_EQ(top.getDistanceFromOrigin(), 5.0f);
  SbPlane bottom = op.getDefaultPlane(YqmPlaneOperation::BOTTOM);
  EXPECT_EQ(bottom.getNormal(), SbVec3f(0, -1, 0));
  EXPECT_FLOAT_EQ(bottom.getDistanceFromOrigin(), 1.0f);
  op.getFlipPlane();
  SbPlane twice = op.getFlipPlane();
  EXPECT_EQ(twice.getNormal(), bottom.getNormal());
  EXPECT_FLOAT_EQ(twice.getDistanceFromOrigin(), bottom.getDistanceFromOrigin());

  // Auto update off: no plane callback, but update() calls both.
  int calls = 0;
  op.setPlaneCB(&calls, [](void* d, const SbPlane&) { (*(int*)d)++; },
                [](void* d, const SbPlane&) { (*(int*)d) += 10; });
  op.setAutoUpdate(0);
  op.setDefaultPosition(YqmPlaneOperation::FRONT);
  EXPECT_EQ(calls, 0);
  op.update();
  EXPECT_EQ(calls, 11);
}

// The project's new scene hands its controller kit to the controller tool;
// dragging the time line moves the kit's position, and closing the tool
// stops playing.
TEST_F(Tools, TheControllerToolDrivesTheScenesControllerKit) {
  YqkController* controller =
      dynamic_cast<YqkController*>(YQM_MAIN.toolMgr->getTool(YqmToolMgr::CONTROLLER));
  ASSERT_NE(controller, nullptr);
  YqnControllerKit* kit = controller->ctrlKit;
  ASSERT_NE(kit, nullptr);
  SoNode* inScene = YqnUtil::getChildByType(manager->getSceneRoot(), SoSwitch::getClassTypeId(), 0);
  ASSERT_NE(inScene, nullptr);
  EXPECT_EQ(((SoSwitch*)inScene)->getChild(0), kit);

  SoTranslate1Dragger* dragger = new SoTranslate1Dragger;
  dragger->ref();
  dragger->translation = SbVec3f(YqkController::getViewX(0.2504f), 0, 0);
  YqkController::draggerMotionCB(controller, dragger);
  EXPECT_EQ(kit->getCurrFrame(), 250);
  EXPECT_FLOAT_EQ(controller->getCurrRamp(), 0.25f);
  dragger->unref();

  EXPECT_EQ(controller->activate(), 1);
  EXPECT_EQ(controller->active, 1);
  kit->play(1);
  EXPECT_EQ(kit->getPlayState(), 1);
  EXPECT_EQ(controller->deactivate(1), 1);
  EXPECT_EQ(kit->getPlayState(), 0);
  EXPECT_EQ(controller->active, 0);
  EXPECT_FLOAT_EQ(YqkController::getRamp(YqkController::getViewX(0.6f)), 0.6f);

  // A project read back from its file hands its own controller kit over.
  kit->setTime(1, 20.0f);
  ASSERT_EQ(manager->saveSceneFile(nullptr, 0, 0, 0), 1);
  manager->restoreLastSave();
  inScene = YqnUtil::getChildByType(manager->getSceneRoot(), SoSwitch::getClassTypeId(), 0);
  ASSERT_NE(inScene, nullptr);
  ASSERT_NE(controller->ctrlKit, nullptr);
  EXPECT_NE(controller->ctrlKit, kit);
  EXPECT_EQ(((SoSwitch*)inScene)->getChild(0), controller->ctrlKit);
  EXPECT_FLOAT_EQ(controller->ctrlKit->duration.getValue(), 20.0f);
}

// A time line is found by the object's name while the view is not built.
TEST_F(Tools, TheControllerFindsTimeLinesByObjectName) {
  YqkController controller(manager->getSelection());
  SoGroup* object = new SoGroup;
  object->ref();
  object->setName("Vase");
  EXPECT_EQ(controller.addTimeLine(object, nullptr, 3), 1);
  EXPECT_EQ(controller.addTimeLine(object, nullptr, -1), 0);
  SoGroup* lines = new SoGroup;
  lines->ref();
  controller.timeLineGroup = lines;
  SoGroup* other = new SoGroup;
  other->setName("Cup_time");
  lines->addChild(other);
  EXPECT_EQ(controller.addTimeLine(object, nullptr, -1), 0);
  SoGroup* own = new SoGroup;
  own->setName("Vase_time");
  lines->addChild(own);
  EXPECT_EQ(controller.addTimeLine(object, nullptr, -1), 1);
  controller.timeLineGroup = nullptr;
  lines->unref();
  object->unref();
}

}  // namespace
