// tutor3 on the test display: its frame, its boxes, its About box and its end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <Xm/FileSB.h>
#include <Xm/Xm.h>

#include <set>

#include "DemoTesting.h"
#include "Tutor3.h"
#include "r3d/Recorder.h"
#include "tvtest/ScratchDir.h"
#include "win32/tvwin.h"

using testing::ElementsAre;

namespace {

using demotest::labelOf;

// Starts the whole program anew for each test, with a home directory of its own. Message boxes are
// caught instead of shown, so a test can check their texts or that there were none.
class Tutor3Screen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    // Set before the start, so that the program's settings file lands in the scratch directory and
    // no test sees another's recent files.
    setenv("HOME", home.path().c_str(), 1);
    // The sink answers at once with IDIGNORE, so no message waits for a user and blocks the test.
    tvwin::setMessageSink([this](const std::string& text, const std::string&, UINT) {
      boxes.push_back(text);
      return IDIGNORE;
    });
    ASSERT_TRUE(demotest::start(app));
    frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    view = dynamic_cast<Ctutor3View*>(frame->GetActiveView());
    // A failed ASSERT here keeps the test body from running, so the tests may use frame and view
    // without checking them.
    ASSERT_NE(view, nullptr);
  }
  tvtest::ScratchDir home;
  CDemoApp app{tutor3Program()};
  CMainFrame* frame = nullptr;
  Ctutor3View* view = nullptr;
  std::vector<std::string> boxes;
};

TEST_F(Tutor3Screen, TheFrameHasMenusToolBarAndStatusBar) {
  std::vector<std::string> menus;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(frame->m_menuBar, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; ++i) menus.push_back(labelOf(children[i]));
  EXPECT_THAT(menus, ElementsAre("File", "Edit", "View", "Help"));
  EXPECT_EQ(labelOf(frame->GetMenuItem(ID_APP_ABOUT)), "About tutor3...");
  EXPECT_FALSE(XtIsSensitive(frame->GetMenuItem(ID_FILE_MRU_FILE1)));  // no recent file yet

  ASSERT_EQ(frame->m_wndToolBar.m_slots.size(), 10u);
  // The ids stand in slot order, and the two zeros are separators, which take a slot as well. That
  // is why ten slots hold eight buttons.
  EXPECT_THAT(frame->m_wndToolBar.m_ids, ElementsAre(57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664));
  for (Widget slot : frame->m_wndToolBar.m_slots) EXPECT_TRUE(XtIsRealized(slot));
  Dimension width = 0, height = 0;
  XtVaGetValues(frame->m_wndToolBar.m_slots[0], XmNwidth, &width, XmNheight, &height, nullptr);
  EXPECT_GE(width, 16);
  EXPECT_GE(height, 15);

  ASSERT_EQ(frame->m_wndStatusBar.m_panes.size(), 4u);
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "Ready");
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(1), "CAP");
  EXPECT_FALSE(XtIsSensitive(frame->m_wndStatusBar.m_panes[1]));  // Caps Lock is off
  for (Widget pane : frame->m_wndStatusBar.m_panes) {
    Position x = 0;
    XtVaGetValues(pane, XmNx, &x, nullptr);
    XtVaGetValues(frame->m_wndStatusBar.GetWidget(), XmNwidth, &width, nullptr);
    EXPECT_LT(x, Position(width));  // every pane inside the bar
  }
  // Hiding the tool bar from the View menu.
  XtCallCallbacks(frame->GetMenuItem(ID_VIEW_TOOLBAR), XmNvalueChangedCallback, nullptr);
  // The callback was called directly, as if the menu item had been toggled, so the change is
  // complete without pumping the loop.
  EXPECT_FALSE(XtIsManaged(frame->m_wndToolBar.GetWidget()));

  // The title read back belongs to the shell and must not be freed here.
  char* title = nullptr;
  XtVaGetValues(frame->GetShell(), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Untitled - tutor3");
}

TEST_F(Tutor3Screen, ButtonsPromptInTheStatusBarAndKeysRunCommands) {
  Widget open = frame->m_wndToolBar.m_slots[1];
  // XtDispatchEvent hands the event straight to the widget's handlers without going through the X
  // server, so the status bar can be read on the next line.
  XEvent crossing{};
  crossing.xcrossing.type = EnterNotify;
  crossing.xcrossing.display = XtDisplay(open);
  crossing.xcrossing.window = XtWindow(open);
  XtDispatchEvent(&crossing);
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "Open an existing document");
  crossing.xcrossing.type = LeaveNotify;
  XtDispatchEvent(&crossing);
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "Ready");

  // Ctrl+O in the view opens the Open box for .wrl files.
  Widget viewWidget = view->GetWidget();
  XEvent key{};
  key.xkey.type = KeyPress;
  key.xkey.display = XtDisplay(viewWidget);
  key.xkey.window = XtWindow(viewWidget);
  key.xkey.state = ControlMask;
  // Key codes differ between X servers, so the code for the letter is looked up on this display.
  key.xkey.keycode = XKeysymToKeycode(XtDisplay(viewWidget), XK_o);
  key.xkey.same_screen = True;
  XtDispatchEvent(&key);
  // The asterisk lets the dialog be found at any depth below the top widget.
  Widget dialog = XtNameToWidget(app.m_top, "*openDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(dialog));
  // Unlike a plain string resource, Motif returns an XmString as a copy, and the unparsed text is
  // a further allocation. Both are freed below.
  XmString pattern = nullptr;
  XtVaGetValues(dialog, XmNpattern, &pattern, nullptr);
  char* text = static_cast<char*>(XmStringUnparse(pattern, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                                  XmOUTPUT_ALL));
  // Each letter is given in both cases because the pattern is case-sensitive: scene.wrl and
  // SCENE.WRL both match.
  EXPECT_STREQ(text, "*.[wW][rR][lL]");
  XtFree(text);
  XmStringFree(pattern);
}

// Looks for each box where its centre should appear in the picture, then checks that the picture
// changes as time passes.
TEST_F(Tutor3Screen, TheTenBoxesAreDrawnAndMove) {
  demotest::pump(app, 2000);
  demotest::Picture first = demotest::picture(view);
  ASSERT_GT(first.width, 0);
  int drawn = 0;
  std::vector<geometryClass*> geometries;
  for (int i = 0; i < 5; ++i) {
    geometries.push_back(spinningBoxes[i]->geometry);
    geometries.push_back(movingBoxes[i]->spinningBox::geometry);
  }
  for (geometryClass* g : geometries) {
    float p[3];
    int x, y;
    g->getWorldPosition(p);
    // The projection is tested first, since x and y are only used when it succeeds. A pixel of 0
    // counts as background, so a box is drawn when its centre has another value.
    if (demotest::project(view->m_channel, first.width, first.height, p, &x, &y) && first.at(x, y) != 0)
      ++drawn;
  }
  EXPECT_EQ(drawn, 10);
  demotest::pump(app, 500);
  demotest::Picture second = demotest::picture(view);
  // One differing pixel is enough, so this shows that something changed, not which box moved.
  EXPECT_NE(first.pixels, second.pixels);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Tutor3Screen, HelpAboutShowsDialogHundred) {
  EXPECT_THAT(demotest::showAbout(app), ElementsAre("tutor3 Version 1.0", "About tutor3"));
  EXPECT_EQ(XtNameToWidget(app.m_top, "*dialog100"), nullptr);  // gone after OK
}

// Checks the order of the shutdown in two steps: Exit destroys the view, whose destructor clears
// the box arrays, while the kernel lives on until ExitInstance.
TEST_F(Tutor3Screen, ExitDeletesTheSceneBeforeTheKernel) {
  XtCallCallbacks(frame->GetMenuItem(ID_APP_EXIT), XmNactivateCallback, nullptr);
  EXPECT_TRUE(app.m_quit);
  EXPECT_EQ(spinningBoxes[0], nullptr);  // the view went with its boxes
  ASSERT_NE(quilletInstance, nullptr);    // the kernel is still there
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(quilletInstance, nullptr);
}

TEST_F(Tutor3Screen, ASecondUniverseIsReported) {
  // The running program already has its universe, so this one exceeds the limit. The constructor
  // reports that through the message sink and still yields an object, which the test has to
  // delete.
  auto* second = new universeClass(1);
  EXPECT_THAT(boxes, ElementsAre("[quilletClass::addUniverse] - MAX UNIVERSES EXCEEDED"));
  delete second;
}

TEST_F(Tutor3Screen, OpeningAFileKeepsTheSceneAndListsTheFile) {
  tvtest::ScratchDir files;
  std::string scene = files.write("scene.wrl", "#VRML V1.0 ascii\n");
  channelClass* channel = view->m_channel;
  geometryClass* firstBox = spinningBoxes[0]->geometry;
  ASSERT_TRUE(app.OpenDocumentFile(scene.c_str()));
  // The same pointers as before show that the initial update for the new document built nothing
  // again.
  EXPECT_EQ(view->m_channel, channel);
  EXPECT_EQ(spinningBoxes[0]->geometry, firstBox);
  char* title = nullptr;
  XtVaGetValues(frame->GetShell(), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "scene.wrl - tutor3");
  EXPECT_EQ(labelOf(frame->GetMenuItem(ID_FILE_MRU_FILE1)), "1 scene.wrl");
  EXPECT_TRUE(XtIsSensitive(frame->GetMenuItem(ID_FILE_MRU_FILE1)));
  // The settings file keeps the full path, while the menu shows only the number and the file name.
  EXPECT_NE(tvtest::readFile(home.file(".tutor3rc")).find("File1=" + scene), std::string::npos);
}

TEST_F(Tutor3Screen, SavingAsWritesTheEmptyDocumentAndRenamesIt) {
  tvtest::ScratchDir files;
  std::string target = files.file("kept.wrl");
  EXPECT_TRUE(XtIsSensitive(frame->GetMenuItem(ID_FILE_SAVE)));
  XtCallCallbacks(frame->GetMenuItem(ID_FILE_SAVE), XmNactivateCallback, nullptr);  // no name yet: Save As
  Widget dialog = XtNameToWidget(app.m_top, "*saveDialog");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(dialog));
  // Plays the user's OK in the file box: the callback takes the chosen path from this structure.
  // It has finished when XtCallCallbacks returns, so the string can be freed right after.
  XmFileSelectionBoxCallbackStruct chosen{};
  chosen.reason = XmCR_OK;
  chosen.value = XmStringCreateLocalized(const_cast<char*>(target.c_str()));
  XtCallCallbacks(dialog, XmNokCallback, &chosen);
  XmStringFree(chosen.value);
  // Existence is checked on its own because the expected content is empty.
  EXPECT_TRUE(tvtest::fileExists(target));
  EXPECT_EQ(tvtest::readFile(target), "");
  char* title = nullptr;
  XtVaGetValues(frame->GetShell(), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "kept.wrl - tutor3");
  EXPECT_TRUE(boxes.empty());
}

TEST(Tutor3Program, ClosingTheFrameEndsWithStatusZero) {
  ASSERT_TRUE(getenv("DISPLAY"));
  tvtest::ScratchDir scratch;
  std::string scene = scratch.write("start.wrl", "#VRML V1.0 ascii\n");
  std::string messages = scratch.file("messages");
  // Runs the built program as a separate process, so the tests must start in the directory that
  // holds bin. The title, which includes the document's name, tells which window to close.
  int status = demotest::closeByWindowManager(
      "bin/tutor3", {scene}, {"HOME=" + scratch.path(), "TV_WIN32_MESSAGES=" + messages}, "start.wrl - tutor3");
  EXPECT_EQ(status, 0);
  // Messages of the child process go to this file through its environment, as the sink of this
  // process cannot see them. An empty file means that none came up.
  EXPECT_EQ(tvtest::readFile(messages), "");
}

}  // namespace

namespace {

TEST(Tutor3Program, TheRecordingBackEndLogsTheCallsOfTheProgram) {
  ASSERT_TRUE(getenv("DISPLAY"));
  tvtest::ScratchDir scratch;
  std::string calls = scratch.file("calls");
  // A document of its own gives the window a title no other test's window has.
  std::string scene = scratch.write("recorded.wrl", "#VRML V1.0 ascii\n");
  int status = demotest::closeByWindowManager("bin/tutor3", {scene},
                                              {"HOME=" + scratch.path(), "TV_R3D_RECORD=" + calls},
                                              "recorded.wrl - tutor3");
  EXPECT_EQ(status, 0);
  std::string log = tvtest::readFile(calls);
  // Position 0 means that the log begins with these two calls, so nothing was recorded before the
  // first context was made. The next check accepts its call anywhere and leaves the context's
  // number open.
  EXPECT_EQ(log.find("R3dCreateRC(dc, 1) = rc1\nR3dSetState(rc1, 1, 1)\n"), 0u);
  EXPECT_NE(log.find("G3dSetCameraView(gc"), std::string::npos);  // the view was told its size
}

}  // namespace
