// The Lines and 3D text profile editors driven by real pointer and key
// events (xdotool) in their views: clicks add points at the ends, Shift and
// Ctrl start splines and pieces, the rubber line shows where the next point
// goes, keys join, separate and delete, a rectangle selects; each undoes.
#include <gtest/gtest.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoProfileCoordinate2.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <set>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "ViewPointer.h"
#include "YqcCommands.h"
#include "YqcLines.h"
#include "YqcText.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqsLine.h"
#include "YqsText3d.h"
#include "YqtSplineManip.h"
#include "YqtUndo.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

tvtest::ScratchDir* scratch;
XtAppContext app;

class LinesDrag : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    useTestInstallation(*scratch);
    app = startTarvo();
    countEvents();
  }
  void act(std::vector<std::string> args) {
    int type = lastEventOf(args[0]);
    int before = seen[type];
    ASSERT_EQ(xdo(std::move(args)), 0);
    settle();
    // xdotool's fake input goes through the server's input queue, which a
    // round trip of ours may overtake on a loaded machine: wait for the
    // event itself.
    ASSERT_TRUE(tvtest::processEventsUntil(app, [&] { return seen[type] > before; }))
        << "event type " << type << " never came";
    settle();
  }
  // xdotool has ended, so the server has made its events: a round trip
  // brings them all into our queue, then each is dispatched (on a loaded
  // machine a set time can pass before they arrive).
  static void settle() {
    Display* display = XtDisplay(YQM_MAIN.shell);
    XSync(display, False);
    while (XtAppPending(app) & XtIMXEvent) XtAppProcessEvent(app, XtIMXEvent);
    tvtest::processEvents(app, 150);
  }

 private:
  // The last event type an xdotool command makes.
  static int lastEventOf(const std::string& command) {
    if (command == "keydown") return KeyPress;
    if (command == "key" || command == "keyup") return KeyRelease;
    if (command == "mousedown") return ButtonPress;
    return ButtonRelease;
  }
  // Counts the key and button events the program dispatches.
  static Boolean countEvent(XEvent* event) {
    seen[event->type]++;
    return defaultDispatch[event->type](event);
  }
  static void countEvents() {
    Display* display = XtDisplay(YQM_MAIN.shell);
    for (int type : {KeyPress, KeyRelease, ButtonPress, ButtonRelease})
      defaultDispatch[type] = XtSetEventDispatcher(display, type, countEvent);
  }
  static int seen[LASTEvent];
  static XtEventDispatchProc defaultDispatch[LASTEvent];
};

int LinesDrag::seen[LASTEvent];
XtEventDispatchProc LinesDrag::defaultDispatch[LASTEvent];

TEST_F(LinesDrag, ClicksKeysAndARectangleEditTheCurveAndUndo) {
  // Two small triangles at the corners stretch the view to +-2.
  YqnTarvoKit* frame = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& corners = ((SoCoordinate3*)frame->getPart("coordinate3", TRUE))->point;
  const SbVec3f c[6] = {{-2, -2, 0}, {-1.9f, -2, 0}, {-2, -1.9f, 0}, {2, 2, 0}, {1.9f, 2, 0}, {2, 1.9f, 0}};
  corners.setValues(0, 6, c);
  SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
  const int32_t index[8] = {0, 1, 2, -1, 3, 5, 4, -1};
  strips->coordIndex.setValues(0, 8, index);
  frame->setPart("shape", strips);
  YQM_MAIN.projectMgr->addObj(frame, "frame", nullptr);
  YQM_MAIN.projectMgr->deselectAll();

  YqxViewer* view = YQM_MAIN.mainWindow->getViewer();
  view->setViewer(YqxViewer::FRONT);
  YqxGrid::setSnapToGrid(0);
  YqcChiselerLines(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 200);
  YqsLine* op = YqmToolMgr::toolOf<YqsLine>(YqmToolMgr::LINE);
  YqtSplineManip* manip = op->getSplineManip();
  ASSERT_NE(manip, nullptr);
  YqnSplineSetKit* set = op->getSpline();
  SoMFVec3f& ctrl = ((SoCoordinate3*)set->getPart("ctrlCoordinate3", TRUE))->point;
  ASSERT_EQ(ctrl.getNum(), 2);
  view->viewAll(0.3f, YqxViewer::CURRENT);
  tvtest::processEvents(app, 500);
  ViewPointer pointer(view);
  ASSERT_TRUE(pointer.ok());
  tvtest::processEvents(app, 300);
  auto moveTo = [&](float x, float y) {
    ASSERT_EQ(pointer.moveTo(SbVec3f(x, y, 0)), 0);
    settle();
  };
  auto rubber = [&]() -> SoMFVec3f& { return ((SoCoordinate3*)manip->getRubberLine()->getPart("coordinate3", TRUE))->point; };
  auto near = [](const SbVec3f& a, float x, float y) { return a.equals(SbVec3f(x, y, 0), 0.08f); };

  // The green rubber line runs from the nearer end to the cursor.
  moveTo(0.2f, 1.5f);
  ASSERT_EQ(rubber().getNum(), 2);
  EXPECT_TRUE(near(rubber()[0], 0, 1));
  moveTo(0.5f, -1.4f);
  ASSERT_EQ(rubber().getNum(), 2);
  EXPECT_TRUE(near(rubber()[0], 0, -1));

  // A click near the first point adds before it, elsewhere after the last.
  moveTo(0.3f, 1.3f);
  act({"click", "1"});
  ASSERT_EQ(ctrl.getNum(), 3);
  EXPECT_TRUE(near(ctrl[0], 0.3f, 1.3f));
  moveTo(0.5f, -1.4f);
  act({"click", "1"});
  ASSERT_EQ(ctrl.getNum(), 4);
  EXPECT_TRUE(near(ctrl[3], 0.5f, -1.4f));
  int splines = set->getNumSplines();

  // Shift+click appends a two-point spline sharing the last point.
  moveTo(-0.6f, -1.5f);
  act({"keydown", "shift"});
  act({"click", "1"});
  act({"keyup", "shift"});
  ASSERT_EQ(ctrl.getNum(), 5);
  ASSERT_EQ(set->getNumSplines(), splines + 1);
  EXPECT_EQ(set->getSpline(splines)->numCtrlPts.getValue(), 2);
  EXPECT_EQ(set->getSpline(splines)->startCtrlPts.getValue(), 3);

  // Ctrl+click starts a piece: a red start marker and a split line.
  moveTo(-1.0f, 0.6f);
  act({"keydown", "ctrl"});
  act({"click", "1"});
  act({"keyup", "ctrl"});
  ASSERT_EQ(ctrl.getNum(), 6);
  ASSERT_EQ(set->getNumSplines(), splines + 2);
  EXPECT_EQ(set->getSpline(splines + 1)->isStartNew.getValue(), 1);
  SoIndexedLineSet* markers = (SoIndexedLineSet*)manip->getStartMarkers()->getPart("shape", TRUE);
  EXPECT_EQ(markers->coordIndex.getNum(), set->getNumSplines());
  SoLineSet* line = (SoLineSet*)manip->getLineKit()->getPart("shape", TRUE);
  ASSERT_GE(line->numVertices.getNum(), 2) << "the line splits at the new piece";
  moveTo(-1.0f, 1.2f);
  act({"click", "1"});
  ASSERT_EQ(ctrl.getNum(), 7) << "the new piece grows at its end";

  // J joins, Shift+J separates; Backspace deletes the point at the end.
  pointer.focus();
  moveTo(1.5f, 0.0f);
  act({"key", "j"});
  EXPECT_EQ(set->isJoinEnds.getValue(), 1);
  YqtUndo::undo(1);
  EXPECT_EQ(set->isJoinEnds.getValue(), 0);
  act({"key", "j"});
  act({"key", "shift+j"});
  EXPECT_EQ(set->isJoinEnds.getValue(), 0);
  moveTo(-1.0f, 1.5f);
  act({"key", "BackSpace"});
  EXPECT_EQ(ctrl.getNum(), 5) << "the last point of a two-point piece takes the piece along";
  YqtUndo::undo(1);
  EXPECT_EQ(ctrl.getNum(), 7);

  // A middle-button rectangle round the upper-right points, F subdivides
  // them, Delete removes the selection; each undoes.
  moveTo(-0.15f, 0.8f);
  act({"mousedown", "2"});
  moveTo(0.2f, 1.1f);
  moveTo(0.45f, 1.45f);
  act({"mouseup", "2"});
  EXPECT_EQ(manip->getSelection().getNum(), 3) << "joining moved the first piece's end onto its start";
  moveTo(0.3f, 1.2f);
  act({"key", "f"});
  int finer = ctrl.getNum();
  EXPECT_GT(finer, 7);
  YqtUndo::undo(1);
  EXPECT_EQ(ctrl.getNum(), 7);
  moveTo(-0.15f, 0.8f);
  act({"mousedown", "2"});
  moveTo(0.2f, 1.1f);
  moveTo(0.45f, 1.45f);
  act({"mouseup", "2"});
  moveTo(0.3f, 1.2f);
  act({"key", "Delete"});
  EXPECT_LT(ctrl.getNum(), 7);
  YqtUndo::undo(1);
  EXPECT_EQ(ctrl.getNum(), 7);
  YqcLineCancel(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
}

// The 3D text's profile view shows its curve and grid; a click on the line
// adds a point to the object's profile.
TEST_F(LinesDrag, ProfileViewShowsTheCurveAndAClickOnItAddsAPoint) {
  YQM_MAIN.projectMgr->deselectAll();
  Yqc3DText(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 500);
  YqsText3d* op = YqmToolMgr::toolOf<YqsText3d>(YqmToolMgr::TEXT3D);
  YqxViewer* view = op->getProfileViewer();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(op->object, nullptr);
  SoProfileCoordinate2* profile = (SoProfileCoordinate2*)op->object->getPart("profileCoordinate2", FALSE);
  ASSERT_EQ(profile->point.getNum(), 2);
  view->viewAll(0.5f, YqxViewer::CURRENT);
  tvtest::processEvents(app, 500);

  // Not blank: the frame's picture holds more than one colour.
  Widget area = view->getDrawArea();
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, w, h, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  std::set<unsigned long> colours;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) colours.insert(XGetPixel(image, x, y));
  XDestroyImage(image);
  EXPECT_GT(colours.size(), 2u) << "background, grid and curve";

  ViewPointer pointer(view);
  ASSERT_TRUE(pointer.ok());
  tvtest::processEvents(app, 300);
  ASSERT_EQ(pointer.moveTo(SbVec3f(0.05f, 0, 0)), 0);
  tvtest::processEvents(app, 150);
  act({"click", "1"});
  ASSERT_EQ(profile->point.getNum(), 3);
  EXPECT_NEAR(profile->point[1][1], 0, 0.02f);
  YqcChiselCancelText3d(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
}

}  // namespace
