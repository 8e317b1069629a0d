// The Spline Surfer window in the running modeller on the test display,
// driven through the callbacks of its real widgets and its thumb wheel.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "SceneTestSetup.h"
#include "TarvoStart.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqcSplineSurfer.h"
#include "YqiTitleBar.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnSplineSurfSetKit.h"
#include "YqsSplineSurfer.h"
#include "YqtUndo.h"
#include "sgwidgets/SgThumbWheel.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

tvtest::ScratchDir* scratch;
XtAppContext app;

// The modeller is started once for the whole suite, so the scene, the undo list and the message
// history carry over from test to test. Each test therefore adds its own surface.
class SplineSurferWindow : public ::testing::Test {
 protected:
  // The display has to be up before the modeller starts, the installation in place for it to use,
  // and the box answering needs the context that startTarvo() returns. display is static so that
  // it outlives this function.
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    useTestInstallation(*scratch);
    app = startTarvo();
    startAnsweringBoxes(app);
  }
  // Cancel also runs after a test that has closed the window itself, so it has to cope with no
  // window being open.
  void TearDown() override {
    YqcSplineSurferCancel(nullptr, nullptr, nullptr);
    tvtest::processEvents(app, 30);
  }
  static YqsSplineSurfer* op() { return YqmToolMgr::toolOf<YqsSplineSurfer>(YqmToolMgr::SPLINE_SURFER); }
  // A flat 5 x 5 net, selected.
  static YqnSplineSurfSetKit* surface() { return addSelectedSplinePatch(); }
  // Runs the activate callbacks at once, without a pointer or key event. A text field has the same
  // callback for Return, so tests pass those here too.
  static void press(Widget button) {
    XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(button, XmNactivateCallback, &call);
  }
  // The second True makes Motif run the value-changed callbacks as a click would; with False only
  // the button's state would change.
  static void choose(Widget toggle) {
    XmToggleButtonSetState(toggle, True, True);
    tvtest::processEvents(app, 20);
  }
  static int value(Widget scale) {
    int v = 0;
    XtVaGetValues(scale, XmNvalue, &v, nullptr);
    return v;
  }
  static int hints() {
    int n = 0;
    for (const std::string& line : YQM_MAIN.info->getHistory())
      if (line.find("first move cursor over an end-point of the axis") != std::string::npos) n++;
    return n;
  }
};

TEST_F(SplineSurferWindow, MenuAndIconOpenItAndClosingSelectsTheObject) {
  for (Widget w : {yqiTitleSplineSurfer, yqiIconSplineSurfer}) {
    SCOPED_TRACE(XtName(w));
    YqnSplineSurfSetKit* kit = surface();
    press(w);
    tvtest::processEvents(app, 100);
    ASSERT_NE(YqcSplineSurferGetDialog(), nullptr);
    EXPECT_EQ(op()->object, kit);
    EXPECT_TRUE(XmToggleButtonGetState(yqiSplineSurferToggleTweak));
    EXPECT_TRUE(XtIsManaged(yqiSplineSurferFrameSpline));
    EXPECT_FALSE(XtIsManaged(yqiSplineSurferFrameAxis));
    EXPECT_EQ(value(yqiSplineSurferSplineSteps), 2);
    ASSERT_NE(YqcSplineSurferWheel(), nullptr);
    EXPECT_STREQ(XtName(YqcSplineSurferWheel()->getWidget()), "SplineSurferThumbWheel");
    // With the selection emptied first, kit can be selected again below only because closing did
    // it.
    YQM_MAIN.projectMgr->deselectAll();
    press(yqiSplineSurferClose);
    EXPECT_EQ(YqcSplineSurferGetDialog(), nullptr);
    EXPECT_FALSE(op()->active);
    EXPECT_EQ(YQM_MAIN.projectMgr->getSelectedObj(-1), kit);
  }
  // The window manager's close ends it too.
  YqnSplineSurfSetKit* kit = surface();
  YqcChiselerSplineSurfer(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcSplineSurferGetDialog(), nullptr);
  YQM_MAIN.projectMgr->deselectAll();
  ASSERT_TRUE(closeWindowTitled("SplineSurfer", 10));
  tvtest::processEvents(app, 100);
  EXPECT_EQ(YqcSplineSurferGetDialog(), nullptr);
  EXPECT_FALSE(op()->active);
  EXPECT_EQ(YQM_MAIN.projectMgr->getSelectedObj(-1), kit);
}

TEST_F(SplineSurferWindow, EachWheelReleaseBendsByItsRatioToThePreviousOne) {
  YqnSplineSurfSetKit* kit = surface();
  YqcChiselerSplineSurfer(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcSplineSurferGetDialog(), nullptr);
  // The history also holds the lines of earlier tests, hence the difference. It is 1 only if none
  // of them entered the bend mode, so PickingAnotherSurface, which does, has to stay after this
  // test.
  int before = hints();
  choose(yqiSplineSurferToggleBendAxis);
  ASSERT_EQ(op()->getMode(), YqsSplineSurfer::AXIS);
  EXPECT_TRUE(XtIsManaged(yqiSplineSurferFrameAxis));
  EXPECT_FALSE(XtIsManaged(yqiSplineSurferFrameSpline));
  choose(yqiSplineSurferToggleTweak);
  choose(yqiSplineSurferToggleBendAxis);
  EXPECT_EQ(hints() - before, 1) << "the hint shows once a run";

  // The computed axis runs down the middle, x = 2: point 0 lies 2 from it.
  auto offset = [&] { return 2.0f - kit->getCtrl()[0][0]; };
  SgThumbWheel* wheel = YqcSplineSurferWheel();
  ASSERT_NE(wheel, nullptr);
  ASSERT_NEAR(offset(), 2.0f, 1e-4);
  // The wheel starts at 1 and a release bends by its value over the last accepted one. A turn of 1
  // gives 2 / 1, so the offset goes from 2 to 4; the next gives 3 / 2 and 6. No turn is 3 / 3 and
  // changes nothing, and -3.5 leads to -0.5, which is refused; neither may reach the undo list.
  struct Turn {
    float by;
    float offset;
    bool recorded;
  } turns[] = {{1.0f, 4.0f, true}, {1.0f, 6.0f, true}, {0.0f, 6.0f, false}, {-3.5f, 6.0f, false}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.by);
    size_t steps = YqtUndo::getList(1)->size();
    YqtUndoData* last = YqtUndo::getData(1, -1);
    wheel->turnBy(t.by);
    tvtest::processEvents(app, 20);
    // The tool may hold another kit after a bend, so the pointer is taken again; offset() captures
    // it by reference and follows.
    kit = (YqnSplineSurfSetKit*)op()->object;
    EXPECT_NEAR(offset(), t.offset, 1e-3);
    if (!t.recorded) {
      EXPECT_EQ(YqtUndo::getList(1)->size(), steps);
      EXPECT_EQ(YqtUndo::getData(1, -1), last);
    }
  }
  // The refused release left the base at 3: a release at 1 takes a third.
  wheel->turnBy(1.5f);
  tvtest::processEvents(app, 20);
  // The wheel now stands at -0.5 + 1.5 = 1, and 6 x 1 / 3 = 2.
  EXPECT_NEAR(offset(), 2.0f, 1e-3);
}

TEST_F(SplineSurferWindow, TypedStepsAreHeldToTheScalesAndFinerInIdleChangesNothing) {
  YqnSplineSurfSetKit* kit = surface();
  YqcChiselerSplineSurfer(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcSplineSurferGetDialog(), nullptr);
  struct Row {
    Widget text, scale;
    int direction;
  } rows[] = {{yqiSplineSurferSplineStepsText, yqiSplineSurferSplineSteps, 1},
              {yqiSplineSurferSplineStepsText1, yqiSplineSurferSplineSteps1, 0}};
  // Steps are held to 1 to 51: "0" becomes 1, "99" becomes 51 and "5" stays. The callback also has
  // to write the held value back into the field and the scale.
  for (const Row& r : rows)
    for (auto c : {std::make_pair("0", 1), std::make_pair("99", 51), std::make_pair("5", 5)}) {
      SCOPED_TRACE(c.first);
      XmTextFieldSetString(r.text, (char*)c.first);
      press(r.text);
      EXPECT_EQ(kit->getTessSteps(r.direction), c.second);
      EXPECT_EQ(value(r.scale), c.second);
      char* shown = XmTextFieldGetString(r.text);
      EXPECT_EQ(std::string(shown), std::to_string(c.second));
      XtFree(shown);
    }

  choose(yqiSplineSurferToggleIdle);
  EXPECT_EQ(op()->getMode(), YqsSplineSurfer::IDLE);
  int points = kit->getCtrl().getNum();
  YqtUndoData* last = YqtUndo::getData(1, -1);
  press(yqiSplineSurferSubdivideSpline);
  EXPECT_EQ(kit->getCtrl().getNum(), points);
  EXPECT_EQ(YqtUndo::getData(1, -1), last);
}

TEST_F(SplineSurferWindow, PickingAnotherSurfaceEditsItInTheSameMode) {
  surface();
  YqcChiselerSplineSurfer(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcSplineSurferGetDialog(), nullptr);
  choose(yqiSplineSurferToggleBendAxis);
  ASSERT_EQ(op()->getMode(), YqsSplineSurfer::AXIS);
  // The new selection alone has to move the tool over, as nothing is pressed in the window, and
  // the mode chosen for the first surface has to survive the change.
  YqnSplineSurfSetKit* other = surface();  // selects it
  tvtest::processEvents(app, 50);
  EXPECT_EQ(op()->object, other);
  EXPECT_EQ(op()->getMode(), YqsSplineSurfer::AXIS);
  EXPECT_TRUE(XmToggleButtonGetState(yqiSplineSurferToggleBendAxis));
  char* shown = XmTextFieldGetString(yqiSplineSurferObjectName);
  EXPECT_EQ(std::string(shown), op()->objectName);
  XtFree(shown);
}

}  // namespace
