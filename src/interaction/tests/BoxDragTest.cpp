// The box manipulator in a render area on the test display, driven by real
// pointer drags (xdotool): a button-2 rectangle selects points, a button-1
// drag on the box moves them, and one undo step puts them back.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "YqtBoxManip.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqtUtil.h"
#include "YqxGrid.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/XEvents.h"

namespace {

int xdo(std::vector<std::string> args) {
  tvtest::ProgramRun run;
  run.program = "xdotool";
  run.args = std::move(args);
  return tvtest::run(run).status;
}

TEST(BoxDrag, RectangleThenDragMovesThePointsAsOneUndoStep) {
  // A display of its own: the drags move the pointer.
  static PrivateDisplay server;
  ASSERT_TRUE(server.ok()) << "Xvfb could not be started";
  Widget top = SoXt::init("boxdrag", "BoxDrag");
  ASSERT_NE(top, nullptr);
  SoNodeKit::init();
  SoInteraction::init();
  // Open Inventor's own classes must be registered before the manipulators that build on them.
  YqtUtil::init();
  YqtUndo::init(nullptr);
  XtAppContext app = SoXt::getAppContext();

  SoSeparator* root = new SoSeparator;
  // Keeps the scene alive until the unref at the end, whatever the render area does with its own
  // reference.
  root->ref();
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  camera->position.setValue(0, 0, 10);
  camera->height = 4;
  root->addChild(camera);
  SoSeparator* branch = new SoSeparator;
  root->addChild(branch);
  SoCoordinate3* coords = new SoCoordinate3;
  // The camera shows 4 units over 200 pixels, so a unit is 50 pixels and the origin lies at pixel
  // (100, 100). The points are drawn at (50, 50), (150, 50) and (150, 150).
  const SbVec3f points[3] = {SbVec3f(-1, -1, 0), SbVec3f(1, -1, 0), SbVec3f(1, 1, 0)};
  coords->point.setValues(0, 3, points);
  YqtBoxManip* manip = new YqtBoxManip(root, coords, nullptr, 0, 1, 1);
  branch->addChild(manip);

  SoXtRenderArea* area = new SoXtRenderArea(top);
  area->setSceneGraph(root);
  area->setSize(SbVec2s(200, 200));
  area->show();
  SoXt::show(top);
  tvtest::processEvents(app, 800);

  // Scene pixel (x, y up) to screen position.
  Display* display = XtDisplay(top);
  // X counts y from the top, hence 200 - y: scene pixel (40, 40) is (40, 160) in the window before
  // it is translated to the screen.
  auto screen = [&](int x, int y) {
    int sx = 0, sy = 0;
    Window child;
    XTranslateCoordinates(display, XtWindow(area->getNormalWidget()), DefaultRootWindow(display), x,
                          200 - y, &sx, &sy, &child);
    return std::vector<std::string>{std::to_string(sx), std::to_string(sy)};
  };
  // Moves in four equal steps and handles events after each, so the manipulator sees real motion
  // with the button held. From x 40 to 160 the pointer stops at 70, 100, 130 and 160, plus the
  // window's offset.
  auto drag = [&](int button, int x0, int y0, int x1, int y1) {
    std::vector<std::string> a = screen(x0, y0), b = screen(x1, y1);
    ASSERT_EQ(xdo({"mousemove", "--sync", a[0], a[1]}), 0);
    tvtest::processEvents(app, 100);
    xdo({"mousedown", std::to_string(button)});
    tvtest::processEvents(app, 100);
    for (int step = 1; step <= 4; step++) {
      xdo({"mousemove", std::to_string(std::stoi(a[0]) + (std::stoi(b[0]) - std::stoi(a[0])) * step / 4),
           std::to_string(std::stoi(a[1]) + (std::stoi(b[1]) - std::stoi(a[1])) * step / 4)});
      tvtest::processEvents(app, 60);
    }
    xdo({"mouseup", std::to_string(button)});
    tvtest::processEvents(app, 200);
  };

  YqxGrid::_sSnapToGrid = 0;
  // The rectangle spans x 40 to 160 and y 40 to 60, which leaves out the third point at (150,
  // 150).
  drag(2, 40, 40, 160, 60);  // around the two lower points
  ASSERT_EQ(manip->getSelection().getNum(), 2);
  ASSERT_TRUE(manip->isBoxManipAttached());
  drag(1, 70, 50, 90, 70);  // on the box's face, beside its middle knob
  // The drag of 20 pixels each way is 0.4 units, so (-1, -1) goes to (-0.6, -0.6). The tolerance
  // of 0.03 is one and a half pixels.
  EXPECT_TRUE(coords->point[0].equals(SbVec3f(-0.6f, -0.6f, 0), 0.03f))
      << coords->point[0][0] << " " << coords->point[0][1];
  EXPECT_TRUE(coords->point[1].equals(SbVec3f(1.4f, -0.6f, 0), 0.03f));
  EXPECT_EQ(coords->point[2], SbVec3f(1, 1, 0));
  ASSERT_EQ(YqtUndo::getList(1)->size(), 1u);
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Move vertices");
  YqtUndo::undo(1);
  // Compared exactly, unlike after the drag: undo has to bring back the old coordinates
  // themselves, not a rounded move in reverse.
  EXPECT_EQ(coords->point[0], SbVec3f(-1, -1, 0));
  EXPECT_EQ(coords->point[1], SbVec3f(1, -1, 0));

  // The render area goes before the test gives up its own hold on the scene.
  delete area;
  root->unref();
  YqtUndo::close();
}

}  // namespace
