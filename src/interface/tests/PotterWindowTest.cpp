// The Potter and Load Spline windows in the running modeller on the test
// display, driven through the callbacks of their real widgets, and a real
// click in the large view.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <X11/Xutil.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "ViewPointer.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqcFileDialogs.h"
#include "YqcPotter.h"
#include "YqcProjectWindows.h"
#include "YqcSplineSurfer.h"
#include "YqiTitleBar.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnPotterKit.h"
#include "YqnSplineSetKit.h"
#include "YqnUtil.h"
#include "YqsPotter.h"
#include "YqsSplineSurfer.h"
#include "YqtSplineManip.h"
#include "YqtUndo.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Opens the Potter window in one running modeller, calls the callbacks of its widgets and then
// checks both the widgets and the operation behind them. The suite setup prepares a scratch
// installation with spline templates and starts the program once, so the tests share its scene,
// settings and undo list. Each test therefore begins with nothing selected and no recorded box
// messages, and ends by cancelling the Potter. The helpers stand in for the user: they set a
// widget's value, call its callbacks and, where the result arrives later, let the event loop run.
tvtest::ScratchDir* scratch;
std::string root;
XtAppContext app;

class PotterWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so the display lasts for the whole run. It must be up, and the installation and its
    // templates written, before startTarvo is called.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    root = useTestInstallation(*scratch);
    mkdir((root + "/splines").c_str(), 0755);
    // Each template is a pair of files, the curve and its description, so the five names give ten
    // copies.
    for (const char* name : {"Circle", "Column", "Square", "Star", "Vase"})
      for (const char* ending : {".spline.iv", ".info"}) {
        std::string file = std::string("splines/") + name + ending;
        tvtest::writeFile(root + "/" + file, tvtest::readFile(tvtest::stagePath(file)));
      }
    tvtest::writeFile(root + "/splines/#Star.spline.iv", "");  // an editor's save file
    app = startTarvo();
    startAnsweringBoxes(app);
  }
  void SetUp() override {
    YQM_MAIN.projectMgr->deselectAll();
    boxAnswers().clear();
  }
  // Cancelling also covers a test that stopped early at a failed assertion; the events that follow
  // are handled before the next test starts.
  void TearDown() override {
    YqcChiselCancelPotter(nullptr, nullptr, nullptr);
    tvtest::processEvents(app, 30);
  }
  static YqsPotter* op() { return YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER); }
  static void open() {
    YqcChiselerPotter(nullptr, nullptr, nullptr);
    tvtest::processEvents(app, 100);
  }
  // Calls the activate callbacks directly, without a pointer event. Xt does not check sensitivity
  // here, so a greyed button would run its callbacks too; tests that care ask sensitive()
  // separately.
  static void press(Widget button) {
    XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(button, XmNactivateCallback, &call);
  }
  // The last True makes Motif run the value-changed callbacks, as a user's click would; without it
  // only the drawn state would change.
  static void choose(Widget toggle) {
    XmToggleButtonSetState(toggle, True, True);
    tvtest::processEvents(app, 20);
  }
  // Setting the string alone does not enter it; the activate callback that follows plays the part
  // of the Return key.
  static void typeSteps(const char* text) {
    XmTextFieldSetString(yqiPotterSplineStepsText, (char*)text);
    press(yqiPotterSplineStepsText);
  }
  static int scaleValue() {
    int value = 0;
    XtVaGetValues(yqiPotterSplineSteps, XmNvalue, &value, nullptr);
    return value;
  }
  // Motif hands out an allocated copy of the text, which is turned into a std::string and released
  // with XtFree.
  static std::string text(Widget field) {
    char* t = XmTextFieldGetString(field);
    std::string result = t ? t : "";
    XtFree(t);
    return result;
  }
  static bool sensitive(Widget w) { return XtIsSensitive(w); }
  static std::vector<std::string> items(Widget list) {
    XmStringTable table = nullptr;
    int count = 0;
    // The table belongs to the list widget and must not be freed; only the text made from each
    // entry below is ours.
    XtVaGetValues(list, XmNitems, &table, XmNitemCount, &count, nullptr);
    std::vector<std::string> result;
    for (int i = 0; i < count; i++) {
      char* t = nullptr;
      XmStringGetLtoR(table[i], (char*)XmFONTLIST_DEFAULT_TAG, &t);
      result.push_back(t ? t : "");
      XtFree(t);
    }
    return result;
  }
  // The box's own callback of a button, as the button calls it.
  static void pressBox(Widget box, unsigned char child) {
    const char* reason = child == XmDIALOG_OK_BUTTON ? XmNokCallback
                         : child == XmDIALOG_CANCEL_BUTTON ? XmNcancelCallback : XmNhelpCallback;
    // The struct carries only the reason and no chosen value, so a test puts the name into the box
    // with typeInBox first.
    XmSelectionBoxCallbackStruct call = {};
    call.reason = child == XmDIALOG_OK_BUTTON ? XmCR_OK : child == XmDIALOG_CANCEL_BUTTON ? XmCR_CANCEL : XmCR_HELP;
    XtCallCallbacks(box, reason, &call);
  }
  // The box keeps its own copy of the string, so it can be freed right after the resource is set.
  static void typeInBox(Widget box, const std::string& name) {
    XmString s = XmStringCreateLocalized((char*)name.c_str());
    XtVaSetValues(box, XmNtextString, s, nullptr);
    XmStringFree(s);
  }
  // Takes indices into the profile's control points and selects them through the manipulator,
  // where a user would drag a box around them.
  static void selectProfilePoints(std::vector<int32_t> points) {
    SoMFInt32 list;
    list.setValues(0, (int)points.size(), points.data());
    op()->getCurveManip(YqsPotter::PROFILE)->selectVerts(&list, 0, 0);
  }
};

TEST_F(PotterWindow, MenuIconAndSettingOpenItAndClosingSelectsTheObject) {
  // The menu entry and the icon must lead to the same result, so both go through the same round of
  // opening and closing.
  for (Widget w : {yqiTitlePotter, yqiIconPotter}) {
    SCOPED_TRACE(XtName(w));
    YQM_MAIN.projectMgr->deselectAll();
    std::string before = YqmError::lastMessage();
    press(w);
    tvtest::processEvents(app, 100);
    ASSERT_NE(YqcPotterGetDialog(), nullptr);
    EXPECT_TRUE(op()->active);
    EXPECT_EQ(text(yqiPotterObjectName), op()->objectName);
    // rfind with start 0 can only match at the beginning, so this checks that the name starts with
    // "Potter".
    EXPECT_EQ(text(yqiPotterObjectName).rfind("Potter", 0), 0u);
    EXPECT_FALSE(sensitive(yqiPotterObjectNameOk));
    EXPECT_TRUE(XmToggleButtonGetState(yqiPotterToggleSection));
    // Remembered while the window is open, because after closing it is compared with the project's
    // selection.
    SoSeparatorKit* edited = op()->object;
    press(yqiPotterClose);
    EXPECT_EQ(YqcPotterGetDialog(), nullptr);
    EXPECT_FALSE(op()->active);
    EXPECT_EQ(YQM_MAIN.projectMgr->getSelectedObj(-1), edited);
  }
  // The window manager's close ends it too.
  YQM_MAIN.projectMgr->deselectAll();
  open();
  ASSERT_NE(YqcPotterGetDialog(), nullptr);
  SoSeparatorKit* edited = op()->object;
  // Goes through the window manager rather than a callback, so the program learns of it only when
  // the events below are processed.
  ASSERT_TRUE(closeWindowTitled("Potter", 10));
  tvtest::processEvents(app, 100);
  EXPECT_EQ(YqcPotterGetDialog(), nullptr);
  EXPECT_FALSE(op()->active);
  EXPECT_EQ(YQM_MAIN.projectMgr->getSelectedObj(-1), edited);

  YQM_MAIN.projectMgr->deselectAll();
  // Writing the VISIBLE resource must open the window by itself; no callback is called here.
  YQM_MAIN.resourceMgr->setString("Chiseler.potter", "VISIBLE", 1);
  EXPECT_NE(YqcPotterGetDialog(), nullptr);
  EXPECT_TRUE(op()->active);
}

TEST_F(PotterWindow, TheLargeViewShowsTheSectionAndAClickOnItAddsAPoint) {
  open();
  YqxViewer* view = op()->getViewer(YqsPotter::BIG_VIEWER);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(op()->getViewer(YqsPotter::SMALL_VIEWER), nullptr);
  // Snapping could move the new point to a grid position, so it is off before a click at y = 0.1,
  // which the test later looks for.
  YqxGrid::setSnapToGrid(0);
  view->viewAll(0.5f, YqxViewer::CURRENT);
  tvtest::processEvents(app, 500);

  Widget area = view->getDrawArea();
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, w, h, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  // Every second pixel in both directions is enough to tell a drawn scene from an empty one. More
  // than two colours means that something besides a background and one other colour was drawn.
  std::set<unsigned long> colours;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) colours.insert(XGetPixel(image, x, y));
  XDestroyImage(image);
  EXPECT_GT(colours.size(), 2u) << "background, grid and curve";

  // A reference to the live field, so getNum() after the click sees the new point; the old count
  // has to be stored first.
  SoMFVec3f& section = op()->getPotter()->getSection(0)->getCtrl();
  int before = section.getNum();
  ViewPointer pointer(view);
  ASSERT_TRUE(pointer.ok());
  tvtest::processEvents(app, 300);
  ASSERT_EQ(pointer.moveTo(SbVec3f(1, 0.1f, 0)), 0);
  tvtest::processEvents(app, 150);
  ASSERT_EQ(xdo({"click", "1"}), 0);
  // The click comes from outside this program. XSync waits until the server has handled what this
  // connection sent, then the loop takes the X events that have arrived, before the general
  // processing below.
  XSync(XtDisplay(area), False);
  while (XtAppPending(app) & XtIMXEvent) XtAppProcessEvent(app, XtIMXEvent);
  tvtest::processEvents(app, 150);
  ASSERT_EQ(section.getNum(), before + 1);
  bool added = false;
  // Inventor's equals compares the squared distance with the tolerance, so 0.1 accepts a point up
  // to about 0.32 units away. The new point is searched for by position because its index is not
  // assumed.
  for (int i = 0; i < section.getNum(); i++) added |= section[i].equals(SbVec3f(1, 0.1f, 0), 0.1f);
  EXPECT_TRUE(added);
}

TEST_F(PotterWindow, SensitivityFollowsTheCurveItsLocalSectionsAndHoles) {
  open();
  // A local section at profile point 0 locks the section.
  choose(yqiPotterToggleProfile);
  // The point must be selected before Local Section is chosen; the end of this test shows the
  // refusal when none is.
  selectProfilePoints({0});
  choose(yqiPotterToggleLocalSection);
  ASSERT_EQ(op()->getPotter()->getNumSections(), 2);
  // The rows run in order and each builds on the state the one before left, so they cannot be
  // reordered or run alone. On and off list widgets that must be sensitive or greyed after
  // arrange.
  struct Row {
    const char* what;
    void (*arrange)();
    std::vector<Widget> on, off;
  } rows[] = {
      {"local section", [] {},
       {yqiPotterPrimitive, yqiPotterLoad, yqiPotterSave, yqiPotterJoinEnds},
       {yqiPotterSplineSteps, yqiPotterSplineStepsText, yqiPotterFinerRegion, yqiPotterDelRegion,
        yqiPotterDelRegion1, yqiPotterDelPiece, yqiPotterHole, yqiPotterClear}},
      {"twist", [] { choose(yqiPotterToggleTwist); },
       {yqiPotterSplineSteps, yqiPotterClear, yqiPotterFinerRegion, yqiPotterJoinEnds},
       {yqiPotterPrimitive, yqiPotterLoad, yqiPotterSave, yqiPotterHole, yqiPotterDelPiece}},
      {"profile", [] { choose(yqiPotterToggleProfile); },
       {yqiPotterSplineSteps, yqiPotterClear, yqiPotterLoad, yqiPotterJoinEnds},
       {yqiPotterHole, yqiPotterDelPiece}},
      {"section with a hole",
       [] {
         op()->getCurveManip(YqsPotter::PROFILE)->selectVerts(nullptr, 0, 0);
         SoMFInt32 none;
         op()->getCurveManip(YqsPotter::PROFILE)->selectVerts(&none, 0, 0);
         choose(yqiPotterToggleSection);
         // This changes the kit directly, past the window's widgets, so YqcPotterInitUI is called
         // to bring them up to date before the hole button is pressed.
         op()->getPotter()->setSection(op()->getPotter()->getSection(0), -1);
         YqcPotterInitUI();
         // Copies the outer curve as a hole. This is the one hole that hasHoles() reports after
         // the loop.
         press(yqiPotterHoleCopyOuter);
       },
       {yqiPotterSplineSteps, yqiPotterHole, yqiPotterDelPiece},
       {yqiPotterJoinEnds, yqiPotterClear}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.arrange();
    for (Widget w : row.on) EXPECT_TRUE(sensitive(w)) << XtName(w);
    for (Widget w : row.off) EXPECT_FALSE(sensitive(w)) << XtName(w);
  }
  EXPECT_EQ(op()->hasHoles(), 1);

  // A refused Local Section leaves the profile set and current.
  choose(yqiPotterToggleProfile);
  // An empty list leaves no profile point selected, which is the condition under which Local
  // Section is refused.
  SoMFInt32 none;
  op()->getCurveManip(YqsPotter::PROFILE)->selectVerts(&none, 0, 0);
  choose(yqiPotterToggleLocalSection);
  EXPECT_TRUE(boxSaid("Please box-select one or more profile points for Local Section."));
  EXPECT_TRUE(XmToggleButtonGetState(yqiPotterToggleProfile));
  EXPECT_FALSE(XmToggleButtonGetState(yqiPotterToggleLocalSection));
  EXPECT_EQ(op()->getCurrCurve(), YqsPotter::PROFILE);
}

TEST_F(PotterWindow, TypedStepsAreHeldToTheScaleAndUndoFollowsTheList) {
  open();
  choose(yqiPotterToggleProfile);
  op()->getCurrManip()->addVert(1, SbVec3f(1.5f, 0, 0), 0, 0);
  // Values outside the scale go to its nearest end: 0 becomes 1 and 99 becomes 51, while 7 is
  // kept. The scale, the text field and the operation must agree on the result.
  struct Case {
    const char* typed;
    int steps;
  } cases[] = {{"0", 1}, {"99", 51}, {"7", 7}};
  for (const Case& c : cases) {
    typeSteps(c.typed);
    EXPECT_EQ(scaleValue(), c.steps) << c.typed;
    EXPECT_EQ(text(yqiPotterSplineStepsText), std::to_string(c.steps));
    EXPECT_EQ(op()->getTemplateSteps(), c.steps) << c.typed;
  }
  EXPECT_TRUE(sensitive(yqiPotterUndo));
  // The last entry changed the steps from 51 to 7, so one undo returns to 51, the value that was
  // held and not the 99 that was typed.
  press(yqiPotterUndo);
  EXPECT_EQ(op()->getTemplateSteps(), 51);
  // Emptying the undo list from outside the window must still grey its Undo button.
  YqtUndo::reset(1);
  EXPECT_FALSE(sensitive(yqiPotterUndo));
}

TEST_F(PotterWindow, LoadSplineListsTheTemplatesAndLoadsCurvesAndHoles) {
  open();
  press(yqiPotterPrimitive);
  ASSERT_NE(YqcLoadSplineGetDialog(), nullptr);
  Widget list = XmSelectionBoxGetChild(yqiLoadSpline, XmDIALOG_LIST);
  // Exact equality: one entry for each template, sorted, without the endings. The .info files add
  // no entries, and neither does the save file "#Star.spline.iv".
  EXPECT_EQ(items(list), (std::vector<std::string>{"Circle", "Column", "Square", "Star", "Vase"}));

  // OK loads into the current curve, the section.
  typeInBox(yqiLoadSpline, "Circle");
  pressBox(yqiLoadSpline, XmDIALOG_OK_BUTTON);
  YqnPotterKit* kit = op()->getPotter();
  // Circle has 9 control points, the section before the load had 5; the undo below is recognised
  // by that number.
  EXPECT_EQ(kit->getSection(0)->getCtrl().getNum(), 9);
  EXPECT_EQ(kit->getSection(0)->getNumSplinePieces(), 1);
  // Undoing the load restores the object and edits it again.
  std::string name = YqnUtil::getName(op()->object);
  press(yqiPotterUndo);
  tvtest::processEvents(app, 50);
  ASSERT_NE(YqcPotterGetDialog(), nullptr);
  ASSERT_TRUE(op()->active);
  // The kit is fetched again from the operation, since the pointer taken before the undo may no
  // longer be the edited object. The same is done after the next load.
  kit = op()->getPotter();
  EXPECT_EQ(kit->getSection(0)->getCtrl().getNum(), 5);
  EXPECT_EQ(std::string(YqnUtil::getName(kit)), name);
  EXPECT_NE(op()->getViewer(YqsPotter::BIG_VIEWER), nullptr);
  pressBox(yqiLoadSpline, XmDIALOG_OK_BUTTON);
  kit = op()->getPotter();
  // Info shows the template's text.
  pressBox(yqiLoadSpline, XmDIALOG_CANCEL_BUTTON);
  tvtest::processEvents(app, 50);
  pressBox(yqiLoadSpline, XmDIALOG_HELP_BUTTON);
  EXPECT_EQ(YqcLoadSplineGetDialog(), nullptr);

  // Section Hole entries add holes until the window closes.
  press(yqiPotterHolePrimitive);
  ASSERT_NE(YqcLoadSplineGetDialog(), nullptr);
  EXPECT_EQ(op()->getHoleMode(), 1);
  typeInBox(yqiLoadSpline, "Square");
  pressBox(yqiLoadSpline, XmDIALOG_OK_BUTTON);
  pressBox(yqiLoadSpline, XmDIALOG_OK_BUTTON);
  // The outer curve plus one piece for each of the two OKs makes 3. The box stays open between
  // them, so a hole can be added repeatedly.
  EXPECT_EQ(kit->getSection(0)->getNumSplinePieces(), 3);
  pressBox(yqiLoadSpline, XmDIALOG_HELP_BUTTON);
  // Closing the window must end hole mode, otherwise the next template would be added as a hole
  // instead of replacing the curve.
  EXPECT_EQ(op()->getHoleMode(), 0);
  press(yqiPotterHoleLoad);
  EXPECT_EQ(op()->getHoleMode(), 1);
  pressBox(yqiLoadSpline, XmDIALOG_HELP_BUTTON);

  // A name of no template is the operation's read error.
  press(yqiPotterPrimitive);
  typeInBox(yqiLoadSpline, "Teapot");
  pressBox(yqiLoadSpline, XmDIALOG_OK_BUTTON);
  tvtest::processEvents(app, 50);
  EXPECT_TRUE(boxSaid("Could not read file " + root + "/splines/Teapot.spline.iv"));
  // A failed load leaves the window open, so another name can be tried.
  EXPECT_NE(YqcLoadSplineGetDialog(), nullptr);
  // Closing the Potter closes Load Spline too.
  YqcChiselCancelPotter(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcLoadSplineGetDialog(), nullptr);
}

TEST_F(PotterWindow, SaveSplineProposesTheCurvesNameAndLoadSplineReadsItBack) {
  open();
  std::string name = YqnUtil::getName(op()->object);
  press(yqiPotterSave);
  char proposal[1024];
  YqcSaveGetFilename(proposal);
  std::string proposed = proposal;
  // The proposal may hold a path, so only the part after the last slash is compared: an object
  // "Potter1" gives "Potter1Section". Without a slash, npos + 1 is 0 and the whole text is used.
  EXPECT_EQ(proposed.substr(proposed.rfind('/') + 1), name + "Section");
  EXPECT_TRUE(XmToggleButtonGetState(yqiSaveSpline));
  // Notifying lets the toggle's callback run, and that callback has to switch it on again.
  XmToggleButtonSetState(yqiSaveSpline, False, True);
  EXPECT_TRUE(XmToggleButtonGetState(yqiSaveSpline)) << "\"Spline\" cannot be switched off";

  SoMFVec3f saved;
  // A copy of the values, because the field itself is overwritten when Star is loaded.
  saved.copyFrom(op()->getPotter()->getSection(0)->getCtrl());
  std::string file = scratch->file("star");
  XmFileSelectionBoxCallbackStruct data = {};
  data.reason = XmCR_OK;
  data.value = XmStringCreateLocalized((char*)file.c_str());
  // The name is given without an ending; Save must add ".spline.iv", as the file check shows.
  YqcSaveOk(yqiSaveSelectionBox, nullptr, &data);
  XmStringFree(data.value);
  ASSERT_TRUE(tvtest::fileExists(file + ".spline.iv"));
  YqcSaveCancel(nullptr, nullptr, nullptr);

  // Star's 11 points replace the saved curve first; otherwise the final comparison would hold even
  // if nothing were read back.
  op()->loadTemplatePrimitive("Star");
  ASSERT_EQ(op()->getPotter()->getSection(0)->getCtrl().getNum(), 11);
  press(yqiPotterLoad);
  // Loading names the file in full, ending included, unlike saving.
  data.value = XmStringCreateLocalized((char*)(file + ".spline.iv").c_str());
  YqcSelectFile(yqiFileSelectionBox, nullptr, &data);
  XmStringFree(data.value);
  YqcCancelFileSelector(nullptr, nullptr, nullptr);
  EXPECT_TRUE(op()->getPotter()->getSection(0)->getCtrl() == saved);
}

TEST_F(PotterWindow, EditObjectOpensThePotterAndTheSplineSurferForTheirObjects) {
  YqnPotterKit* lathe = YqnPotterKit::newDefault();
  YQM_MAIN.projectMgr->addObj(lathe, "lathe", nullptr);
  // Deselecting first makes the new object the only one selected when Edit Object looks for what
  // to edit.
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.projectMgr->selectObj(lathe);
  EXPECT_EQ(YqcEditObject(), 1);
  ASSERT_NE(YqcPotterGetDialog(), nullptr);
  EXPECT_EQ(op()->object, lathe);
  YqcChiselCancelPotter(nullptr, nullptr, nullptr);

  YqsPotter* potter = op();
  // An object made by makePotter is edited in the Spline Surfer, while the plain kit above goes
  // back to the Potter.
  YqnPotterKit* surface = potter->makePotter(YqnPotterKit::newDefault(), 0);
  YQM_MAIN.projectMgr->addObj(surface, "surface", nullptr);
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.projectMgr->selectObj(surface);
  EXPECT_EQ(YqcEditObject(), 1);
  ASSERT_NE(YqcSplineSurferGetDialog(), nullptr);
  YqsSplineSurfer* surfer = YqmToolMgr::toolOf<YqsSplineSurfer>(YqmToolMgr::SPLINE_SURFER);
  EXPECT_EQ(surfer->object, surface);
  // TearDown cancels only the Potter, so this window has to be closed here.
  YqcSplineSurferCancel(nullptr, nullptr, nullptr);
}

}  // namespace
