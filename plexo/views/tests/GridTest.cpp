// The construction grid in a viewport (pixels read back), the grid control
// window through its gadgets, and the alignment modes through clicks.
#include <gtest/gtest.h>

#include <cstring>

#include "OverlayTesting.h"
#include "ViewTesting.h"
#include "shell/Actions.h"
#include "toolkit/Gadgets.h"
#include "shell/LastSession.h"
#include "shell/Quit.h"
#include "toolkit/Messages.h"
#include "store/Accessors.h"
#include "store/Structure.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "views/GridGizmo.h"
#include "views/GridServices.h"

namespace {

using overlaytest::ColourNear;
using viewtest::ModelWindow;

// Red is in the low byte, so 0x00ffff is yellow and not cyan.
const uint32_t White = 0xffffff, Grey = 0x808080, Yellow = 0x00ffff;

// Viewport tests with the grid shown and drawn beneath the model. The grid settings are globals,
// so SetUp states the ones the pictures depend on, and TearDown closes the control window and
// clears its state before the base class takes the model window down.
class PlexoGrid : public ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    GridVisible = 1;
    GridOnTop = 0;
    HidingVertices = 0;
    // A small triangle far from the origin: the views take in the whole
    // grid of 10 squares each way and the model hides none of it.
    MakePolygon({{14, 14, 0}, {15, 14, 0}, {15, 15, 0}});
    Refresh();
  }
  void TearDown() override {
    if (GridGizmo) CloseWindow(GridGizmo);
    Settle();
    // The disabled state outlives the window, which reopens at its shrunk height, so closing alone
    // wouldn't reset it for the next test.
    GridGizmoDisabled = 0;
    GridGizmoOpened = 0;
    ModelWindow::TearDown();
  }
  // The top view's picture with the given grid scale.
  std::vector<uint32_t> TopPicture(int index, int steps) {
    View *top = TopView();
    *GridIndex() = index;
    *GridSteps() = steps;
    return Picture(top);
  }
  // Projects a point of the z = 0 plane to a pixel through viewport 0's present view, so the
  // picture must have been taken with that same view. The viewport's width is the length of a
  // picture row.
  bool Near(const std::vector<uint32_t> &picture, double x, double y, uint32_t colour) {
    int wx, wy;
    At(ObjectView(0), x, y, 0, &wx, &wy);
    return ColourNear(picture, Viewport[0]->width, wx, wy, colour);
  }
};

TEST_F(PlexoGrid, TenStepsOfOneSpanTenEachWayWithWhiteMajorLines) {
  std::vector<uint32_t> p = TopPicture(9, 10);
  // The samples are taken at y = 5.5, midway between the lines at 5 and 6, so a hit can come only
  // from the line running up the picture at x.
  for (double x : {0.0, 10.0, -10.0}) EXPECT_TRUE(Near(p, x, 5.5, White)) << x;
  for (double x : {1.0, 3.0, -7.0, 9.0}) {
    EXPECT_TRUE(Near(p, x, 5.5, Grey)) << x;
    EXPECT_FALSE(Near(p, x, 5.5, White)) << x;
  }
  EXPECT_TRUE(Near(p, 5.5, -10, White)) << "the border across";
  EXPECT_FALSE(Near(p, 11, 5.5, Grey)) << "nothing beyond the border";
  EXPECT_FALSE(Near(p, 11, 5.5, White));

  // The 2.0 square: a major line every 5 squares (10 units).
  p = TopPicture(10, 10);
  // Ten steps of 2.0 put the border at 20, so white at 10 can come only from a major line. The
  // line at 4 is the second from the centre and stays grey.
  EXPECT_TRUE(Near(p, 10, 5.5, White));
  EXPECT_TRUE(Near(p, 4, 5.5, Grey));
  EXPECT_FALSE(Near(p, 4, 5.5, White));
}

TEST_F(PlexoGrid, StepsAreDrawnBetweenOneAndAThousand) {
  // The limits apply to the drawing: whole pictures are compared, and 5000 steps must look exactly
  // like 1000.
  EXPECT_EQ(TopPicture(5, 5000), TopPicture(5, 1000));
  EXPECT_EQ(TopPicture(9, 0), TopPicture(9, 1));
  EXPECT_EQ(TopPicture(9, -3), TopPicture(9, 1));
  // Shows that the picture does depend on the step count; without this the equalities above could
  // hold for a grid that ignored it.
  EXPECT_NE(TopPicture(9, 2), TopPicture(9, 1));
}

TEST_F(PlexoGrid, HidingVerticesLeavesTheCentreLinesAndTheBorder) {
  HidingVertices = 1;
  std::vector<uint32_t> p = TopPicture(9, 10);
  // The picture is already taken, so the flag can go back before the checks.
  HidingVertices = 0;
  EXPECT_TRUE(Near(p, 0, 5.5, White));
  EXPECT_TRUE(Near(p, 10, 5.5, Grey)) << "the border, one square of the whole size";
  EXPECT_FALSE(Near(p, 3, 5.5, Grey));
  EXPECT_FALSE(Near(p, 3, 5.5, White));
}

TEST_F(PlexoGrid, TheThreeDeeCentreLineIsYellowWhileTheWindowIsOpen) {
  SetDefaultObjectView(ObjectView(0), 61);
  View *view = ObjectView(0);
  // Each call draws the view afresh, so the same lambda serves before and after the window opens.
  auto yellow = [&] { return overlaytest::Count(Picture(view), Yellow); };
  EXPECT_EQ(yellow(), 0);
  DoModelAction('g');
  Settle();
  ASSERT_NE(GridGizmo, nullptr);
  EXPECT_GT(yellow(), 20);
  // Viewport 0 becomes a 2D view while the control window stays open, which leaves the kind of
  // view as the only reason for the yellow to go.
  TopView();
  EXPECT_EQ(overlaytest::Count(Picture(ObjectView(0)), Yellow), 0) << "not in 2D views";
}

// A window's place by its top left corner, the one expected to stay put when the height changes.
struct Edges {
  int left, top, width, height;
};
// getorigin and getsize answer for the current window, hence the push and the pop around them. The
// origin is the lower left corner with y going up, so the top edge is y + height.
Edges EdgesOf(Window *w) {
  PushToWindow(w);
  int32_t x, y, width, height;
  getorigin(&x, &y);
  getsize(&width, &height);
  PopWindow();
  return {int(x), int(y + height), int(width), int(height)};
}

TEST_F(PlexoGrid, TheWindowShrinksWhileDisabledAndKeepsItsTopEdge) {
  MenuAction(103);  // Gizmos > Grid control
  Settle();
  ASSERT_NE(GridGizmo, nullptr);
  EXPECT_STREQ(GridGizmo->title, " Grid control");
  Edges open = EdgesOf(GridGizmo);
  EXPECT_EQ(open.width, 582);
  EXPECT_EQ(open.height, 148);
  DisableGridGizmo();
  Settle();
  Edges shrunk = EdgesOf(GridGizmo);
  EXPECT_EQ(shrunk.width, 440);
  EXPECT_EQ(shrunk.height, 75);
  // Going from 148 to 75 high with the top fixed means that the window's origin rises by 73.
  EXPECT_EQ(shrunk.top, open.top);
  EXPECT_EQ(shrunk.left, open.left);

  // Closed while still disabled: the window must come back shrunk at the same top edge, and
  // enabling it then makes it grow downwards to its full size.
  CloseWindow(GridGizmo);
  Settle();
  ASSERT_EQ(GridGizmo, nullptr);
  OpenGridGizmo();
  Settle();
  Edges again = EdgesOf(GridGizmo);
  EXPECT_EQ(again.height, 75);
  EXPECT_EQ(again.top, open.top);
  EnableGridGizmo();
  Settle();
  Edges whole = EdgesOf(GridGizmo);
  EXPECT_EQ(whole.width, 582);
  EXPECT_EQ(whole.height, 148);
  EXPECT_EQ(whole.top, open.top);
}

// The gadget entries of a window in order.
std::vector<Gooey *> Entries(Window *w) {
  std::vector<Gooey *> list;
  for (Gooey *g = w->gadgets; g; g = g->nextEntry) list.push_back(g);
  return list;
}

TEST_F(PlexoGrid, TheScaleBoxesStepThroughTheirRanges) {
  OpenGridGizmo();
  Settle();
  *GridIndex() = 9;
  *GridSteps() = 10;
  RedrawWindow(GridGizmo);
  // The two number boxes: the square size, then the steps.
  Gooey *size = nullptr, *steps = nullptr;
  for (Gooey *g : Entries(GridGizmo)) {
    IncDec *box = static_cast<IncDec *>(g->data);
    // Both boxes report to GridScaleChanged, so that function picks them out among the gadgets,
    // and a nonzero user marks the one for the steps.
    if (g->clickFunction && g->data && box->change == GridScaleChanged) (box->user ? steps : size) = g;
  }
  ASSERT_TRUE(size && steps);
  SetWindow(GridGizmo);
  std::vector<int> seen;
  // Each step up doubles the count from 10 until 640, where 1280 is cut to 1000 and a further step
  // changes nothing.
  for (int i = 0; i < 8; ++i) {
    TrackIncDec(steps, 1);
    seen.push_back(*GridSteps());
  }
  EXPECT_EQ(seen, (std::vector<int>{20, 40, 80, 160, 320, 640, 1000, 1000}));
  seen.clear();
  // Each step down halves in whole numbers, so 125 gives 62 and 15 gives 7. The next half, 3, is
  // below the box's lower limit of 5, although the drawing itself accepts a single step.
  for (int i = 0; i < 10; ++i) {
    TrackIncDec(steps, -1);
    seen.push_back(*GridSteps());
  }
  EXPECT_EQ(seen, (std::vector<int>{500, 250, 125, 62, 31, 15, 7, 5, 5, 5}));

  *GridIndex() = 1;
  RedrawWindow(GridGizmo);
  SetWindow(GridGizmo);
  // Two steps from index 1 would pass the end of the 24 square sizes; the second must leave 0 in
  // place. The same is tried at the other end, from 22 to 23.
  TrackIncDec(size, -1);
  TrackIncDec(size, -1);
  EXPECT_EQ(*GridIndex(), 0);
  *GridIndex() = 22;
  RedrawWindow(GridGizmo);
  SetWindow(GridGizmo);
  TrackIncDec(size, 1);
  TrackIncDec(size, 1);
  EXPECT_EQ(*GridIndex(), 23);
  *GridIndex() = 5;
  // The text changes its unit with the size: the 0.05 square reads in centimetres, the 1.0 square
  // in metres.
  EXPECT_STREQ(GridSizeText(0), "5 cm");
  *GridIndex() = 9;
  EXPECT_STREQ(GridSizeText(0), "1 m");
}

TEST_F(PlexoGrid, QuestionMarkOpensTheWindowsPageAndGridOpenReopensIt) {
  // Takes the place of the help viewer and records the page asked for.
  overlaytest::RecordingViewer viewer;
  OpenGridGizmo();
  Settle();
  SetWindow(GridGizmo);
  CheckGridGizmo(KEYBD, '?');
  EXPECT_EQ(viewer.Page(), "R_GridGizmo");
  // Notes in GridOpen that the window is open, so it has to run before the window is closed;
  // OpenUserWindows then reopens it from that flag.
  SetUpForQuit();
  EXPECT_EQ(GridOpen, 1);
  CloseWindow(GridGizmo);
  Settle();
  ASSERT_EQ(GridGizmo, nullptr);
  OpenUserWindows();
  EXPECT_NE(GridGizmo, nullptr);
  // The flag is global and would otherwise carry over into later tests.
  GridOpen = 0;
}

// The three-vertex alignment through clicks in the 3D view.
class Alignment : public PlexoGrid {
 protected:
  // Draws the 3D view once with a new projection and leaves its viewport current. Tests that open
  // the control window first depend on this, since their clicks are meant for the viewport.
  View *ThreeDee() {
    SetDefaultObjectView(ObjectView(0), 61);
    ObjectView(0)->newProjection = 1;
    PushToWindow(Viewport[0]);
    DrawView();
    PopWindow();
    SetWindow(Viewport[0]);
    return ObjectView(0);
  }
  // Stands in for a click: the point is projected into MouseX and MouseY, and the mode's own
  // handler is called directly. With no mode active the handler is null, and the ASSERT then
  // leaves only this helper, not the test that called it.
  void ClickAt(View *view, const double *p) {
    At(view, p[0], p[1], p[2], &MouseX, &MouseY);
    ASSERT_NE(LeftGridFunc, nullptr);
    LeftGridFunc(view);
  }
};

TEST_F(Alignment, ThreeVerticesSetTheGridRowsAndRepeatsAndEscapeTakeBack) {
  const double picks[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (auto &p : picks) AddVertex(p[0], p[1], p[2]);
  Refresh();
  OpenGridGizmo();
  Settle();
  View *view = ThreeDee();  // the 3D view current again after the gizmo's window opened
  // The choice is stored first, because GridAlignChosen takes no argument and acts on what is
  // stored.
  GridAlignChoice() = 1;
  GridAlignChosen();  // "Vertices"
  EXPECT_EQ(AligningToVertices, 1);
  EXPECT_EQ(GridGizmoDisabled, 1);
  ClickAt(view, picks[0]);
  // The count is read after the first pick, so the difference belongs to the repeated click alone.
  int bells = bellsrung();
  ClickAt(view, picks[0]);  // the same vertex again: the bell, no pick
  EXPECT_EQ(bellsrung(), bells + 1);
  EXPECT_EQ(GridAlignIndex, 1);
  ClickAt(view, picks[1]);
  EXPECT_EQ(GridAlignIndex, 2);
  // Escape with picks made takes back one and keeps the mode running; the second vertex can then
  // be picked again.
  GridKeyFunc(view, 27);  // drops the last pick
  EXPECT_EQ(GridAlignIndex, 1);
  ClickAt(view, picks[1]);
  ClickAt(view, picks[2]);
  EXPECT_EQ(LeftGridFunc, nullptr) << "the mode ended";
  EXPECT_EQ(AligningToVertices, 0);
  EXPECT_EQ(GridGizmoDisabled, 0);
  // The edge from the first to the second vertex, +x, becomes the grid's second row. The normal is
  // (1,0,0) x (0,1,0) = (0,0,1), the first row is (1,0,0) x (0,0,1) = (0,-1,0), and the origin is
  // the first vertex.
  const double rows[4][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(view->gridMatrix[r * 4 + c], rows[r][c], 1e-12) << r;
  EXPECT_EQ(view->axis, -1);
}

TEST_F(Alignment, CollinearVerticesChangeNothingAndSayWhy) {
  // The three points lie on one line, so the cross product of their edges is zero and there is no
  // normal to build a grid from. The third pick still ends the mode.
  const double picks[3][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  for (auto &p : picks) AddVertex(p[0], p[1], p[2]);
  Refresh();
  OpenGridGizmo();
  Settle();
  View *view = ThreeDee();  // the 3D view current again after the gizmo's window opened
  double before[16];
  memcpy(before, view->gridMatrix, sizeof before);
  GridAlignChoice() = 1;
  GridAlignChosen();
  for (auto &p : picks) ClickAt(view, p);
  EXPECT_EQ(memcmp(before, view->gridMatrix, sizeof before), 0);
  EXPECT_EQ(overlaytest::TakeMessage(), msg(41));
  EXPECT_EQ(LeftGridFunc, nullptr);
}

TEST_F(Alignment, EscapeWithNoPickCancelsAndAnEmptyClickPicksNothing) {
  AddVertex(0, 0, 0);
  Refresh();
  View *view = ThreeDee();
  GridAlignChoice() = 1;
  GridAlignChosen();
  MouseX = MouseY = 2;  // a corner with no vertex
  // Read after the mode has started, so that only the empty click is counted.
  int bells = bellsrung();
  LeftGridFunc(view);
  EXPECT_EQ(bellsrung(), bells + 1) << "nothing picked: the bell";
  EXPECT_EQ(GridAlignIndex, 0);
  // With no pick to take back, Escape ends the mode and removes both its key handler and its flag.
  GridKeyFunc(view, 27);
  EXPECT_EQ(GridKeyFunc, nullptr);
  EXPECT_EQ(AligningToVertices, 0);
}

TEST_F(Alignment, APolygonWithCoincidentFirstCornersAlignsToItsSecondEdge) {
  // The first edge has no length and so no direction. The next one, (1,1,0) to (3,1,0), points
  // along +x and gives the same rows as the three-vertex case, with the origin at (1,1,0).
  Polygon *p = MakePolygon({{1, 1, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}});
  Refresh();
  CleanUpObject();
  View *view = ThreeDee();
  ASSERT_TRUE(GridToPolygon(view, p));
  const double rows[4][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(view->gridMatrix[r * 4 + c], rows[r][c], 1e-6) << r;
  EXPECT_EQ(view->axis, -1);
}

TEST_F(Alignment, TheVertexModeSlidesTheGridThroughTheClickedVertex) {
  AddVertex(2, 3, 4);
  Refresh();
  View *view = ThreeDee();
  GridOriginChoice() = 0;
  GridOriginChosen();  // "Vertex"
  EXPECT_EQ(ShowVertices, 1) << "the markers show while picking";
  // Only the height above the flat grid counts: of (2, 3, 4) the grid takes the 4 and leaves 2 and
  // 3 alone.
  double at[3] = {2, 3, 4};
  ClickAt(view, at);
  EXPECT_NEAR(view->gridMatrix[14], 4, 1e-9) << "up its normal to the vertex";
  EXPECT_NEAR(view->gridMatrix[12], 0, 1e-9) << "its place in its plane stays";
  EXPECT_EQ(ShowVertices, 0) << "restored";
  EXPECT_EQ(GridStatus, nullptr);
}

// The drags through the pointer itself: the loops follow it until the
// release.
TEST_F(Alignment, TheDialTurnsTheGridAsThePointerGoesRoundIt) {
  View *view = ThreeDee();
  OpenGridGizmo();
  Settle();
  ASSERT_NE(GridGizmo, nullptr);
  double start[16];
  CopyMatrix(start, view->gridMatrix);
  int32_t ox = 0, oy = 0;
  PushToWindow(GridGizmo);
  getorigin(&ox, &oy);
  // The dial's centre in screen coordinates, 489 from the window's left edge and 59 below its top,
  // because the scripted pointer moves over the screen and not within a window.
  int cx = ox + 489, cy = oy + GridGizmo->height - 59;
  PopWindow();
  // 45 degrees, then level with the centre (no change), then down to the
  // right at 135, and last straight above it (no change again).
  shelltest::ScriptedDrag::Run(GridGizmo, LEFTMOUSE,
                               {{cx + 10, cy + 10}, {cx + 30, cy}, {cx + 20, cy - 20}, {cx, cy + 30}});
  EXPECT_FALSE(Moving) << "the loop ended with the release";
  double expected[16];
  // The last reading accepted is 135, from the offset (20, -20). It is applied to the grid as it
  // was at the start, not added to the earlier 45, and as the first factor it turns the grid about
  // its own normal.
  MultMatrix(YawMatrix(-135), start, expected);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(view->gridMatrix[i], expected[i], 1e-9) << i;
}

TEST_F(Alignment, TheMouseModeDragsTheGridOriginAlongItsPlane) {
  View *top = TopView();
  SetWindow(Viewport[0]);
  GridOriginChoice() = 1;
  GridOriginChosen();  // "Mouse"
  ASSERT_NE(LeftGridFunc, nullptr);
  int32_t ox = 0, oy = 0;
  PushToWindow(Viewport[0]);
  getorigin(&ox, &oy);
  PopWindow();
  int x0, y0, x1, y1, x2, y2;
  // At gives pixels within the window, so the viewport's screen origin is added to each before the
  // drag runs.
  At(top, 0, 0, 0, &x0, &y0);
  At(top, 4, -1, 0, &x1, &y1);
  At(top, 2, 3, 0, &x2, &y2);
  shelltest::ScriptedDrag::Run(Viewport[0], LEFTMOUSE,
                               {{ox + x0, oy + y0}, {ox + x1, oy + y1}, {ox + x2, oy + y2}});
  // Three pixels expressed in model units, since the pointer can only stand on whole pixels.
  double slack = 3.0 / PixelsPerUnit(top);  // whole pixels both ways
  // The origin ends where the pointer was released, at (2, 3), whatever the detour through (4,
  // -1), and it doesn't leave the plane.
  EXPECT_NEAR(top->gridMatrix[12], 2, slack);
  EXPECT_NEAR(top->gridMatrix[13], 3, slack);
  EXPECT_NEAR(top->gridMatrix[14], 0, 1e-9);
  EXPECT_EQ(LeftGridFunc, nullptr) << "the release ends the mode";
}

}  // namespace
