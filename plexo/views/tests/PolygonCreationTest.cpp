// The polygon creation tools in a viewport: connecting clicked vertices,
// dragging out an n-gon, and Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "ViewTesting.h"
#include "shell/Actions.h"
#include "store/Structure.h"
#include "tools/PolygonCreation.h"

namespace {

using viewtest::ModelWindow;

int Corners(Polygon *p) {
  int n = 0;
  for (PolygonBead *b = p->FirstBead; b; b = b->Next) ++n;
  return n;
}

TEST_F(ModelWindow, FourClickedVerticesMakeOnePolygonFacingTheViewerAndCancelUndoesIt) {
  // Corners listed clockwise as the top view shows them.
  double corners[4][2] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}};
  for (auto &c : corners) AddVertex(c[0], c[1], 0);
  Refresh();
  View *top = TopView();
  SetWindow(Viewport[0]);
  DoModelAction(276);
  ASSERT_EQ(LeftClickFunc, ConnectClick);
  for (auto &c : corners) {
    At(top, c[0], c[1], 0, &MouseX, &MouseY);
    EXPECT_EQ(LeftClickFunc(top), 1);
  }
  EXPECT_EQ(NewPolygonEntries(), 4);
  // A click on the first vertex again completes the polygon.
  At(top, corners[0][0], corners[0][1], 0, &MouseX, &MouseY);
  LeftClickFunc(top);
  EXPECT_EQ(NewPolygonEntries(), 0);
  ASSERT_EQ(CountPolygons(), 1);
  CleanUpObject();
  Polygon *made = *FirstPolygon();
  EXPECT_EQ(Corners(made), 4);
  EXPECT_GT(made->Normal[2], 0.9) << "it faces the viewer above";

  // One entry more, then Backspace takes it back.
  At(top, corners[1][0], corners[1][1], 0, &MouseX, &MouseY);
  LeftClickFunc(top);
  EXPECT_EQ(NewPolygonEntries(), 1);
  KeyCheckFunc(top, 8);
  EXPECT_EQ(NewPolygonEntries(), 0);
  EXPECT_EQ(CountPolygons(), 1);

  KeyCheckFunc(top, 153);  // Cancel
  EXPECT_EQ(KeyCheckFunc, nullptr);
  EXPECT_EQ(CountPolygons(), 0);
  EXPECT_EQ(CountVertices(), 4);
}

TEST_F(ModelWindow, AnNgonOfEightSidesIsARegularOctagon) {
  MakeSquareAt(5, 5);  // something to size the views by
  View *top = TopView();
  SetWindow(Viewport[0]);
  CircleSides = 8;
  DoModelAction(167);
  ASSERT_EQ(LeftClickFunc, PolyCircleCreator);
  int cx = Viewport[0]->width / 2, cy = Viewport[0]->height / 2;
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  MouseX = cx;
  MouseY = cy;
  // Released 40 pixels to the right.
  shelltest::QueueLeftRelease(ox + cx + 40, oy + cy);
  EXPECT_EQ(LeftClickFunc(top), 1);
  ASSERT_EQ(CountPolygons(), 2);
  Polygon *octagon = *FirstPolygon();
  ASSERT_EQ(Corners(octagon), 8);
  double centre[3] = {0, 0, 0};
  for (PolygonBead *b = octagon->FirstBead; b; b = b->Next)
    for (int i = 0; i < 3; ++i) centre[i] += b->Vertex->Coordinate[i] / 8;
  double radius = -1;
  for (PolygonBead *b = octagon->FirstBead; b; b = b->Next) {
    double r = std::hypot(b->Vertex->Coordinate[0] - centre[0], b->Vertex->Coordinate[1] - centre[1]);
    if (radius < 0) radius = r;
    EXPECT_NEAR(r, radius, 1e-6);
    EXPECT_NEAR(b->Vertex->Coordinate[2], 0, 1e-9);
  }
  EXPECT_GT(radius, 0);
  KeyCheckFunc(top, 32);  // Done keeps it
  EXPECT_EQ(CountPolygons(), 2);
}

TEST_F(ModelWindow, FreehandClicksOnTheGridMakeNewVertices) {
  MakeSquareAt(5, 5);
  View *top = TopView();
  SetWindow(Viewport[0]);
  DoModelAction(159);
  ASSERT_EQ(LeftClickFunc, PolyCreator);
  int vertices = CountVertices();
  int cx = Viewport[0]->width / 2, cy = Viewport[0]->height / 2;
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  int clicks[3][2] = {{cx, cy}, {cx + 30, cy}, {cx, cy + 30}};
  for (auto &c : clicks) {
    MouseX = c[0];
    MouseY = c[1];
    shelltest::QueueLeftRelease(ox + c[0], oy + c[1]);  // released where it was pressed
    EXPECT_EQ(LeftClickFunc(top), 1);
  }
  EXPECT_EQ(NewPolygonEntries(), 3);
  EXPECT_EQ(CountVertices(), vertices) << "the new vertices wait for the polygon";
  KeyCheckFunc(top, 13);
  EXPECT_EQ(CountPolygons(), 2);
  EXPECT_EQ(CountVertices(), vertices + 3);
  KeyCheckFunc(top, 32);
}

// A viewport's centre on the screen (y up).
std::pair<int, int> ViewportCentre(int index = 0) {
  int32_t ox = 0, oy = 0;
  PushToWindow(Viewport[index]);
  getorigin(&ox, &oy);
  PopWindow();
  return {ox + Viewport[index]->width / 2, oy + Viewport[index]->height / 2};
}

TEST_F(ModelWindow, AnNgonFollowsThePointerFromThePressToTheRelease) {
  MakeSquareAt(5, 5);
  View *top = TopView();
  SetWindow(Viewport[0]);
  CircleSides = 6;
  DoModelAction(167);
  auto [x, y] = ViewportCentre();
  shelltest::ScriptedDrag::Run(Viewport[0], LEFTMOUSE, {{x, y}, {x + 10, y + 20}, {x + 40, y}});
  ASSERT_EQ(CountPolygons(), 2);
  Polygon *hexagon = *FirstPolygon();
  ASSERT_EQ(Corners(hexagon), 6);
  // Centred under the press, one corner under the release.
  double expect = 40.0 / PixelsPerUnit(top), slack = 1.5 / PixelsPerUnit(top);
  int corner = 0;
  double cx = 0, cy = 0;
  for (PolygonBead *b = hexagon->FirstBead; b; b = b->Next) {
    cx += b->Vertex->Coordinate[0] / 6;
    cy += b->Vertex->Coordinate[1] / 6;
  }
  for (PolygonBead *b = hexagon->FirstBead; b; b = b->Next) {
    double dx = b->Vertex->Coordinate[0] - cx, dy = b->Vertex->Coordinate[1] - cy;
    EXPECT_NEAR(std::hypot(dx, dy), expect, slack);
    if (std::fabs(dy) < slack && dx > 0) ++corner;
  }
  EXPECT_EQ(corner, 1);
  KeyCheckFunc(top, 32);
}

// Dragged out in any view of any viewport, the n-gon faces the viewer: its
// corners go round anticlockwise on the screen, so back-face culling keeps
// it in sight. So it does whatever view the last click before the tool was
// in: a click in the 3D view must not make 2D views clip the new polygon
// as a perspective view does.
TEST_F(ModelWindow, AnNgonDrawnInAnyViewFacesIt) {
  MakeSquareAt(5, 5);
  CircleSides = 5;
  Backface = 1;  // as the program starts
  auto facesViewer = [](Polygon *p, int index) {
    View *view = ViewportView(index);
    Window *w = Viewport[index];
    auto screen = [&](Vertex *v, double *sx, double *sy) {
      double m[4] = {v->Coordinate[0], v->Coordinate[1], v->Coordinate[2], 1}, e[4], q[4];
      Transform4dCoordinate(m, view->transform, e);
      Transform4dCoordinate(e, view->projectMatrix, q);
      *sx = q[0] / q[3] * w->width / 2;
      *sy = q[1] / q[3] * w->height / 2;
    };
    double area = 0, px, py, qx, qy;
    PolygonBead *last = p->FirstBead;
    while (last->Next) last = last->Next;
    screen(last->Vertex, &px, &py);
    for (PolygonBead *b = p->FirstBead; b; b = b->Next, px = qx, py = qy) {
      screen(b->Vertex, &qx, &qy);
      area += px * qy - qx * py;
    }
    return area > 0;
  };
  auto showView = [](int index, int code) {
    View *view = ViewportView(index);
    SetDefaultObjectView(view, code);
    view->newProjection = 1;
    for (int i = 0; i < NoViewports; ++i) RedrawWindow(Viewport[i]);
  };
  const int none = -1, perspective = 61, front = 4;
  for (int clickedIn : {none, perspective, front})
    for (int viewports : {1, 3})
      for (int index = 0; index < viewports; ++index)
        for (int code : {0, 1, 2, 3, 4, 5, 61}) {
          SCOPED_TRACE(testing::Message() << "last click in view " << clickedIn << ", " << viewports
                                          << " viewports, viewport " << index << ", view " << code);
          if (NoViewports != viewports) {
            ChangeNoViewports();
            Settle();
          }
          ASSERT_EQ(NoViewports, viewports);
          if (clickedIn != none) {
            // A click on empty space with no tool: the plain selection.
            showView(index, clickedIn);
            auto [x, y] = ViewportCentre(index);
            shelltest::ScriptedDrag::Run(Viewport[index], LEFTMOUSE, {{x, y}, {x, y}});
          }
          View *view = ViewportView(index);
          showView(index, code);
          SetWindow(Viewport[index]);
          DoModelAction(167);
          auto [x, y] = ViewportCentre(index);
          shelltest::ScriptedDrag::Run(Viewport[index], LEFTMOUSE, {{x, y}, {x + 30, y + 10}});
          KeyCheckFunc(view, 32);  // Done
          ASSERT_EQ(CountPolygons(), 2);
          Polygon *ngon = *FirstPolygon();
          ASSERT_EQ(Corners(ngon), 5);
          EXPECT_TRUE(facesViewer(ngon, index)) << "it faces away from the view it was drawn in";
          DeletePolygon(ngon, 1);
        }
}

TEST_F(ModelWindow, EscapeLeavesEachCreationToolAsItsCancelButtonDoes) {
  MakeSquareAt(5, 5);
  View *top = TopView();
  for (int code : {276, 159, 167, 287, 158}) {
    SCOPED_TRACE(code);
    SetWindow(Viewport[0]);
    DoModelAction(code);
    ASSERT_NE(KeyCheckFunc, nullptr);
    Settle();
    EXPECT_TRUE(ToolBarUp());
    if (code == 167) {
      auto [x, y] = ViewportCentre();
      shelltest::ScriptedDrag::Run(Viewport[0], LEFTMOUSE, {{x, y}, {x + 30, y}});
      EXPECT_EQ(CountPolygons(), 2);
    }
    CheckModelKey(top, 27);
    Settle();  // the sweeper's window closes through the event loop
    EXPECT_EQ(KeyCheckFunc, nullptr);
    EXPECT_EQ(CountPolygons(), 1) << "Cancel takes back what the tool made";
    EXPECT_FALSE(ToolBarUp());
  }
}

TEST_F(ModelWindow, TheRightButtonOpensTheViewsMenuOrTheToolsOwn) {
  MakeSquareAt(5, 5);
  TopView();
  auto [x, y] = ViewportCentre();
  // No tool: the "View" menu; its fourth row is "Three views".
  shelltest::ScriptedDrag::Run(Viewport[0], RIGHTMOUSE, {{x, y}, {x + 10, y - 94}});
  EXPECT_EQ(NoViewports, 3);
  ChangeNoViewports();
  Settle();
  // The n-gon tool's "Create n-gons": its first row is "Done".
  SetWindow(Viewport[0]);
  DoModelAction(167);
  ASSERT_EQ(RightClickFunc, PolyCircleRight);
  std::tie(x, y) = ViewportCentre();
  shelltest::ScriptedDrag::Run(Viewport[0], RIGHTMOUSE, {{x, y}, {x + 10, y - 21}});
  EXPECT_EQ(KeyCheckFunc, nullptr) << "Done ended the tool";
  EXPECT_EQ(CountPolygons(), 1);
}

TEST(PolygonCreation, CircleSidesStayBetweenThreeAnd256) {
  for (auto c : {std::pair<int, int>{2, 3}, {3, 3}, {8, 8}, {256, 256}, {1000, 256}}) {
    CircleSides = c.first;
    ChangeCircleSides();
    EXPECT_EQ(CircleSides, c.second);
  }
}

}  // namespace
