// The overlays of a viewport, read back as pixels: vertex markers, the label
// of the vertex being entered, the view's label and its axis indicator.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "OverlayTesting.h"
#include "ViewTesting.h"
#include "store/SceneTree.h"
#include "store/Structure.h"
#include "tools/PolygonCreation.h"
#include "views/GridServices.h"
#include "views/Overlays.h"

namespace {

using overlaytest::ColourNear;
using viewtest::ModelWindow;

const uint32_t White = 0xffffff;

// Starts each test with the overlays off, so that what a picture shows comes from the switches the
// test itself turns on. The switches are globals that outlive a test, which is why TearDown sets
// them again.
class Overlays : public ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    GridVisible = 0;
    WindowLabels = 0;
    ShowVertices = 0;
    HidingVertices = 0;
  }
  void TearDown() override {
    // A test may have pointed this at vertices on its own stack, which are gone by now; a later
    // redraw must not follow it.
    NewVertices = nullptr;
    LabelLastNewVertex = 0;
    ShowVertices = 0;
    HidingVertices = 0;
    GridVisible = 1;
    WindowLabels = 1;
    ModelWindow::TearDown();
  }
  int W() { return Viewport[0]->width; }
  // Row 0 is the bottom of the viewport. Nothing checks the bounds, so callers keep their points
  // inside the picture, for WhiteRun at least 3 columns and 2 rows from its edges.
  uint32_t Pixel(const std::vector<uint32_t> &p, int x, int y) { return p[size_t(y) * W() + x]; }
  // The run of white pixels across row y through x (0 when x is not white).
  int WhiteRun(const std::vector<uint32_t> &p, int x, int y) {
    // Projection may round to a neighbouring pixel, so five rows are tried, each from its leftmost
    // white pixel within 3 columns of x. The run is then followed both ways without that limit,
    // and the widest row counts: rows of 2, 3 and 3 pixels give 3.
    int best = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      int cx = -1;
      for (int dx = -3; dx <= 3; ++dx)
        if (Pixel(p, x + dx, y + dy) == White) {
          cx = x + dx;
          break;
        }
      if (cx < 0) continue;
      int left = cx, right = cx;
      while (left > 0 && Pixel(p, left - 1, y + dy) == White) --left;
      while (right < W() - 1 && Pixel(p, right + 1, y + dy) == White) ++right;
      best = std::max(best, right - left + 1);
    }
    return best;
  }
  // Pixels that are not the background (the tripod is shaded grey to white).
  int MarkedIn(const std::vector<uint32_t> &p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += Pixel(p, x, y) != (DefaultWindowBackground & 0xffffff);
    return n;
  }
  int WhiteIn(const std::vector<uint32_t> &p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += Pixel(p, x, y) == White;
    return n;
  }
};

TEST_F(Overlays, AMarkerIsThreePixelsWideAtAnyZoomAndDistance) {
  MakePolygon({{14, 14, 0}, {15, 14, 0}, {15, 15, 0}});  // gives the model its size
  AddVertex(2, 1, 0);
  Refresh();
  ShowVertices = 1;
  std::vector<int> widths;
  View *top = TopView();
  for (double zoom : {1.0, 3.0}) {
    top->magnification = zoom;
    std::vector<uint32_t> p = Picture(top);
    int x, y;
    At(top, 2, 1, 0, &x, &y);
    widths.push_back(WhiteRun(p, x, y));
  }
  SetDefaultObjectView(ObjectView(0), 61);
  View *view = ObjectView(0);
  for (double distance : {1.0, 2.5}) {
    // Reset first, so each distance multiplies the default one rather than the last.
    SetDefaultObjectView(view, 61);
    view->viewMatrix[13] *= distance;
    std::vector<uint32_t> p = Picture(view);
    int x, y;
    At(view, 2, 1, 0, &x, &y);
    widths.push_back(WhiteRun(p, x, y));
  }
  for (int w : widths) {
    EXPECT_GE(w, 3);
    EXPECT_LE(w, 4);
  }
  // The first two widths are from the 2D view, the last two from the 3D one; each pair must agree,
  // as zoom and distance may not change a marker.
  EXPECT_EQ(widths[0], widths[1]);
  EXPECT_EQ(widths[2], widths[3]);
}

TEST_F(Overlays, MarkersHideBehindTheGridOnlyWhenAskedInThreeDeeWithTheGridShown) {
  MakePolygon({{14, 14, 0}, {15, 14, 0}, {15, 15, 0}});
  AddVertex(5, -5, -1);  // below the grid plane z = 0, which the 3D view sees from above
  Refresh();
  ShowVertices = 1;
  SetDefaultObjectView(ObjectView(0), 61);
  View *view = ObjectView(0);
  Picture(view);  // the views are made and the grid fitted
  *GridSteps() = 1;
  auto marked = [&] {
    std::vector<uint32_t> p = Picture(view);
    int x, y;
    At(view, 5, -5, -1, &x, &y);
    return WhiteRun(p, x, y) > 0;
  };
  EXPECT_TRUE(marked());
  HidingVertices = 1;
  EXPECT_TRUE(marked()) << "the grid is hidden";
  GridVisible = 1;
  EXPECT_FALSE(marked()) << "behind the grid";
  TopView();
  view = ObjectView(0);
  *GridSteps() = 1;
  EXPECT_TRUE(marked()) << "2D views hide nothing";
}

TEST_F(Overlays, TheNewestVertexShowsOverTheModelWithItsCoordinates) {
  // At z = 5 it covers the vertices at 3 and 0 alike, so depth alone would hide both markers.
  MakePolygon({{-3, -3, 5}, {3, -3, 5}, {3, 3, 5}, {-3, 3, 5}});  // above both vertices
  Refresh();
  Vertex older{}, newest{};
  double a[3] = {-1, -1, 0}, b[3] = {1, 2, 3};
  memcpy(older.Coordinate, a, sizeof a);
  memcpy(newest.Coordinate, b, sizeof b);
  newest.Next = &older;
  NewVertices = &newest;
  LabelLastNewVertex = 1;
  View *top = TopView();
  std::vector<uint32_t> p = Picture(top);
  int x, y;
  At(top, 1, 2, 3, &x, &y);
  EXPECT_GT(WhiteRun(p, x, y), 0) << "over the model";
  EXPECT_GT(WhiteIn(p, x + 6, y - 4, x + 120, y + 12), 20) << "its label";
  At(top, -1, -1, 0, &x, &y);
  EXPECT_EQ(WhiteRun(p, x, y), 0) << "the older one is under the model";
  EXPECT_STREQ(VertexLabelText(b), "(1.00, 2.00, 3.00)");
  // With two decimals each of these numbers takes over 300 characters, far more than the 96 the
  // test allows for the whole label.
  double huge[3] = {1e300, -1e300, 1e300};
  EXPECT_LT(strlen(VertexLabelText(huge)), 96u) << "bounded";
}

TEST_F(Overlays, SceneModeWithoutShowVerticesMarksNothing) {
  MakeSquare(0);
  AddVertex(0.25, 0.25, 0);  // a loose vertex, marked in object mode
  Refresh();
  Branch *branch = AddBranch(*Scene(), 0);
  branch->Obj = *CurrentObject();
  branch->Visible = 1;
  CopyMatrix(branch->Trans, IdentityMatrix);
  SolidView = 0;
  View *top = TopView();
  std::vector<uint32_t> object = Picture(top);
  int x, y;
  At(top, 0.25, 0.25, 0, &x, &y);
  // Shown to be marked here first; otherwise the 0 in the scene picture could just mean a vertex
  // out of sight.
  EXPECT_GT(WhiteRun(object, x, y), 0);
  ObjectIsolated = 0;
  SetDefaultSceneView(&SceneView[0], 0);
  std::vector<uint32_t> scene = Picture(&SceneView[0]);
  At(&SceneView[0], 0.25, 0.25, 0, &x, &y);
  EXPECT_EQ(WhiteRun(scene, x, y), 0);
  ObjectIsolated = 1;
}

TEST_F(Overlays, TheAxisArrowsPointAsTheViewLooks) {
  MakeSquare(0);
  WindowLabels = 1;
  struct Case {
    int axis;
    int left;  // the horizontal arrow points left
    int down;  // the vertical arrow points down
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 0, 0}, {5, 1, 0}};
  // The two arrows start from a common corner, 16 or 44 pixels from the viewport's left and lower
  // edges, and run 28 pixels. For axis 1 that corner is (16, 44): the horizontal tip is at (44,
  // 44) with barbs at (40, 48) and (40, 40), the vertical tip at (16, 16) with barbs at (12, 20)
  // and (20, 20).
  for (const Case &c : cases) {
    SetDefaultObjectView(ObjectView(0), c.axis);
    std::vector<uint32_t> p = Picture(ObjectView(0));
    // The horizontal head: its two barbs 4 pixels back from the tip.
    int tipX = c.left ? 16 : 44, barbX = c.left ? 20 : 40, y0 = c.down ? 44 : 16;
    auto white = [&](int x, int y) { return ColourNear(p, W(), x, y, White); };
    EXPECT_TRUE(white(barbX, y0 + 4)) << c.axis;
    EXPECT_TRUE(white(barbX, y0 - 4)) << c.axis;
    EXPECT_TRUE(white(tipX, y0)) << c.axis;
    // The vertical head.
    int x0 = c.left ? 44 : 16, tipY = c.down ? 16 : 44, barbY = c.down ? 20 : 40;
    EXPECT_TRUE(white(x0 - 4, barbY)) << c.axis;
    EXPECT_TRUE(white(x0 + 4, barbY)) << c.axis;
    EXPECT_TRUE(white(x0, tipY)) << c.axis;
  }
}

TEST_F(Overlays, TheAxisIndicatorsLeaveTheModelBehindThemInSight) {
  // A floor under the whole view, seen from close by in the 3D view, from
  // above in the Top view.
  MakePolygon({{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}});
  Refresh();
  View *view = ObjectView(0);
  for (int direction : {61, 0}) {
    SetDefaultObjectView(view, direction);
    if (direction == 61) view->viewMatrix[13] /= 20;
    if (direction == 0) view->magnification *= 4;
    view->newProjection = 1;
    // The same view is drawn without and with the indicator, so a pixel that differs is one the
    // indicator covered.
    WindowLabels = 0;
    std::vector<uint32_t> bare = Picture(view);
    WindowLabels = 1;
    std::vector<uint32_t> labelled = Picture(view);
    int floor = 0, kept = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        uint32_t p = Pixel(bare, x, y);
        // Background pixels say nothing about the floor. Of the 10000 in the corner more than 9000
        // must be floor, and over nine tenths of those unchanged: a cleared square behind the
        // arrows would fail.
        if (p == (DefaultWindowBackground & 0xffffff)) continue;
        ++floor;
        kept += Pixel(labelled, x, y) == p;
      }
    EXPECT_GT(floor, 9000) << direction << ": the floor fills the corner";
    EXPECT_GT(kept, floor * 9 / 10) << direction << ": only the indicator's strokes cover it";
  }
}

TEST_F(Overlays, LabelsShowTheViewsNameAndOnlyWhenSwitchedOn) {
  MakeSquare(0);
  Refresh();
  int H = 0;
  // Counts what is drawn in two corners: the label's strip at the top left, 34 rows high, and the
  // 100 pixel square of the axis indicator at the bottom left.
  auto corners = [&](View *view, int *label, int *axis) {
    std::vector<uint32_t> p = Picture(view);
    H = Viewport[0]->height;
    *label = MarkedIn(p, 4, H - 34, 160, H - 1);
    *axis = MarkedIn(p, 0, 0, 99, 99);
  };
  SetDefaultObjectView(ObjectView(0), 61);
  int label, axis;
  WindowLabels = 1;
  corners(ObjectView(0), &label, &axis);
  EXPECT_GT(label, 10) << "\"Unnamed 3D\"";
  EXPECT_GT(axis, 10) << "the tripod";
  {
    // Shaded by depth, grey to white.
    std::vector<uint32_t> p = Picture(ObjectView(0));
    std::set<uint32_t> greys;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        uint32_t c = Pixel(p, x, y), r = c & 255;
        // A grey has three equal bytes, as in 0x808080 = 0x80 * 0x010101; more than two different
        // ones show that the strokes are shaded rather than one flat colour.
        if (c != (DefaultWindowBackground & 0xffffff) && c == r * 0x010101 && r >= 100) greys.insert(r);
      }
    EXPECT_GT(greys.size(), 2u);
  }
  WindowLabels = 0;
  corners(ObjectView(0), &label, &axis);
  EXPECT_EQ(label, 0);
  EXPECT_EQ(axis, 0);

  // A 2D direction no view has (a damaged file's): the name alone.
  WindowLabels = 1;
  TopView();
  int topLabel, topAxis;
  corners(ObjectView(0), &topLabel, &topAxis);
  ObjectView(0)->axis = 99;
  corners(ObjectView(0), &label, &axis);
  EXPECT_GT(label, 10);
  EXPECT_LT(label, topLabel) << "no direction after the name";
  EXPECT_EQ(axis, 0) << "no arrows";
  ObjectView(0)->axis = -1;
  corners(ObjectView(0), &label, &axis);
  EXPECT_EQ(axis, 0);
}

double sizeGiven = 0;
// Passed as the drawing function: it draws nothing and keeps the size handed to it, which the next
// call overwrites.
void RecordSize(double size) { sizeGiven = size; }

TEST_F(Overlays, DeRotatedDrawingGetsThePixelSizeAtItsPoint) {
  MakeSquare(0);
  Refresh();
  View *top = TopView();
  Picture(top);
  PushToWindow(Viewport[0]);
  double origin[3] = {0, 0, 0};
  DrawDeRotated(top, origin, RecordSize);
  double pixel2d = sizeGiven;
  // projectMatrix[0] takes a unit to a share of half the width, so the product is pixels per unit
  // and its inverse units per pixel: 0.1 and a width of 400 would give 20 and 0.05.
  EXPECT_NEAR(pixel2d, 1.0 / (top->projectMatrix[0] * (Viewport[0]->width / 2)), 1e-12);
  PopWindow();
  SetDefaultObjectView(ObjectView(0), 61);
  View *view = ObjectView(0);
  Picture(view);
  PushToWindow(Viewport[0]);
  DrawDeRotated(view, origin, RecordSize);
  double near = sizeGiven;
  view->viewMatrix[13] *= 2;
  // Carries the changed distance into the view's matrices before the second drawing measures with
  // them.
  SetUpView(view, 0);
  DrawDeRotated(view, origin, RecordSize);
  PopWindow();
  EXPECT_GT(near, 0);
  EXPECT_NEAR(sizeGiven / near, 2.0, 0.05) << "twice as far, pixels twice as large";
}

}  // namespace
