/*
 * Runs the installer's real Motif window inside the test process and plays the user. The first
 * SetUp opens an Xt application that later tests share, and each SetUp redirects the environment
 * and starts a timer that answers question boxes while callbacks wait inside press or click. A
 * test calls start before it touches the window, since that is where the widgets are built and the
 * manager starts. TearDown stops the timer, checks that questions and answers matched, destroys
 * the shells and restores folder and environment.
 */
#include "InstallerFixture.h"

#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "InstallSteps.h"
#include "TestWindows.h"
#include "YqcDialogHelpers.h"
#include "YqiInstall.h"
#include "YqiMessageBoxes.h"
#include "YqmInstallMgr.h"
#include "tvtest/XEvents.h"
#include "uibuilder/Uib.h"

namespace fs = std::filesystem;

namespace installtest {

namespace {

XtAppContext app;
Widget top;
std::deque<int> pendingAnswers;
int unexpectedQuestions = 0;
// Keeps the timer going; once false, the next tick returns without registering another.
bool answering = false;

// Answers a waiting question box from the list.
void answerQuestion(XtPointer, XtIntervalId*) {
  if (!answering) return;
  // A return value of -1 marks a question still open. Checking it keeps a later tick from spending
  // a second answer on the same box.
  if (yqcMessageWidget && XtIsManaged(yqcMessageWidget) && yqcMessageReturnVal == -1) {
    unsigned char type = 0;
    XtVaGetValues(yqcMessageWidget, XmNdialogType, &type, nullptr);
    // Other kinds of box stay up and use no answer.
    if (type == XmDIALOG_QUESTION) {
      int answer = 1;
      if (pendingAnswers.empty()) {
        unexpectedQuestions++;
      } else {
        answer = pendingAnswers.front();
        pendingAnswers.pop_front();
      }
      XtUnmanageChild(yqcMessageWidget);
      yqcMessageReturnVal = answer;
      // Wakes the question's wait for the next event.
      Widget shell = XtParent(yqcMessageWidget);
      // An unrealized shell has no window to send to.
      if (XtIsRealized(shell)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = XtWindow(shell);
        event.xclient.format = 8;
        // With an empty event mask the server delivers the event to the client that created the
        // window, which is this process.
        XSendEvent(XtDisplay(shell), XtWindow(shell), False, NoEventMask, &event);
        // XSendEvent only queues the request, so it is flushed to reach the server at once.
        XFlush(XtDisplay(shell));
      }
    }
  }
  // An Xt timeout fires once, so each tick registers the next, 10 ms later.
  XtAppAddTimeOut(app, 10, answerQuestion, nullptr);
}

// The manager's data is static and outlives a test, so without this one test's choices would carry
// into the next.
void resetManager() {
  YqmInstallMgr::_info = YqmInstallInfo();  // as at program start
  for (YqmSubsystem& row : YqmInstallMgr::_subsystems) row.installed = row.selected = 1;
  yqinstall::shownBoxes().clear();
}

}  // namespace

std::string distribution() { return TV_DISTRIBUTION_DIR; }

void InstallerWindow::SetUp() {
  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  ASSERT_TRUE(holdDisplay());
  if (!top) {
    int argc = 1;
    char name[] = "Tarvo_install";
    char* argv[] = {name, nullptr};
    // The shell is realized but never mapped: it has a window, yet nothing appears on the display.
    top = XtVaOpenApplication(&app, "Tarvo_install", nullptr, 0, &argc, argv, nullptr,
                              applicationShellWidgetClass, XmNwidth, 10, XmNheight, 10,
                              XmNmappedWhenManaged, False, nullptr);
    XtRealizeWidget(top);
    YqcInit(top, &app);
  }
  home = dir.file("home");
  location = dir.file("location");
  scratch = dir.file("scratch");
  fakeBin = dir.file("fakebin");
  for (const std::string& folder : {home, location, scratch, fakeBin}) fs::create_directories(folder);
  // The terminal stand-in records its arguments and opens nothing.
  dir.write("fakebin/xwsh",
            "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo --; } >> \"$0.calls\"\n");
  chmod((fakeBin + "/xwsh").c_str(), 0755);
  // Values are copied before the first setenv, which may invalidate pointers from getenv. An unset
  // variable is kept as nullopt, so TearDown unsets it instead of leaving it empty.
  for (const char* name : {"HOME", "TMPDIR", "PATH"}) {
    const char* value = getenv(name);
    savedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  setenv("HOME", home.c_str(), 1);
  setenv("TMPDIR", scratch.c_str(), 1);
  const char* path = getenv("PATH");
  // The private folder comes first, so a search for xwsh finds the recording script while other
  // commands still resolve.
  setenv("PATH", (fakeBin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  char here[4096];
  savedCwd = getcwd(here, sizeof here) ? here : "/";
  resetManager();
  pendingAnswers.clear();
  unexpectedQuestions = 0;
  answering = true;
  XtAppAddTimeOut(app, 10, answerQuestion, nullptr);
}

void InstallerWindow::TearDown() {
  yqinstall::standInFor("");
  answering = false;
  EXPECT_EQ(unexpectedQuestions, 0) << "questions came without an answer";
  EXPECT_TRUE(pendingAnswers.empty()) << pendingAnswers.size() << " answers were not asked for";
  if (yqcMessageWidget && XtIsManaged(yqcMessageWidget)) XtUnmanageChild(yqcMessageWidget);
  if (yqiInstallShell) XtDestroyWidget(yqiInstallShell);
  if (yqiInstallIconShell) XtDestroyWidget(yqiInstallIconShell);
  // These globals outlive the fixture; left set, they would make the next TearDown destroy the
  // same shells again.
  yqiInstallShell = yqiInstallIconShell = nullptr;
  tvtest::processEvents(app, 20);
  if (chdir(savedCwd.c_str()) != 0) ADD_FAILURE() << "could not return to " << savedCwd;
  for (const auto& [name, value] : savedEnvironment) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  savedEnvironment.clear();
}

void InstallerWindow::start(const std::string& startFolder, int requestedSource, const std::string& cwd) {
  // The working folder must be in place before the manager starts; an empty cwd means startFolder.
  ASSERT_EQ(chdir((cwd.empty() ? startFolder : cwd).c_str()), 0);
  YqiInstallWidget = CreateyqiInstallWidget(top);
  XtManageChild(YqiInstallWidget);
  XtPopup(yqiInstallShell, XtGrabNone);
  // Started by its path: from its folder ("./Tarvo_install"), or from `cwd`.
  std::string program = startFolder + "/Tarvo_install";
  yqinstall::standInFor(program);
  char* argv[] = {program.data(), nullptr};
  YqmInstallMgr::start(1, argv);
  // A negative value leaves the sources alone; otherwise it must be 0 to 3, an index into the
  // array below, so 2 picks the tar file.
  if (requestedSource >= 0) {
    Widget sources[] = {yqiInstallToggleTape, yqiInstallToggleRemoteTape, yqiInstallToggleTarFile,
                        yqiInstallToggleCD};
    click(sources[requestedSource], true);
  }
  tvtest::processEvents(app, 10);
}

void InstallerWindow::enterLocation(const std::string& path) {
  XmTextFieldSetString(yqiInstallLocationText, (char*)path.c_str());
  press(yqiInstallLocationTextOk);
}

// Calls the callbacks directly with null call data, so even an insensitive button reacts. A
// callback may ask a question before this returns, so answers must be listed beforehand.
void InstallerWindow::press(Widget button) {
  XtCallCallbacks(button, XmNactivateCallback, nullptr);
  tvtest::processEvents(app, 10);
}

void InstallerWindow::click(Widget toggle, bool on) {
  XmToggleButtonSetState(toggle, on ? True : False, True);
  tvtest::processEvents(app, 10);
}

// Replaces answers still waiting instead of adding to them.
void InstallerWindow::answer(std::vector<int> answers) {
  pendingAnswers.assign(answers.begin(), answers.end());
}

std::vector<std::string> InstallerWindow::takeBoxes() {
  std::vector<std::string> boxes = yqinstall::shownBoxes();
  yqinstall::shownBoxes().clear();
  return boxes;
}

std::string InstallerWindow::status() {
  std::string text = labelText(yqiInstallSystemMsg);
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Measures with the label's own render table and compares with the whole widget size, margins
// included.
bool InstallerWindow::statusFits() {
  XmString string = nullptr;
  XmRenderTable table = nullptr;
  Dimension width = 0, height = 0;
  XtVaGetValues(yqiInstallSystemMsg, XmNlabelString, &string, XmNrenderTable, &table, XmNwidth, &width,
                XmNheight, &height, nullptr);
  bool fits = XmStringWidth(table, string) <= width && XmStringHeight(table, string) <= height;
  XmStringFree(string);
  return fits;
}

// Call it at most once per test: copy_file throws when the target already exists.
std::string InstallerWindow::tarStartFolder() {
  std::string folder = dir.file("tarstart");
  fs::create_directories(folder);
  fs::copy_file(distribution() + "/Tarvo_install", folder + "/Tarvo_install");
  fs::copy_file(distribution() + "/Tarvo2.0.tar.gz", folder + "/Tarvo2.0.tar.gz");
  return folder;
}

std::string labelText(Widget w) {
  XmString string = nullptr;
  XtVaGetValues(w, XmNlabelString, &string, nullptr);
  // Both the converted text and the compound string belong to this function and are freed once the
  // result holds a copy.
  char* text = uib::plainText(string);
  std::string result = text;
  XtFree(text);
  XmStringFree(string);
  return result;
}

std::string foreground(Widget w) {
  Pixel pixel = 0;
  XtVaGetValues(w, XmNforeground, &pixel, nullptr);
  XColor colour{};
  colour.pixel = pixel;
  Colormap map = 0;
  XtVaGetValues(w, XmNcolormap, &map, nullptr);
  // A pixel means something only within its colormap, so the server is asked for its colour.
  // Channels have 16 bits and the shift keeps the high byte: 0xffff, 0x8080, 0 gives "#ff8000".
  XQueryColor(XtDisplay(w), map, &colour);
  char text[16];
  snprintf(text, sizeof text, "#%02x%02x%02x", colour.red >> 8, colour.green >> 8,
           colour.blue >> 8);
  return text;
}

std::string terminalCalls(const std::string& fakeBin) {
  return tvtest::readFile(fakeBin + "/xwsh.calls");
}

std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> paths;
  // With an error code, a folder that does not exist gives an empty list instead of an exception.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    paths.push_back(it->path().lexically_relative(folder).string());  // links are not followed
  // Directory order is unspecified, so sorting makes lists comparable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace installtest
