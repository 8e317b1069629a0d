// The render windows in the running modeller on the test display: Render
// Options with a test render, the Render Process Sheet stopping it, and the
// Image Utilities converting images; driven through their real widgets.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcImageUtilities.h"
#include "YqcPaintOptions.h"
#include "YqcRenderOptions.h"
#include "YqiMessageBoxes.h"
#include "YqiTitleBar.h"
#include "YqlRenderOptions.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmMainWindow.h"
#include "YqmResourceMgr.h"
#include "YqmXt.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqcDialogHelpers.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "tv_process.h"
#include "tvtest/MotifText.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Made once in SetUpTestSuite and shared by the whole suite, so a file that one test leaves is
// still there for the next. Tests therefore unlink "shown.rgb" or "ran" before they look for a
// fresh one. Its path also serves as the marker that limits the process list to this run's
// renders.
tvtest::ScratchDir* scratch;
XtAppContext app;
// SetUp empties this before a test, and tests clear it again between steps, so that a size of 1 or
// front() speaks of the current step alone.
std::vector<std::string> messages;   // the boxes answered, in order
int confirmAnswer = 0;               // the button questions get (0: the first)

// Answers every message box that opens and records its text.
void answerBoxes(XtPointer, XtIntervalId*) {
  // A box counts as open while its widget exists and its answer variable is -1. The else-if chain
  // answers at most one box in a run; a second open box waits for the next timer tick.
  if (yqiInfoMessage && YqErrorMessageOk == -1) {
    // The text is taken before the button callback runs, because the callback lets the program go
    // on and a later message could replace it.
    messages.push_back(YqmError::lastMessage());
    YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
  } else if (yqiErrorMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage());
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  } else if (yqiConfirmBox2 && YqButtonSelection == -1) {
    messages.push_back(YqmError::lastMessage());
    (confirmAnswer == 0 ? YqcConfirmButton1CB : YqcConfirmButton2CB)(nullptr, nullptr, nullptr);
  }
  // An Xt timeout fires once, so the function arms itself again. It does so after the answer,
  // which keeps a single chain of timers going. Because it runs from the event loop, it can also
  // answer a box whose caller is waiting in a nested loop on the same context.
  XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
}

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  // The steady clock keeps the limit right when the system time is changed during a run.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    // The condition is tested before events are handled, so one that already holds returns at
    // once. It runs again on every pass, and several callers use that to refresh the process list
    // from inside it.
    if (condition()) return true;
    tvtest::processEvents(app, 50);
  }
  // A last look, for a condition that came true during the final slice of events. With a limit of
  // 0 this is the one test made.
  return condition();
}

// Xlib's default handler ends the program on a protocol error such as BadWindow. This one lets the
// caller carry on; Xlib ignores the value returned.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// A top-level window of the display whose name begins with prefix. Other
// tests share the display: a window may go between the query and the fetch.
bool windowNamed(const char* prefix) {
  // Looks at the direct children of the root window and no deeper. A window manager that puts
  // client windows into frames of its own would hide them from this search.
  Display* display = XtDisplay(YQM_MAIN.shell);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  bool found = false;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  // Errors of earlier requests are delivered here, while the usual handler is still in place.
  // Without this sync the quiet handler below would swallow them.
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(ignoreXErrors);
  for (unsigned i = 0; i < count && !found; i++) {
    char* name = nullptr;
    // A window that has gone or has no name gives no name here and is passed over.
    if (XFetchName(display, children[i], &name) && name) {
      found = strncmp(name, prefix, strlen(prefix)) == 0;
      XFree(name);
    }
  }
  // Waits for errors of the fetches while they are still ignored. Putting the old handler back
  // first could let a late BadWindow end the test program.
  XSync(display, False);
  XSetErrorHandler(previous);
  if (children) XFree(children);
  return found;
}

using tvtest::listItems;

// Copies the text so that callers need not free it. Motif hands out a string of its own, which has
// to go back through XtFree; XtFree accepts null.
std::string fieldText(Widget field) {
  char* text = XmTextFieldGetString(field);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

// Reads the state letter from the process's stat line, which has the form "123 (name) S ...". The
// name may itself contain parentheses, so the last ')' is the one that counts: in "123 (a (b)) S
// 1" the letter two places after it is S. A zombie, Z, counts as ended, since a killed child keeps
// its entry until it is reaped. Text without a ')' also means not running.
bool running(pid_t pid) {
  std::string stat = tvtest::readFile("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

// One modeller is started for the whole suite, and the tests share its options, scene and dialogs
// in the order they stand. A test that changes a shared setting therefore puts back what later
// ones rely on, such as the 389 x 267 image size, the rayshade program and a ray depth of 3. Tests
// also close their dialogs, because the window settings test starts by requiring that Render
// Options is closed.
class RenderDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so that the display outlives this function and stays up for the modeller until the
    // program exits.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    mkdir(scratch->file("images").c_str(), 0755);
    std::string root = useTestInstallation(*scratch);
    // A real folder with single links in it, so that just the parts linked below appear in the
    // test installation.
    mkdir((root + "/subsystems").c_str(), 0755);
    symlink(tvtest::stagePath("subsystems/render").c_str(), (root + "/subsystems/render").c_str());
    symlink(tvtest::stagePath("sbin").c_str(), (root + "/sbin").c_str());
    symlink(tvtest::stagePath("subsystems/paint").c_str(), (root + "/subsystems/paint").c_str());
    symlink(tvtest::stagePath("subsystems/pictures").c_str(), (root + "/subsystems/pictures").c_str());
    // The image viewer notes what it was asked to show.
    std::ofstream(root + "/bin/ipaste") << "#!/bin/sh\necho \"$1\" >> " << scratch->file("shown")
                                        << "\ncp \"$1\" " << scratch->file("shown.rgb") << "\n";
    // The stream above is a temporary and is closed at the end of its statement, so the script is
    // complete before it is made executable. A script still open for writing could not be run.
    chmod((root + "/bin/ipaste").c_str(), 0755);
    // The editor, the image browser and the paint program note their
    // arguments, one line a run.
    for (const char* program : {"jot", "pixroam", "imgworks"}) {
      std::string path = root + "/bin/" + program;
      // echo joins the program name and its arguments with blanks, so a run of jot on a file
      // leaves the line "jot <path>". Tests compare that line exactly, newline included.
      std::ofstream(path) << "#!/bin/sh\necho " << program << " \"$@\" >> " << scratch->file("ran")
                          << "\n";
      chmod(path.c_str(), 0755);
    }
    // Set before the modeller starts. The process sheet test expects this name in the user column.
    setenv("LOGNAME", "tvrender", 1);
    app = startTarvo();
    // The first link of the timer chain; answerBoxes keeps it going from here. Starting it a
    // second time would run two chains side by side.
    XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
  }
  void SetUp() override {
    messages.clear();
    confirmAnswer = 0;
  }
  static YqlRenderOptions* tool() {
    return YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS);
  }
  // Calls the handler directly with null for the widget and both data pointers, so it suits
  // handlers that take their input from the dialog's global widgets. A greyed button does not stop
  // it, since sensitivity is checked by the widget and not by the handler.
  static void push(XtCallbackProc callback) {
    callback(nullptr, nullptr, nullptr);
    tvtest::processEvents(app, 20);
  }
  // Sets a radio toggle as a click does.
  static void click(Widget toggle) {
    // The last True makes Motif run the value-changed callbacks. Tests that pass False there
    // change the look silently and then push the handler themselves.
    XmToggleButtonSetState(toggle, True, True);
    tvtest::processEvents(app, 20);
  }
  // Chooses an item of a browse list as a click does.
  static void choose(Widget list, const char* text) {
    XmString item = XmStringCreateLocalized((char*)text);
    // True runs the list's selection callback, which carries the choice into the dialog, such as
    // the program name into the Selection field. The item is found by comparing text, so the
    // temporary string can be freed straight after.
    XmListSelectItem(list, item, True);
    XmStringFree(item);
  }
  // A render program chosen in the program selection dialog.
  static void selectProgram(const char* name) {
    // The order matters: the dialog must be open before its list can be used, and Ok takes the
    // name that the selection put into the field.
    push(YqcRenderProgramSelection);
    choose(yqiRenderProgramList, name);
    push(YqcRenderProgramOk);
  }
  // A file selector's button pressed with the path as selection.
  static void withSelection(XtCallbackProc callback, const std::string& path) {
    // Zeroed first, so that fields a handler might look at beyond reason and value are defined.
    // The selection string lives just as long as the callback runs.
    XmFileSelectionBoxCallbackStruct call = {};
    call.reason = XmCR_OK;
    call.value = XmStringCreateLocalized((char*)path.c_str());
    callback(yqiImageUtilFileSelector, nullptr, (XtPointer)&call);
    XmStringFree(call.value);
  }
};

// Follows one test render from start to stop: job in the list, image window, row in the sheet,
// refused and then confirmed termination, empty sheet.
TEST_F(RenderDialogs, TestRenderShowsTheImageAndTheSheetStopsIt) {
  YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  cube->setPart("shape", new SoCube);
  YQM_MAIN.projectMgr->addObj(cube, "cube", nullptr);
  YqcRenderOptions(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcRenderOptionsGetDialog(), nullptr);
  tool()->setImageDir(scratch->file("images").c_str());
  // Renders of other tests of this user are not ours to list.
  tool()->processList.marker = scratch->path();
  selectProgram("rayshade");
  EXPECT_STREQ(tool()->programName, "rayshade");

  push(YqcRenderTestRender);
  EXPECT_TRUE(messages.empty()) << messages.front();
  // An ASSERT, because the next line reads element 0.
  ASSERT_EQ(tool()->processList.processes.size(), 1u);
  pid_t pid = tool()->processList.processes[0].pid;
  EXPECT_TRUE(waitFor([] { return windowNamed("raypaint"); }, 60000))
      << "the test render shows its image in a window";
  // Copied while the job runs. The scene file inside shows that the folder belongs to this render.
  std::string work = tool()->lastWorkFolder;
  EXPECT_TRUE(tvtest::fileExists(work + "/Rayshade.ray"));

  // The sheet lists the job in its columns.
  push(YqcRenderRenderProcessSheet);
  ASSERT_NE(YqcRenderProcessSheetGetDialog(), nullptr);
  std::vector<std::string> rows = listItems(yqiRenderProcessSheetList);
  ASSERT_EQ(rows.size(), 1u);
  // The row has fixed columns: 10 characters for the process id, 12 for the user and 16 for the
  // program, then the start time from character 38. A pid of 4321 is expected as "4321" and six
  // blanks.
  std::string row = rows[0];
  EXPECT_EQ(row.substr(0, 10), (std::to_string(pid) + "          ").substr(0, 10));
  EXPECT_EQ(row.substr(10, 12), "tvrender    ");
  EXPECT_EQ(row.substr(22, 16), "rayshade        ");
  EXPECT_EQ(row.size(), 38 + strlen(tool()->processList.processes[0].startTime));
  EXPECT_TRUE(XtIsSensitive(yqiRenderStopRendering));
  EXPECT_FALSE(XtIsSensitive(yqiRenderShowStatus)) << "a test render writes no image file";

  // Terminate asks first; "No" keeps the job.
  confirmAnswer = 1;
  // The box timer presses the second button here, because confirmAnswer is 1. The question is
  // recorded all the same, which is what the next two checks read.
  push(YqcRenderStopRendering);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Are you sure you want to terminate the process?"), std::string::npos);
  EXPECT_TRUE(running(pid));
  confirmAnswer = 0;
  push(YqcRenderStopRendering);
  EXPECT_TRUE(waitFor([&] {
    tool()->listProcesses();
    return !running(pid);
  }, 20000)) << "the job ends";
  // The image window belongs to another process and may go a little later than the job, so this
  // waits for it instead of looking once.
  EXPECT_TRUE(waitFor([] { return !windowNamed("raypaint"); }, 10000));
  push(YqcRenderProcessSheetUpdate);
  EXPECT_TRUE(listItems(yqiRenderProcessSheetList).empty());
  EXPECT_FALSE(XtIsSensitive(yqiRenderStopRendering));
  push(YqcRenderProcessSheetDismiss);
  push(YqcCancelRenderOptions);
}

std::string dialogTitle(Widget board) { return tvtest::compoundText(board, XmNdialogTitle); }

// Presses, drags and releases the middle button in the main view.
void dragMiddle(SoXtViewer* area, SbVec2s from, SbVec2s to) {
  // The events go straight to the scene manager and not through the X server, so no pointer is
  // moved. Positions are Inventor's: pixels counted from the lower left corner of the view.
  SoSceneManager* manager = area->getSceneManager();
  SoMouseButtonEvent button;
  button.setButton(SoMouseButtonEvent::BUTTON2);
  button.setState(SoButtonEvent::DOWN);
  button.setPosition(from);
  manager->processEvent(&button);
  SoLocation2Event motion;
  motion.setPosition(to);
  manager->processEvent(&motion);
  // The press event is used again for the release; both its state and its position have to be
  // changed first.
  button.setState(SoButtonEvent::UP);
  button.setPosition(to);
  manager->processEvent(&button);
}

// Choosing a program retitles the dialog and greys the controls that do not apply to it. The test
// passes through OpenGL and ends on rayshade, which the later render tests expect.
TEST_F(RenderDialogs, ProgramSelectionWindowChoosesTheProgramAndTitlesTheDialog) {
  YqcRenderOptions(nullptr, nullptr, nullptr);
  push(YqcRenderProgramSelection);
  ASSERT_TRUE(XtIsManaged(yqiRenderProgramSelection));
  std::vector<std::string> programs = listItems(yqiRenderProgramList);
  EXPECT_NE(std::find(programs.begin(), programs.end(), "OpenGL"), programs.end());
  EXPECT_EQ(fieldText(yqiRenderProgramName), tool()->programName) << "the current program";
  // Enter in the Selection field does what "Ok" does.
  XmTextFieldSetString(yqiRenderProgramName, (char*)"OpenGL");
  push(YqcRenderProcessName);
  EXPECT_STREQ(tool()->programName, "OpenGL");
  EXPECT_FALSE(XtIsManaged(yqiRenderProgramSelection));
  EXPECT_EQ(dialogTitle(yqiRenderOptionsDialog), "Render Options           OpenGL");
  // These grey with OpenGL while the sample count stays usable: the window capture test further
  // down shows OpenGL using it for antialiasing.
  for (Widget w : {yqiRenderSubwindow, yqiFootlampTestRender, yqiRenderCutOff, yqiRenderFilter, yqiRenderPriority,
                   yqiRenderGridSizeText, yqiRenderLabel7})
    EXPECT_FALSE(XtIsSensitive(w));
  EXPECT_TRUE(XtIsSensitive(yqiRenderSamples));
  // "Cancel" keeps the program; "Info..." without a name asks for one.
  push(YqcRenderProgramSelection);
  choose(yqiRenderProgramList, "rayshade");
  EXPECT_EQ(fieldText(yqiRenderProgramName), "rayshade");
  push(YqcCancelRenderProcessOptions);
  EXPECT_STREQ(tool()->programName, "OpenGL");
  // Emptied by hand because the field still holds a name after the cancelled choice, and Info...
  // takes the name from there.
  XmTextFieldSetString(yqiRenderProgramName, (char*)"");
  push(YqcRenderProgramInfo);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Please select render program for which you seek info."),
            std::string::npos);
  selectProgram("rayshade");
  EXPECT_EQ(dialogTitle(yqiRenderOptionsDialog), "Render Options           rayshade");
  EXPECT_TRUE(XtIsSensitive(yqiRenderSubwindow));
  EXPECT_TRUE(XtIsSensitive(yqiFootlampTestRender));
  push(YqcCancelRenderOptions);
}

// The width scale runs in thousandths of the main view's width, while the kit stores pixels.
TEST_F(RenderDialogs, SizesFollowTheMainViewAndTheImagePathIsShown) {
  YqcRenderOptions(nullptr, nullptr, nullptr);
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  int w = 0, h = 0;
  YqlRenderOptions::mainViewSize(w, h);
  ASSERT_GT(w, 0);
  int before = kit->width.getValue();
  // Dragging shows the pixels only; releasing stores them.
  XmScaleSetValue(yqiRenderWidthSlider, 250);
  push(YqcRenderWidthDrag);
  // The fraction is cut off, not rounded: in a view 601 pixels wide a scale value of 250 gives
  // 150.25, shown as 150.
  EXPECT_EQ(fieldText(yqiRenderWidthField), std::to_string((int)(250 * 0.001 * w)));
  EXPECT_EQ(kit->width.getValue(), before);
  push(YqcRenderWidth);
  EXPECT_EQ(kit->width.getValue(), (int)(0.25f * w));
  // A typed width above the view is kept and the scale stops at 1000; a
  // typed 0 is half the view, and the field keeps the 0.
  XmTextFieldSetString(yqiRenderWidthField, (char*)std::to_string(w + 400).c_str());
  // In a view 600 pixels wide this types 1000: the kit keeps 1000 pixels although the scale can
  // show no more than the full view.
  push(YqcRenderWidthText);
  EXPECT_EQ(kit->width.getValue(), w + 400);
  int at = 0;
  XmScaleGetValue(yqiRenderWidthSlider, &at);
  EXPECT_EQ(at, 1000);
  XmTextFieldSetString(yqiRenderHeightField, (char*)"0");
  push(YqcRenderHeightText);
  EXPECT_EQ(kit->height.getValue(), h / 2);
  EXPECT_EQ(fieldText(yqiRenderHeightField), "0");
  // Puts back the size that the full render test later looks for in its GIF.
  tool()->setWidth(389);
  tool()->setHeight(267);

  std::string folder = scratch->file("images");
  tool()->setImageDir(folder.c_str());
  XmTextFieldSetString(yqiRenderImageFile, (char*)"path.rgb");
  push(YqcRenderSetImageFile);
  char* shown = YqcLabelGetString(yqiRenderImagePathLabel);
  EXPECT_EQ(std::string(shown), folder + "/path.rgb");
  XtFree(shown);
  push(YqcCancelRenderOptions);
}

// The sub-window is stored as fractions of the main view, from 0 to 1, but shown and typed in
// pixels. The test goes back and forth between the two through a drag, typed values and closing
// the dialog while editing.
TEST_F(RenderDialogs, SubwindowIsDraggedInTheMainViewOrTyped) {
  YqcRenderOptions(nullptr, nullptr, nullptr);
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  YqxViewer* viewer = YQM_MAIN.mainWindow->getViewer();
  SoXtViewer* area = viewer->getToolkitViewer();
  int w = 0, h = 0;
  YqlRenderOptions::mainViewSize(w, h);
  ASSERT_GT(w, 10);
  // Puts the viewer into viewing mode so that the test can see editing suspend it and Ok bring it
  // back.
  viewer->setViewing(1);
  // Setting the toggle opens the size dialog with the stored rectangle.
  XmToggleButtonSetState(yqiRenderSubwindow, True, True);
  tvtest::processEvents(app, 20);
  EXPECT_EQ(kit->renderSubwindow.getValue(), 1);
  ASSERT_TRUE(XtIsManaged(yqiRenderSubwindowSize));
  EXPECT_FALSE(XtIsSensitive(YqcRenderOptionsGetDialog()));
  EXPECT_TRUE(XtIsSensitive(yqiRenderSubwindowMinX)) << "the size dialog stays usable";
  EXPECT_TRUE(XtIsSensitive(YQM_MAIN.shell)) << "the main window stays usable for the drag";
  EXPECT_TRUE(tool()->isEditingSubwindow());
  EXPECT_FALSE(viewer->isViewing());
  // The stored rectangle is expected to run from 0.05 to 0.95 in both directions, so the test
  // depends on nobody having changed it before.
  EXPECT_EQ(fieldText(yqiRenderSubwindowMinX), std::to_string((int)(0.05f * w)));
  EXPECT_EQ(fieldText(yqiRenderSubwindoMaxY), std::to_string((int)(0.95f * h)));

  // A rectangle dragged from the upper right to the lower left.
  dragMiddle(area, SbVec2s(w * 3 / 4, h * 3 / 4), SbVec2s(w / 4, h / 4));
  // The drag began at the upper right, yet the minimum is the lower left, so the corners are
  // sorted. With a width of 600 it ran from x 450 to 150, and 150 / 600 gives 0.25. The tolerance
  // allows for whole pixels.
  EXPECT_NEAR(kit->minCoord.getValue()[0], 0.25f, 0.02f);
  EXPECT_NEAR(kit->maxCoord.getValue()[1], 0.75f, 0.02f);
  EXPECT_NEAR(atoi(fieldText(yqiRenderSubwindowMinX).c_str()), w / 4, 2);
  EXPECT_NEAR(atoi(fieldText(yqiRenderSubwindowMaxX).c_str()), w * 3 / 4, 2);

  // "Ok" takes the fields; values outside the view become its edges.
  XmTextFieldSetString(yqiRenderSubwindowMinX, (char*)"-5");
  XmTextFieldSetString(yqiRenderSubwindowMaxX, (char*)std::to_string(w + 50).c_str());
  XmTextFieldSetString(yqiRenderSubwindowMinY, (char*)std::to_string(h / 2).c_str());
  XmTextFieldSetString(yqiRenderSubwindoMaxY, (char*)"0");
  push(YqcRenderSubWindowSizeAccept);
  EXPECT_FLOAT_EQ(kit->minCoord.getValue()[0], 0);
  EXPECT_FLOAT_EQ(kit->maxCoord.getValue()[0], 1);
  // Halved as integers before dividing, just as the text was typed: a height of 401 gives 200 /
  // 401 and not one half.
  EXPECT_FLOAT_EQ(kit->minCoord.getValue()[1], (float)(h / 2) / h);
  EXPECT_FLOAT_EQ(kit->maxCoord.getValue()[1], 1);
  EXPECT_FALSE(XtIsManaged(yqiRenderSubwindowSize));
  EXPECT_TRUE(XtIsSensitive(YqcRenderOptionsGetDialog()));
  EXPECT_FALSE(tool()->isEditingSubwindow());
  EXPECT_TRUE(viewer->isViewing()) << "the view gets its mode back";

  // Clearing the toggle greys "Set sub-window..."; closing the dialog while
  // editing takes the box away.
  XmToggleButtonSetState(yqiRenderSubwindow, False, True);
  EXPECT_EQ(kit->renderSubwindow.getValue(), 0);
  EXPECT_FALSE(XtIsSensitive(yqiRenderSetSubwindow));
  // The button is grey at this point, but push calls its handler directly, so editing starts
  // again.
  push(YqcRenderSetSubwindow);
  EXPECT_TRUE(tool()->isEditingSubwindow());
  push(YqcCancelRenderOptions);
  EXPECT_FALSE(tool()->isEditingSubwindow());
  // Puts the stored rectangle back to the values this test itself began with.
  kit->minCoord.setValue(0.05f, 0.05f);
  kit->maxCoord.setValue(0.95f, 0.95f);
}

// The render windows are window settings: open ones are written VISIBLE,
// and VISIBLE opens them.
TEST_F(RenderDialogs, RenderWindowsAreKeptInTheWindowSettings) {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  // Starts from a closed dialog; otherwise the check after setString would prove nothing.
  ASSERT_EQ(YqcRenderOptionsGetDialog(), nullptr);
  store->setString("Footlamp.renderOptions", "VISIBLE", 1);
  tvtest::processEvents(app, 20);
  EXPECT_NE(YqcRenderOptionsGetDialog(), nullptr);
  push(YqcRenderRenderProcessSheet);
  std::string path = scratch->file("windows.rc");
  FILE* f = fopen(path.c_str(), "w");
  store->write(f);
  // Closing writes out the buffered text, so the file has to be closed before it is read back.
  fclose(f);
  std::string text = tvtest::readFile(path);
  for (const char* name : {"Footlamp.renderOptions", "Footlamp.processSheet"})
    EXPECT_NE(text.find(std::string(name) + ":"), std::string::npos) << name;
  EXPECT_STREQ(store->getString("Footlamp.processSheet"), "VISIBLE");
  EXPECT_STREQ(store->getString("Footlamp.imageUtilities"), "INVISIBLE");
  push(YqcRenderProcessSheetDismiss);
  push(YqcCancelRenderOptions);
}

// Walks through the remaining option dialogs, checking in turn that a choice reaches the tool or
// the kit and that controls which no longer apply go grey.
TEST_F(RenderDialogs, RemoteSetupAndNotifyOptionsAreStored) {
  YqcRenderOptions(nullptr, nullptr, nullptr);
  // A program without the remote marker cannot be set up.
  yqcRenderProgramRemote("OpenGL");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], " Render program OpenGL cannot be rendered on a remote system.");
  EXPECT_FALSE(XtIsManaged(yqiRenderRemoteSetup));

  push(YqcRenderRemoteCurrent);
  ASSERT_TRUE(XtIsManaged(yqiRenderRemoteSetup));
  XmTextFieldSetString(yqiRenderRemoteHostname, (char*)"localhost");
  XmTextFieldSetString(yqcRenderRemoteLocation, (char*)"/opt/rayshade");
  // Nobody typed the command: it is put together from the host and the location as those fields
  // change.
  char* command = XmTextFieldGetString(yqcRenderRemoteCommand);
  EXPECT_STREQ(command, "rsh localhost /opt/rayshade");
  XtFree(command);
  push(YqcRenderRemoteOk);
  EXPECT_EQ(tool()->remote, 1);
  EXPECT_STREQ(tool()->remoteHostname, "localhost");
  EXPECT_FALSE(XtIsManaged(yqiRenderRemoteSetup));
  // Turning it off asks; "No" keeps it.
  messages.clear();
  confirmAnswer = 1;
  push(YqcRenderRemoteCancel);
  EXPECT_EQ(tool()->remote, 1);
  confirmAnswer = 0;
  push(YqcRenderRemoteCancel);
  EXPECT_EQ(tool()->remote, 0);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].find("turn off remote rendering"), std::string::npos);
  messages.clear();
  // Remote rendering is off by now, so there is nothing left to confirm.
  push(YqcRenderRemoteCancel);
  EXPECT_TRUE(messages.empty()) << "off already: nothing asked";

  push(YqcRenderNotifyOptions);
  ASSERT_TRUE(XtIsManaged(yqiRenderNotifyOptions));
  EXPECT_FALSE(XtIsSensitive(yqiRenderNotifyEmailText));
  // Both toggles are set silently, without their callbacks, and the e-mail handler is then pushed
  // once for the pair.
  XmToggleButtonSetState(yqiRenderNotifyGraphical, False, False);
  XmToggleButtonSetState(yqiRenderNotifyEmail, True, False);
  push(YqcRenderNotifyEmail);
  EXPECT_TRUE(XtIsSensitive(yqiRenderNotifyEmailText));
  XmTextFieldSetString(yqiRenderNotifyEmailText, (char*)"someone@example.org");
  push(YqcRenderNotifyOk);
  // The stored value is 2 for e-mail alone and 1 for the graphical notice alone, as the second Ok
  // below shows.
  EXPECT_EQ(YqlRenderOptions::kit()->notifyType.getValue(), 2);
  EXPECT_STREQ(YqlRenderOptions::kit()->notifyEmail.getValue().getString(), "someone@example.org");
  ASSERT_EQ(messages.size(), 1u) << "the mail warning comes once";
  EXPECT_NE(messages[0].find("configured to send and receive e-mail"), std::string::npos);
  XmToggleButtonSetState(yqiRenderNotifyEmail, False, False);
  XmToggleButtonSetState(yqiRenderNotifyGraphical, True, False);
  push(YqcRenderNotifyOk);
  EXPECT_EQ(YqlRenderOptions::kit()->notifyType.getValue(), 1);

  // The image folder chosen in its selector; the priority from its scale.
  push(YqcRenderImageFolder);
  EXPECT_TRUE(XtIsManaged(XtParent(yqiRenderImageFolderSelector)));
  // The handler is called as the selector would call it, with the chosen folder as the value.
  XmFileSelectionBoxCallbackStruct call = {};
  std::string folder = scratch->file("images");
  call.value = XmStringCreateLocalized((char*)folder.c_str());
  YqcSetRenderImageFolder(yqiRenderImageFolderSelector, nullptr, (XtPointer)&call);
  XmStringFree(call.value);
  EXPECT_STREQ(tool()->imageDir, folder.c_str());
  EXPECT_FALSE(XtIsManaged(XtParent(yqiRenderImageFolderSelector)));
  XmScaleSetValue(yqiRenderPriority, 15);
  push(YqcRenderPriority);
  EXPECT_EQ(tool()->priority, 15);
  XmScaleSetValue(yqiRenderPriority, 20);
  push(YqcRenderPriority);
  // The grid size counts only while optimising for speed (the scene is
  // hashed into a grid); reopening shows the choice again.
  click(yqiRenderOptimizeMemory);
  // Stored as 1 for memory and 0 for speed.
  EXPECT_EQ(YqlRenderOptions::kit()->optimize.getValue(), 1);
  for (Widget w : {yqiRenderGridSize, yqiRenderGridSizeText, yqiRenderGridSizeLabel})
    EXPECT_FALSE(XtIsSensitive(w));
  push(YqcCancelRenderOptions);
  YqcRenderOptions(nullptr, nullptr, nullptr);
  EXPECT_TRUE(XmToggleButtonGetState(yqiRenderOptimizeMemory));
  EXPECT_FALSE(XtIsSensitive(yqiRenderGridSizeText));
  click(yqiRenderOptimizeSpeed);
  EXPECT_EQ(YqlRenderOptions::kit()->optimize.getValue(), 0);
  for (Widget w : {yqiRenderGridSize, yqiRenderGridSizeText, yqiRenderGridSizeLabel})
    EXPECT_TRUE(XtIsSensitive(w));
  // A typed grid size below 1 is 1; above the scale it is kept as typed.
  XmTextFieldSetString(yqiRenderGridSizeText, (char*)"-3");
  push(YqcRenderGridSizeText);
  // Here the correction is written back to the field, unlike a typed image height of 0, which
  // stays in its field as typed.
  EXPECT_EQ(YqlRenderOptions::kit()->gridSize.getValue(), 1);
  EXPECT_EQ(fieldText(yqiRenderGridSizeText), "1");
  XmTextFieldSetString(yqiRenderGridSizeText, (char*)"50");
  push(YqcRenderGridSizeText);
  EXPECT_EQ(YqlRenderOptions::kit()->gridSize.getValue(), 50);
  int gridScale = 0;
  XmScaleGetValue(yqiRenderGridSize, &gridScale);
  // The scale ends at 20 while the kit keeps the typed 50, so the scale's position must not be
  // read back as the stored value.
  EXPECT_EQ(gridScale, 20);
  push(YqcRenderFilterGaussian);
  // The two filters exclude each other: choosing one sets its flag and clears the other.
  EXPECT_EQ(YqlRenderOptions::kit()->gaussianFilter.getValue(), 1);
  EXPECT_EQ(YqlRenderOptions::kit()->boxFilter.getValue(), 0);
  push(YqcRenderFilterBox);
  XmScaleSetValue(yqiRenderCutOff, 5);
  push(YqcRenderCutOff);
  // The scale counts in thousandths, so 5 is stored as 0.005.
  EXPECT_FLOAT_EQ(YqlRenderOptions::kit()->cutOff.getValue(), 0.005f);
  push(YqcCancelRenderOptions);
}

// Declared early because tests above its definition already use it.
std::string decode(const char* program, const std::string& file);

// Width, height and the RGB bytes (top row first) of a PPM that netpbm
// wrote; 0 x 0 when the text is none.
struct Pixels {
  int width = 0, height = 0;
  std::string rgb;
};

// Reads the header word by word and takes the rest as pixels, one byte per channel. A header that
// does not parse, including one with a comment line in it, gives the empty 0 x 0 result.
Pixels ppmPixels(const std::string& ppm) {
  Pixels p;
  std::istringstream in(ppm);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> p.width >> p.height >> maxval) || magic != "P6") return Pixels();
  // Exactly one whitespace byte lies between the header and the raster. Skipping whitespace in
  // general could eat pixels whose bytes happen to be blanks or newlines.
  in.get();
  // Stream buffer iterators take the bytes as they are, whereas formatted reading with >> would
  // drop whitespace from the pixels.
  p.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return p;
}

// A render program that writes a partial image and its report, then waits
// to be stopped: Show Status shows that image.
TEST_F(RenderDialogs, ShowStatusShowsTheImageRenderedSoFar) {
  std::string root = scratch->file("slowroot"), folder = root + "/subsystems/render/rayshade";
  // Listed from the outside in, because mkdir makes no missing parents.
  for (std::string f : {root, root + "/subsystems", root + "/subsystems/render", folder})
    mkdir(f.c_str(), 0755);
  symlink(tvtest::stagePath("subsystems/render/rayshade/fromutah").c_str(),
          (folder + "/fromutah").c_str());
  // The script searches its arguments for -d to find the work folder. The 18 letters are the 3 x 2
  // x 3 bytes of the small image. The endless loop keeps the job in the list until Stop; the trap
  // ends it on a hangup signal.
  std::ofstream(folder + "/rayshade.yq")
      << "#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = -d ] && work=$2; shift; done\n"
      << "echo started > \"$work/REPORT\"\n"
      << "printf 'P6\\n3 2\\n255\\n' > \"$work/part.ppm\"\n"
      << "printf 'abcdefghijklmnopqr' >> \"$work/part.ppm\"\n"
      << "pnmtorle \"$work/part.ppm\" > \"$work/tarvoRender\"\n"
      << "trap 'exit 0' HUP\nwhile :; do sleep 1; done\n";
  chmod((folder + "/rayshade.yq").c_str(), 0755);
  // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
  // The end of the test puts this value back.
  std::string installed = getenv("VADADEVIZ");
  setenv("VADADEVIZ", root.c_str(), 1);

  YqcRenderOptions(nullptr, nullptr, nullptr);
  tool()->setImageDir(scratch->file("images").c_str());
  tool()->processList.marker = scratch->path();
  tool()->setRenderToFile(1);
  tool()->setShowStatusType(1);
  XmTextFieldSetString(yqiRenderImageFile, (char*)"slow.rgb");
  push(YqcRenderSetImageFile);
  choose(yqiRenderFormatList, "rgb");
  push(YqcRenderDoRender);
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(tool()->processList.processes.size(), 1u);
  std::string work = tool()->lastWorkFolder;
  push(YqcRenderRenderProcessSheet);
  EXPECT_TRUE(XtIsSensitive(yqiRenderShowStatus));
  ASSERT_TRUE(waitFor([&] { return tvtest::fileExists(work + "/tarvoRender"); }, 20000));
  // An image shown by an earlier test would otherwise satisfy the check below.
  unlink(scratch->file("shown.rgb").c_str());
  push(YqcRenderShowStatus);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_NE(decode("sgitopnm", scratch->file("shown.rgb")).find("3 2"), std::string::npos);

  // The Show choice: the report opens in the editor instead of the image,
  // or with it.
  struct Choice {
    Widget toggle;
    int type;
    bool image, report;
  } choices[] = {{yqiRenderShowReport, 2, false, true},
                 {yqiRenderShowBoth, 3, true, true},
                 {yqiRenderShowImage, 1, true, false}};
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.type);
    // The choice hangs on the arm callback of these toggles, so it is called directly; the click
    // helper runs the value-changed callbacks.
    XmToggleButtonCallbackStruct arm = {XmCR_ARM, nullptr, 1};
    XtCallCallbacks(c.toggle, XmNarmCallback, &arm);
    EXPECT_EQ(tool()->showStatus, c.type);
    unlink(scratch->file("shown.rgb").c_str());
    unlink(scratch->file("ran").c_str());
    push(YqcRenderShowStatus);
    EXPECT_EQ(tvtest::fileExists(scratch->file("shown.rgb")), c.image);
    // The editor runs on its own, so its note may come late and gets up to ten seconds. Where no
    // report is expected, a short wait that runs out is the success: waitFor then returns false,
    // which equals c.report.
    EXPECT_EQ(waitFor([] { return tvtest::fileExists(scratch->file("ran")); }, c.report ? 10000 : 300),
              c.report);
    if (c.report) EXPECT_EQ(tvtest::readFile(scratch->file("ran")), "jot " + work + "/REPORT\n");
  }

  push(YqcRenderStopRendering);
  EXPECT_TRUE(waitFor([] {
    tool()->listProcesses();
    return tool()->processList.processes.empty();
  }, 20000));
  push(YqcRenderProcessSheetDismiss);
  push(YqcCancelRenderOptions);
  setenv("VADADEVIZ", installed.c_str(), 1);
}

// With the ray tracer stand-in and POV-Ray behind the render program, Show
// Status shows the part of the image traced so far while the render runs.
TEST_F(RenderDialogs, ShowStatusShowsThePartTheRayTracerHasTraced) {
  // Glass balls, deep enough in reflections that tracing takes a while.
  for (int i = 0; i < 9; i++) {
    YqnTarvoKit* ball = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
    ball->setPart("shape", new SoSphere);
    SoTransform* place = (SoTransform*)ball->getPart("transform", TRUE);
    // Lays the balls out in three rows of three: i = 5 gives x = 2.2 and y = 0. A default sphere
    // has radius 1, so a spacing of 2.2 leaves a narrow gap between neighbours.
    place->translation.setValue(2.2f * (i % 3 - 1), 2.2f * (i / 3 - 1), 0);
    SoMaterial* glass = (SoMaterial*)ball->getPart("appearance.material", TRUE);
    glass->diffuseColor.setValue(0.2f, 0.3f, 0.4f);
    glass->specularColor.setValue(0.6f, 0.6f, 0.6f);
    glass->transparency.setValue(0.7f);
    YqnRenderKit* surface = (YqnRenderKit*)ball->getPart("render", TRUE);
    surface->reflect = 0.6f;
    surface->refract = 1.5f;
    YQM_MAIN.projectMgr->addObj(ball, ("ball" + std::to_string(i)).c_str(), nullptr);
  }
  YQM_MAIN.mainWindow->getViewer()->getToolkitViewer()->viewAll();
  YqcRenderOptions(nullptr, nullptr, nullptr);
  tool()->setImageDir(scratch->file("images").c_str());
  tool()->processList.marker = scratch->path();
  tool()->setRenderToFile(1);
  tool()->setShowStatusType(1);
  // A large image and more reflections keep the tracer busy long enough to be caught at work. The
  // depth of 6 stays below the limit above which a render asks first, so no box is expected.
  tool()->setWidth(800);
  tool()->setHeight(600);
  tool()->setRayDepth(6);
  XmTextFieldSetString(yqiRenderImageFile, (char*)"traced.rgb");
  push(YqcRenderSetImageFile);
  choose(yqiRenderFormatList, "rgb");
  push(YqcRenderDoRender);
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(tool()->processList.processes.size(), 1u);
  pid_t pid = tool()->processList.processes[0].pid;
  std::string work = tool()->lastWorkFolder;
  // Also stops waiting when the render ends, so a failed render is reported by the next line at
  // once and not after two minutes.
  ASSERT_TRUE(waitFor([&] { return tvtest::fileExists(work + "/tarvoRender") || !running(pid); },
                      120000));
  ASSERT_TRUE(running(pid)) << "the render ended before it showed a part";

  push(YqcRenderRenderProcessSheet);
  EXPECT_TRUE(XtIsSensitive(yqiRenderShowStatus));
  unlink(scratch->file("shown.rgb").c_str());
  push(YqcRenderShowStatus);
  EXPECT_TRUE(messages.empty()) << messages.front();
  Pixels part = ppmPixels(decode("sgitopnm", scratch->file("shown.rgb")));
  // The partial image already has the full size of the render, although just a part of it has been
  // traced.
  EXPECT_EQ(part.width, 800);
  EXPECT_EQ(part.height, 600);

  push(YqcRenderStopRendering);
  EXPECT_TRUE(waitFor([] {
    tool()->listProcesses();
    return tool()->processList.processes.empty();
  }, 20000));
  push(YqcRenderProcessSheetDismiss);
  push(YqcCancelRenderOptions);
  // Puts back the size and depth that the following tests count on.
  tool()->setWidth(389);
  tool()->setHeight(267);
  tool()->setRayDepth(3);
}

// Renders twice: first with an awkward file name that has to be corrected, then with a plain one
// whose image is decoded and must come up in the viewer. The vanishing of the work folder is taken
// as the end of a render.
TEST_F(RenderDialogs, RenderWritesTheImageFileAndLeavesNoWorkFolder) {
  YqcRenderOptions(nullptr, nullptr, nullptr);
  tool()->setImageDir(scratch->file("images").c_str());
  tool()->processList.marker = scratch->path();
  tool()->setRenderToFile(1);
  XmTextFieldSetString(yqiRenderImageFile, (char*)"full.rgb");
  push(YqcRenderSetImageFile);
  choose(yqiRenderFormatList, "gif");
  // A name with a blank is made valid first; the rest is a literal file name
  // that runs no command.
  XmTextFieldSetString(yqiRenderImageFile, (char*)"a;touch pwned.gif");
  push(YqcRenderDoRender);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Automatically create a valid filename?"), std::string::npos);
  // Read back from the tool, because the corrected name is the program's choice and not fixed by
  // the test.
  std::string renamed = tool()->getImageFile();
  EXPECT_EQ(renamed.find(' '), std::string::npos) << renamed;
  // Copied now, since the second render below gets a work folder of its own.
  std::string work = tool()->lastWorkFolder;
  EXPECT_TRUE(waitFor([&] { return !tvtest::fileExists(work); }, 60000));
  EXPECT_TRUE(tvtest::fileExists(scratch->file("images/" + renamed)));
  EXPECT_FALSE(tvtest::fileExists(scratch->file("images/pwned.gif")));

  messages.clear();
  XmTextFieldSetString(yqiRenderImageFile, (char*)"full.gif");
  unlink(scratch->file("shown.rgb").c_str());
  push(YqcRenderDoRender);
  EXPECT_TRUE(messages.empty()) << messages.front();
  work = tool()->lastWorkFolder;
  std::string image = scratch->file("images/full.gif");
  EXPECT_TRUE(waitFor([&] { return !tvtest::fileExists(work); }, 60000)) << "-r removes " << work;
  // The size appears in the header of the decoded image. It is the one left by the earlier tests,
  // not set here.
  EXPECT_NE(decode("giftopnm", image).find("389 267"), std::string::npos);
  // The finished render is shown to the user at the display.
  EXPECT_TRUE(waitFor([] { return decode("sgitopnm", scratch->file("shown.rgb")).find("389 267") != std::string::npos; },
                      30000));
  EXPECT_TRUE(waitFor([] {
    tool()->listProcesses();
    return tool()->processList.processes.empty();
  }, 10000));
  push(YqcCancelRenderOptions);
}

// A change of format replaces the ending of the file name in both the tool and the field. The
// second half checks the question that guards costly renders.
TEST_F(RenderDialogs, ChoosingAFormatRenamesTheImageFileAndDeepRaysAsk) {
  YqcRenderOptions(nullptr, nullptr, nullptr);
  XmTextFieldSetString(yqiRenderImageFile, (char*)"scene.rgb");
  push(YqcRenderSetImageFile);
  choose(yqiRenderFormatList, "jpeg");
  EXPECT_STREQ(tool()->getImageFile(), "scene.jpeg");
  char* shown = XmTextFieldGetString(yqiRenderImageFile);
  EXPECT_STREQ(shown, "scene.jpeg");
  XtFree(shown);

  // A ray depth above 10 asks before a render; "No" starts nothing.
  XmScaleSetValue(yqiRenderMaxRayDepth, 11);
  push(YqcRenderRayDepth);
  EXPECT_EQ(YqlRenderOptions::kit()->rayDepth.getValue(), 11);
  confirmAnswer = 1;
  // Counted before the render, so the check holds even if a job of an earlier test were still
  // listed.
  size_t before = tool()->processList.processes.size();
  push(YqcRenderDoRender);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Raydepth (for raytracing) value has been set to 11."),
            std::string::npos);
  EXPECT_EQ(tool()->processList.processes.size(), before);
  // Back to 3; with 11 left in place, later renders in this suite would stop to ask.
  XmScaleSetValue(yqiRenderMaxRayDepth, 3);
  push(YqcRenderRayDepth);
  push(YqcCancelRenderOptions);
}

TEST_F(RenderDialogs, OpenGLDrawsTheSceneOffTheScreenIntoTheImageFile) {
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  ASSERT_NE(kit, nullptr);
  YqcRenderOptions(nullptr, nullptr, nullptr);
  tool()->setImageDir(scratch->file("images").c_str());
  selectProgram("OpenGL");
  ASSERT_STREQ(tool()->programName, "OpenGL");
  EXPECT_FALSE(XtIsSensitive(yqiRenderTestRender));
  EXPECT_FALSE(XtIsSensitive(yqiRenderMaxRayDepth));
  XmTextFieldSetString(yqiRenderImageFile, (char*)"offscreen.rgb");
  push(YqcRenderSetImageFile);
  tool()->setRenderToFile(1);
  tool()->setWidth(64);
  tool()->setHeight(48);
  choose(yqiRenderFormatList, "gif");
  push(YqcRenderDoRender);
  // No waiting is needed: the drawing is done within the callback, so the closing message is there
  // when push returns. Other messages may come before it, hence back().
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(),
            " OpenGL rendering completed. Bringing up final rendered image: offscreen.gif");
  EXPECT_NE(decode("giftopnm", scratch->file("images/offscreen.gif")).find("64 48"),
            std::string::npos);
  selectProgram("rayshade");
  EXPECT_TRUE(XtIsSensitive(yqiRenderTestRender));
  push(YqcCancelRenderOptions);
}

// What the main view shows now, read from its window.
Pixels viewPixels(SoXtViewer* area) {
  // Reads the pixels that are on the screen, so the window has to lie uncovered. Rows run from the
  // top and pixels as red, green, blue, the same layout as ppmPixels, which lets the two be
  // compared byte by byte.
  Widget widget = area->getNormalWidget();
  Display* display = XtDisplay(widget);
  XSync(display, False);
  SbVec2s size = area->getViewportRegion().getWindowSize();
  Pixels p;
  p.width = size[0];
  p.height = size[1];
  XImage* image = XGetImage(display, XtWindow(widget), 0, 0, p.width, p.height, AllPlanes, ZPixmap);
  if (!image) return Pixels();
  // Shifts the mask down to its lowest set bit and stretches the value to 0..255. With mask 0xF800
  // and pixel 0xFFFF the shift is 11, the value 31 of 31, and the result 255. An empty mask gives
  // 0 and divides by 1.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      shift++;
    }
    return (char)(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
  };
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      unsigned long pixel = XGetPixel(image, x, y);
      p.rgb += channel(pixel, image->red_mask);
      p.rgb += channel(pixel, image->green_mask);
      p.rgb += channel(pixel, image->blue_mask);
    }
  XDestroyImage(image);
  return p;
}

// "OpenGL" to a window reads the main view off the screen, raised above the
// other windows (the project window lies over it) and drawn once more
// antialiased with the render's samples and without the grid; afterwards
// the view is as it was.
TEST_F(RenderDialogs, OpenGLToWindowReadsTheViewAntialiasedAndWithoutTheGrid) {
  YqxViewer* viewer = YQM_MAIN.mainWindow->getViewer();
  SoXtViewer* area = viewer->getToolkitViewer();
  YqxGrid* grid = viewer->getGrid();
  ASSERT_NE(grid, nullptr);
  int gridBefore = grid->isShown();
  tool()->setImageDir(scratch->file("images").c_str());
  tool()->setRenderProgram("OpenGL");
  tool()->setRenderToFile(0);
  tool()->setSamples(1);
  tool()->setImageFormat("rgb");
  tool()->setImageFile("window.rgb");
  YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  cube->setPart("shape", new SoCube);
  YQM_MAIN.projectMgr->addObj(cube, "cube", nullptr);
  area->viewAll();
  // The view is read from its window while nothing lies over it.
  Display* display = XtDisplay(YQM_MAIN.shell);
  XRaiseWindow(display, XtWindow(YQM_MAIN.shell));
  tvtest::processEvents(app, 50);

  // Builds the picture the capture should match. The one pass used here has to agree with
  // setSamples(1) above, or the two would differ in smoothing.
  area->setAntialiasing(TRUE, 1);
  grid->set(0);
  area->render();
  Pixels expected = viewPixels(area);
  // Now the view is put into the opposite state, with no smoothing and the grid shown, so that the
  // capture can match only if the render changes both itself.
  area->setAntialiasing(FALSE, 1);
  grid->set(1);
  area->render();
  ASSERT_NE(viewPixels(area).rgb, expected.rgb) << "the grid shows in the view";
  // Puts the main window below the others, so that the render has to raise it before it can read
  // good pixels.
  XLowerWindow(display, XtWindow(YQM_MAIN.shell));
  XSync(display, False);

  EXPECT_EQ(tool()->render(0), 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages[0].find("'render to window' option will read pixels off the screen"),
            std::string::npos);
  Pixels captured = ppmPixels(decode("sgitopnm", scratch->file("images/window.rgb")));
  EXPECT_EQ(captured.width, expected.width);
  EXPECT_EQ(captured.height, expected.height);
  // Compared inside EXPECT_TRUE so that a failure prints the message and not two whole images.
  EXPECT_TRUE(captured.rgb == expected.rgb) << "the capture is the view antialiased, without grid";

  // Both start with values other than the expected ones, so the checks fail if getAntialiasing
  // leaves them unset.
  SbBool smoothing = TRUE;
  int passes = 0;
  area->getAntialiasing(smoothing, passes);
  EXPECT_FALSE(smoothing);
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(grid->isShown());
  EXPECT_TRUE(area->isAutoRedraw());
  grid->set(gridBefore);
  tool()->setRenderProgram("rayshade");
  tool()->setRenderToFile(1);
}

// Before the main view is realised it has no size: the size controls then
// never divide by it.
TEST_F(RenderDialogs, AViewWithoutSizeNeverDividesByIt) {
  YqcRenderOptions(nullptr, nullptr, nullptr);
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  SbVec2f low = kit->minCoord.getValue(), high = kit->maxCoord.getValue();
  int height = kit->height.getValue();
  // Takes the main window away for the length of the test. The member is filled before the
  // constructor body clears the global, and the destructor puts it back even when an ASSERT leaves
  // the test early.
  struct NoView {
    YqmMainWindow* window = YQM_MAIN.mainWindow;
    NoView() { YQM_MAIN.mainWindow = nullptr; }
    ~NoView() { YQM_MAIN.mainWindow = window; }
  } noView;
  // Started at -1 so that the zeros below must have been written by the call.
  int w = -1, h = -1;
  YqlRenderOptions::mainViewSize(w, h);
  ASSERT_EQ(w, 0);
  ASSERT_EQ(h, 0);

  // With no view to compare to, both fractions are reported as the full scale.
  EXPECT_EQ(tool()->widthPerMille(), 1000);
  EXPECT_EQ(tool()->heightPerMille(), 1000);
  XmTextFieldSetString(yqiRenderWidthField, (char*)"300");
  push(YqcRenderWidthText);
  EXPECT_EQ(kit->width.getValue(), 300);
  int at = 0;
  XmScaleGetValue(yqiRenderWidthSlider, &at);
  EXPECT_EQ(at, 1000);
  XmScaleSetValue(yqiRenderHeightSlider, 500);
  push(YqcRenderHeight);
  EXPECT_EQ(kit->height.getValue(), height) << "a fraction of no size is nothing";

  int pixels[4] = {10, 20, 10, 20};
  tool()->setRenderSubwindowSize(0, pixels);
  EXPECT_EQ(kit->minCoord.getValue(), low) << "the stored rectangle stays";
  EXPECT_EQ(kit->maxCoord.getValue(), high);
  push(YqcCancelRenderOptions);
  // Undoes the 300 typed above.
  tool()->setWidth(389);
}

// A 4 x 2 colour PPM.
std::string writePpm(const std::string& path) {
  // Eight pixels with differing colours: the first is 0, 255, 100 and the last 210, 45, 100. The
  // path is returned so that a call can stand where the file name is needed.
  std::string pixels;
  for (int i = 0; i < 8; i++) pixels += std::string{char(30 * i), char(255 - 30 * i), char(100)};
  tvtest::writeFile(path, "P6\n4 2\n255\n" + pixels);
  return path;
}

// Decodes the file with netpbm; its output, empty on failure.
std::string decode(const char* program, const std::string& file) {
  // The file is passed as an argument of its own. Callers mostly look for "width height" in the
  // output, the way a PNM header has it; the empty text of a failure contains no such match.
  tvtest::ProgramRun run;
  run.program = program;
  run.args = {file};
  tvtest::ProgramResult result = tvtest::run(run);
  return result.status == 0 ? result.out : "";
}

TEST_F(RenderDialogs, ImageUtilitiesConvertAPpmIntoEachFormat) {
  std::string input = writePpm(scratch->file("picture.ppm"));
  YqcImageUtilities(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcImageUtilitiesGetDialog(), nullptr);
  // PostScript has no decoder in this table, so its output is checked by its opening "%!" instead.
  struct Case {
    const char* format;
    const char* decoder;   // null: checked by its first bytes
    const char* start;
  } cases[] = {{"jpg", "jpegtopnm", nullptr}, {"gif", "giftopnm", nullptr},
               {"targa", "tgatoppm", nullptr}, {"ras", "rasttopnm", nullptr},
               {"ps", nullptr, "%!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    messages.clear();
    withSelection(YqcImageUtilConvert, input);
    choose(yqiImageUtilFormatList, c.format);
    char* name = XmTextFieldGetString(yqiImageUtilConvertOutputName);
    std::string proposed = name;
    XtFree(name);
    EXPECT_EQ(proposed, std::string("picture.") + c.format);
    push(YqcImageUtilConvertOk);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(" Successfully converted to ") + c.format + " format.");
    // The field holds a bare name; the output lands in the input's folder, which here is the
    // scratch folder itself.
    std::string output = scratch->file(proposed);
    if (c.decoder)
      EXPECT_NE(decode(c.decoder, output).find("4 2"), std::string::npos);
    else
      EXPECT_EQ(tvtest::readFile(output).substr(0, strlen(c.start)), c.start);
  }
  // No temporary file is left beside the outputs.
  for (const std::string& entry : {std::string(".picture.jpg")})
    EXPECT_FALSE(tvtest::fileExists(scratch->file(entry)));
  push(YqcImageUtilClose);
}

TEST_F(RenderDialogs, ImageUtilitiesRefuseToConvertAnImageOntoItself) {
  std::string sgi = scratch->file("x.rgb");
  ASSERT_EQ(YqcConvertImageFile(writePpm(scratch->file("x.ppm")).c_str(), "ppm", sgi.c_str(), "rgb"), 1);
  std::string before = tvtest::readFile(sgi);
  YqcImageUtilities(nullptr, nullptr, nullptr);
  // For x.rgb the format "rgb" proposes the name x.rgb again, so input and output are the same
  // file.
  withSelection(YqcImageUtilConvert, sgi);
  choose(yqiImageUtilFormatList, "rgb");
  push(YqcImageUtilConvertOk);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("is the input image"), std::string::npos) << messages.back();
  EXPECT_EQ(tvtest::readFile(sgi), before) << "x.rgb is untouched";

  // An existing output is replaced only when the user says so.
  std::string other = scratch->file("y.ppm");
  // Not an image at all, so a later successful decode proves that the file was really replaced.
  tvtest::writeFile(other, "keep");
  choose(yqiImageUtilFormatList, "ppm");
  // Typed after the format is chosen, because choosing a format writes a proposed name into this
  // field.
  XmTextFieldSetString(yqiImageUtilConvertOutputName, (char*)"y.ppm");
  messages.clear();
  confirmAnswer = 1;
  push(YqcImageUtilConvertOk);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("already exists. Overwrite?"), std::string::npos);
  EXPECT_EQ(tvtest::readFile(other), "keep");
  confirmAnswer = 0;
  messages.clear();
  push(YqcImageUtilConvertOk);
  EXPECT_EQ(messages.back(), " Successfully converted to ppm format.");
  EXPECT_NE(decode("pnmfile", other).find("4 by 2"), std::string::npos);
  push(YqcImageUtilClose);
}

// The file selector's text, as a click in its lists leaves it.
void setSelectorText(const std::string& text) {
  XmTextFieldSetString(XmFileSelectionBoxGetChild(yqiImageUtilFileSelector, XmDIALOG_TEXT),
                       (char*)text.c_str());
}

// A click on an entry of the file list: the label afterwards.
std::string browse(const std::string& path, const std::string& entry) {
  // The full path goes into the text field before the callback, since the list item carries just
  // the entry's name.
  setSelectorText(path);
  XmListCallbackStruct call = {};
  call.reason = XmCR_BROWSE_SELECT;
  call.item = XmStringCreateLocalized((char*)entry.c_str());
  YqcImageUtilBrowse(nullptr, nullptr, (XtPointer)&call);
  XmStringFree(call.item);
  char* text = YqcLabelGetString(yqiImageUtilNameLabel);
  std::string label = text ? text : "";
  XtFree(text);
  return label;
}

TEST_F(RenderDialogs, ImageUtilitiesBrowseFoldersViewAndPaintImages) {
  // The folder gets exactly two files, which is the count expected in its label.
  std::string folder = scratch->file("gallery");
  mkdir(folder.c_str(), 0755);
  std::string image = writePpm(folder + "/a.ppm");
  tvtest::writeFile(folder + "/notes.txt", "not a picture\n");
  YqcImageUtilities(nullptr, nullptr, nullptr);
  // The selector's standard Cancel and Help buttons serve as Paint and Convert in this window.
  Widget paint = XmFileSelectionBoxGetChild(yqiImageUtilFileSelector, XmDIALOG_CANCEL_BUTTON);
  Widget convert = XmFileSelectionBoxGetChild(yqiImageUtilFileSelector, XmDIALOG_HELP_BUTTON);

  // A folder counts its files; an image names its format and may be
  // painted and converted; anything else may not.
  EXPECT_EQ(browse(folder, "gallery/"), "gallery (2 files found)");
  EXPECT_EQ(browse(image, "a.ppm"), "a.ppm [ppm format]");
  EXPECT_TRUE(XtIsSensitive(paint));
  EXPECT_TRUE(XtIsSensitive(convert));
  EXPECT_EQ(browse(folder + "/notes.txt", "notes.txt"), "notes.txt [unknown format]");
  EXPECT_FALSE(XtIsSensitive(paint));
  EXPECT_FALSE(XtIsSensitive(convert));

  auto ran = [] {
    std::string lines;
    waitFor([&] { return !(lines = tvtest::readFile(scratch->file("ran"))).empty(); }, 10000);
    unlink(scratch->file("ran").c_str());
    return lines;
  };
  unlink(scratch->file("ran").c_str());
  // View: an image goes to the image viewer as an SGI image; a folder, or
  // the folder of the selected file, to the image browser; with nothing
  // selected the browser shows the installation's pictures.
  unlink(scratch->file("shown.rgb").c_str());
  browse(image, "a.ppm");
  withSelection(YqcImageUtilView, image);
  EXPECT_NE(decode("sgitopnm", scratch->file("shown.rgb")).find("4 2"), std::string::npos);
  // The folder is given with a trailing slash, but the browser is expected to get it without one.
  setSelectorText(folder + "/");
  withSelection(YqcImageUtilView, folder + "/");
  EXPECT_EQ(ran(), "pixroam -n " + folder + "\n");
  setSelectorText(image);
  YqcImageUtilGraphicalBrowser(nullptr, nullptr, nullptr);
  EXPECT_EQ(ran(), "pixroam -n " + folder + "\n");
  setSelectorText("");
  YqcImageUtilGraphicalBrowser(nullptr, nullptr, nullptr);
  std::string pictures = std::string(getenv("VADADEVIZ")) + "/subsystems/pictures";
  EXPECT_EQ(ran(), "pixroam -n " + pictures + "\n");
  // The installation has pictures there to show.
  for (const char* name : {"spheres.rgb", "columns.rgb", "blocks.rgb"}) {
    Pixels picture = ppmPixels(decode("sgitopnm", pictures + "/" + name));
    // Rules out the 0 x 0 of a failed decode and also a single pixel, which could not show two
    // colours.
    EXPECT_GT(picture.width * picture.height, 1) << name;
    bool oneColour = true;
    // Compares each later pixel's three bytes with those of the first one and stops at the first
    // difference.
    for (size_t i = 3; i < picture.rgb.size() && oneColour; i += 3)
      oneColour = picture.rgb.compare(i, 3, picture.rgb, 0, 3) == 0;
    EXPECT_FALSE(oneColour) << name;
  }

  // Paint... hands the image to the current paint program.
  messages.clear();
  withSelection(YqcImageUtilPaint, image);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(ran(), "imgworks " + image + "\n");
  push(YqcImageUtilClose);
}

}  // namespace

namespace {

TEST_F(RenderDialogs, PaintOptionsListTheInstalledProgramsAndRegisterNewOnes) {
  YqcImageUtilities(nullptr, nullptr, nullptr);
  YqcPaintOptions(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcPaintOptionsGetDialog(), nullptr);
  // The list starts with the one program of the linked installation, so this test must come before
  // anything registers another.
  EXPECT_EQ(listItems(yqiFootlampPaintList), std::vector<std::string>{"imgworks"});
  char* title = XmTextFieldGetString(yqiFootlampPaintTitle);
  EXPECT_STREQ(title, "Image Works");
  XtFree(title);
  XmTextFieldSetString(yqiFootlampPaintTitle, (char*)"My Paint (2)");
  EXPECT_TRUE(XtIsSensitive(yqiFootlampPaintTitleOk));
  // The title is confirmed first and turned into a name: the blanks and parentheses become
  // underscores, so "My Paint (2)" is listed as "My_Paint__2_". The path is given after that, and
  // then the entry is created.
  push(YqcFootlampPaintTitleOk);
  XmTextFieldSetString(yqiFootlampPaintPath, (char*)"/opt/mypaint");
  push(YqcFootlampPaintCreate_Select);
  EXPECT_EQ(listItems(yqiFootlampPaintList),
            (std::vector<std::string>{"imgworks", "My_Paint__2_"}));
  push(YqcFootlampPaintDismiss);
  push(YqcImageUtilClose);
}

}  // namespace

namespace {

// Builds by hand what a broken-off render leaves behind, a work folder with an image in it, and
// then opens a project. The image must be moved to the image folder and the work folder removed.
TEST_F(RenderDialogs, OpeningAProjectSavesTheImageOfAnInterruptedRender) {
  // The project's temporary folder is a scratch folder of its own.
  std::string temporary = scratch->file("crashed");
  mkdir(temporary.c_str(), 0755);
  mkdir((temporary + "/rayshade1").c_str(), 0700);
  tvtest::writeFile(temporary + "/part.ppm", "P6\n3 2\n255\nabcdefghijklmnopqr");
  tvtest::ProgramRun encode;
  encode.program = "pnmtorle";
  // The image is stored run-length encoded under the name that the running renders above use for
  // theirs.
  encode.args = {temporary + "/part.ppm", "-o", temporary + "/rayshade1/tarvoRender"};
  ASSERT_EQ(tvtest::run(encode).status, 0);
  std::string saved = scratch->file("saved");
  mkdir(saved.c_str(), 0755);
  tool()->setImageDir(saved.c_str());
  // Copied before setenv, which may invalidate the pointer.
  std::string previous = getenv("TMPDIR");
  // Changed just around the call that looks for leftovers, so that other code keeps its usual
  // temporary folder.
  setenv("TMPDIR", temporary.c_str(), 1);
  YQM_MAIN.projectMgr->newProject(scratch->file("reopened.scene.iv").c_str(), 0);
  setenv("TMPDIR", previous.c_str(), 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("Located an unfinished rendered image."), std::string::npos);
  // The saved copy takes the current image file name with ".sav.1" added. It is decoded as an SGI
  // image below, whatever ending that name has.
  std::string image = saved + "/" + tool()->getImageFile() + ".sav.1";
  EXPECT_NE(decode("sgitopnm", image).find("3 2"), std::string::npos) << image;
  EXPECT_FALSE(tvtest::fileExists(temporary + "/rayshade1"));
}

}  // namespace
