/*
 * Runs the modeller inside the test process and drives it mostly by calling widget callbacks
 * directly, with real key presses kept for menu accelerators. start() has to come first: it sets
 * scratch, root and app, and sets off a timer that re-arms itself and answers whichever message
 * box is waiting. The timer fires only while Xt events are being processed. It shares messages,
 * confirmAnswer and answers with the tests, and newScene() resets these three along with the
 * project.
 */
#include <gtest/gtest.h>
#include "SceneTestWindow.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <X11/keysym.h>
#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcDialogHelpers.h"
#include "YqcPrimitives.h"
#include "YqiMessageBoxes.h"
#include "YqiTitleBar.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tv_process.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/XEvents.h"
#include "ViewPointer.h"

namespace scenetest {

tvtest::ScratchDir* scratch = nullptr;
XtAppContext app = nullptr;
std::string root;
std::vector<std::string> messages;
int confirmAnswer = 0;
// Used up from the front, one per question. With {1, 0} here and confirmAnswer 1, three questions
// get the second button, the first, then the second.
std::deque<int> answers;

namespace {

// A box counts as waiting only while its widget exists and its result variable is still -1, so one
// already decided is passed over. One box at most is answered per tick.
void answerBoxes(XtPointer, XtIntervalId*) {
  if (yqiInfoMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage());
    YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
  } else if (yqiErrorMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage());
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  } else if (yqiConfirmBox2 && YqButtonSelection == -1) {
    messages.push_back(YqmError::lastMessage());
    int answer = confirmAnswer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    (answer == 0 ? YqcConfirmButton1CB : YqcConfirmButton2CB)(nullptr, nullptr, nullptr);
  }
  // An Xt timeout fires once, so each tick registers the next. As this comes last, no tick can run
  // inside another.
  XtAppAddTimeOut(app, 20, answerBoxes, nullptr);
}

}  // namespace

// A set app marks the modeller as started, so later suites return at once. A failed assertion
// leaves the function with app still null.
void start() {
  if (app) return;
  static PrivateDisplay display;
  ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
  scratch = new tvtest::ScratchDir;
  root = useTestInstallation(*scratch);
  // The export translators of the staged tree (VRML for Auto-Inline).
  symlink(tvtest::stagePath("subsystems").c_str(), (root + "/subsystems").c_str());
  app = startTarvo();
  XtAppAddTimeOut(app, 20, answerBoxes, nullptr);
}

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

// The boxes are forgotten after newProject() has run, so a message it causes is not counted as the
// test's own.
void newScene() {
  manager()->newProject(nullptr, 0);
  messages.clear();
  confirmAnswer = 0;
  answers.clear();
}

// Builds a zigzag strip: n triangles need n + 2 points, and the closing -1 ends the strip. With x
// 0 and one triangle the points are (0,0), (0,1), (1,0) and the indices 0, 1, 2, -1; a second
// triangle adds (1,1).
YqnTarvoKit* addObject(const char* name, float x, int triangles) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  for (int i = 0; i < triangles + 2; i++) {
    points.set1Value(i, x + (i / 2), (float)(i % 2), 0);
    shape->coordIndex.set1Value(i, i);
  }
  shape->coordIndex.set1Value(triangles + 2, -1);
  kit->setPart("shape", shape);
  manager()->addObj(kit, name, nullptr);
  return kit;
}

// Relies on the new group being the selected object once group() returns. If nothing is selected
// then, the result is null and no name is changed. The selection ends up empty either way.
YqnTarvoKit* group(const char* name, std::initializer_list<const char*> members) {
  manager()->deselectAll();
  for (const char* m : members) manager()->selectObj(m);
  manager()->group();
  YqnTarvoKit* made = manager()->getSelectedObj(0);
  if (made) manager()->replaceName(YqnUtil::getName(made), name);
  manager()->deselectAll();
  return made;
}

YqnTarvoKit* primitive(const char* name) {
  press(yqiTitlePrimitives);
  tvtest::processEvents(app, 50);
  // The name travels only in the callback's item; the list's own selection is not touched. The
  // item is freed once the callbacks have returned.
  XmListCallbackStruct call = {};
  call.reason = XmCR_DEFAULT_ACTION;
  call.item = XmStringCreateLocalized((char*)name);
  XtCallCallbacks(yqiPrimitivesList, XmNdefaultActionCallback, &call);
  XmStringFree(call.item);
  tvtest::processEvents(app, 50);
  return manager()->getSelectedObj(-1);
}

void makePersonalPalettes() {
  std::string home = getenv("HOME");
  // The parent comes first because mkdir makes one level at a time. A folder that exists already
  // just makes its call fail, which is ignored. HOME must be set.
  for (const char* folder : {"/.Tarvo2.0", "/.Tarvo2.0/materials", "/.Tarvo2.0/textures"})
    mkdir((home + folder).c_str(), 0755);
}

// Runs the callbacks whether or not the button is sensitive, so a test that cares about
// sensitivity has to check it itself.
void press(Widget button) {
  XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
  XtCallCallbacks(button, XmNactivateCallback, &call);
}

void toggle(Widget button, bool on) { XmToggleButtonSetState(button, on ? True : False, True); }

void type(Widget field, const char* text) {
  XmTextFieldSetString(field, (char*)text);
  XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
  XtCallCallbacks(field, XmNactivateCallback, &call);
}

std::string fieldText(Widget field) {
  char* t = XmTextFieldGetString(field);
  std::string result = t ? t : "";
  XtFree(t);
  return result;
}

std::string menuKey(const char* entry, const char* keys) {
  Widget w = XtNameToWidget(YQM_MAIN.shell, (std::string("*") + entry).c_str());
  if (!w) return "no entry";
  // Static because an Xt callback is a plain function and cannot capture a local; reset here since
  // the value outlives the call.
  static bool chosen;
  chosen = false;
  XtCallbackProc note = [](Widget, XtPointer, XtPointer) { chosen = true; };
  XtAddCallback(w, XmNactivateCallback, note, nullptr);
  // Without a window manager the keys go where the pointer is, inside the
  // focus window: the main window, over its logo.
  Display* dpy = XtDisplay(YQM_MAIN.shell);
  XRaiseWindow(dpy, XtWindow(YQM_MAIN.shell));
  XSetInputFocus(dpy, XtWindow(YQM_MAIN.shell), RevertToParent, CurrentTime);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(dpy, XtWindow(yqiLogoIcon), DefaultRootWindow(dpy), 10, 10, &x, &y, &child);
  // xdotool's --sync waits on a pointer already in place.
  Window root, in;
  int px = 0, py = 0, wx, wy;
  unsigned buttons;
  XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &in, &px, &py, &wx, &wy, &buttons);
  bool there = px == x && py == y;
  std::string result;
  if ((!there && xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)}) != 0) ||
      xdo({"key", keys}) != 0)
    result = "xdotool failed";
  else if (!waitFor([] { return chosen; }))
    result = std::string(keys) + " did not choose " + entry;
  // Taken off after success and failure alike, so a second call for the same entry does not stack
  // another callback.
  XtRemoveCallback(w, XmNactivateCallback, note, nullptr);
  return result;
}

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  return tvtest::processEventsUntil(app, condition, milliseconds);
}

std::string lastMessage() { return messages.empty() ? "" : messages.back(); }

}  // namespace scenetest
