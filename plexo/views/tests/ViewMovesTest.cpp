// The middle button in a viewport: trackball turns, 2D zoom, and the fly
// speed per tick of a test clock.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewTesting.h"
#include "shell/Actions.h"
#include "tools/VertexTools.h"
#include "views/ViewMoves.h"

namespace {

using viewtest::ModelWindow;

long long testNow = 0;
long long TestClock() { return testNow; }

TEST_F(ModelWindow, ThirtyPixelsTurnTheModelTenDegrees) {
  MakeSquare(0);
  View *view = ViewportView(0);
  ASSERT_TRUE(view->threeDee);
  view->hasCOG = 0;
  SetWindow(Viewport[0]);
  MouseX = Viewport[0]->width / 2;
  MouseY = Viewport[0]->height / 2;
  double before[16];
  CopyMatrix(before, view->viewMatrix);
  StartViewMove(view);
  MouseX += 30;
  ViewMove(view);
  double expected[16];
  MultMatrix(before, YawMatrix(10), expected);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(view->viewMatrix[i], expected[i], 1e-9) << i;
  for (int i = 12; i < 15; ++i) EXPECT_NEAR(view->viewMatrix[i], before[i], 1e-9) << i;
  // Every pass starts again from the picture at the start.
  ViewMove(view);
  EXPECT_NEAR(view->viewMatrix[0], expected[0], 1e-9);
}

TEST_F(ModelWindow, TheRightButtonZoomsA2DViewByThreeAndByAHalf) {
  MakeSquare(0);
  View *view = TopView();
  SetWindow(Viewport[0]);
  int h = Viewport[0]->height;
  MouseX = Viewport[0]->width / 2;
  MouseY = h / 2;
  double start = view->magnification;
  StartViewMove(view);
  ViewMoveButtons(view, RIGHTMOUSE, 1);
  // Half the height up triples, half of it down halves (the odd pixel of
  // an odd height aside).
  double f = (h / 2) / (h / 2.0);
  MouseY = h / 2 + h / 2;
  ViewMove(view);
  EXPECT_NEAR(view->magnification, start * (2 * f + 1), 1e-9);
  EXPECT_NEAR(view->magnification, 3 * start, 0.01);
  MouseY = h / 2 - h / 2;
  ViewMove(view);
  EXPECT_NEAR(view->magnification, start / (f + 1), 1e-9);
  EXPECT_NEAR(view->magnification, start / 2, 0.01);
}

TEST_F(ModelWindow, FlySpeedGrowsByTheModelsSizePerTick) {
  MakeSquare(0);
  View *view = ViewportView(0);
  SetWindow(Viewport[0]);
  MouseX = Viewport[0]->width / 2;
  MouseY = Viewport[0]->height / 2;
  auto steady = TickClock;
  TickClock = TestClock;
  testNow = 1000;
  StartFlying(view);
  FlyButtons(view, LEFTMOUSE, 1);
  double R = *ObjectRadius();
  auto step = [R](double t) { return std::log10(R * 100.0) * std::pow(1.3, t) / 10.0; };
  testNow += 5;  // half a tick: nothing yet
  FlyStep(view);
  EXPECT_EQ(FlySpeed(), 0.0);
  testNow += 5;
  FlyStep(view);
  EXPECT_NEAR(FlySpeed(), step(0.01), 1e-12);
  testNow += 30;  // three ticks in one pass
  FlyStep(view);
  EXPECT_NEAR(FlySpeed(), step(0.01) + step(0.03), 1e-12);
  // Backwards, the left button brakes four times as hard.
  FlyButtons(view, LEFTMOUSE, 0);
  FlyButtons(view, RIGHTMOUSE, 1);
  double before = FlySpeed();
  testNow += 10;
  FlyStep(view);
  EXPECT_NEAR(FlySpeed(), before - 4 * step(0.01), 1e-12);
  // Both buttons stop.
  FlyButtons(view, LEFTMOUSE, 1);
  EXPECT_EQ(FlySpeed(), 0.0);
  StopFlying();
  TickClock = steady;
}

// The middle button while vertices are being created: a 3D view turns
// whether or not there is a vertex to drag; a 2D view drags the last new
// vertex, and with none the view itself moves.
TEST_F(ModelWindow, TheMiddleButtonTurnsA3DViewAndATool2DViewFallsBackToTheView) {
  MakeSquare(0);
  SetWindow(Viewport[0]);
  DoModelAction(264);
  ASSERT_EQ(MiddleClickFunc, VertexOnGridMiddle);
  struct Case {
    const char *what;
    bool threeDee, vertex, viewMoves, vertexMoves;
  } cases[] = {
      {"3D view, a new vertex", true, true, true, false},
      {"3D view, no new vertex", true, false, true, false},
      {"2D view, a new vertex", false, true, false, true},
      {"2D view, no new vertex", false, false, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DeleteAllNewVertices();
    View *view = c.threeDee ? ViewportView(0) : TopView();
    if (c.threeDee) {
      SetDefaultObjectView(view, 61);
      view->hasCOG = 0;
    }
    ASSERT_EQ(view->threeDee != 0, c.threeDee);
    Vertex *v = c.vertex ? AddNewVertex(0, 0, 0) : nullptr;
    double before[16];
    CopyMatrix(before, view->viewMatrix);
    double magnification = view->magnification;
    int32_t ox = 0, oy = 0;
    SetWindow(Viewport[0]);
    getorigin(&ox, &oy);
    int x = ox + Viewport[0]->width / 2, y = oy + Viewport[0]->height / 2;
    shelltest::ScriptedDrag::Run(Viewport[0], MIDDLEMOUSE, {{x, y}, {x + 30, y + 10}, {x + 60, y + 20}});
    double moved = std::fabs(view->magnification - magnification);
    for (int i = 0; i < 16; ++i) moved += std::fabs(view->viewMatrix[i] - before[i]);
    EXPECT_EQ(moved > 1e-6, c.viewMoves) << moved;
    if (v) {
      double off = std::fabs(v->Coordinate[0]) + std::fabs(v->Coordinate[1]) + std::fabs(v->Coordinate[2]);
      EXPECT_EQ(off > 1e-6, c.vertexMoves) << off;
    }
  }
  DeleteAllNewVertices();
  KeyCheckFunc(ObjectView(0), 27);
  Settle();
}

TEST(ViewMoves, PosesAndMatricesConvertBothWays) {
  FlyPose pose{1, 2, 3, 30, 20, 10}, back{};
  double m[16];
  PoseToMatrix(m, &pose);
  MatrixToPose(m, &back);
  EXPECT_NEAR(back.x, 1, 1e-9);
  EXPECT_NEAR(back.y, 2, 1e-9);
  EXPECT_NEAR(back.z, 3, 1e-9);
  EXPECT_NEAR(back.heading, 30, 1e-9);
  EXPECT_NEAR(back.pitch, 20, 1e-9);
  EXPECT_NEAR(back.roll, 10, 1e-9);
}

}  // namespace
