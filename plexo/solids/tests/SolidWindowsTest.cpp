// The four commands through their real tools and windows in the main
// window: Solids > Sphere, Polygon > Volume sweep, Solids > Solid of
// revolution and Solids > Text, each previewed and adding in one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SolidsTesting.h"
#include "ViewTesting.h"
#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "solids/Revolve.h"
#include "solids/SphereTool.h"
#include "solids/TextGenerator.h"
#include "solids/VolumeSweeper.h"
#include "store/Storage.h"
#include "views/GridServices.h"

namespace {

using viewtest::ModelWindow;

// Menu ids of Solids > Sphere, Solid of revolution, Text and Polygon >
// Volume sweep.
const int SphereMenu = 59, RevolveMenu = 60, TextMenu = 61, SweepMenu = 62;
// The key code of Alt+E.
const int AltE = 158;

// The picture of a window's gadgets as drawn now.
std::vector<uint32_t> WindowPicture(Window *w, int x, int y, int width, int height) {
  PushToWindow(w);
  VanillaView();
  GooeyDraw(w->gadgets);
  readsource((w->flags & WindowDoubleBuffer) ? SRC_BACK : SRC_FRONT);
  std::vector<uint32_t> pixels(size_t(width) * height);
  lrectread(short(x), short(y), short(x + width - 1), short(y + height - 1), pixels.data());
  PopWindow();
  for (uint32_t &p : pixels) p &= 0xffffff;
  return pixels;
}

size_t Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

size_t NotBlack(const std::vector<uint32_t> &a) {
  return size_t(std::count_if(a.begin(), a.end(), [](uint32_t p) { return p != 0; }));
}

// A left click at (x, y) of the current window, released where pressed.
void ClickAt(int x, int y) {
  shelltest::PointAt(x, y);
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  shelltest::QueueLeftRelease(ox + x, oy + y);
}


// Viewport 0 shows the default 3D view, its grid turned to the model's x-z
// plane and moved off the origin, so that grid space and eye space differ
// from model space and from each other.
View *ThreeDeeViewWithMovedGrid() {
  View *view = ObjectView(0);
  SetDefaultObjectView(view, 61);
  view->newProjection = 1;
  SetGridAxis(view, 'z');
  view->gridMatrix[12] = 1, view->gridMatrix[13] = 2, view->gridMatrix[14] = 3;
  return view;
}

// The model's vertices not in `before`, taken into the view's grid space.
std::vector<std::array<double, 3>> NewVerticesOnGrid(View *view, const std::set<Vertex *> &before) {
  std::vector<std::array<double, 3>> found;
  double inverse[16];
  CopyMatrix(inverse, MatrixInverse(view->gridMatrix));
  for (Vertex *v = *FirstVertex(); v; v = v->Next) {
    if (before.count(v)) continue;
    std::array<double, 3> g;
    TransformCoordinate(v->Coordinate, inverse, g.data());
    found.push_back(g);
  }
  return found;
}

std::set<Vertex *> Vertices() {
  std::set<Vertex *> all;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) all.insert(v);
  return all;
}

TEST_F(ModelWindow, SolidsSphereDragsASphereOnTheGridAndDoneAddsIt) {
  MakeSquareAt(3, 3);  // something to size the views by
  View *top = TopView();
  int before = CountPolygons();
  std::vector<uint32_t> empty = Picture(top);
  SetWindow(Viewport[0]);
  NewSphereDepth = 3;
  MenuAction(SphereMenu);
  EXPECT_EQ(MessageWindow, nullptr);
  ASSERT_EQ(LeftClickFunc, SolidCreateLeft);
  ASSERT_TRUE(ToolBarUp());
  int cx = Viewport[0]->width / 2, cy = Viewport[0]->height / 2;
  MouseX = cx, MouseY = cy;
  // Dragged 40 pixels out, then released.
  ClickAt(cx + 40, cy);
  MouseX = cx, MouseY = cy;
  EXPECT_EQ(LeftClickFunc(top), 1);
  EXPECT_NEAR(SolidRadius, 40.0 / PixelsPerUnit(top), 0.1);
  EXPECT_GT(Differing(Picture(top), empty), 1000u) << "the preview is drawn";
  EXPECT_EQ(CountPolygons(), before) << "nothing added before Done";
  KeyCheckFunc(top, ' ');
  EXPECT_EQ(CountPolygons(), before + 180);
  EXPECT_EQ(KeyCheckFunc, nullptr) << "the tool ends";
  Undo();
  EXPECT_EQ(CountPolygons(), before) << "one undo removes the sphere";
}

TEST_F(ModelWindow, VolumeSweepTakesAProfileAndAPathAndDoneAddsTheSweep) {
  MakeSquareAt(3, 3);
  View *top = TopView();
  int before = CountPolygons();
  std::vector<uint32_t> empty = Picture(top);
  SetWindow(Viewport[0]);
  CheckModelKey(top, AltE);
  EXPECT_EQ(MessageWindow, nullptr);
  ASSERT_NE(Sweeper, nullptr);
  ASSERT_EQ(KeyCheckFunc, SweepKey);
  Settle();
  ResetElist(&VolumeSweep.PathList);
  ResetElist(&VolumeSweep.ProfileList);
  VolumeSweep.CapEnds = 0;
  // Two clicks in the profile pane, a unit apart either side of its centre.
  SetWindow(Sweeper);
  int w = Sweeper->width, centre = 4 + (w - 8) / 2;
  int unit = int((w - 8) / 2 * ProfileZoom);
  for (int x : {centre - unit, centre + unit}) {
    ClickAt(x, centre);
    ProfileLeftClick();
  }
  ASSERT_EQ(ElistLength(&VolumeSweep.ProfileList), 2);
  EXPECT_NEAR(VolumeSweep.ProfileList.First->Point[0], -1, 0.05);
  // The right button in the window does nothing (on no machine does it end
  // the program).
  Sweeper->eventFunction(RIGHTMOUSE, 1);
  Sweeper->eventFunction(RIGHTMOUSE, 0);
  EXPECT_NE(Sweeper, nullptr);
  // Two clicks on the grid in the view.
  SetWindow(Viewport[0]);
  int cx = Viewport[0]->width / 2, cy = Viewport[0]->height / 2;
  for (int x : {cx - 60, cx + 60}) {
    ClickAt(x, cy);
    EXPECT_EQ(LeftClickFunc(top), 1);
  }
  ASSERT_EQ(ElistLength(&VolumeSweep.PathList), 2);
  EXPECT_GT(Differing(Picture(top), empty), 500u) << "the path and the preview are drawn";
  EXPECT_EQ(VolumeSweep.PolygonCount, 1);
  std::vector<uint32_t> pane = WindowPicture(Sweeper, 4, 4, w - 8, w - 8);
  EXPECT_GT(NotBlack(pane), 200u) << "the profile pane shows the grid and the profile";
  KeyCheckFunc(top, ' ');
  Settle();
  EXPECT_EQ(CountPolygons(), before + 1);
  EXPECT_EQ(Sweeper, nullptr) << "Done closes the window";
  EXPECT_EQ(KeyCheckFunc, nullptr);
  Undo();
  EXPECT_EQ(CountPolygons(), before);
  // The menu starts it too; Cancel closes it and adds nothing.
  MenuAction(SweepMenu);
  EXPECT_EQ(MessageWindow, nullptr);
  ASSERT_NE(Sweeper, nullptr);
  KeyCheckFunc(top, SweepClose);
  Settle();
  EXPECT_EQ(Sweeper, nullptr);
  EXPECT_EQ(CountPolygons(), before);
}

TEST_F(ModelWindow, TheSweepsCountAndANarrowViewsLabelBothShowWhole) {
  MakeSquareAt(3, 3);
  GridVisible = 0;
  ChangeNoViewports();  // the 2D views beside the 3D view are 242 pixels wide
  Settle();
  ASSERT_EQ(NoViewports, 3);
  // White pixels across the top of viewport 1 as drawn now.
  auto topWhite = [] {
    Window *w = Viewport[1];
    PushToWindow(w);
    DrawView();
    DrawWorkWindow(ViewportView(1));
    std::vector<uint32_t> pixels(size_t(w->width) * 60);
    readsource(SRC_BACK);
    lrectread(0, short(w->height - 60), short(w->width - 1), short(w->height - 1), pixels.data());
    PopWindow();
    return std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xffffff) == 0xffffff; });
  };
  WindowLabels = 1;
  long label = topWhite();
  SetWindow(Viewport[0]);
  CheckModelKey(ViewportView(0), AltE);
  ASSERT_NE(Sweeper, nullptr);
  ResetElist(&VolumeSweep.PathList);  // nothing drawn but the count
  ResetElist(&VolumeSweep.ProfileList);
  RemakeSweep();
  GridVisible = 0;  // which the tool turns on
  Settle();
  WindowLabels = 0;
  long count = topWhite();
  WindowLabels = 1;
  long both = topWhite();
  EXPECT_GT(label, 100) << "\"Unnamed Front\"";
  EXPECT_GT(count, 100) << "\"Polygons = 0\"";
  EXPECT_EQ(both, label + count) << "neither covers the other";
  KeyCheckFunc(ViewportView(0), SweepClose);
  Settle();
}

TEST_F(ModelWindow, SolidOfRevolutionAddsSixteenQuadsPerAddAndStaysOpen) {
  MakeSquareAt(3, 3);
  TopView();
  int before = CountPolygons();
  MenuAction(RevolveMenu);
  EXPECT_EQ(MessageWindow, nullptr);
  ASSERT_NE(Revolve, nullptr);
  Settle();
  int32_t width = 0, height = 0;
  PushToWindow(Revolve);
  getsize(&width, &height);
  PopWindow();
  EXPECT_EQ(width, 620);
  EXPECT_EQ(RevolveSweep.Sides, 16);
  // A two-point profile: (2, 0) and (2, 3) in the pane's units.
  SetWindow(Revolve);
  double unit = (Revolve->width / 2 - 8) / 16.0;
  for (double y : {0.0, 3.0}) {
    ClickAt(int(4 + 3 * unit + 0.5), int(4 + (8 + y) * unit + 0.5));
    RevolveProfileClick();
  }
  ASSERT_EQ(ElistLength(&RevolveSweep.ProfileList), 2);
  EXPECT_NEAR(RevolveSweep.ProfileList.First->Next->Point[1], 3, 1e-9) << "snapped to the grid";
  std::vector<uint32_t> preview = WindowPicture(Revolve, Revolve->width / 2 + 4, 4, 100, 100);
  EXPECT_GT(NotBlack(preview), 100u) << "the lit preview shows the solid";
  EXPECT_EQ(RevolveSweep.PolygonCount, 16);
  RevolveKey(' ');
  EXPECT_EQ(CountPolygons(), before + 16);
  RevolveKey(' ');
  EXPECT_EQ(CountPolygons(), before + 32);
  EXPECT_NE(Revolve, nullptr) << "the window stays open";
  Undo();
  EXPECT_EQ(CountPolygons(), before + 16) << "each add is one undo step";
  CloseWindow(Revolve);
  Settle();
}

// The shown keys of the items of that label in the window's menu bars (the
// gadgets drawn by the bars' draw function).
std::vector<std::string> ShownKeys(Window *w, void (*drawBar)(Gooey *), const char *label) {
  std::vector<std::string> keys;
  for (Gooey *g = w->gadgets; g; g = g->nextEntry) {
    if (g->drawFunction != drawBar) continue;
    for (MenuHeader *h = static_cast<MenuBar *>(g->data)->headers; h; h = h->next)
      for (MenuItemRec *r = h->items; r; r = r->next)
        if (strcmp(r->label, label) == 0) keys.push_back(r->keyText ? r->keyText : "");
  }
  return keys;
}

// "Curve point" is also a shifted left click on a point: its menu items say
// so, in the revolve window, the sweeper's window and the sweep's tool bar.
TEST_F(ModelWindow, CurvePointItemsShowTheShiftedLeftClick) {
  const std::vector<std::string> shifted = {"[Shift+Leftmouse]"};
  MenuAction(RevolveMenu);
  ASSERT_NE(Revolve, nullptr);
  auto bar = Revolve->gadgets->nextEntry->drawFunction;  // the bar after the backdrop
  EXPECT_EQ(ShownKeys(Revolve, bar, "Curve point"), shifted) << "Profile";
  CloseWindow(Revolve);
  Settle();
  View *top = TopView();
  SetWindow(Viewport[0]);
  CheckModelKey(top, AltE);
  ASSERT_NE(Sweeper, nullptr);
  Settle();
  EXPECT_EQ(ShownKeys(Sweeper, bar, "Curve point"), shifted) << "Profile";
  EXPECT_EQ(ShownKeys(MainWindow, bar, "Curve point"), shifted) << "Path, on the tool bar";
  KeyCheckFunc(top, SweepClose);
  Settle();
}

TEST_F(ModelWindow, SolidOfRevolutionStandsOnTheGridAroundItsNormal) {
  MakeSquareAt(3, 3);
  View *view = ThreeDeeViewWithMovedGrid();
  std::vector<uint32_t> empty = Picture(view);
  MenuAction(RevolveMenu);
  ASSERT_NE(Revolve, nullptr);
  Settle();
  RevolveKey(RevolveNew);
  // The profile (2, 0), (2, 3): a tube of radius 2 and height 3 units.
  SetWindow(Revolve);
  double unit = (Revolve->width / 2 - 8) / 16.0;
  for (double y : {0.0, 3.0}) {
    ClickAt(int(4 + 3 * unit + 0.5), int(4 + (8 + y) * unit + 0.5));
    RevolveProfileClick();
  }
  std::set<Vertex *> before = Vertices();
  RevolveKey(' ');
  std::vector<std::array<double, 3>> points = NewVerticesOnGrid(view, before);
  ASSERT_EQ(points.size(), 32u);
  double top = 0;
  for (auto &p : points) top = std::max(top, p[2]);
  ASSERT_GT(top, 0);
  int low = 0, high = 0;
  for (auto &p : points) {
    low += std::fabs(p[2]) < 1e-6 * top;
    high += std::fabs(p[2] - top) < 1e-6 * top;
    // The axis is the grid's normal through the grid's origin.
    EXPECT_NEAR(std::hypot(p[0], p[1]), top * 2 / 3, 1e-4 * top);
  }
  EXPECT_EQ(low, 16) << "height 0 lies in the grid plane";
  EXPECT_EQ(high, 16);
  EXPECT_GT(Differing(Picture(view), empty), 200u) << "the 3D view shows the solid";
  CloseWindow(Revolve);
  Settle();
}

// The revolve window's lit preview shows the end caps when they are asked
// for: a tube and the same tube closed draw differently.
TEST_F(ModelWindow, TheRevolvePreviewDrawsItsCapsLit) {
  MenuAction(RevolveMenu);
  ASSERT_NE(Revolve, nullptr);
  Settle();
  SetWindow(Revolve);
  double unit = (Revolve->width / 2 - 8) / 16.0;
  for (double y : {-2.0, 2.0}) {
    ClickAt(int(4 + 11 * unit + 0.5), int(4 + (8 + y) * unit + 0.5));
    RevolveProfileClick();
  }
  ASSERT_EQ(ElistLength(&RevolveSweep.ProfileList), 2);
  std::vector<uint32_t> pictures[2];
  for (int caps : {0, 1}) {
    RevolveSweep.CapEnds = caps;
    MarkRevolveRebuild();
    RedrawWindow(Revolve);
    pictures[caps] = WindowPicture(Revolve, Revolve->width / 2 + 4, 4, Revolve->width / 2 - 8, Revolve->width / 2 - 8);
  }
  EXPECT_GT(RevolveSweep.PolygonCount, 16);
  EXPECT_GT(Differing(pictures[0], pictures[1]), 100u);
  RevolveSweep.CapEnds = 0;
  CloseWindow(Revolve);
  Settle();
}

TEST_F(ModelWindow, TextGeneratorPreviewsAndGeneratesText) {
  MakeSquareAt(3, 3);
  TopView();
  int before = CountPolygons();
  std::string home = std::string(PLEXO_FONTS_DIR) + "/..";
  CopyBounded(PlexoDir, home.c_str(), PathBufferSize);
  CopyBounded(GeneratorText, "Plexo 3D", sizeof GeneratorText);
  FontFamily = 1, Bold = 1, Italic = 0, Solid = 1;
  // While a tool runs the window does not open.
  DisableTextGenerator();
  MenuAction(TextMenu);
  EXPECT_EQ(TextGenerator, nullptr);
  EnableTextGenerator();
  MenuAction(TextMenu);
  EXPECT_EQ(MessageWindow, nullptr);
  ASSERT_NE(TextGenerator, nullptr);
  ASSERT_NE(CurrentFont, nullptr) << "HelveticaBold is shipped";
  Settle();
  int32_t width = 0, height = 0;
  PushToWindow(TextGenerator);
  getsize(&width, &height);
  PopWindow();
  EXPECT_EQ(width, 716);
  EXPECT_EQ(height, 289);
  std::vector<uint32_t> preview = WindowPicture(TextGenerator, 12, 60, 600, 70);
  EXPECT_GT(NotBlack(preview), 1000u) << "the preview shows the letters";
  GenerateText();
  EXPECT_GT(CountPolygons(), before + 100);
  Undo();
  EXPECT_EQ(CountPolygons(), before);
  CloseWindow(TextGenerator);
  Settle();
  EXPECT_EQ(CurrentFont, nullptr) << "the font goes with the window";
  FontFamily = 0, Bold = 0;
}

TEST_F(ModelWindow, TextStandsUprightOnTheGrid) {
  MakeSquareAt(3, 3);
  View *view = ThreeDeeViewWithMovedGrid();
  std::vector<uint32_t> empty = Picture(view);
  std::string home = std::string(PLEXO_FONTS_DIR) + "/..";
  CopyBounded(PlexoDir, home.c_str(), PathBufferSize);
  CopyBounded(GeneratorText, "HI", sizeof GeneratorText);
  FontFamily = 1, Bold = 0, Italic = 0, Solid = 1;
  EnableTextGenerator();
  MenuAction(TextMenu);
  ASSERT_NE(TextGenerator, nullptr);
  ASSERT_NE(CurrentFont, nullptr);
  Settle();
  std::set<Vertex *> before = Vertices();
  GenerateText();
  std::vector<std::array<double, 3>> points = NewVerticesOnGrid(view, before);
  ASSERT_FALSE(points.empty());
  double s = OneGridSquare() * *GridSteps();
  double lowest = 1e30, highest = -1e30, front = -1e30, back = 1e30, left = 1e30, right = -1e30;
  for (auto &p : points) {
    lowest = std::min(lowest, p[2]), highest = std::max(highest, p[2]);
    back = std::min(back, p[1]), front = std::max(front, p[1]);
    left = std::min(left, p[0]), right = std::max(right, p[0]);
  }
  // Upright along the grid's normal, the baseline in the grid plane, the
  // letters' depth across it and the line centred on the grid's origin,
  // one grid extent to each side.
  EXPECT_NEAR(lowest, 0, 1e-6 * s);
  EXPECT_GT(highest, 0.2 * s);
  EXPECT_NEAR(front, -back, 1e-6 * s);
  EXPECT_GT(front, 0);
  EXPECT_LT(front, 0.2 * highest);
  EXPECT_GE(left, -s * 1.0001);
  EXPECT_LE(right, s * 1.0001);
  EXPECT_GT(right - left, s);
  EXPECT_GT(Differing(Picture(view), empty), 200u) << "the 3D view shows the text";
  CloseWindow(TextGenerator);
  Settle();
  FontFamily = 0;
}

}  // namespace
