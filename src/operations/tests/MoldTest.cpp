// The mold operation and its tool on a project of its own, without the
// window: a subdivided square of faces at x = 1 facing +x, and tools made
// from the installation's primitives, moved as the dragger moves them.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "ToolRoot.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsMold.h"
#include "YqsMoldTool.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

const int kGrid = 21;  // vertices along each side of the square

class Mold : public ToolRootFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    makeRoot({"primitives", "resources", "resources/primitivesPrivate"},
             {"primitives/Sphere.object.iv", "primitives/Cube.object.iv"}, true);
    op = YqmToolMgr::toolOf<YqsMold>(YqmToolMgr::MOLD);
  }
  void TearDown() override {
    if (op->active) op->deactivate(0);
    ToolRootFixture::TearDown();
  }
  // The square y, z in [-1, 1] at x = 1, as strips of two triangles a cell.
  YqnTarvoKit* square() {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
    SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
    points.setNum(kGrid * kGrid);
    for (int j = 0; j < kGrid; j++)
      for (int i = 0; i < kGrid; i++)
        points.set1Value(j * kGrid + i, SbVec3f(1, -1 + 2.0f * i / (kGrid - 1), -1 + 2.0f * j / (kGrid - 1)));
    SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
    std::vector<int32_t> index;
    for (int j = 0; j + 1 < kGrid; j++)
      for (int i = 0; i + 1 < kGrid; i++) {
        int a = j * kGrid + i;
        for (int v : {a, a + 1, a + kGrid, -1, a + 1, a + kGrid + 1, a + kGrid, -1}) index.push_back(v);
      }
    strips->coordIndex.setValues(0, (int)index.size(), index.data());
    kit->setPart("shape", strips);
    manager->addObj(kit, "square", nullptr);
    return kit;
  }
  int mold(SoSeparatorKit* kit) {
    manager->deselectAll();
    manager->selectObj(kit);
    return op->activate();
  }
  SoTransform* place() { return (SoTransform*)op->getToolObject()->getPart("transform", TRUE); }
  // The tool's centre at p (the dragger may have moved the transform's
  // centre onto the tool's own).
  void placeAt(const SbVec3f& p) {
    place()->center.setValue(0, 0, 0);
    place()->translation = p;
  }
  SbVec3f toolCentre() {
    SbMatrix m, inverse;
    place()->getTranslationSpaceMatrix(m, inverse);
    SbVec3f c;
    m.multVecMatrix(SbVec3f(0, 0, 0), c);
    return c;
  }
  // A drag of the tool's centre through the given points, one step each.
  void drag(std::vector<SbVec3f> centres, bool release = true) {
    YqsMoldTool* tool = op->getMoldTool();
    YqsMoldTool::startCB(tool, nullptr);
    for (const SbVec3f& c : centres) {
      place()->translation = c;
      YqsMoldTool::valCB(tool, nullptr);
    }
    if (release) YqsMoldTool::finishCB(tool, nullptr);
  }
  SoMFVec3f& points(SoSeparatorKit* kit) { return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point; }
  SbColor colour() {
    return ((SoMaterial*)op->getToolObject()->getPart("appearance.material", TRUE))->diffuseColor[0];
  }
  void key(char which) {
    SoKeyboardEvent event;
    event.setKey(which == 'G' ? SoKeyboardEvent::G : SoKeyboardEvent::H);
    event.setState(SoButtonEvent::DOWN);
    SoHandleEventAction action(SbViewportRegion(100, 100));
    action.setEvent(&event);
    action.apply(manager->getSelection());
  }

  YqsMold* op = nullptr;
};

TEST_F(Mold, ASphereToolPushedAlongMinusXMovesTheVerticesItReaches) {
  YqnTarvoKit* kit = square();
  ASSERT_EQ(mold(kit), 1);
  ASSERT_NE(op->getMoldTool(), nullptr);
  EXPECT_STREQ(op->getToolName(), "Sphere");
  EXPECT_STREQ(YqnUtil::getName(op->getToolObject()), "MoldTool");
  EXPECT_EQ(colour(), SbColor(1, 1, 0)) << "yellow while hot";
  EXPECT_EQ(undoLabel(), "Mold with Tool");
  // A quarter-size sphere (radius 0.25) beside the square, moved off it.
  placeAt(SbVec3f(1.5f, 0, 0));
  SoMFVec3f before;
  before.copyFrom(points(kit));
  drag({{1.3f, 0, 0}, {1.2f, 0, 0}, {1.1f, 0, 0}}, false);
  EXPECT_EQ(colour(), SbColor(1, 0, 0)) << "red after a step that moved vertices";
  int pushed = 0;
  for (int i = 0; i < points(kit).getNum(); i++) {
    SbVec3f p = points(kit)[i], was = before[i];
    float off = std::sqrt(was[1] * was[1] + was[2] * was[2]);
    if (off > 0.26f) {
      EXPECT_EQ(p, was) << "vertex " << i << " is out of the tool's reach";
      continue;
    }
    if (p == was) continue;
    pushed++;
    EXPECT_FLOAT_EQ(p[1], was[1]) << "moved along x only";
    EXPECT_LT(p[0], 1.0f);
    EXPECT_NEAR((p - SbVec3f(1.1f, 0, 0)).length(), 0.25f, 0.02f) << "on the sphere's facing faces";
  }
  EXPECT_GE(pushed, 5);
  EXPECT_EQ(points(kit)[(kGrid / 2) * kGrid + kGrid / 2][0] < 0.9f, true) << "the centre is pushed deepest";

  // No motion changes nothing, not even the colour.
  SoMFVec3f now;
  now.copyFrom(points(kit));
  YqsMoldTool::valCB(op->getMoldTool(), nullptr);
  EXPECT_TRUE(points(kit) == now);
  EXPECT_EQ(colour(), SbColor(1, 0, 0));

  // The release cools the tool and ends the step, which restores exactly.
  YqsMoldTool::finishCB(op->getMoldTool(), nullptr);
  EXPECT_EQ(colour(), SbColor(0, 1, 1));
  EXPECT_EQ(op->getToolActive(), 0);
  YqtUndo::undo(1);
  EXPECT_TRUE(points(kit) == before);
}

TEST_F(Mold, InsideAtTheStartParallelDragsAndGlue) {
  YqnTarvoKit* kit = square();
  ASSERT_EQ(mold(kit), 1);
  SoMFVec3f start;
  start.copyFrom(points(kit));
  int centre = (kGrid / 2) * kGrid + kGrid / 2;

  // Centred on the square when the drag starts: the vertices inside stay.
  placeAt(SbVec3f(1.0f, 0, 0));
  drag({{0.95f, 0, 0}, {0.9f, 0, 0}}, false);
  EXPECT_EQ(points(kit)[centre], start[centre]);
  EXPECT_EQ(op->getMoldTool()->getStuckFaces()[centre], YqsMoldTool::INSIDE);
  // Once the tool has left them they are free again.
  placeAt(SbVec3f(0.5f, 0, 0));
  YqsMoldTool::valCB(op->getMoldTool(), nullptr);
  EXPECT_EQ(op->getMoldTool()->getStuckFaces()[centre], YqsMoldTool::FREE);
  EXPECT_TRUE(points(kit) == start);
  YqsMoldTool::finishCB(op->getMoldTool(), nullptr);

  // A cube tool pushed in, then dragged parallel to its facing side.
  op->setToolStr("Cube");
  ASSERT_STREQ(op->getToolName(), "Cube");
  placeAt(SbVec3f(1.5f, 0, 0));
  drag({{1.2f, 0, 0}, {1.15f, 0, 0}}, false);
  SoMFVec3f pushed;
  pushed.copyFrom(points(kit));
  ASSERT_NEAR(pushed[centre][0], 0.9f, 1e-3) << "on the cube's side at 1.15 - 0.25";
  placeAt(SbVec3f(1.15f, 0.05f, 0));
  YqsMoldTool::valCB(op->getMoldTool(), nullptr);
  // The side does not face a motion along it: what lies on it stays (the
  // top side sweeps on through the vertices above it).
  int onSide = 0;
  for (int i = 0; i < pushed.getNum(); i++)
    if (pushed[i] != start[i]) {
      onSide++;
      EXPECT_EQ(points(kit)[i], pushed[i]) << "vertex " << i;
    }
  EXPECT_GE(onSide, 9);
  YqsMoldTool::finishCB(op->getMoldTool(), nullptr);

  // With glue, pulling back brings the pushed vertices by the full motion.
  key('G');
  EXPECT_EQ(op->getGlue(), 1);
  key('H');
  EXPECT_EQ(op->getToolActive(), 1);
  placeAt(SbVec3f(1.5f, 0.05f, 0));
  drag({{1.05f, 0.05f, 0}}, false);
  float deep = points(kit)[centre][0];
  ASSERT_LT(deep, 0.85f);
  placeAt(SbVec3f(1.25f, 0.05f, 0));
  YqsMoldTool::valCB(op->getMoldTool(), nullptr);
  EXPECT_NEAR(points(kit)[centre][0], deep + 0.2f, 1e-4);
  key('H');
  EXPECT_EQ(op->getToolActive(), 0);
}

TEST_F(Mold, ToolNamesFallBackToASphere) {
  YqnTarvoKit* kit = square();
  ASSERT_EQ(mold(kit), 1);
  struct Case {
    const char* name;
    const char* selected;
    const char* said;
  } cases[] = {
      {"_", nullptr, "Please select an object to use as the mold tool"},
      {"_", "square", "Please select an object to use as the mold tool"},
      {"Teapot", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.selected) manager->selectObj(c.selected);
    op->setToolStr("Cube");
    ASSERT_STREQ(op->getToolName(), "Cube");
    if (c.selected) manager->selectObj(c.selected);
    op->setToolStr(c.name);
    EXPECT_STREQ(op->getToolName(), "Sphere");
    ASSERT_NE(op->getToolObject(), nullptr);
    EXPECT_NE(op->getToolObject(), kit);
    if (c.said) EXPECT_EQ(std::string(YqmError::lastMessage()), std::string(" ") + c.said);
  }
  // The new tool takes the place of the one before.
  placeAt(SbVec3f(3, 2, 1));
  op->setToolStr("Cube");
  EXPECT_TRUE(toolCentre().equals(SbVec3f(3, 2, 1), 1e-4));
}

TEST_F(Mold, WithoutASphereThereIsNoToolAndAMessageSaysWhy) {
  unlink((root + "/primitives/Sphere.object.iv").c_str());
  YqnTarvoKit* kit = square();
  ASSERT_EQ(mold(kit), 1);
  EXPECT_EQ(op->getMoldTool(), nullptr);
  EXPECT_NE(std::string(YqmError::lastMessage()).find("cannot be made"), std::string::npos);
  op->setToolStr("Teapot");
  EXPECT_EQ(op->getMoldTool(), nullptr);
  op->setToolStr("Cube");
  EXPECT_NE(op->getMoldTool(), nullptr);
}

TEST_F(Mold, UndoWithTheToolRemovedLeavesItAlone) {
  YqnTarvoKit* kit = square();
  ASSERT_EQ(mold(kit), 1);
  SoMFVec3f before;
  before.copyFrom(points(kit));
  placeAt(SbVec3f(1.5f, 0, 0));
  drag({{1.1f, 0, 0}});
  ASSERT_FALSE(points(kit) == before);
  op->setModeTool(0);
  EXPECT_EQ(op->getMoldTool(), nullptr);
  YqtUndo::undo(1);
  EXPECT_TRUE(points(kit) == before);
}

TEST_F(Mold, OtherObjectsAskAndAreConvertedToFaces) {
  YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  cube->setPart("shape", new SoCube);
  manager->addObj(cube, "box", nullptr);
  tvtest::writeFile(root + "/answer", "Cancel\n");
  EXPECT_EQ(mold(cube), 0);
  EXPECT_EQ(YqnTarvoKit::getType(manager->getObj("box")), YqnTarvoKit::PRIMITIVE);
  tvtest::writeFile(root + "/answer", "Ok\n");
  ASSERT_EQ(mold(cube), 1);
  EXPECT_EQ(YqnTarvoKit::getType(op->object), YqnTarvoKit::FACES);
  EXPECT_GT(points(op->object).getNum(), 0);

  YqnTarvoKit* lines = YqmProjectMgr::newTarvoKit(YqnTarvoKit::LINES);
  manager->addObj(lines, "lines", nullptr);
  op->deactivate(0);
  EXPECT_EQ(mold(lines), 0);
  EXPECT_NE(std::string(YqmError::lastMessage()).find("I can't get at the vertices!"), std::string::npos);
}

}  // namespace
