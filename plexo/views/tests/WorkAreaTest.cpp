// The work area: its tests and transform while its window is closed and
// open, the "Set work area" mode through a click and a drawn circle, the
// window's pan, zoom and reset, and its clip planes against the software
// path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "OverlayTesting.h"
#include "ViewTesting.h"
#include "shell/Actions.h"
#include "store/SceneTree.h"
#include "views/EyeLine.h"
#include "views/ViewMoves.h"
#include "views/WorkArea.h"

namespace {

using viewtest::ModelWindow;

long long clockNow = 0;
long long RunningClock() { return clockNow += 5; }  // half a tick a reading

class WorkArea : public ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    steady_ = TickClock;
    TickClock = RunningClock;
    GridVisible = 0;
    WindowLabels = 0;
  }
  void TearDown() override {
    if (SettingWorkArea) WorkAreaKey(nullptr, 27);
    if (WorkAreaGizmo) CloseWindow(WorkAreaGizmo);
    Settle();
    WorkAreaOpened = 0;
    TickClock = steady_;
    GridVisible = WindowLabels = 1;
    ClipPlanesAvailable = 0;
    ModelWindow::TearDown();
  }
  // A square from -10 to 10 and a small one far off at (30, 0).
  void MakeModel() {
    MakePolygon({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}});
    MakePolygon({{29, -1, 0}, {31, -1, 0}, {31, 1, 0}, {29, 1, 0}});
    Refresh();
    CleanUpObject();
  }
  long long (*steady_)();
};

TEST_F(WorkArea, WithTheWindowClosedItChangesNothing) {
  MakeModel();
  EXPECT_EQ(WorkAreaMagnification(), 1.0);
  float far[3] = {1e9f, -1e9f, 0};
  EXPECT_EQ(PointInsideWorkArea(far), 1);
  Branch branch{};
  for (int i = 0; i < 3; ++i) branch.BoxMin[i] = 1e6, branch.BoxMax[i] = 2e6;
  EXPECT_EQ(SceneObjectVisible(&branch), 1);
  double m[16];
  CopyMatrix(m, IdentityMatrix);
  SetWorkArea(m, 1);
  EXPECT_EQ(memcmp(m, IdentityMatrix, sizeof m), 0);
}

TEST_F(WorkArea, ANewObjectsAreaIsItsWholeRadiusSeenFromTheTop) {
  MakeModel();
  ObjectWorkArea()->areaSet = 0;
  WorkAreaBlock *area = CurrentWorkArea();
  EXPECT_EQ(area->areaSet, 1);
  EXPECT_EQ(area->topView, 1);
  EXPECT_EQ(area->areaMagnification, 1.0);
  EXPECT_EQ(area->halfSize, *ObjectRadius());
  for (double c : area->areaCentre) EXPECT_EQ(c, 0.0);
}

TEST_F(WorkArea, BoundsAreInsideAndATouchingBoxIsVisible) {
  MakeModel();
  OpenWorkAreaGizmo();
  Settle();
  WorkAreaBlock *area = CurrentWorkArea();
  area->halfSize = 2;
  area->areaMagnification = 1;
  area->areaCentre[0] = 1, area->areaCentre[1] = 0, area->areaCentre[2] = 0;
  SetWorkAreaBounds(area);
  float onBound[3] = {3, -2, 2}, outside[3] = {3.001f, 0, 0};
  EXPECT_EQ(PointInsideWorkArea(onBound), 1);
  EXPECT_EQ(PointInsideWorkArea(outside), 0);
  Branch touching{}, apart{};
  for (int i = 0; i < 3; ++i) {
    touching.BoxMin[i] = i == 0 ? 3 : -1, touching.BoxMax[i] = i == 0 ? 5 : 1;
    apart.BoxMin[i] = i == 0 ? 3.5 : -1, apart.BoxMax[i] = i == 0 ? 5 : 1;
  }
  EXPECT_EQ(SceneObjectVisible(&touching), 1);
  EXPECT_EQ(SceneObjectVisible(&apart), 0);
  // The six clip planes keep |x|, |y|, |z| <= magnification x half-size.
  area->areaMagnification = 3;
  SetWorkAreaBounds(area);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(WorkAreaPlane(i)[3], 6.0f) << i;
  EXPECT_EQ(WorkAreaMagnification(), 3.0);
}

// In scene mode a work area away from the origin shows the objects placed
// inside it: each branch's scene box is measured with the scene's size,
// also after its object was edited in object mode.
TEST_F(WorkArea, ASceneAreaAwayFromTheOriginShowsTheObjectsInside) {
  MakeModel();
  Object *object = *CurrentObject();
  Branch *far = AddBranch(*Scene(), 0);
  far->Obj = object;
  CopyMatrix(far->Trans, TranslationMatrix(200, 0, 0));
  ChangeObjectIsolation();
  ASSERT_EQ(ObjectIsolated, 0);
  OpenWorkAreaGizmo();
  Settle();
  WorkAreaBlock *area = CurrentWorkArea();
  area->halfSize = 15;
  area->areaCentre[0] = 200;
  SetWindow(Viewport[0]);
  Picture(ViewportView(0));
  EXPECT_EQ(far->BoxMin[0], 190);
  EXPECT_EQ(far->BoxMax[0], 231);  // the small square reaches 31
  EXPECT_EQ(SceneObjectVisible(far), 1);
  // The object grows in object mode: back in scene mode its box has too.
  ChangeObjectIsolation();
  for (Vertex *v = object->FirstVertex; v; v = v->Next) v->Coordinate[0] += 40;
  Refresh();
  ChangeObjectIsolation();
  area->halfSize = 5;
  area->areaCentre[0] = 250;
  SetWindow(Viewport[0]);
  Picture(ViewportView(0));
  EXPECT_EQ(far->BoxMax[0], 271);
  EXPECT_EQ(SceneObjectVisible(far), 1);
  ObjectIsolated = 1;
}

TEST_F(WorkArea, ACircleRoundAPointSetsTheAreaAndEndsTheMode) {
  MakeModel();
  ChangeNoViewports();  // three views: every one is boxed again
  Settle();
  View *view = ViewportView(0);
  ASSERT_TRUE(view->threeDee);
  PushToWindow(Viewport[0]);
  DrawView();
  PopWindow();
  Gooey *controls = MainWindow->gadgets;
  const short *status = StatusList;

  MenuAction(34);  // View > Set working area
  EXPECT_EQ(SettingWorkArea, 1);
  ASSERT_NE(StatusList, nullptr);
  EXPECT_EQ(std::vector<short>(StatusList, StatusList + 4), (std::vector<short>{203, 98, 101, 0}));
  EXPECT_NE(MainWindow->gadgets, controls);

  SetWindow(Viewport[0]);
  int x, y;
  At(view, 2, 3, 0, &x, &y);
  MouseX = x, MouseY = y;
  double eye[3], model[3];
  ASSERT_TRUE(ClickSomewhere(view, eye, model, 0));
  double pixel;
  PixelToEye(view, -eye[2], &pixel);
  double R = *ObjectRadius();
  shelltest::PointAt(x + 30, y + 40);  // 50 pixels away
  int32_t ox, oy;
  getorigin(&ox, &oy);
  shelltest::QueueLeftRelease(ox + x + 30, oy + y + 40);
  MouseX = x, MouseY = y;
  StartLeftModel(view);

  ASSERT_NE(WorkAreaGizmo, nullptr);
  WorkAreaBlock *area = CurrentWorkArea();
  EXPECT_NEAR(area->halfSize, pixel * 50, 1e-9 * R);
  EXPECT_NEAR(area->areaMagnification, R / (pixel * 50), 1e-6);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(area->areaCentre[i], model[i], 1e-9);
  EXPECT_EQ(area->topView, 1);
  for (int i = 0; i < 3; ++i) {
    View *v = ViewportView(i);
    if (!v->threeDee) {
      EXPECT_EQ(v->magnification, 1.0) << i << " boxed again";
      continue;
    }
    EXPECT_EQ(v->hasCOG, 1);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v->cog[k], model[k], 1e-9);
  }
  EXPECT_EQ(SettingWorkArea, 0);
  EXPECT_EQ(WorkAreaLeftFunc, nullptr);
  EXPECT_EQ(StatusList, status);
  EXPECT_EQ(MainWindow->gadgets, controls);
}

TEST_F(WorkArea, EscapeRestoresTheMainWindowAndASmallCircleChangesNothing) {
  MakeModel();
  View *view = ViewportView(0);
  PushToWindow(Viewport[0]);
  DrawView();
  PopWindow();
  Gooey *controls = MainWindow->gadgets;
  DoModelAction(',');
  SetWindow(Viewport[0]);
  int x, y;
  At(view, 0, 0, 0, &x, &y);
  shelltest::PointAt(x + 3, y);
  int32_t ox, oy;
  getorigin(&ox, &oy);
  shelltest::QueueLeftRelease(ox + x + 3, oy + y);
  MouseX = x, MouseY = y;
  StartLeftModel(view);
  EXPECT_EQ(WorkAreaGizmo, nullptr) << "4 pixels or less";
  EXPECT_EQ(SettingWorkArea, 1) << "the mode goes on";
  CheckModelKey(view, 27);
  EXPECT_EQ(SettingWorkArea, 0);
  EXPECT_EQ(MainWindow->gadgets, controls);
  EXPECT_EQ(StatusList, nullptr);
}

TEST_F(WorkArea, AModelWithoutSizeMakesNoArea) {
  MakeModel();
  View *view = ViewportView(0);
  PushToWindow(Viewport[0]);
  DrawView();
  PopWindow();
  *ObjectRadius() = 0;
  double eye[3] = {0, 0, -5}, model[3] = {0, 0, 0};
  WorkAreaBlock before = *CurrentWorkArea();
  EXPECT_EQ(SetWorkAreaFromCircle(view, eye, model, 50), 0);
  EXPECT_EQ(memcmp(&before, CurrentWorkArea(), sizeof before), 0);
  EXPECT_EQ(WorkAreaGizmo, nullptr);
  eye[2] = 0;  // a point at the eye: no size either
  *ObjectRadius() = 10;
  EXPECT_EQ(SetWorkAreaFromCircle(view, eye, model, 50), 0);
}

TEST_F(WorkArea, TheWindowPansZoomsAndResets) {
  MakeModel();
  OpenWorkAreaGizmo();
  Settle();
  ASSERT_NE(WorkAreaWindow, nullptr);
  SetWindow(WorkAreaWindow);
  WorkAreaBlock *area = CurrentWorkArea();
  area->areaCentre[0] = area->areaCentre[1] = area->areaCentre[2] = 0;
  double half = area->halfSize, magnification = area->areaMagnification;

  // A right drag up by 100 pixels.
  MouseX = 50, MouseY = 50;
  WorkAreaDragStart();
  WorkAreaButtons(nullptr, RIGHTMOUSE, 1);
  MouseY = 150;
  WorkAreaDrag(nullptr);
  EXPECT_NEAR(area->areaMagnification / magnification, 2.7048, 1e-4);
  EXPECT_NEAR(area->halfSize * area->areaMagnification, half * magnification, 1e-9 * half);
  // Left and right together: magnification 1, the same visible size, centre 0.
  area->areaCentre[0] = 4;
  double visible = area->halfSize * area->areaMagnification;
  WorkAreaButtons(nullptr, LEFTMOUSE, 1);
  EXPECT_EQ(area->areaMagnification, 1.0);
  EXPECT_NEAR(area->halfSize, visible, 1e-9 * visible);
  EXPECT_EQ(area->areaCentre[0], 0.0);
  WorkAreaButtons(nullptr, LEFTMOUSE, 0);
  WorkAreaButtons(nullptr, RIGHTMOUSE, 0);

  // A vertical pan moves y in the top view and z in the front view.
  for (int front : {0, 1}) {
    WorkAreaViewChanged(front);
    MouseX = 50, MouseY = 50;
    WorkAreaDragStart();
    MouseY = 60;
    WorkAreaDrag(nullptr);
    EXPECT_EQ(area->areaCentre[front ? 1 : 2], 0.0) << front;
    EXPECT_LT(area->areaCentre[front ? 2 : 1], 0.0) << front << " the picture follows the pointer";
    area->areaCentre[1] = area->areaCentre[2] = 0;
  }
  WorkAreaViewChanged(0);
}

TEST_F(WorkArea, ClipPlanesCutTheSamePictureAsTheSoftwarePath) {
  MakeModel();
  View *top = TopView();
  std::vector<uint32_t> whole = Picture(top);
  OpenWorkAreaGizmo();
  Settle();
  WorkAreaBlock *area = CurrentWorkArea();
  area->areaCentre[0] = 8, area->areaCentre[1] = 8, area->areaCentre[2] = 0;
  area->halfSize = 4;
  area->areaMagnification = 2;
  ClipPlanesAvailable = 1;
  std::vector<uint32_t> planes = Picture(top);
  ClipPlanesAvailable = 0;
  std::vector<uint32_t> software = Picture(top);
  int differ = 0, fromWhole = 0;
  for (size_t i = 0; i < planes.size(); ++i) {
    differ += planes[i] != software[i];
    fromWhole += planes[i] != whole[i];
  }
  EXPECT_LT(differ, int(planes.size() / 200)) << "the same picture but for edge pixels";
  EXPECT_GT(fromWhole, int(planes.size() / 40)) << "the area is cut out and magnified";
  // The far square lies outside the area: with the window closed it shows.
  CloseWindow(WorkAreaGizmo);
  Settle();
  EXPECT_EQ(Picture(top), whole);
}

}  // namespace
