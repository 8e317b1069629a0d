// The slice plane dragged by real pointer drags (xdotool) in the modeller's
// own view: Model > Slice with automatic update, the plane's base pulled onto
// the cube's middle cuts it there, and Edit > Undo puts the cube back.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "ViewPointer.h"
#include "YqcCommands.h"
#include "YqcPlaneDialogs.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqsSlice.h"
#include "YqtPlaneManip.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Goes through the indices rather than the points, so a point that no face uses does not count.
// Negative indices only end a strip. With no faces the result is -1e9; the whole cube gives 0.5.
float highestX(SoSeparatorKit* kit) {
  const SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  const SoMFInt32& index = ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex;
  float high = -1e9f;
  for (int i = 0; i < index.getNum(); i++)
    if (index[i] >= 0) high = std::max(high, points[index[i]][0]);
  return high;
}

TEST(SlicePlaneDrag, DraggingThePlanesBaseInAViewCutsThereAndUndoRestores) {
  static PrivateDisplay display;
  ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
  tvtest::ScratchDir scratch;
  useTestInstallation(scratch);
  XtAppContext app = startTarvo();

  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  points.setNum(8);
  // The bits of i choose the corner: bit 0 gives x, bit 1 y and bit 2 z. For example, 5 is binary
  // 101, which gives (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; i++) points.set1Value(i, i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
  // Twelve triangles, two for each side of the cube, each a strip of its own: three indices and a
  // -1, so 12 * 4 = 48.
  static const int32_t faces[48] = {0, 2, 1, -1, 1, 2, 3, -1, 4, 5, 6, -1, 5, 7, 6, -1, 0, 1, 4, -1, 1, 5, 4, -1,
                                    2, 6, 3, -1, 3, 6, 7, -1, 0, 4, 2, -1, 2, 4, 6, -1, 1, 3, 5, -1, 3, 7, 5, -1};
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  shape->coordIndex.setValues(0, 48, faces);
  kit->setPart("shape", shape);
  YQM_MAIN.projectMgr->addObj(kit, "cube", nullptr);
  YQM_MAIN.projectMgr->selectObj(kit);

  YqxViewer* view = YQM_MAIN.mainWindow->getViewer();
  ASSERT_NE(view, nullptr);
  // Seen from the front, x runs across the screen, so a level pointer drag moves the plane along
  // x.
  view->setViewer(YqxViewer::FRONT);
  // With snapping on, the plane could stop at a grid step instead of where the pointer lets go.
  YqxGrid::setSnapToGrid(0);
  YqcChiselerSlice(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 200);
  EXPECT_FALSE(view->isViewing()) << "the plane can be picked in the view";
  ASSERT_NE(YqcChiselSliceGetDialog(), nullptr);
  XmToggleButtonSetState(yqiSliceAutomaticUpdate, True, True);
  // Has to come before any screen position is worked out: moving the camera later would make from
  // and to point elsewhere.
  view->viewAll(0.3f, YqxViewer::CURRENT);
  tvtest::processEvents(app, 500);
  YqsSlice* slice = YqmToolMgr::toolOf<YqsSlice>(YqmToolMgr::SLICE);
  YqtPlaneManip* plane = slice->getPlaneManip();
  ASSERT_NE(plane, nullptr);
  EXPECT_FLOAT_EQ(highestX(kit), 0.5f) << "the first plane lies beside the cube";

  ViewPointer pointer(view);
  ASSERT_TRUE(pointer.ok());
  tvtest::processEvents(app, 300);
  SbVec3f base = plane->getLine()->point[0];
  // The target keeps the y and z of the base and sets x to 0, the middle of a cube that reaches
  // from -0.5 to 0.5.
  std::vector<int> from = pointer.at(base), to = pointer.at(SbVec3f(0, base[1], base[2]));
  ASSERT_GT(from[0], to[0]);
  ASSERT_EQ(pointer.moveTo(base), 0);
  tvtest::processEvents(app, 200);
  xdo({"mousedown", "1"});
  tvtest::processEvents(app, 200);
  // Moves in quarters, handling events after each so that the drag is followed along the way. From
  // 400 to 200 the stops are 350, 300, 250 and 200; multiplying before dividing makes the last one
  // exactly the target.
  for (int step = 1; step <= 4; step++) {
    xdo({"mousemove", std::to_string(from[0] + (to[0] - from[0]) * step / 4), std::to_string(from[1])});
    tvtest::processEvents(app, 100);
  }
  xdo({"mouseup", "1"});
  tvtest::processEvents(app, 300);

  // Pointer positions are whole pixels, so the plane lands near 0 rather than on it.
  EXPECT_NEAR(plane->getPlane().getDistanceFromOrigin(), 0.0f, 0.03f);
  EXPECT_NEAR(highestX(kit), 0.0f, 0.03f) << "cut where the plane was let go";
  ASSERT_NE(YqtUndo::getData(1, -1), nullptr);
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Slice");
  // Undone while the slice tool is still open; cancelling comes only after the check, so the
  // cube's return is due to the undo alone.
  YqcUndo(yqiEditUndo, nullptr, nullptr);
  EXPECT_FLOAT_EQ(highestX(kit), 0.5f) << "Edit > Undo puts the cube back";
  YqcChiselCancelSlice(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
}

}  // namespace
