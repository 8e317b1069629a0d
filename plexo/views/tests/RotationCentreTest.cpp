// The rotation-centre tool through its menu items and keys, and the view
// commands that depend on the running tool or the current viewport.
#include <gtest/gtest.h>

#include <cstring>

#include "OverlayTesting.h"
#include "ViewTesting.h"
#include "shell/Actions.h"
#include "toolkit/Messages.h"
#include "shell/RotationCentre.h"
#include "store/RecordLife.h"
#include "store/WorkPolygons.h"
#include "views/ViewMoves.h"
#include "views/WorkArea.h"
#include "views/WorkPolyDrawing.h"

namespace {

using viewtest::ModelWindow;

// Runs on from test to test, never set back, so the time a test reads always rises.
long long clockNow = 0;
// Each read moves time on by 5, so code that polls the clock sees time pass without a real wait.
long long RunningClock() { return clockNow += 5; }

// Each test starts with a unit square in the z = 0 plane, drawn in viewport 0, which is also the
// current window.
class RotationCentre : public ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    // TickClock is a global pointer that outlives the fixture, so the old clock is kept here for
    // TearDown to put back.
    steady_ = TickClock;
    TickClock = RunningClock;
    MakeSquare(0);
    view_ = ViewportView(0);
    // MakeSquare marks the views undefined, so one is drawn before a test projects points through
    // its matrices.
    PushToWindow(Viewport[0]);
    DrawView();
    PopWindow();
    SetWindow(Viewport[0]);
  }
  void TearDown() override {
    // Escape ends a tool that a failed test left running, while the windows still exist.
    RotationCentreKey(nullptr, 27);
    TickClock = steady_;
    ModelWindow::TearDown();
  }
  // At cuts the position to whole pixels, so a click can land slightly off the model point asked
  // for.
  void PointAtModel(double x, double y, double z) { At(view_, x, y, z, &MouseX, &MouseY); }
  View *view_;
  long long (*steady_)();
};

TEST_F(RotationCentre, AClickOnTheModelBecomesTheCentreOfTheView) {
  ASSERT_TRUE(view_->threeDee);
  // Cleared first, so that the 1 expected below can only come from the click.
  view_->hasCOG = 0;
  Gooey *controls = MainWindow->gadgets;
  MenuAction(35);  // View > Set rotation centre
  ASSERT_NE(StatusList, nullptr);
  EXPECT_EQ(std::vector<short>(StatusList, StatusList + 4), (std::vector<short>{200, 98, 101, 0}));
  EXPECT_NE(MainWindow->gadgets, controls);
  // Inside the square, which spans -0.5 to 0.5, with unlike signs so that swapped axes would show.
  PointAtModel(0.25, -0.25, 0);
  StartLeftModel(view_);
  EXPECT_EQ(view_->hasCOG, 1);
  // The pointer's hot spot is a few pixels from the position read.
  EXPECT_NEAR(view_->cog[0], 0.25, 0.03);
  EXPECT_NEAR(view_->cog[1], -0.25, 0.03);
  // Much tighter than x and y: a pixel's error slides the hit along the square's plane, not off
  // it.
  EXPECT_NEAR(view_->cog[2], 0, 1e-6);
  EXPECT_EQ(LeftCOGFunc, nullptr) << "the tool ended";
  EXPECT_EQ(StatusList, nullptr);
  EXPECT_EQ(MainWindow->gadgets, controls);

  // End clears it.
  CheckModelKey(view_, 148);
  EXPECT_EQ(view_->hasCOG, 0);
  // End has just cleared the flag; without setting it again the menu item would pass by doing
  // nothing.
  view_->hasCOG = 1;
  MenuAction(36);  // View > Reset rotation centre
  EXPECT_EQ(view_->hasCOG, 0);
}

TEST_F(RotationCentre, TwoDeeViewsAndMissesAreRefusedAndEscapeChangesNothing) {
  DoModelAction(263);
  // The 2D settings go into a copy, so view_ stays as it was for the miss tried next.
  View top = *view_;
  SetDefaultObjectView(&top, 0);
  PickRotationCentre(&top);
  EXPECT_EQ(overlaytest::TakeMessage(), msg(188));
  MouseX = MouseY = 2;  // beside the model
  SetWindow(Viewport[0]);
  StartLeftModel(view_);
  EXPECT_EQ(overlaytest::TakeMessage(), msg(201));
  EXPECT_NE(LeftCOGFunc, nullptr) << "the tool goes on";
  view_->hasCOG = 0;
  CheckModelKey(view_, 27);
  EXPECT_EQ(LeftCOGFunc, nullptr);
  EXPECT_EQ(view_->hasCOG, 0);
}

TEST_F(RotationCentre, ReadManualOpensTheReferencePage) {
  overlaytest::RecordingViewer viewer;
  DoModelAction(263);
  RotationCentreKey(view_, '?');
  EXPECT_EQ(viewer.Page(), "ReferenceIndex");
  EXPECT_NE(LeftCOGFunc, nullptr) << "the tool still runs";
}

TEST_F(RotationCentre, NoMenuItemOfTheseToolsIsMissing) {
  // Set working area, Set and Reset rotation centre, Grid control.
  testing::internal::CaptureStderr();
  for (int id : {34, 35, 36, 103}) {
    MenuAction(id);
    EXPECT_EQ(MessageWindow, nullptr) << id << ": " << overlaytest::TakeMessage();
    // Each tool is ended before the next item starts; the working area takes its Escape through
    // CheckModelKey.
    if (SettingWorkArea) CheckModelKey(view_, 27);
    RotationCentreKey(view_, 27);
  }
  testing::internal::GetCapturedStderr();
}

TEST_F(RotationCentre, TheModeSwitchWaitsWhileAToolRuns) {
  // A non-null LeftClickFunc is enough to count as a running tool.
  LeftClickFunc = DummyClickFunc;
  DoModelAction('s');
  EXPECT_EQ(ObjectIsolated, 1);
  LeftClickFunc = nullptr;
  DoModelAction('s');
  EXPECT_EQ(ObjectIsolated, 0);
  DoModelAction('s');
  EXPECT_EQ(ObjectIsolated, 1);
}

TEST_F(RotationCentre, ThreeViewsFromTheThirdViewSwapItInFirst) {
  ChangeNoViewports();
  Settle();
  ASSERT_EQ(NoViewports, 3);
  // Read before the switch, which moves this view to slot 0 and the 3D view to slot 2.
  int third = ViewportView(2)->axis;
  ASSERT_FALSE(ViewportView(2)->threeDee);
  SetWindow(Viewport[2]);
  DoModelAction('.');
  Settle();
  EXPECT_EQ(NoViewports, 1);
  EXPECT_FALSE(ObjectView(0)->threeDee);
  EXPECT_EQ(ObjectView(0)->axis, third);
  EXPECT_TRUE(ObjectView(2)->threeDee);
}

TEST_F(RotationCentre, SingleBufferingReachesTheViewports) {
  int before = SingleWhenStill;
  DoModelAction(335);
  PushToWindow(Viewport[0]);
  // Comparing the two conditions holds for either starting value of the setting.
  EXPECT_EQ(getdisplaymode() == DMRGB, SingleWhenStill == 1);
  PopWindow();
  DoModelAction(335);
  EXPECT_EQ(SingleWhenStill, before);
}

TEST_F(RotationCentre, WorkPolygonsDrawGreyWithWhiteOutlinesParentsLast) {
  auto square = [](double x, double y, double half) {
    WorkPoly *w = NewWorkPoly();
    double c[4][3] = {{x - half, y - half, 0}, {x + half, y - half, 0}, {x + half, y + half, 0},
                      {x - half, y + half, 0}};
    for (auto &p : c) AddToWorkPoly(w, p);
    return w;
  };
  WorkPoly *parent = square(0, 0, 0.4), *child = square(0, 0, 0.2);
  parent->FirstChild = child;
  SetDefaultObjectView(view_, 0);
  std::vector<uint32_t> p;
  PushToWindow(Viewport[0]);
  view_->newProjection = 1;
  DrawWorkWindow(view_);
  // Both polygons lie at z = 0, so with depth testing off the drawing order alone decides which
  // one covers the other.
  zbuffer(FALSE);
  SetUpView(view_, 0);
  DrawWorkPoly(parent);
  int w = Viewport[0]->width, h = Viewport[0]->height;
  p.resize(size_t(w) * h);
  readsource(SRC_BACK);
  lrectread(0, 0, short(w - 1), short(h - 1), p.data());
  PopWindow();
  for (uint32_t &c : p) c &= 0xffffff;
  int x, y;
  // 0.3 lies between the child's edge at 0.2 and the parent's at 0.4, so only the parent's fill
  // shows here.
  At(view_, 0.3, 0, 0, &x, &y);
  EXPECT_TRUE(overlaytest::ColourNear(p, w, x, y, 0x555555, 0));
  At(view_, 0.4, 0, 0, &x, &y);
  EXPECT_TRUE(overlaytest::ColourNear(p, w, x, y, 0xffffff));
  // A point on the child's right edge, which would be white if the child were drawn last.
  At(view_, 0.2, 0.1, 0, &x, &y);
  EXPECT_FALSE(overlaytest::ColourNear(p, w, x, y, 0xffffff)) << "the parent covers its child";
  FreeWorkPoly(parent);
}

TEST_F(RotationCentre, SmallViewsFreezeOnceAndThawWhenTheToolEnds) {
  ChangeNoViewports();
  Settle();
  FreezeSmallWindows();
  FreezeSmallWindows();  // once only
  EXPECT_EQ(Viewport[1]->disabled, 1);
  EXPECT_EQ(Viewport[2]->disabled, 1);
  EXPECT_EQ(Viewport[0]->disabled, 0);
  // Three viewports become one, then three again, so the small ones are new windows.
  ChangeNoViewports();
  ChangeNoViewports();  // views opened while frozen start frozen
  Settle();
  EXPECT_EQ(Viewport[1]->disabled, 1);
  ClearControl();
  EXPECT_EQ(WindowsFrozen, 0);
  EXPECT_EQ(Viewport[1]->disabled, 0);
  EXPECT_EQ(Viewport[2]->disabled, 0);
}

}  // namespace
