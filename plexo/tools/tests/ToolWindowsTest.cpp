// The polygon and vertex tools on the test display: the ruler, peak and
// walls through their windows, and every editing command of the menus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "irisgl/bitpad.h"

#include "ViewTesting.h"
#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "toolkit/Gadgets.h"
#include "toolkit/FileSelector.h"
#include "toolkit/MessageWindows.h"
#include "shell/Quit.h"
#include "tools/PositionController.h"
#include "store/Storage.h"
#include "tools/PeakWalls.h"
#include "tools/Ruler.h"
#include "tools/SubPolygons.h"
#include "tools/Tablet.h"
#include "tools/TabletMaths.h"
#include "tools/VertexTools.h"
#include "tvtest/ScratchDir.h"
#include "views/Overlays.h"

namespace {

using viewtest::ModelWindow;

std::vector<double> changes;
int cancels = 0, dones = 0;
void Changed(double v) { changes.push_back(v); }
void Cancelled() { ++cancels; }
void Done() { ++dones; }

class RulerWindow : public ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    changes.clear();
    cancels = dones = 0;
    RulerGizmoOpened = 1;  // clear of other tests' windows
    RulerX = 8;
    RulerY = 1024 - 200;
  }
  static void Open(int size, double initial = 1.0) {
    RulerSize = size;
    SetWindow(Viewport[0]);
    OpenRulerGizmo("Height:", Changed, nullptr, Cancelled, Done, initial);
    Settle();
  }
  static void CloseAndSettle() {
    shelltest::SettleUntil([] { return RulerGizmo == nullptr; });
  }
};

TEST_F(RulerWindow, ScaleDragsRangesAndTypedValues) {
  Open(0);
  ASSERT_NE(RulerGizmo, nullptr);
  ASSERT_EQ(RulerGizmo->width, 548);
  EXPECT_EQ(RulerValueToPixel(1), 100);  // range "5": 100 pixels a square
  EXPECT_EQ(RulerMarker(), 100);
  RulerDragTo(-50);
  EXPECT_EQ(RulerValue(), 0);
  RulerDragTo(5000);
  EXPECT_DOUBLE_EQ(RulerValue(), 5);
  RulerDragTo(24 + 250);
  EXPECT_DOUBLE_EQ(changes.back(), 2.5);
  EXPECT_STREQ(RulerText(), "2.50");
  // Switched to "  10  " the marker keeps its place: 5.0, told to the tool.
  RulerSize = 1;
  ChangeRulerSize();
  EXPECT_DOUBLE_EQ(changes.back(), 5);
  EXPECT_EQ(RulerValueToPixel(1), 50);
  // Typed 12: beyond the scale, and still passed on.
  strcpy(RulerText(), "12");
  RulerReturn();
  EXPECT_DOUBLE_EQ(changes.back(), 12);
  EXPECT_GT(RulerMarker(), 500);
  // Not a number, or not finite: nothing changes.
  for (const char *bad : {"abc", "1e999"}) {
    strcpy(RulerText(), bad);
    RulerReturn();
    EXPECT_DOUBLE_EQ(changes.back(), 12) << bad;
  }
  CloseRulerWindow(1);
  CloseAndSettle();
  EXPECT_EQ(dones, 1);
  EXPECT_EQ(cancels, 0);
}

TEST_F(RulerWindow, AWindowManagerCloseCancelsAndABadSizeShowsTen) {
  Open(7);
  EXPECT_EQ(RulerSize, 1);
  ShutWindow(RulerGizmo);
  EXPECT_EQ(RulerGizmo, nullptr);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(dones, 0);
}

TEST_F(RulerWindow, PeakThroughTheMenuTheRulerAndCloseBase) {
  MakeSquare(0);
  (*FirstPolygon())->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  RulerSize = 0;
  CapBottoms = 0;
  SetWindow(Viewport[0]);
  DealWithPulldown(50);  // Polygon > Peak
  Settle();
  ASSERT_NE(RulerGizmo, nullptr);
  EXPECT_EQ(CountPolygons(), 4);
  strcpy(RulerText(), "0");
  RulerReturn();
  CleanUpObject();
  double top = -1;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) top = std::fmax(top, v->Coordinate[2]);
  EXPECT_DOUBLE_EQ(top, 0);
  CapBottoms = 1;
  ChangeCapping();
  EXPECT_EQ(CountPolygons(), 5);
  // The tool bar's Cancel (149) restores the square.
  KeyCheckFunc(ObjectView(0), 149);
  CloseAndSettle();
  EXPECT_EQ(CountPolygons(), 1);
  EXPECT_EQ(KeyCheckFunc, nullptr);
  CapBottoms = 0;
}

// What viewport 0 shows now.
std::vector<uint32_t> Shown() {
  PushToWindow(Viewport[0]);
  int w = Viewport[0]->width, h = Viewport[0]->height;
  std::vector<uint32_t> pixels(size_t(w) * h);
  readsource(SRC_FRONT);
  lrectread(0, 0, short(w - 1), short(h - 1), pixels.data());
  PopWindow();
  return pixels;
}

TEST_F(RulerWindow, PeakFollowsAValueTypedIntoTheRulerWithReturn) {
  MakeSquare(0);
  (*FirstPolygon())->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  RulerSize = 0;
  SetDefaultObjectView(ObjectView(0), 61);
  // Chosen from the main window's menu bar.
  SetWindow(MainWindow);
  DealWithPulldown(50);  // Polygon > Peak
  Settle();
  ASSERT_NE(RulerGizmo, nullptr);
  auto apexHeight = [] {
    double top = -1;
    for (Vertex *v = *FirstVertex(); v; v = v->Next) top = std::fmax(top, v->Coordinate[2]);
    return top;
  };
  double square = apexHeight();
  ASSERT_GT(square, 0);
  std::vector<uint32_t> before = Shown();
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  unsigned long xw = 0;
  shelltest::SettleUntil([&] { return (xw = shelltest::XWindowTitled(d, "Ruler")) != 0; });
  ASSERT_NE(xw, 0u);
  shelltest::LeaveWindow(RulerGizmo);
  // "1.00" typed over with "2.5", then Return.
  shelltest::SendKeys(d, xw, "\b\b\b\b2.5\r");
  shelltest::SettleUntil([&] { return std::fabs(apexHeight() - 2.5 * square) < 1e-9; });
  XCloseDisplay(d);
  EXPECT_NEAR(apexHeight(), 2.5 * square, 1e-9);
  EXPECT_EQ(RulerMarker(), RulerValueToPixel(2.5)) << "the ruler's marker follows";
  std::vector<uint32_t> after;
  shelltest::SettleUntil([&] {
    after = Shown();
    return after != before;
  });
  EXPECT_TRUE(after != before) << "the view shows the new height before Done";
  EXPECT_NE(RulerGizmo, nullptr) << "Return does not end the tool";
  KeyCheckFunc(ObjectView(0), ' ');
  CloseAndSettle();
  EXPECT_NEAR(apexHeight(), 2.5 * square, 1e-9);
}

TEST_F(ModelWindow, CreatedVerticesGoInOnDoneInOrderWithOneUndoStep) {
  AddVertex(9, 9, 9);
  SetWindow(Viewport[0]);
  DoModelAction(264);
  ASSERT_EQ(KeyCheckFunc, CreateVerticesKey);
  for (int i = 1; i <= 3; i++) AddNewVertex(i, 0, 0);
  CreateVerticesKey(nullptr, 8);  // Backspace: the third goes, the second shows selected
  EXPECT_EQ(NewVertices->Coordinate[0], 2);
  EXPECT_EQ(NewVertices->Selected, 1);
  AddNewVertex(3, 0, 0);
  CreateVerticesKey(nullptr, ' ');
  EXPECT_EQ(NewVertices, nullptr);
  EXPECT_EQ(KeyCheckFunc, nullptr);
  ASSERT_EQ(CountVertices(), 4);
  // Each new vertex went on the front: the list reads 3, 2, 1, then the old.
  double x = 3;
  for (Vertex *v = *FirstVertex(); v && x > 0; v = v->Next, x--) EXPECT_EQ(v->Coordinate[0], x);
  Undo();
  EXPECT_EQ(CountVertices(), 1);
}

TEST_F(ModelWindow, EscapeInTheQueryRestoresOnlyTheQueriedVertex) {
  Vertex *a = AddVertex(-0.5, 0, 0), *b = AddVertex(0.5, 0, 0);
  Refresh();
  View *top = TopView();
  SetWindow(Viewport[0]);
  DoModelAction(272);
  Settle();
  ASSERT_EQ(LeftClickFunc, QueryVertexClick);
  At(top, -0.5, 0, 0, &MouseX, &MouseY);
  LeftClickFunc(top);
  ASSERT_EQ(QueriedVertex(), a);
  EXPECT_STREQ(QueryText(0), "-0.5000");
  strcpy(QueryText(0), "5");
  QueryReturn(0);
  EXPECT_EQ(a->Coordinate[0], 5);
  strcpy(QueryText(1), "1e999");  // not finite: nothing changes
  QueryReturn(1);
  EXPECT_EQ(a->Coordinate[1], 0);
  At(top, 0.5, 0, 0, &MouseX, &MouseY);
  LeftClickFunc(top);
  ASSERT_EQ(QueriedVertex(), b);
  strcpy(QueryText(1), "7");
  QueryReturn(1);
  EXPECT_EQ(b->Coordinate[1], 7);
  KeyCheckFunc(top, 27);
  EXPECT_EQ(b->Coordinate[1], 0);
  EXPECT_EQ(a->Coordinate[0], 5);
  EXPECT_EQ(LabelSelectedVertices, 0);
  EXPECT_EQ(KeyCheckFunc, nullptr);
}

TEST_F(ModelWindow, AVertexFileReportsWhatItRead) {
  tvtest::ScratchDir dir;
  dir.write("points.txt", "1 2 3\n4,5,6\nnot a vertex\n7 8 9\n");
  OpenReadVerticesWindow(dir.path().c_str(), "points.txt");
  ASSERT_NE(ReadVertsBase, nullptr);
  ChooseVertexFileFormat(1);
  ReadVerticesOk();
  EXPECT_EQ(CountVertices(), 3);
  ASSERT_NE(MessageWindow, nullptr);
  EXPECT_STREQ(*static_cast<char **>(MessageWindow->data), "  3 vertices found in file...");
  CloseWindow(MessageWindow);
  shelltest::SettleUntil([] { return MessageWindow == nullptr && ReadVertsBase == nullptr; });
}

// A tablet on a pseudo-terminal: what the test writes on the master side
// arrives as puck events, which go to the Digitiser window's event function.
class TabletWindow : public ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    setenv("TV_BITPAD", ptsname(master), 1);
    snprintf(DefaultFile, sizeof DefaultFile, "%s", scratch.file("plexorc").c_str());
    TabletOpened = 1;
    TabletX = 8;
    TabletY = 8;
    SoundEffects = 0;
    AlignAX1 = 0, AlignAY1 = 0, AlignAX2 = 100, AlignAY2 = 0;
    AlignBX1 = 1000, AlignBY1 = 0, AlignBX2 = 1100, AlignBY2 = 0;
    AlignCX1 = 50, AlignCY1 = 50, AlignCX2 = 1050, AlignCY2 = 50;
    TabletRotation = 0;
    EnterMethodA = 1, EnterMethodB = 0;
  }
  void TearDown() override {
    if (TabletBase) ShutWindow(TabletBase);
    unsetenv("TV_BITPAD");
    close(master);
    DefaultFile[0] = 0;
    ModelWindow::TearDown();
  }
  // A press and a release of a puck button at (x, y), and the events they
  // make taken to the window, until the press has been handled.
  void Click(int button, int x, int y) {
    uint8_t packet[14];
    irisgl::encodeBitPad(button, 1, x, y, packet);
    irisgl::encodeBitPad(button, 0, x, y, packet + 7);
    ASSERT_EQ(write(master, packet, sizeof packet), 14);
    int releases = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (releases == 0 && std::chrono::steady_clock::now() < end) {
      if (!qtest()) continue;
      short value = 0;
      int device = qread(&value);
      if (device >= BPAD0 && device <= BPAD3) {
        CheckTablet(device, value);
        releases += value == 0;
      }
    }
    ASSERT_EQ(releases, 1);
  }
  static Vertex *Newest() { return *FirstVertex(); }
  int master = -1;
  tvtest::ScratchDir scratch;
};

TEST(TabletMaths, RoundingGoesHalfAwayFromZero) {
  struct Case {
    double in;
    int out;
  } cases[] = {{-2.5, -3}, {2.5, 3}, {-2.2, -2}, {2.2, 2}, {0.49, 0}, {-0.5, -1}};
  for (const Case &c : cases) EXPECT_EQ(Round(c.in), c.out) << c.in;
}

TEST_F(TabletWindow, AlignThenEnterWithMethodsAAndB) {
  SetWindow(MainWindow);
  DoModelAction(265);
  ASSERT_NE(TabletBase, nullptr);
  EXPECT_EQ(TabletPhase(), 0);
  DigitiseVertices(0, nullptr);  // a second opening only raises it
  ChooseTabletPhase(0);
  ASSERT_EQ(TabletPhase(), 1);
  const int align[6][2] = {{0, 0}, {100, 0}, {1000, 0}, {1100, 0}, {50, 50}, {1050, 50}};
  AlignAX2 = 0;  // aligned again by the clicks
  for (auto &p : align) Click(0, p[0], p[1]);
  EXPECT_EQ(TabletStep(), 6);
  EXPECT_EQ(AlignAX2, 100);
  EXPECT_EQ(AlignCX2, 1050);
  ChooseTabletRotation(0);
  EXPECT_EQ(TabletPhase(), 0);
  std::ifstream written(DefaultFile);
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_NE(text.str().find("TabletAlign1"), std::string::npos);
  EXPECT_NE(text.str().find("TabletCentre"), std::string::npos);
  EXPECT_NE(text.str().find("TabletRotation = 0"), std::string::npos);

  ChooseTabletPhase(1);
  ASSERT_EQ(TabletPhase(), 2);
  // Method A: the vertex on the first view, then on the second.
  Click(0, 60, 70);
  Click(0, 1060, 80);
  ASSERT_EQ(CountVertices(), 1);
  EXPECT_EQ(Newest()->Coordinate[0], 10);
  EXPECT_EQ(Newest()->Coordinate[1], 20);
  EXPECT_EQ(Newest()->Coordinate[2], 30);
  // A point on the second view's centre line has no Z: refused.
  Click(0, 60, 70);
  Click(0, 1050, 80);
  EXPECT_EQ(CountVertices(), 1);
  // Button 2 after half a vertex deletes the last whole one and starts again.
  Click(0, 60, 70);
  Click(2, 0, 0);
  EXPECT_EQ(TabletStep(), 0);
  EXPECT_EQ(CountVertices(), 0);
  Click(2, 0, 0);  // nothing left: only the step is reset
  EXPECT_EQ(CountVertices(), 0);

  // Method B: the shared point on view 2, then several on view 1.
  ChooseEnterMethod(1);
  Click(3, 1060, 80);
  Click(0, 60, 70);
  Click(0, 70, 90);
  ASSERT_EQ(CountVertices(), 2);
  for (Vertex *v = *FirstVertex(); v; v = v->Next) EXPECT_EQ(v->Coordinate[0], 10 + (v == Newest() ? 10 : 0));
  EXPECT_EQ(Newest()->Coordinate[2], (20.0 / 10) * 30);
  TabletCancel();  // Done: the vertices stay
  shelltest::SettleUntil([] { return TabletBase == nullptr; });
  EXPECT_EQ(CountVertices(), 2);
  Undo();
  EXPECT_EQ(CountVertices(), 0);
}

std::vector<double> digitisedPoints;
int digitisedCalls = 0;
void Digitised(double points[][3]) {
  ++digitisedCalls;
  if (points)
    for (int i = 0; i < 2; i++) digitisedPoints.push_back(points[i][2]);
}

TEST_F(TabletWindow, CountedPointsBadQueuesAndTooManyPoints) {
  digitisedPoints.clear();
  digitisedCalls = 0;
  DigitiseVertices(4, Digitised);
  EXPECT_EQ(TabletBase, nullptr);  // refused, the program goes on
  SetWindow(MainWindow);
  DigitiseVertices(2, Digitised);
  ASSERT_NE(TabletBase, nullptr);
  EXPECT_EQ(TabletPhase(), 3);
  // A button without its readings is dropped.
  Settle();
  qenter(BPAD0, 1);
  qenter(KEYBD, 'q');
  short value = 0;
  while (qread(&value) != BPAD0) {
  }
  CheckTablet(BPAD0, value);
  EXPECT_EQ(TabletStep(), 0);
  // What followed the button is left for the event loop.
  while (qread(&value) != KEYBD) {
  }
  EXPECT_EQ(value, 'q');
  Click(0, 60, 70);
  Click(0, 1060, 80);
  Click(0, 60, 70);
  Click(0, 1060, 90);
  EXPECT_EQ(digitisedCalls, 1);
  ASSERT_EQ(digitisedPoints.size(), 2u);
  EXPECT_EQ(digitisedPoints[0], 30);
  EXPECT_EQ(digitisedPoints[1], 40);
  shelltest::SettleUntil([] { return TabletBase == nullptr; });
  EXPECT_EQ(digitisedCalls, 1);
}

TEST_F(ModelWindow, TheDigitiserOpensWithoutATabletAndCancels) {
  unsetenv("TV_BITPAD");
  TabletOpened = 1;
  TabletX = TabletY = 8;
  DigitiseVertices(0, nullptr);
  ASSERT_NE(TabletBase, nullptr);
  EXPECT_EQ(TabletPhase(), 0);
  TabletCancel();
  shelltest::SettleUntil([] { return TabletBase == nullptr; });
  EXPECT_EQ(TabletBase, nullptr);
}

TEST_F(ModelWindow, AmalgamationSurvivesAnUndoWhileItsWindowIsOpen) {
  AmalgamateOpened = 1;
  AmalgamateX = 8;
  AmalgamateY = 300;
  MakeSquare(0);
  Polygon *near = MakeSquareAt(1.0005, 0);  // its left edge almost on the square's right edge
  (void)near;
  CopyCurrentObject();  // an undo copy, as a command before would leave
  SetWindow(MainWindow);
  DoModelAction(274);
  ASSERT_NE(Amalgamate, nullptr);
  int marked = 0;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) marked += v->Selected;
  EXPECT_EQ(marked, 4);
  // Typed gaps: not finite changes nothing; 0 marks nothing.
  strcpy(AmalgamateGapText(), "1e999");
  AmalgamateGapReturn();
  strcpy(AmalgamateGapText(), "1");
  AmalgamateGapReturn();
  // Undo while the window is open: its vertices are gone from the object.
  Undo();
  Refresh();
  CleanUpObject();
  int before = CountVertices();
  AmalgamateReselect(ObjectView(0));
  AmalgamateDoIt();
  shelltest::SettleUntil([] { return Amalgamate == nullptr; });
  EXPECT_EQ(CountVertices(), before - 2);
  CleanUpObject();
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) EXPECT_GT(b->Vertex->UseCount, 0);
  EXPECT_EQ(LeftClickFunc, nullptr);
}

TEST_F(ModelWindow, PushHangsTheSelectionUnderTheClickedPolygon) {
  Polygon *big = MakeSquareAt(0, 0);
  for (PolygonBead *b = big->FirstBead; b; b = b->Next)
    for (double &c : b->Vertex->Coordinate) c *= 4;
  Polygon *small = MakeSquareAt(0, 0);
  for (PolygonBead *b = small->FirstBead; b; b = b->Next) b->Vertex->Coordinate[2] = 0.01;
  Refresh();
  small->Selected = 1;
  *PolygonSelectionChanged() = 1;
  View *top = TopView();
  CleanUpObject();
  SetWindow(Viewport[0]);
  DoModelAction(146);
  ASSERT_EQ(LeftClickFunc, PushClick);
  At(top, 1.5, 1.5, 0, &MouseX, &MouseY);
  LeftClickFunc(top);
  EXPECT_EQ(small->Parent, big);
  EXPECT_EQ(LeftClickFunc, nullptr);
  // Popped back again.
  small->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  DoModelAction(145);
  EXPECT_EQ(small->Parent, nullptr);
}

TEST_F(ModelWindow, PastedVerticesWaitForDoneAndCancelDropsThem) {
  OffsetGizmoOpened = 1;
  OffsetX = 1280 - 505 - 8;
  OffsetY = 1024 - 300 - 40;
  Vertex *a = AddVertex(1, 2, 3);
  AddVertex(4, 5, 6);
  a->Selected = 1;
  *VertexSelectionChanged() = 1;
  CleanUpObject();
  WorkMode = EditMode = 1;
  SetWindow(MainWindow);
  DealWithPulldown(21);  // Edit > Copy
  DealWithPulldown(22);  // Edit > Paste
  Settle();
  ASSERT_NE(OffsetGizmo, nullptr);
  ASSERT_NE(NewVertices, nullptr);
  EXPECT_EQ(NewVertices->Next, nullptr);
  EXPECT_EQ(CountVertices(), 2);  // not in the object before Done
  KeyCheckFunc(ObjectView(0), ' ');
  shelltest::SettleUntil([] { return OffsetGizmo == nullptr; });
  EXPECT_EQ(NewVertices, nullptr);
  EXPECT_EQ(CountVertices(), 3);
  EXPECT_EQ((*FirstVertex())->Coordinate[2], 3);
  // Pasted again and cancelled: nothing enters.
  DealWithPulldown(22);
  Settle();
  ASSERT_NE(OffsetGizmo, nullptr);
  CloseWindow(OffsetGizmo);  // closed another way: cancelled
  shelltest::SettleUntil([] { return OffsetGizmo == nullptr; });
  EXPECT_EQ(NewVertices, nullptr);
  EXPECT_EQ(CountVertices(), 3);
  WorkMode = EditMode = 0;
}

}  // namespace
