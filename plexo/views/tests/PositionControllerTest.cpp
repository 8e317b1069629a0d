// The position controller with a test tool: typed offsets, undo and redo,
// the angle shown, the scale bars, every page, and how it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ViewTesting.h"
#include "shell/Actions.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Toolkit.h"
#include "shell/Quit.h"
#include "tools/PositionController.h"
#include "store/DisplaySettings.h"
#include "views/GridGizmo.h"
#include "views/Projection.h"

namespace {

using viewtest::ModelWindow;

double applied[16];
int finished = 0, cancelledRuns = 0;
void Apply(const double *m, int) { CopyMatrix(applied, m); }
void Cancel() { ++cancelledRuns; }
void Finish() { ++finished; }
void Centre(double p[3]) { p[0] = p[1] = p[2] = 0; }

class Controller : public ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    finished = cancelledRuns = 0;
    CopyMatrix(applied, IdentityMatrix);
    OffsetGizmoOpened = 1;  // beside the main window, clear of other tests' windows
    OffsetX = 1280 - 505 - 8;
    OffsetY = 1024 - 300 - 40;
    OpenOffsetGizmo({Apply, Cancel, Finish, Centre, nullptr, 111});
    Settle();
  }
  // Chooses a page as its button would.
  static void Page(int page) {
    Gooey *row = OffsetGizmo->gadgets->nextEntry;
    ButtonRow *r = static_cast<ButtonRow *>(row->data);
    *r->selection = page;
    r->action();
    RedrawWindow(OffsetGizmo);
  }
};

TEST_F(Controller, EveryPageOpensAndShowsOnlyItsGadgets) {
  EXPECT_EQ(CurrentOffset().page, 1);  // it opens on Rotate
  for (int page : {0, 1, 2, 0}) {
    Page(page);
    for (int other = 0; other < 3; ++other) {
      EXPECT_GT(OffsetPageGadgets(other), 0);
      EXPECT_EQ(OffsetPageShown(other), other == page) << page << " " << other;
    }
  }
}

TEST_F(Controller, TypedOffsetsMoveTheSelectionAndUndoStepsBack) {
  Page(0);
  strcpy(OffsetText(0), "1.5");
  OffsetReturn(0, 1);
  double p[3] = {1, 1, 1}, moved[3];
  TransformCoordinate(p, applied, moved);
  EXPECT_DOUBLE_EQ(moved[0], 2.5);
  EXPECT_DOUBLE_EQ(moved[1], 1);

  // Not a number: the old value stays, and no undo step is taken.
  strcpy(OffsetText(0), "abc");
  OffsetReturn(0, 1);
  EXPECT_EQ(CurrentOffset().offsets[0], 1.5);
  EXPECT_STREQ(OffsetText(0), "1.5");

  ButtonChoice = 0;  // Undo
  UndoRedoOffset();
  EXPECT_EQ(CurrentOffset().offsets[0], 0);
  EXPECT_DOUBLE_EQ(applied[12], 0);
  UndoRedoOffset();  // nothing older
  EXPECT_EQ(CurrentOffset().offsets[0], 0);
  ButtonChoice = 1;  // Redo
  UndoRedoOffset();
  EXPECT_EQ(CurrentOffset().offsets[0], 1.5);
  EXPECT_DOUBLE_EQ(applied[12], 1.5);
}

// Keys the server gives the controller's window reach its active offset,
// wherever the pointer is.
TEST_F(Controller, KeysSentToItsWindowReachTheActiveOffset) {
  Page(0);
  Gooey *x = nullptr;
  for (Gooey *e = OffsetGizmo->gadgets; e; e = e->nextEntry)
    for (Gooey *n = e; n; n = n->nextNode)
      if (n->keyFunction == TextInputKey && static_cast<TextInput *>(n->data)->buffer == OffsetText(0))
        x = n;
  ASSERT_NE(x, nullptr);
  PushToWindow(OffsetGizmo);
  ActivateText(x, 1);  // as a click on it does
  PopWindow();
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  unsigned long xw = 0;
  shelltest::SettleUntil([&] { return (xw = shelltest::XWindowTitled(d, " Position gizmo")) != 0; });
  ASSERT_NE(xw, 0u);
  shelltest::LeaveWindow(OffsetGizmo);
  shelltest::SendKeys(d, xw, "12\b\r");
  shelltest::SettleUntil([] { return CurrentOffset().offsets[0] != 0; });
  EXPECT_EQ(CurrentOffset().offsets[0], 1) << "\"0\" and \"12\", less the 2";
  EXPECT_DOUBLE_EQ(applied[12], 1);
  XCloseDisplay(d);
}

TEST_F(Controller, AnglesShowBetweenMinus180And180ButTypedOnesStay) {
  // Above 180 loses 360; below -179.9 then changes sign.
  struct Case {
    double angle, shown;
  } cases[] = {{190, -170}, {180.05, 179.95}, {-90, -90}, {45, 45}, {-179.95, 179.95}};
  for (const Case &c : cases) {
    CurrentOffset().angle = c.angle;
    ShowOffsetAngle();
    EXPECT_NEAR(CurrentOffset().angle, c.shown, 1e-9) << c.angle;
  }
  CurrentOffset().angle = 190;
  ShowOffsetAngle();
  EXPECT_STREQ(AngleText(), "-170");
  CurrentOffset().angle = 0;
  strcpy(AngleText(), "190");
  AngleReturn();
  EXPECT_EQ(CurrentOffset().angle, 190);
  EXPECT_STREQ(AngleText(), "190");
  // The typed turn went into the matrix: 190 degrees about X.
  double p[3] = {0, 1, 0}, q[3];
  TransformCoordinate(p, applied, q);
  EXPECT_NEAR(q[1], std::cos(190 * M_PI / 180), 1e-9);
}

// The white pixels of a window within r of (x, y): the dial's zero mark,
// pointer, arrow head and arc over its grey disc.
int WhiteNear(Window *w, int x, int y, int r) {
  RedrawWindow(w);
  PushToWindow(w);
  std::vector<uint32_t> pixels(size_t(2 * r + 1) * (2 * r + 1));
  readsource(SRC_FRONT);
  lrectread(short(x - r), short(y - r), short(x + r), short(y + r), pixels.data());
  PopWindow();
  int white = 0;
  for (int j = 0; j <= 2 * r; ++j)
    for (int i = 0; i <= 2 * r; ++i) {
      uint32_t p = pixels[size_t(j) * (2 * r + 1) + i];
      bool light = (p & 0xff) > 0xc0 && ((p >> 8) & 0xff) > 0xc0 && ((p >> 16) & 0xff) > 0xc0;
      if (light && (i - r) * (i - r) + (j - r) * (j - r) <= r * r) ++white;
    }
  return white;
}

// The text input of a window that edits `buffer`.
TextInput *InputOf(Window *w, const char *buffer) {
  for (Gooey *g = w->gadgets; g; g = g->nextEntry)
    if (g->keyFunction == TextInputKey && static_cast<TextInput *>(g->data)->buffer == buffer)
      return static_cast<TextInput *>(g->data);
  return nullptr;
}

TEST_F(Controller, TheDialsDrawTheirPointersAndTheAngleBoxesShowWholeAngles) {
  Page(1);
  CurrentOffset().angle = -125.5;
  ShowOffsetAngle();
  EXPECT_STREQ(AngleText(), "-125.5");
  EXPECT_GT(WhiteNear(OffsetGizmo, 383, OffsetGizmo->height - 135, 45), 60);
  TextInput *angle = InputOf(OffsetGizmo, AngleText());
  ASSERT_NE(angle, nullptr);
  EXPECT_GE(angle->fieldWidth, SmallWidth("-179.9") + 2) << "the box shows the angle whole";

  OpenGridGizmo();
  Settle();
  ASSERT_NE(GridGizmo, nullptr);
  EXPECT_GT(WhiteNear(GridGizmo, 489, GridGizmo->height - 59, 36), 30);
  TextInput *gridAngle = InputOf(GridGizmo, GridAngleText());
  ASSERT_NE(gridAngle, nullptr);
  EXPECT_GE(gridAngle->fieldWidth, SmallWidth("-179") + 2);
}

TEST_F(Controller, TheScaleBarsSpanATenthToTen) {
  Page(2);  // draws the bars
  int left, right, middle;
  ScaleToPixel(0.1, &left);
  ScaleToPixel(10, &right);
  ASSERT_TRUE(ScaleToPixel(1, &middle));
  EXPECT_NEAR(PixelToScale(left), 0.1, 1e-9);
  EXPECT_NEAR(PixelToScale(right), 10, 1e-9);
  EXPECT_NEAR(PixelToScale(middle), 1, 0.02);
  EXPECT_NEAR(middle, (left + right) / 2, 1);
  int outside;
  EXPECT_FALSE(ScaleToPixel(20, &outside));
  // A typed factor scales about the centre of the selection.
  strcpy(ScaleText(0), "2");
  ScaleReturn(0, 1);
  EXPECT_DOUBLE_EQ(applied[0], 2);
}

TEST_F(Controller, DoneFinishesAndAnyOtherCloseCancels) {
  View *view = ViewportView(0);
  KeyCheckFunc(view, 32);
  Settle();
  EXPECT_EQ(OffsetGizmo, nullptr);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(cancelledRuns, 0);
  EXPECT_EQ(KeyCheckFunc, nullptr);

  OpenOffsetGizmo({Apply, Cancel, Finish, Centre, nullptr, 111});
  CloseWindow(OffsetGizmo);
  Settle();
  EXPECT_EQ(cancelledRuns, 1);
}

// The right button in a view while the controller is up: Done, Cancel,
// Grid control, and the main window's View and Settings menus, each chosen
// through the pop-up itself.
TEST_F(Controller, ThePopUpOffersDoneCancelGridControlViewAndSettings) {
  static MenuEntry position[] = {
      {"Position", MenuTitle, 0, 0, nullptr, nullptr},
      {"Done", MenuItem, 1, ' ', nullptr, nullptr},
      {"Cancel", MenuItemThenLine, 2, 0, nullptr, nullptr},
      {"Grid control", MenuItem, 103, 'G', nullptr, nullptr},
      {"View", MenuItem, 0, 0, ViewMenu, nullptr},
      {"Settings", MenuLast, 0, 0, MainSettingsMenu, nullptr},
  };
  struct Case {
    const char *what;
    std::vector<int> rows;
    bool (*happened)();
  } cases[] = {
      {"Grid control", {2}, [] { return GridGizmo != nullptr && OffsetGizmo != nullptr; }},
      {"View > 3d", {3, 1}, [] { return ObjectView(0)->threeDee != 0; }},
      {"Settings > Backface", {4, 0}, [] { return Backface == 1; }},
      {"Done", {0}, [] { return OffsetGizmo == nullptr && finished == 1; }},
      {"Cancel", {1}, [] { return OffsetGizmo == nullptr && cancelledRuns == 1; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    finished = cancelledRuns = 0;
    if (!OffsetGizmo) OpenOffsetGizmo({Apply, Cancel, Finish, Centre, nullptr, 111});
    Settle();
    Backface = 0;
    View *view = TopView();
    ASSERT_FALSE(c.happened());
    SetWindow(Viewport[0]);
    MouseX = 40;
    MouseY = Viewport[0]->height - 12;
    shelltest::ScriptedDrag::Start(Viewport[0], RIGHTMOUSE, shelltest::PopupRowPoints(position, c.rows));
    ASSERT_NE(RightClickFunc, nullptr);
    RightClickFunc(view);
    setpollhook(nullptr);
    Settle();
    EXPECT_TRUE(c.happened());
    if (GridGizmo) CloseWindow(GridGizmo);
    Settle();
  }
  Backface = 0;
}

}  // namespace
