// The faces manipulator driven by real pointer and key events (xdotool) in
// the modeller's own view: Ctrl+clicks on four points build one face, a
// middle-button rectangle selects the faces wholly inside it, and Backspace
// deletes them.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "ViewPointer.h"
#include "YqcCommands.h"
#include "YqcFaceBuilder.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqsFaces.h"
#include "YqtFacesManip.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

std::vector<int> selectedFaces(YqtFacesManip* manip) {
  std::vector<int> out;
  const SoMFInt32& starts = manip->getSelFaceStarts();
  for (int i = 0; i < starts.getNum(); i++) out.push_back(starts[i] / 4);
  return out;
}

TEST(FacesManipDrag, CtrlClicksBuildAFaceARectangleSelectsAndBackspaceDeletes) {
  static PrivateDisplay display;
  ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
  tvtest::ScratchDir scratch;
  useTestInstallation(scratch);
  XtAppContext app = startTarvo();

  // A flat 3 x 3 grid from -1 to 1 (square (c, r) holds faces 2 (2r + c) and
  // the next), and two small corner triangles that stretch the view to +-2.
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  points.setNum(0);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) points.set1Value(points.getNum(), SbVec3f(c - 1.0f, r - 1.0f, 0));
  for (float s : {-1.0f, 1.0f}) {
    points.set1Value(points.getNum(), SbVec3f(2 * s, 2 * s, 0));
    points.set1Value(points.getNum(), SbVec3f(1.9f * s, 2 * s, 0));
    points.set1Value(points.getNum(), SbVec3f(2 * s, 1.9f * s, 0));
  }
  std::vector<int32_t> index;
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 2; c++) {
      int a = r * 3 + c;
      for (int32_t v : {a, a + 1, a + 4, -1, a, a + 4, a + 3, -1}) index.push_back(v);
    }
  for (int32_t v : {9, 11, 10, -1, 12, 13, 14, -1}) index.push_back(v);
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  shape->coordIndex.setValues(0, (int)index.size(), index.data());
  kit->setPart("shape", shape);
  YQM_MAIN.projectMgr->addObj(kit, "grid", nullptr);
  YQM_MAIN.projectMgr->selectObj(kit);
  auto faceCount = [&] { return shape->coordIndex.getNum() / 4; };

  YqxViewer* view = YQM_MAIN.mainWindow->getViewer();
  ASSERT_NE(view, nullptr);
  view->setViewer(YqxViewer::FRONT);
  YqxGrid::setSnapToGrid(0);
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 200);
  YqsFaces* faces = YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES);
  YqtFacesManip* manip = faces->getFacesManip();
  ASSERT_NE(manip, nullptr);
  EXPECT_FALSE(view->isViewing()) << "points and faces can be picked in the view";
  view->viewAll(0.3f, YqxViewer::CURRENT);
  tvtest::processEvents(app, 500);
  ASSERT_EQ(faceCount(), 10);

  ViewPointer pointer(view);
  ASSERT_TRUE(pointer.ok());
  tvtest::processEvents(app, 300);
  auto moveTo = [&](float x, float y) {
    ASSERT_EQ(pointer.moveTo(SbVec3f(x, y, 0)), 0);
    tvtest::processEvents(app, 100);
  };
  auto act = [&](std::vector<std::string> args) {
    ASSERT_EQ(xdo(std::move(args)), 0);
    tvtest::processEvents(app, 150);
  };

  // Four Ctrl+clicks beside the grid, then Ctrl let go: one face of four
  // corners, two triangles.
  const float corners[4][2] = {{1.2f, -1.8f}, {1.8f, -1.8f}, {1.8f, -1.2f}, {1.2f, -1.2f}};
  moveTo(1.5f, -1.5f);
  act({"keydown", "ctrl"});
  for (const auto& c : corners) {
    moveTo(c[0], c[1]);
    act({"click", "1"});
  }
  EXPECT_EQ(manip->getNewIndices().getNum(), 4);
  act({"keyup", "ctrl"});
  moveTo(1.5f, -1.0f);
  ASSERT_EQ(faceCount(), 12) << "the four points make one face";
  ASSERT_EQ(points.getNum(), 19);
  for (int i = 0; i < 4; i++)
    EXPECT_TRUE(points[15 + i].equals(SbVec3f(corners[i][0], corners[i][1], 0), 0.05f)) << i;

  // A middle-button rectangle round the lower-left square selects its two
  // faces only.
  moveTo(-1.2f, -1.2f);
  act({"mousedown", "2"});
  moveTo(-0.5f, -0.5f);
  moveTo(0.2f, 0.2f);
  act({"mouseup", "2"});
  EXPECT_EQ(selectedFaces(manip), (std::vector<int>{0, 1}));

  // Backspace deletes them.
  pointer.focus();
  moveTo(-0.5f, 1.5f);
  act({"key", "BackSpace"});
  EXPECT_EQ(faceCount(), 10);
  EXPECT_TRUE(selectedFaces(manip).empty());
  for (int i = 0; i < points.getNum(); i++)
    EXPECT_FALSE(points[i].equals(SbVec3f(-1, -1, 0), 1e-4f)) << "the corner no other face used is purged";
  YqcChiselCancelFaces(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
}

}  // namespace
