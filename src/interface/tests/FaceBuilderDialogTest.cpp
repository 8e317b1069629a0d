// The Face Builder window and its Polygon Reduction panel in the running
// modeller on the test display, driven through their real widgets.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcDialogHelpers.h"
#include "YqcFaceBuilder.h"
#include "YqcMoldDialog.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnFacesUtil.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsFaces.h"
#include "YqtFacesManip.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Runs the whole modeller inside the test process on a private X display and works the Face
// Builder window by calling its widgets' callbacks directly. The modeller is started once and
// shared, and no test removes the objects it adds, so later tests run in a scene that may still
// hold earlier ones. A test adds a grid of known size, opens the window on it, presses widgets,
// then compares the labels and fields with the tool behind op() and with the index list in the
// kit. A reduction blocks its caller but still handles events, so a timer queued beforehand is how
// a test acts during a run.
tvtest::ScratchDir* scratch;
XtAppContext app;

// The helpers are static so that the timer lambdas, which capture nothing and have no test object,
// can call them too.
class FaceBuilderDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so the X server outlives this function; the application started below stays
    // connected to it for all tests.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    useTestInstallation(*scratch);
    app = startTarvo();
  }
  void SetUp() override { YQM_MAIN.projectMgr->deselectAll(); }
  // Closes the window even when a failed ASSERT has left the test early, so the next test does not
  // start with it open.
  void TearDown() override { YqcChiselCancelFaces(nullptr, nullptr, nullptr); }

  // A wavy n x n grid of points with two triangles per square, and `extra`
  // triangles fanned from its first corner.
  static YqnTarvoKit* addGrid(const char* name, int n, int extra = 0) {
    // The result has 2 (n - 1)^2 + extra triangles: n = 21 with 201 extra gives 800 + 201 = 1001.
    // The kit is left selected, because the window opens on the selection.
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
    SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
    points.setNum(0);
    std::vector<int32_t> index;
    for (int r = 0; r < n; r++)
      for (int c = 0; c < n; c++)
        points.set1Value(points.getNum(), SbVec3f(c, r, 0.3f * std::sin(c * 0.7f) * std::cos(r * 0.5f)));
    for (int r = 0; r + 1 < n; r++)
      for (int c = 0; c + 1 < n; c++) {
        // For n = 3 and the square at r = 1, c = 1, a is 4 and the triangles are 4 5 8 and 4 8 7.
        // Both share the diagonal and wind the same way.
        int a = r * n + c;
        for (int32_t v : {a, a + 1, a + n + 1, -1, a, a + n + 1, a + n, -1}) index.push_back(v);
      }
    for (int i = 0; i < extra; i++) {
      // The point goes in first, so getNum() - 1 is its own index. With n = 21 the first extra
      // triangle is 0 441 21; all of them share the edge from point 0 to point n.
      points.set1Value(points.getNum(), SbVec3f(-1.0f - i, 0, 0));
      for (int32_t v : {0, points.getNum() - 1, n, -1}) index.push_back(v);
    }
    SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
    // Each run holds three indices and a -1, so four entries make one triangle. The tests count
    // and address faces by that.
    shape->coordIndex.setValues(0, (int)index.size(), index.data());
    kit->setPart("shape", shape);
    YQM_MAIN.projectMgr->addObj(kit, name, nullptr);
    YQM_MAIN.projectMgr->selectObj(kit);
    return kit;
  }
  // Returns a copy, so a list taken before an edit can still be compared afterwards.
  static std::vector<int32_t> indexOf(SoSeparatorKit* kit) {
    const SoMFInt32& f = ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex;
    return std::vector<int32_t>(f.getValues(0), f.getValues(0) + f.getNum());
  }
  static YqsFaces* op() { return YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES); }
  // Runs the activate callbacks at once and returns when they are done; a press that starts a
  // reduction returns only after the run has ended. The callbacks get a null event. It also serves
  // for Enter in a text field, which uses the same callback list.
  static void press(Widget button) {
    XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(button, XmNactivateCallback, &call);
  }
  static void click(Widget toggle) {
    // The last argument makes Motif run the value-changed callbacks, as a real click would. The
    // toggle is always set on, never flipped.
    XmToggleButtonSetState(toggle, True, True);
    tvtest::processEvents(app, 20);
  }
  static std::string label(Widget w) {
    char* t = YqcLabelGetString(w);
    std::string s = t;
    XtFree(t);
    return s;
  }
  static std::string text(Widget field) {
    char* t = XmTextFieldGetString(field);
    std::string s = t;
    XtFree(t);
    return s;
  }
  static int scaleValue() {
    int v = -1;
    XmScaleGetValue(yqiFacesReduceThres, &v);
    return v;
  }
  static std::string undoLabel() {
    YqtUndoData* step = YqtUndo::getData(1, -1);
    // An absent step or a step without a label gives an empty string, so comparisons need no null
    // check.
    return step && step->label ? step->label : "";
  }
};

TEST_F(FaceBuilderDialog, ModelMenuOpensTheWindowOnTheSelectionAndItsButtonsEdit) {
  YqnTarvoKit* kit = addGrid("sheet", 3);
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  ASSERT_NE(YqcFacesGetDialog(), nullptr);
  EXPECT_EQ(text(yqiFacesObjectName), "sheet");
  EXPECT_EQ(label(yqiFaceBuilderTriLabel), "# Triangles:   8");
  EXPECT_TRUE(XmToggleButtonGetState(yqiFacesEdit));
  EXPECT_EQ(label(yqiFaceBuilderLabel), "Press Ctrl to create faces");
  EXPECT_FALSE(XtIsManaged(yqiFacesReduction)) << "the reduction panel waits for Reduce...";

  YqtFacesManip* manip = op()->getFacesManip();
  ASSERT_NE(manip, nullptr);
  const std::vector<int32_t> before = indexOf(kit);
  manip->selectFace(0, 0);
  press(yqiFacesFlip);
  // Flipping reverses the winding: the first triangle is 0 1 4, so its last index, 4, comes to the
  // front.
  EXPECT_EQ(indexOf(kit)[0], before[2]);
  press(yqiFacesDelete);
  EXPECT_EQ(label(yqiFaceBuilderTriLabel), "# Triangles:   7");
  EXPECT_EQ(undoLabel(), "Delete Faces");
  // Two steps have to go back, first the delete and then the flip, before the list equals the
  // saved one.
  YqtUndo::undo(1);
  YqtUndo::undo(1);
  EXPECT_EQ(indexOf(kit), before);
  EXPECT_EQ(label(yqiFaceBuilderTriLabel), "# Triangles:   8");

  click(yqiFacesIdle);
  EXPECT_EQ(op()->getMode(), YqsFaces::IDLE);
  // The manipulator exists only while editing, so the pointer taken above must not be used from
  // here on.
  EXPECT_EQ(op()->getFacesManip(), nullptr);
  EXPECT_EQ(label(yqiFaceBuilderLabel), " ");
  click(yqiFacesEdit);
  EXPECT_EQ(op()->getMode(), YqsFaces::POLYGONS);
  EXPECT_NE(op()->getFacesManip(), nullptr);

  press(XtNameToWidget(yqiFaceBuilder, "close"));
  EXPECT_EQ(YqcFacesGetDialog(), nullptr);
  EXPECT_FALSE(op()->active);
}

TEST_F(FaceBuilderDialog, TheScaleSpeaksInPercentAndTheTextInTriangles) {
  addGrid("odd", 21, 201);  // 1001 triangles
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  press(yqiFacesReduce);
  EXPECT_TRUE(XtIsManaged(yqiFacesReduction));
  EXPECT_EQ(scaleValue(), 100);
  EXPECT_EQ(text(yqiFacesReduceThresText), "1001");
  // The field shows the object's present count while the tool still holds its own target, so the
  // two differ until the user enters something.
  EXPECT_EQ(op()->getReduceTarget(), 25) << "opening the panel keeps the target";

  // Setting a scale from code does not run its callbacks, so the value-changed call is made by
  // hand with the same value.
  XmScaleSetValue(yqiFacesReduceThres, 50);
  XmScaleCallbackStruct call = {XmCR_VALUE_CHANGED, nullptr, 50};
  XtCallCallbacks(yqiFacesReduceThres, XmNvalueChangedCallback, &call);
  // Half of 1001 is 500.5, which becomes 501. An even count would not show the rounding.
  EXPECT_EQ(op()->getReduceTarget(), 501);
  EXPECT_EQ(text(yqiFacesReduceThresText), "501");
  EXPECT_EQ(scaleValue(), 50);

  XmTextFieldSetString(yqiFacesReduceThresText, (char*)"5000");
  // Activating the field is what hands the typed number to the tool; setting the string alone does
  // not enter it.
  press(yqiFacesReduceThresText);
  EXPECT_EQ(op()->getReduceTarget(), 5000);
  EXPECT_EQ(scaleValue(), 100) << "more than the reference is held at 100 %";
  EXPECT_EQ(text(yqiFacesReduceThresText), "5000");

  click(yqiFacesReduceAll);
  EXPECT_EQ(op()->reduceType, YqsFaces::REDUCE_ALL);
  click(yqiFacesReduceSelected);
  EXPECT_EQ(op()->reduceType, YqsFaces::REDUCE_SELECTED);
  press(yqiReduceClose);
  EXPECT_FALSE(XtIsManaged(yqiFacesReduction));
}

TEST_F(FaceBuilderDialog, StartReducesAndStopDuringARunPutsTheObjectBack) {
  YqnTarvoKit* kit = addGrid("wave", 31);  // 1800 triangles
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  press(yqiFacesReduce);
  click(yqiFacesReduceAll);
  const std::vector<int32_t> before = indexOf(kit);

  // A press of the same button arrives while the run processes events.
  static int nestedPresses;
  // Static because the timer callback cannot capture a local, and reset here because a static
  // keeps its value if the test runs again.
  nestedPresses = 0;
  // The timer can fire only when something handles events. The next to do so is the run itself, so
  // the callback lands in the middle of it. It fires once, which lets the second run below finish
  // undisturbed.
  XtAppAddTimeOut(app, 0, [](XtPointer, XtIntervalId*) {
    nestedPresses++;
    EXPECT_EQ(label(yqiReduceStart), "Stop ");
    EXPECT_FALSE(XtIsSensitive(yqiFacesReduceThres)) << "the panel waits while the run goes on";
    press(yqiReduceStart);
  }, nullptr);
  op()->reduceSetThreshold(900, 0);
  press(yqiReduceStart);
  EXPECT_EQ(nestedPresses, 1);
  EXPECT_EQ(indexOf(kit), before) << "Stop undoes the run";
  EXPECT_NE(undoLabel(), "Reduce Faces");
  EXPECT_EQ(label(yqiReduceStart), "Start");
  EXPECT_TRUE(XtIsSensitive(yqiFacesReduceThres));
  EXPECT_EQ(scaleValue(), 100);

  press(yqiReduceStart);  // runs to its end
  int reached = op()->getNumTriangles(nullptr);
  EXPECT_LT(reached, 1800);
  // The result may miss the target by 5 %, here 45 triangles, so 855 to 945 passes.
  EXPECT_NEAR(reached, 900, 900 * 0.05);
  EXPECT_EQ(label(yqiFaceBuilderTriLabel), "# Triangles:   " + std::to_string(reached));
  EXPECT_EQ(text(yqiFacesReduceThresText), std::to_string(reached));
  EXPECT_EQ(undoLabel(), "Reduce Faces");
  YqtUndo::undo(1);
  EXPECT_EQ(indexOf(kit), before);
}

// A stop while the threshold search runs (closing the window sends one) ends
// the search short of its target with a whole object.
TEST_F(FaceBuilderDialog, AStopDuringAHalvingRunKeepsAWholeObjectThatUndoRestores) {
  YqnTarvoKit* kit = addGrid("odd", 21, 201);  // 1001 triangles
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  press(yqiFacesReduce);
  click(yqiFacesReduceAll);
  XmScaleSetValue(yqiFacesReduceThres, 50);
  XmScaleCallbackStruct call = {XmCR_VALUE_CHANGED, nullptr, 50};
  XtCallCallbacks(yqiFacesReduceThres, XmNvalueChangedCallback, &call);
  ASSERT_EQ(op()->getReduceTarget(), 501);
  const std::vector<int32_t> before = indexOf(kit);

  static int stops;
  stops = 0;
  // Calls the tool's stop directly instead of pressing the button. The button's Stop takes the run
  // back, while this one keeps what has been reached.
  XtAppAddTimeOut(app, 0, [](XtPointer, XtIntervalId*) { stops += op()->reduceStop(); }, nullptr);
  ASSERT_EQ(op()->reduceStart(), 1);
  EXPECT_EQ(stops, 1) << "the stop arrived while the run went on";
  EXPECT_FALSE(op()->isReducing());

  const std::vector<int32_t> after = indexOf(kit);
  const int points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point.getNum();
  // A whole object means complete groups of four, indices that lie within the point list, and
  // three different corners in each triangle.
  ASSERT_EQ(after.size() % 4, 0u);
  for (size_t i = 0; i < after.size(); i += 4) {
    EXPECT_EQ(after[i + 3], -1) << "one triangle per run, at " << i;
    for (size_t k = i; k < i + 3; k++) ASSERT_TRUE(after[k] >= 0 && after[k] < points) << k;
    EXPECT_TRUE(after[i] != after[i + 1] && after[i + 1] != after[i + 2] && after[i] != after[i + 2]) << i;
  }
  const int reached = (int)after.size() / 4;
  EXPECT_LE(reached, 1001);
  // In whole numbers the limit is 52605 / 100 = 526, so at least 527 triangles must be left. A
  // search that had gone on to 501 would fail here.
  EXPECT_GT(reached, 501 * 105 / 100) << "the search stopped instead of going on to the target";
  EXPECT_EQ(undoLabel(), "Reduce Faces") << "a stopped run keeps its result and its step";
  YqtUndo::undo(1);
  EXPECT_EQ(indexOf(kit), before);
}

TEST_F(FaceBuilderDialog, ClosingTheMainWindowDuringARunStopsItAndKeepsItsResult) {
  YqnTarvoKit* kit = addGrid("wave", 31);
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  press(yqiFacesReduce);
  click(yqiFacesReduceAll);
  const std::vector<int32_t> before = indexOf(kit);
  // The exit request comes from inside the run, so it has to end the run and return instead of
  // leaving the process.
  XtAppAddTimeOut(app, 0, [](XtPointer, XtIntervalId*) { YqcExit(nullptr, (XtPointer)1, nullptr); }, nullptr);
  op()->reduceSetThreshold(100, 0);
  press(yqiReduceStart);
  EXPECT_FALSE(op()->isReducing());
  EXPECT_NE(YqcFacesGetDialog(), nullptr) << "still running, the modeller did not exit";
  EXPECT_EQ(undoLabel(), "Reduce Faces") << "a stopped run keeps its step";
  YqtUndo::undo(1);
  EXPECT_EQ(indexOf(kit), before);
}

TEST_F(FaceBuilderDialog, EditMergeJoinsTheSelectionIntoOneFacesObject) {
  YqnTarvoKit* a = addGrid("left", 3);
  YqnTarvoKit* b = addGrid("right", 4);
  // addGrid selects what it adds, so the selection is cleared and rebuilt with "left" first; the
  // merged object is then looked up under that name.
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.projectMgr->selectObj(a);
  YQM_MAIN.projectMgr->selectObj(b);
  press(yqiTitleMerge);
  SoSeparatorKit* merged = YQM_MAIN.projectMgr->getObj("left");
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged, a);
  EXPECT_EQ(YqnTarvoKit::getType(merged), YqnTarvoKit::FACES);
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("right"), nullptr);
  // Two triangles per square: 2 x 2 squares give 8 and 3 x 3 give 18.
  EXPECT_EQ(YqnUtil::getNumTriangles(merged), 8 + 18);
  YqtUndo::undo(1);
  EXPECT_NE(YQM_MAIN.projectMgr->getObj("right"), nullptr);
}

TEST_F(FaceBuilderDialog, MoldLayoutBuildsTheToolListAndAnUnsetHotToggle) {
  Widget shell = XtVaAppCreateShell("mold", "Mold", topLevelShellWidgetClass, XtDisplay(YQM_MAIN.shell), nullptr);
  Widget board = CreateyqiMold(shell);
  ASSERT_EQ(board, yqiMold);
  // XtVaGetValues writes as many bytes as the resource's own type has, so these must be Dimension
  // and the selection policy below an unsigned char.
  Dimension width = 0, height = 0;
  XtVaGetValues(yqiMold, XmNwidth, &width, XmNheight, &height, nullptr);
  EXPECT_EQ(width, 192);
  EXPECT_EQ(height, 260);
  // Starts at -1 so that a list that is really empty can be told from a value that was not filled
  // in.
  int items = -1;
  unsigned char policy = 0;
  XtVaGetValues(yqiMoldToolList, XmNitemCount, &items, XmNselectionPolicy, &policy, nullptr);
  EXPECT_EQ(items, 0) << "the opening fills the list";
  EXPECT_EQ(policy, XmBROWSE_SELECT);
  EXPECT_FALSE(XmToggleButtonGetState(yqiMoldActive));
  EXPECT_EQ(label(yqiMoldActive), "Hot");
  EXPECT_NE(XtNameToWidget(yqiMold, "close"), nullptr);
  XtDestroyWidget(shell);
}

}  // namespace
