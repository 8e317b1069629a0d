// The whole start-up in one process on the test display: the managers in
// their order, the main window's widgets and viewer, the tool-window registry
// and cursors, and the viewer settings.
#include <gtest/gtest.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "YqcCommands.h"
#include "YqiMessageBoxes.h"
#include "YqiTitleBar.h"
#include "YqcHelpWindows.h"
#include "YqnNameTable.h"
#include "YqmHelp.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmSettings.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "tvtest/ProgramRun.h"
#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Runs the whole program once on a private display, then examines it through the managers in
// YQM_MAIN, the global yqi widgets and the viewer. The suite set-up fills the three variables
// below where needed and the tests follow in the order written. They share one process, so
// settings, windows and the open project carry over from one test to the next; tests that hide a
// bar, change a colour or mark the project put that back. Events are handled only when a test
// calls for it, so checks on drawn or mapped windows come after processEvents.
tvtest::ScratchDir* scratch;
XtAppContext app;
// Counts over the whole run and is not reset, so the 1 expected by the tool-window test means one
// build in the process, not one per opening.
int layoutCalls = 0;

// Returns the label unmanaged, as XmCreateLabel leaves it. The function is also the key of its
// window: windowState(testLayout) asks for the state of the shell built from it.
Widget testLayout(Widget parent) {
  layoutCalls++;
  return XmCreateLabel(parent, (char*)"content", nullptr, 0);
}
void testCancel(Widget, XtPointer, XtPointer) {}

// Fit only for resources of type int, as the Form offsets are: Xt writes a value of the resource's
// own size through the pointer, so a 16-bit Position or Dimension would fill only part of it. A
// resource the widget does not have leaves the 0.
int attachmentOffset(Widget w, const char* resource) {
  int offset = 0;
  XtVaGetValues(w, resource, &offset, nullptr);
  return offset;
}

class MainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so the display outlives this function and serves the widgets of every test. It must
    // be up before startTarvo, which needs a display to connect to.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    // Kept until the process ends: the installation is made with it, and later tests write their
    // scene files there.
    scratch = new tvtest::ScratchDir;
    useTestInstallation(*scratch);
    app = startTarvo(500);
  }
};

TEST_F(MainWindow, CreatesTheManagersInTheirOrder) {
  EXPECT_EQ(YqmMain::_isInit, 1);
  // Stops the test when it fails, because the store is dereferenced below. The other managers are
  // only compared with null, so one that is missing does not hide the rest.
  ASSERT_NE(YQM_MAIN.resourceMgr, nullptr);
  EXPECT_NE(YQM_MAIN.settings, nullptr);
  EXPECT_NE(YQM_MAIN.help, nullptr);
  EXPECT_NE(YQM_MAIN.info, nullptr);
  EXPECT_NE(YQM_MAIN.iconMenu, nullptr);
  EXPECT_NE(YQM_MAIN.projectMgr, nullptr);
  EXPECT_NE(YQM_MAIN.toolMgr, nullptr);
  EXPECT_NE(YQM_MAIN.mainWindow, nullptr);
  EXPECT_NE(YQM_MAIN.folders, nullptr);
  EXPECT_NE(YQM_MAIN.clipboard, nullptr);
  EXPECT_GT(YqnNameTable::chains(), 251) << "Inventor's name tables widened for many objects";
  // Each constructor registers its settings as it runs.
  YqmResourceMgr* s = YQM_MAIN.resourceMgr;
  // Index 0 is the first setting registered. From here a lower index stands for an earlier
  // registration, so the comparisons below show the order in which the constructors ran.
  EXPECT_EQ(s->getIndex("Settings.windowPositioning"), 0);
  EXPECT_LT(s->getIndex("Settings.undoLevels"), s->getIndex("Info.historySize"));
  EXPECT_LT(s->getIndex("Info.historyFile"), s->getIndex("IconMenu.showIcon"));
  EXPECT_LT(s->getIndex("IconMenu.showIcon"), s->getIndex("BackgroundImage.interactive"));
  EXPECT_LT(s->getIndex("BackgroundImage.interactive"), s->getIndex("Project.directory"));
  EXPECT_LT(s->getIndex("Project.directory"), s->getIndex("File.import"));
  // Not tied to the chain above: this says only that the cue cards registered before the main
  // viewer.
  EXPECT_LT(s->getIndex("Cuecards.onContext"), s->getIndex("MainViewer.visible"));
  // The object list's settings come with the first project, after the window.
  EXPECT_LT(s->getIndex("TextureViewer.string"), s->getIndex("ObjectList.searchType"));
}

TEST_F(MainWindow, TheFirstRunIsWelcomedOnTheInformationLine) {
  const std::string welcome = " Welcome to Tarvo! Bringing up online tutorial...";
  bool found = false;
  // Looks through the whole history instead of the last line, since other messages may follow the
  // welcome. The match is exact, with the leading blank.
  for (const std::string& line : YQM_MAIN.info->getHistory()) found |= line == welcome;
  EXPECT_TRUE(found);
  EXPECT_EQ(YQM_MAIN.help->tutorialOpened(), 1);
  // The tutorial shows in the cue cards.
  ASSERT_NE(yqiCueCards, nullptr);
  // The title is the widget's own string and must not be freed, unlike the copy XmTextGetString
  // returns below, which goes back through XtFree.
  char* title = nullptr;
  XtVaGetValues(yqiCueCards, XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "About Tutorial");
  char* shown = XmTextGetString(yqiInfoText);
  EXPECT_NE(std::string(shown).find("Welcome to Tarvo!"), std::string::npos);
  XtFree(shown);
  // Both sizes must be of type Dimension, the 16-bit type Xt writes for them.
  Dimension width = 0, height = 0;
  XtVaGetValues(yqiInfoText, XmNwidth, &width, XmNheight, &height, nullptr);
  EXPECT_GT(width, 400);
  EXPECT_GT(height, 20) << "the line is tall enough to show its text";
}

// A message longer than the line wraps: the line shows its end, the file a
// settings report names among it.
TEST_F(MainWindow, TheInformationLineShowsTheEndOfALongMessage) {
  // The path is 10 + 160 + 9 = 179 characters long, and the 38 characters of the report's opening
  // words come before it.
  std::string file = "/a/folder/" + std::string(160, 'x') + "/Tarvo2rc";
  YQM_MAIN.info->info("Read in interface settings from file: ", file.c_str(), "\n");
  tvtest::processEvents(XtWidgetToApplicationContext(YQM_MAIN.shell), 50);
  char* shown = XmTextGetString(yqiInfoText);
  std::string text = shown;
  XtFree(shown);
  // Searches from the end, because the widget may still hold an earlier report with the same file
  // name.
  size_t name = text.rfind("Tarvo2rc");
  ASSERT_NE(name, std::string::npos);
  Position x = 0, y = 0;
  // The name has 8 letters, so name + 7 is the position of its last one. XmTextPosToXY returns
  // False for a position that is not on display, which makes it a test of visibility.
  EXPECT_TRUE(XmTextPosToXY(yqiInfoText, (XmTextPosition)(name + 7), &x, &y)) << "the file's name is out of sight";
}

// The shell is made as the toolkit's own start makes it: the window manager
// learns the program's name, class and command.
TEST_F(MainWindow, TheShellNamesTheProgramToTheWindowManager) {
  Display* d = XtDisplay(YQM_MAIN.shell);
  Window w = XtWindow(YQM_MAIN.shell);
  XClassHint hint = {};
  ASSERT_TRUE(XGetClassHint(d, w, &hint));
  EXPECT_STREQ(hint.res_name, "Tarvo");
  EXPECT_STREQ(hint.res_class, "Tarvo2rc");
  XFree(hint.res_name);
  XFree(hint.res_class);
  // XGetCommand allocates the word list, released with XFreeStringList. The count is asserted
  // first so that words[0] exists when it is read.
  char** words = nullptr;
  int count = 0;
  ASSERT_TRUE(XGetCommand(d, w, &words, &count));
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(words[0], "Tarvo");
  XFreeStringList(words);
}

TEST_F(MainWindow, TheWindowHasItsTitleWidgetsAndAnExaminerOnTheEmptyScene) {
  EXPECT_STREQ(YQM_MAIN.mainWindow->getTitle(),
               "Tarvo  2.0:                    UNTITLED.scene.iv");
  Widget form = YQM_MAIN.mainWindow->getForm();
  EXPECT_STREQ(XtName(form), "yqiTitleBar");
  // Names are looked up below the form. A plain name is a direct child, a dot leads to a child of
  // the widget before it, and a star finds the widget at any depth.
  for (const char* name : {"menuBar", "yqiLogoIcon", "yqiFrame", "yqiTitleBarIconFrame",
                           "yqiInfoWindow", "*yqiInfoText", "*saveIcon", "*undoIcon",
                           "menuBar.yqiTitleHelp", "*yqiIconLabel"})
    EXPECT_NE(XtNameToWidget(form, name), nullptr) << name;
  // Holds because no test before this one changes the scene: there is nothing yet to undo or redo.
  EXPECT_FALSE(XtIsSensitive(yqiIconUndo));
  EXPECT_FALSE(XtIsSensitive(yqiIconRedo));
  EXPECT_TRUE(XtIsSensitive(yqiIconSave));

  YqxViewer* viewer = YQM_MAIN.mainWindow->getViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->getKind(), YqxViewer::EXAMINER);
  ASSERT_NE(viewer->getCamera(), nullptr);
  EXPECT_TRUE(XtIsRealized(viewer->getDrawArea()));

  // The viewer shows the empty scene on black, the bars are grey.
  Display* d = XtDisplay(form);
  XWindowAttributes attributes;
  XGetWindowAttributes(d, XtWindow(form), &attributes);
  // XGetImage needs a viewable window and copies what is on the screen, child windows and anything
  // lying over them included. The size comes from the attributes just read, so the image covers
  // the whole form.
  XImage* image = XGetImage(d, XtWindow(form), 0, 0, attributes.width, attributes.height,
                            AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  // One point inside the viewer and one on a bar. Both pixels are read out before the image is
  // destroyed. The mask on the first keeps the 24 colour bits, and for the second a lowest byte
  // above 128 is enough to tell grey from black.
  unsigned long viewerPixel = XGetPixel(image, 450, 400), barPixel = XGetPixel(image, 600, 10);
  XDestroyImage(image);
  EXPECT_EQ(viewerPixel & 0xffffff, 0u);
  EXPECT_GT(barPixel & 0xff, 0x80u);
}

TEST_F(MainWindow, IconBarAndInformationLineMoveTheViewerFrame) {
  Position top = 0;
  Dimension height = 0;
  XtVaGetValues(yqiTitleBarIconFrame, XmNy, &top, XmNheight, &height, nullptr);
  // Measured while the icon bar still shows, so the first check says that the frame begins exactly
  // where the bar ends. The same value must come back after hiding and showing.
  const int belowIcons = top + height;
  EXPECT_EQ(attachmentOffset(yqiFrame, XmNtopOffset), belowIcons);
  YQM_MAIN.iconMenu->showWindow(0);
  EXPECT_EQ(attachmentOffset(yqiFrame, XmNtopOffset), 28);
  EXPECT_FALSE(XtIsManaged(yqiTitleBarIconFrame));
  // Showing and hiding also writes the setting, so the store agrees with the screen.
  EXPECT_EQ(YQM_MAIN.resourceMgr->getBoolean("IconMenu.showIcon"), 0);
  // The bar must be back for the later button test, which looks for the save and undo icons among
  // the clickable buttons.
  YQM_MAIN.iconMenu->showWindow(1);
  EXPECT_EQ(attachmentOffset(yqiFrame, XmNtopOffset), belowIcons);

  EXPECT_EQ(attachmentOffset(yqiFrame, XmNbottomOffset), 45);
  YQM_MAIN.info->showWindow(0);
  EXPECT_EQ(attachmentOffset(yqiFrame, XmNbottomOffset), 0);
  EXPECT_FALSE(XtIsManaged(yqiInfoWindow));
  // The logo goes together with the information line, although it is a widget of its own.
  EXPECT_FALSE(XtIsManaged(yqiLogoIcon));
  YQM_MAIN.info->showWindow(1);
  EXPECT_EQ(attachmentOffset(yqiFrame, XmNbottomOffset), 45);
  EXPECT_TRUE(XtIsManaged(yqiInfoWindow));
}

// The deepest window under the button's centre, as a click there finds it. A
// gadget lies in its parent's window at its own position.
Window windowUnderCentreOf(Widget button) {
  Display* d = XtDisplayOfObject(button);
  Window root = DefaultRootWindow(d), child = None, under = root;
  Position left = 0, top = 0;
  Dimension width = 0, height = 0;
  XtVaGetValues(button, XmNx, &left, XmNy, &top, XmNwidth, &width, XmNheight, &height, nullptr);
  // A widget has its own window, so its centre is counted from 0,0 there. A gadget uses its
  // parent's window and keeps its position: at 30,10 with size 20 by 16 its centre is 40,18, where
  // a widget of that size has 10,8.
  if (XtIsWidget(button)) left = top = 0;
  int x, y, localX, localY;
  // Turns the centre into screen coordinates. The child reported here is not used; the loop starts
  // its own search from the root window.
  XTranslateCoordinates(d, XtWindowOfObject(button), root, left + width / 2, top + height / 2, &x,
                        &y, &child);
  for (;;) {
    // Each round asks for the mapped child of the current window at that screen point and steps
    // into it. Where no child holds the point, the window reached is the one that would get the
    // click.
    XTranslateCoordinates(d, root, under, x, y, &localX, &localY, &child);
    if (child == None) return under;
    under = child;
  }
}

// The managed push and toggle buttons, widgets or gadgets, below w.
void collectButtons(Widget w, std::vector<Widget>& out) {
  // An unmanaged widget ends the search for its whole subtree. The test for a parent lets a
  // top-level shell through, which has none and is not managed by anyone.
  if (!XtIsManaged(w) && XtParent(w)) return;
  // Gadget classes do not derive from the widget classes, so each kind of button is asked for
  // twice.
  bool button = XtIsSubclass(w, xmPushButtonWidgetClass) || XtIsSubclass(w, xmToggleButtonWidgetClass) ||
                XtIsSubclass(w, xmPushButtonGadgetClass) || XtIsSubclass(w, xmToggleButtonGadgetClass);
  // A gadget has no window of its own, so its parent is asked whether it is realized, and
  // XtWindowOfObject below likewise yields the parent's window.
  if (button && XtIsRealized(XtIsWidget(w) ? w : XtParent(w))) {
    XWindowAttributes attributes;
    XGetWindowAttributes(XtDisplayOfObject(w), XtWindowOfObject(w), &attributes);
    // IsViewable demands that all ancestors are mapped too, so a managed button inside an unmapped
    // panel is left out.
    if (attributes.map_state == IsViewable) out.push_back(w);
  }
  if (XtIsComposite(w)) {
    WidgetList children = nullptr;
    Cardinal count = 0;
    // The child list belongs to the widget and is not freed. Popup children are kept in a separate
    // list, so menus that pop up are not searched.
    XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; i++) collectButtons(children[i], out);
  }
}

TEST_F(MainWindow, EveryButtonOfTheWindowCanBeClickedAtTheDefaultSize) {
  // Lets the moves and resizes caused by the earlier tests finish before positions are read.
  tvtest::processEvents(app, 200);
  std::vector<Widget> buttons;
  collectButtons(YQM_MAIN.mainWindow->getForm(), buttons);
  // The icon bar and both columns of the viewer's buttons.
  ASSERT_GT(buttons.size(), 50u);
  for (Widget w : {yqiIconSave, yqiIconUndo})
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), w), buttons.end());
  for (Widget button : buttons) {
    // For a gadget both sides are the parent's window, so this finds another window over it but
    // not another gadget.
    EXPECT_EQ(windowUnderCentreOf(button), XtWindowOfObject(button)) << XtName(button) << " is covered";
  }
}

TEST_F(MainWindow, OnQuennelSoftwareShowsTheMakersTopic) {
  YqcAboutCompany(nullptr, nullptr, nullptr);
  // The same cue-card window carried the title About Tutorial after the start, so the title
  // checked below shows that it follows the topic.
  EXPECT_EQ(YQM_MAIN.help->shownTopic(), "YQI");
  ASSERT_NE(yqiCueCards, nullptr);
  char* title = nullptr;
  XtVaGetValues(yqiCueCards, XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "About YQI");
  YqcCancelCueCards(nullptr, nullptr, nullptr);
}

TEST_F(MainWindow, AnIconsHelpShowsItsLabelAndDisarmingBlanksIt) {
  // Reads the label afresh at each call. Both the compound string and its plain text are copies
  // for the caller, hence the two different frees.
  auto label = [] {
    XmString s = nullptr;
    XtVaGetValues(yqiIconLabel, XmNlabelString, &s, nullptr);
    char* text = (char*)XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                        XmOUTPUT_ALL);
    std::string result = text ? text : "";
    XtFree(text);
    XmStringFree(s);
    return result;
  };
  // The client data chooses the action: 1 shows the help of the widget passed, 0 clears it.
  // Cleared means a single blank, not an empty string.
  YqcIconGetHelp(yqiIconSave, (XtPointer)1, nullptr);
  EXPECT_EQ(label(), "Save");
  YqcIconGetHelp(yqiIconSave, (XtPointer)0, nullptr);
  EXPECT_EQ(label(), " ");
}

TEST_F(MainWindow, AToolWindowIsBuiltOnceAndMappedAgainLater) {
  Widget shell = nullptr;
  EXPECT_EQ(YqmXt::createShell(shell, "Test", testLayout, testCancel, 1), 1);
  EXPECT_EQ(layoutCalls, 1);
  // The window is already open, so the call reports 0 and builds nothing; 1 is returned both for a
  // first build and for mapping a closed window again.
  EXPECT_EQ(YqmXt::createShell(shell, "Test", testLayout, testCancel, 1), 0);
  EXPECT_EQ(YqmXt::windowState(testLayout), 1);
  Widget first = shell;
  YqmXt::destroyShell(shell, nullptr, 1);
  // Forgets the handle, so that the comparison with first proves createShell filled in the kept
  // shell.
  shell = nullptr;
  EXPECT_EQ(YqmXt::windowState(testLayout), 0);
  EXPECT_EQ(YqmXt::createShell(shell, "Test", testLayout, testCancel, 1), 1);
  EXPECT_EQ(shell, first);
  EXPECT_EQ(layoutCalls, 1) << "a closed window is mapped again, not rebuilt";
  EXPECT_EQ(YqmXt::hideShow(1), 1);
  // State 2 is hidden, 1 open and 0 closed. Hidden and closed must differ so that hideShow(0) can
  // bring back what hideShow(1) took away.
  EXPECT_EQ(YqmXt::windowState(testLayout), 2);
  EXPECT_EQ(YqmXt::hideShow(0), 1);
  EXPECT_EQ(YqmXt::windowState(testLayout), 1);
  YqmXt::destroyShell(shell, nullptr, 1);
}

// A layout of its own makes this a second tool window, since windows are told apart by their
// layout function.
Widget otherLayout(Widget parent) { return XmCreateForm(parent, (char*)"other", nullptr, 0); }

// Whether a's window lies above b's among the top-level windows.
bool stackedAbove(Widget a, Widget b) {
  // XQueryTree lists children from the bottom of the stack to the top, so a higher index lies
  // above. Both shells must be direct children of the root window, as they are without a window
  // manager that reparents them.
  Display* d = XtDisplay(a);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
  int at = -1, other = -1;
  for (unsigned i = 0; i < count; i++) {
    if (children[i] == XtWindow(a)) at = (int)i;
    if (children[i] == XtWindow(b)) other = (int)i;
  }
  if (children) XFree(children);
  // Both windows must be found. With a at 5 and b at 3 the answer is true; with b missing, 5 > -1
  // alone would also say true, which the second condition prevents.
  return at > other && other >= 0;
}

// A window built before another one opens over it when it is opened again
// (a question box asked again, over the Potter window opened since).
TEST_F(MainWindow, AWindowOpenedAgainComesOverTheWindowsOpenedSince) {
  Widget first = nullptr, later = nullptr;
  ASSERT_EQ(YqmXt::createShell(first, "First", testLayout, testCancel, 1), 1);
  tvtest::processEvents(app, 50);
  YqmXt::destroyShell(first, nullptr, 1);
  Widget kept = first;
  // Cleared so that the reopening below has to supply the shell itself; it must be the one kept.
  first = nullptr;
  ASSERT_EQ(YqmXt::createShell(later, "Later", otherLayout, testCancel, 1), 1);
  tvtest::processEvents(app, 50);
  ASSERT_EQ(YqmXt::createShell(first, "First", testLayout, testCancel, 1), 1);
  ASSERT_EQ(first, kept);
  tvtest::processEvents(app, 50);
  // Waits until the server has carried out the mapping and raising, so the stacking order read
  // next is the final one.
  XSync(XtDisplay(first), False);
  EXPECT_TRUE(stackedAbove(first, later));
  YqmXt::destroyShell(first, nullptr, 1);
  YqmXt::destroyShell(later, nullptr, 1);
}

TEST_F(MainWindow, TheProgressWatchTurnsInEighthsAndNeverBack) {
  // An eighth is 12.5 percent and fractions are cut off: 10 gives 0.8, so 0; 30 gives 2.4, so 2;
  // 50 gives 4. The 20 in between would give 1, but the watch stays at 2.
  const float steps[] = {10, 30, 20, 50};
  const int expected[] = {0, 2, 2, 4};
  for (int i = 0; i < 4; i++) {
    YqmXt::setPercent(steps[i]);
    EXPECT_EQ(YqmXt::progressIndex(), expected[i]) << steps[i];
    EXPECT_EQ(YqmXt::currentCursor(), YqmXt::progressCursor(expected[i]));
  }
  // At 100 the watch does not go to an eighth step: the index returns to 0 and the cursor to none,
  // ready for the next run.
  YqmXt::setPercent(100);
  EXPECT_EQ(YqmXt::progressIndex(), 0);
  EXPECT_EQ(YqmXt::currentCursor(), 0u);
}

TEST_F(MainWindow, TheBusyCursorRunsTheWaitCallbacksOnceWhenItEnds) {
  // Static because a lambda that captures nothing can still reach it, and only such a lambda
  // converts to a plain function pointer.
  static int runs = 0;
  auto count = [](void*) { runs++; };
  YqmXt::setCursor(YqmXt::BUSY);
  EXPECT_EQ(YqmXt::isWaiting(), 1);
  YqmXt::addWaitCallback(count, nullptr);
  // Adding the same function with the same data again must not add a second run: the count below
  // is 1, not 2.
  YqmXt::addWaitCallback(count, nullptr);
  YqmXt::setCursor(YqmXt::NORMAL);
  EXPECT_EQ(YqmXt::isWaiting(), 0);
  EXPECT_EQ(runs, 1);
  // Going to normal once more finds no callbacks left, so the count stays.
  YqmXt::setCursor(YqmXt::NORMAL);
  EXPECT_EQ(runs, 1);
}

TEST_F(MainWindow, TheMainViewerIsSavedAndRestoredThroughItsSettings) {
  YqmResourceMgr* s = YQM_MAIN.resourceMgr;
  YqxViewer* viewer = YQM_MAIN.mainWindow->getViewer();
  // The string is a viewer name, a comma and one letter for each switch, a capital for on and a
  // small letter for off. Here V turns viewing on, d decoration off, S subdivisions on, a axes off
  // and R the ruler on.
  YqmMainWindow::viewerResourceCB("MainViewer.string", nullptr, (void*)"Top,VdhGSaR");
  tvtest::processEvents(app, 200);
  EXPECT_EQ(viewer->getKind(), YqxViewer::TOP);
  EXPECT_EQ(viewer->isViewing(), 1);
  EXPECT_EQ(viewer->isDecoration(), 0);
  EXPECT_EQ(viewer->getGrid()->getPart(YqxGrid::SUBDIVISIONS), 1);
  EXPECT_EQ(viewer->getGrid()->getPart(YqxGrid::AXES), 0);
  EXPECT_EQ(viewer->getGrid()->getPart(YqxGrid::RULER), 1);

  char* unused = nullptr;
  // The update works in the other direction and writes the viewer's present state into the store.
  // Asked for the visible setting, it brings the string up to date as well.
  YqmMainWindow::viewerResourceUpdateCB("MainViewer.visible", YQM_MAIN.mainWindow, &unused);
  std::string saved = s->getString("MainViewer.string");
  EXPECT_EQ(saved.substr(0, 4), "Top,");
  EXPECT_NE(saved.find('V'), std::string::npos);
  EXPECT_NE(saved.find('d'), std::string::npos);
  EXPECT_EQ(s->getBoolean("Auxiliary0Viewer.visible"), 0);

  // A string without a comma restores the default switches.
  YqmMainWindow::viewerResourceCB("MainViewer.string", nullptr, (void*)"Examiner");
  // This also returns the main viewer to the examiner for the tests that follow.
  EXPECT_EQ(viewer->getKind(), YqxViewer::EXAMINER);
  EXPECT_EQ(viewer->isDecoration(), 1);
  EXPECT_EQ(viewer->getGrid()->getPart(YqxGrid::SUBDIVISIONS), 0);
}

TEST_F(MainWindow, ViewerKindNamesMatchByPrefix) {
  // Only the part before the comma counts, and the comma may be missing, as in Walk, or have
  // nothing after it, as in Fly.
  EXPECT_EQ(YqmMainWindow::viewerKindFromName("3D,vDHGsAr"), YqxViewer::EXAMINER);
  EXPECT_EQ(YqmMainWindow::viewerKindFromName("Bottom,V"), YqxViewer::BOTTOM);
  EXPECT_EQ(YqmMainWindow::viewerKindFromName("Walk"), YqxViewer::WALK);
  EXPECT_EQ(YqmMainWindow::viewerKindFromName("Fly,"), YqxViewer::FLY);
}

TEST_F(MainWindow, ANewViewerWindowTakesTheMainBackground) {
  YQM_MAIN.mainWindow->setBackgroundColor(SbColor(0.2f, 0.3f, 0.4f), 1);
  YqxViewer* extra = YQM_MAIN.mainWindow->addViewer(nullptr, YqxViewer::FRONT);
  tvtest::processEvents(app, 200);
  // The list holds only added viewers, not the main one, so it has one entry now and none after
  // the removal.
  ASSERT_EQ(YQM_MAIN.mainWindow->getViewers().size(), 1u);
  EXPECT_STREQ(extra->getWidgetName(), "Viewer000");
  EXPECT_EQ(extra->getKind(), YqxViewer::FRONT);
  EXPECT_EQ(extra->getBackgroundColor(), SbColor(0.2f, 0.3f, 0.4f));
  YQM_MAIN.mainWindow->removeViewer(extra);
  EXPECT_EQ(YQM_MAIN.mainWindow->getViewers().size(), 0u);
  // Gives the main viewer its black background back for the later tests.
  YQM_MAIN.mainWindow->setBackgroundColor(SbColor(0, 0, 0), 0);
}

// Answers the next question box with the button of that index.
void answerLater(int index) {
  // The question waits in an event loop of its own, so the answer has to come from a timer that
  // this loop serves. It must be set before the question is asked.
  XtAppAddTimeOut(app, 50,
                  [](XtPointer data, XtIntervalId*) {
                    // The index travels inside the pointer value itself, so there is nothing to
                    // free. An index other than 0, 1 or 2 answers nothing.
                    int i = (int)(long)data;
                    if (i == 0) YqcConfirmButton1CB(nullptr, nullptr, nullptr);
                    if (i == 1) YqcConfirmButton2CB(nullptr, nullptr, nullptr);
                    if (i == 2) YqcConfirmButton3CB(nullptr, nullptr, nullptr);
                  },
                  (XtPointer)(long)index);
}

TEST_F(MainWindow, TheExitCommandOffersCancelAndCancelKeepsTheProgramRunning) {
  YqmProject* project = YQM_MAIN.projectMgr->getProject();
  ASSERT_NE(project, nullptr);
  // Gives the exit command unsaved changes to ask about.
  project->setChanged(1);
  answerLater(2);
  YqmMain::exit(nullptr, YQM_EXIT_COMMAND, 0);
  // Buttons count from 0, so 2 is the third one. Cancelling must also leave the project marked as
  // changed, as the next check says.
  EXPECT_EQ(YqButtonSelection, 2) << "the three-button question, answered Cancel";
  EXPECT_EQ(project->isChanged(), 1);
  // Removes the mark set above, so the next test starts from an unchanged project.
  project->setChanged(0);
}

TEST_F(MainWindow, TheFirstChangeMarksTheTitleAndSavingClearsIt) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  ASSERT_TRUE(manager->newProject(scratch->file("marks").c_str(), 0));
  // The project was given as marks; the title shows that the scene suffix was added to it.
  EXPECT_STREQ(YQM_MAIN.mainWindow->getTitle(), "Tarvo  2.0:                    marks.scene.iv");
  manager->addObj(YqmProjectMgr::newTarvoKit(1), "box", nullptr);
  tvtest::processEvents(app, 50);
  EXPECT_STREQ(YQM_MAIN.mainWindow->getTitle(),
               "Tarvo  2.0:                     ** marks.scene.iv **");
  ASSERT_TRUE(manager->saveSceneFile(nullptr, 0, 0, 0));
  // After saving, three blanks stand where the stars and their space were, so the name keeps its
  // column. The title therefore differs from that of the new project, though only in blanks.
  EXPECT_STREQ(YQM_MAIN.mainWindow->getTitle(),
               "Tarvo  2.0:                        marks.scene.iv");
  EXPECT_TRUE(manager->newProject(nullptr, 0));
}

TEST_F(MainWindow, AFileThatIsNoProjectIsLoadedIntoANewProjectAndShownWhole) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  const std::string scene = scratch->write(
      "far.iv", "#Inventor V2.1 ascii\nSeparator { Translation { translation 20 0 0 } Cube {} }\n");
  // Remembered and put back after loading, because the manager is shared by all tests.
  int convert = manager->loadConvert;
  manager->setLoadTarvoConvert(0);  // loaded as it is, without the question
  EXPECT_EQ(manager->newProject(scene.c_str(), 0), 1) << "success is reported";
  manager->setLoadTarvoConvert(convert);
  // The whole file becomes one object, not one for each of its nodes.
  EXPECT_EQ(manager->getObjectsSwitch()->getNumChildren(), 1);
  SoCamera* camera = YQM_MAIN.mainWindow->getViewer()->getCamera();
  ASSERT_NE(camera, nullptr);
  SbVec3f direction;
  // An Inventor camera looks along negative z before its orientation is applied. Following the
  // turned direction for the focal distance gives the point looked at: from 20,0,10 without
  // rotation and with distance 10 that is 20,0,0.
  camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
  SbVec3f aim = camera->position.getValue() + direction * camera->focalDistance.getValue();
  // The cube stands at x = 20, so a camera still aimed at the origin would miss by far more than
  // the tolerance.
  EXPECT_NEAR(aim[0], 20, 0.5) << "the viewer looks at the loaded cube";
  EXPECT_NEAR(aim[1], 0, 0.5);
  EXPECT_TRUE(manager->newProject(nullptr, 0));
}

}  // namespace
