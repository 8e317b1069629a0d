// The program Tarvo from the staged installation: its command line, start-up
// under the test display and leaving through the window manager's close.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PrivateDisplay.h"
#include "SavedScene.h"
#include "ScreenReader.h"
#include "TestInstallation.h"
#include "WindowClose.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

const char* const kMainTitle = "Tarvo  2.0:";

// A home folder and a confirm stand-in that answers "Ok" to the super-user
// question the tests meet when they run as root.
class TarvoProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    mkdir(dir.file("home").c_str(), 0755);
    root = makeTestInstallation(dir.file("root"));
  }

  // Starts Tarvo with standard output and error in files of the scratch
  // folder; the confirm reply file lies in the scratch folder: one per test.
  pid_t start(const std::vector<std::string>& args) {
    tvtest::ProgramRun tarvo;
    tarvo.program = root + "/bin/Tarvo";
    tarvo.args = args;
    tarvo.env = {{"HOME", dir.file("home")}, {"PATH", root + "/bin:/usr/bin:/bin"}, {"LOGNAME", "tester"},
                 {"TMPDIR", dir.path()}, {"VADADEVIZ", root}};
    started = tvtest::spawn(tarvo, dir.file("out"), dir.file("err"));
    return started;
  }

  std::string err() { return tvtest::readFile(dir.file("err")); }
  void expectNoFatalError() { EXPECT_EQ(err().find("Fatal error"), std::string::npos) << err(); }

  // A program that a failed test left running is ended, so that no window of
  // it meets the next test.
  void TearDown() override {
    int status;
    if (started > 0 && waitpid(started, &status, WNOHANG) == 0) {
      kill(started, SIGKILL);
      waitpid(started, &status, 0);
    }
  }

  int finish(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 300; i++) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        started = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(100 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    started = -1;
    return -2;
  }

  std::string userFile() { return dir.file("home") + "/.Tarvo2.0/Tarvo2rc"; }

  // A scene file of Tarvo's without objects, in the scratch folder.
  std::string emptyScene(const char* name) {
    return dir.write(name,
                     "#Inventor V2.1 ascii\nDEF Tarvo_Scene_Tarvo Separator {\n"
                     "  Switch {} Switch {} Switch {} Switch {} Switch {} Switch {}\n}\n");
  }

  // Writes a user resource file whose settings also send the information
  // line to standard output.
  void writeUserFile(const std::string& settings) {
    mkdir((dir.file("home") + "/.Tarvo2.0").c_str(), 0755);
    tvtest::writeFile(userFile(), "*Info.type: 3\n" + settings);
  }

  // Waits until start-up has read the window settings, its last step; a close
  // that arrives earlier ends the program before the managers exist.
  bool waitForStartUp() {
    for (int i = 0; i < 600; i++) {
      // The interface read reports last; the user files here hold no
      // interface settings.
      if (tvtest::readFile(dir.file("out")).find("No user defaults found") != std::string::npos) {
        usleep(200 * 1000);
        return true;
      }
      usleep(50 * 1000);
    }
    return false;
  }

  PrivateDisplay display;
  tvtest::ScratchDir dir;
  std::string root;
  pid_t started = -1;
};

TEST_F(TarvoProgram, WithoutTheInstallationRootItRefusesToRun) {
  tvtest::ProgramRun run;
  run.program = tvtest::stagePath("bin/Tarvo");
  run.env["VADADEVIZ"] = std::nullopt;
  tvtest::ProgramResult result = tvtest::run(run);
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(result.err.find("Environment variable VADADEVIZ not defined. Cannot run Tarvo."),
            std::string::npos);
  EXPECT_EQ(result.err.find("Thank you"), std::string::npos);
}

TEST_F(TarvoProgram, HelpPrintsTheUsageAndUnknownOptionsAreRefused) {
  const std::string usage = "Usage: Tarvo [project.tarvo] [file.iv] [-help]\n";
  struct Case {
    const char* arg;
    int status;
    bool onOut;
  } cases[] = {{"-h", 0, true},
               {"-help", 0, true},
               {"--help", 0, true},
               {"-x", 1, false},
               {"--bogus", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    tvtest::ProgramRun run;
    run.program = root + "/bin/Tarvo";
    run.args = {c.arg};
    run.env["VADADEVIZ"] = root;
    run.env["HOME"] = dir.file("home");
    run.env["PATH"] = root + "/bin:/usr/bin:/bin";
    run.env["TMPDIR"] = dir.path();
    tvtest::ProgramResult result = tvtest::run(run);
    EXPECT_EQ(result.status, c.status);
    if (c.onOut) {
      EXPECT_EQ(result.out, usage);
      EXPECT_EQ(result.err.find("Usage"), std::string::npos) << result.err;
    } else {
      EXPECT_EQ(result.out, "");
      std::string refusal = std::string("unknown option \"") + c.arg + "\"\n" + usage;
      EXPECT_NE(result.err.find(refusal), std::string::npos) << result.err;
    }
  }
}

TEST_F(TarvoProgram, ClosingTheMainWindowSavesTheSettingsAndSaysFarewell) {
  writeUserFile("");
  pid_t pid = start({});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForStartUp()) << err();
  ASSERT_TRUE(closeWindowTitled(kMainTitle, 60)) << err();
  EXPECT_EQ(finish(pid), 0) << err();
  std::string said = err();
  EXPECT_NE(said.find("\nThank you for using Tarvo.  "), std::string::npos) << said;
  std::string saved = tvtest::readFile(userFile());
  EXPECT_NE(saved.find("!!    S E C T I O N   III"), std::string::npos);
  EXPECT_NE(saved.find("*MainViewer.string:               \"Examiner,"), std::string::npos);
  EXPECT_NE(saved.find("*Tarvo2rc.geometry: 900x688+"), std::string::npos);
}

TEST_F(TarvoProgram, WithoutSavingEverySessionTheUserFileIsLeftAlone) {
  writeUserFile("*Settings.saveEverySession: 0\n*IconMenu.showIcon: 0\n");
  std::string before = tvtest::readFile(userFile());
  pid_t pid = start({});
  ASSERT_TRUE(waitForStartUp());
  ASSERT_TRUE(closeWindowTitled(kMainTitle, 60));
  EXPECT_EQ(finish(pid), 0) << err();
  EXPECT_EQ(tvtest::readFile(userFile()), before);
  std::string out = tvtest::readFile(dir.file("out"));
  EXPECT_NE(out.find(" Read in user settings from file: "), std::string::npos);
  // A user whose settings folder was there before is no first-time user.
  EXPECT_EQ(out.find("Welcome to Tarvo!"), std::string::npos) << out;
}

TEST_F(TarvoProgram, AFileThatCannotBeOpenedIsReportedAndAnUntitledProjectFollows) {
  // A plain file without a project extension is no project.
  std::string plain = dir.write("notes.txt", "text\n");
  pid_t pid = start({plain});
  ASSERT_TRUE(closeWindowTitled("Oooops... Sorry!", 60)) << err();
  ASSERT_TRUE(closeWindowTitled("Tarvo  2.0:                    UNTITLED.scene.iv", 60));
  EXPECT_EQ(finish(pid), 0) << err();
}

// A file that is not there, or a folder, is said on the error stream and in
// the error box; an untitled scene follows, never one named after it.
TEST_F(TarvoProgram, AMissingFileOrAFolderIsSaidBeforeAnUntitledSceneStarts) {
  struct Case {
    std::string name, reason;
  } cases[] = {{dir.file("nosuch.iv"), "No such file or directory"}, {dir.file("home"), "Is a directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t pid = start({c.name});
    ASSERT_TRUE(closeWindowTitled("Oooops... Sorry!", 60)) << err();
    ASSERT_TRUE(closeWindowTitled("Tarvo  2.0:                    UNTITLED.scene.iv", 60));
    EXPECT_EQ(finish(pid), 0) << err();
    EXPECT_NE(err().find("Tarvo: " + c.name + ": " + c.reason + "; a new scene starts\n"),
              std::string::npos)
        << err();
  }
  EXPECT_FALSE(tvtest::fileExists(dir.file("nosuch.iv.scene.iv")));
}

TEST_F(TarvoProgram, ASceneFileNamedOnTheCommandLineIsOpened) {
  std::string scene = emptyScene("cube.scene.iv");
  pid_t pid = start({scene});
  ASSERT_TRUE(closeWindowTitled("Tarvo  2.0:                    cube.scene.iv", 60))
      << err();
  EXPECT_EQ(finish(pid), 0) << err();
}

template <class Done>
bool within(int seconds, Done done) {
  for (int i = 0; i < seconds * 20; i++) {
    if (done()) return true;
    usleep(50 * 1000);
  }
  return done();
}

int xdotool(const std::vector<std::string>& args) {
  tvtest::ProgramRun run;
  run.program = "/usr/bin/xdotool";
  run.args = args;
  return tvtest::run(run).status;
}

// The installed program: each window entry at the foot of the main view's
// pop-up menu opens its window, however the program is linked.
TEST_F(TarvoProgram, TheViewPopUpMenuOpensEachOfItsWindows) {
  std::string scene = emptyScene("cube.scene.iv");
  writeUserFile("");
  pid_t pid = start({scene});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  Window mainWindow = 0;
  ASSERT_TRUE(within(60, [&] { return (mainWindow = screen.titled("Tarvo  2.0:")) != 0; }));
  long area;
  Window view = screen.largestLeaf(mainWindow, &area);
  ASSERT_NE(view, 0u);
  // The last four entries, top to bottom, and the windows they open.
  const char* const windows[] = {"Background Image", "Transparency type", "Antialiasing effects",
                                 "Examiner Viewer Preference Sheet"};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(windows[i]);
    XRaiseWindow(screen.d, mainWindow);
    XSync(screen.d, False);
    auto [x, y] = screen.centre(view);
    ASSERT_EQ(xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown",
                       "3"}),
              0);
    std::vector<Window> entries;
    bool posted = within(30, [&] { return !(entries = screen.menuEntries()).empty(); });
    if (!posted) xdotool({"mouseup", "3"});
    ASSERT_TRUE(posted) << "the pop-up menu";
    ASSERT_GE(entries.size(), 8u);
    auto [ex, ey] = screen.centre(entries[entries.size() - 4 + i]);
    ASSERT_EQ(xdotool({"mousemove", "--sync", std::to_string(ex), std::to_string(ey)}), 0);
    ASSERT_EQ(xdotool({"mouseup", "3"}), 0);
    // A release within the double-click time leaves the menu posted: then a
    // click on the entry chooses it.
    if (!within(10, [&] { return screen.titled(windows[i]) != 0 || screen.menuEntries().empty(); }))
      ASSERT_EQ(xdotool({"click", "3"}), 0);
    EXPECT_TRUE(within(30, [&] { return screen.titled(windows[i]) != 0; }))
        << err();
    closeWindowTitled(windows[i], 10);
    within(10, [&] { return screen.titled(windows[i]) == 0; });
  }
  ASSERT_TRUE(closeWindowTitled(kMainTitle, 60));
  EXPECT_EQ(finish(pid), 0) << err();
}

// True when every one of 24 x 24 samples of the window is grey (0.5 of each
// colour), as a view whose background alone is drawn shows it.
bool allGrey(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width < 24 || a.height < 24) return false;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool grey = true;
  for (int i = 0; i < 24 && grey; i++)
    for (int j = 0; j < 24 && grey; j++) {
      unsigned long pixel = XGetPixel(image, a.width * (2 * i + 1) / 48, a.height * (2 * j + 1) / 48);
      for (int shift : {0, 8, 16}) {
        int channel = (pixel >> shift) & 0xff;
        grey = grey && channel > 100 && channel < 156;
      }
    }
  XDestroyImage(image);
  return grey;
}

// A user's saved session left the main view at Front; the project scene named
// on the command line was saved from the examiner, which the view switches to
// as the scene opens. That viewer's window was made while the Front viewer
// showed, at the size it was built with: its picture still covers the whole
// view.
TEST_F(TarvoProgram, ASceneFromTheCommandLineFillsTheViewItSwitchesTo) {
  writeUserFile(
      "*MainViewer.color:                \"0.500000 0.500000 0.500000\"\n"
      "*MainViewer.string:               \"Front,VDHgsar\"\n");
  std::string scene = dir.write(
      "scene.scene.iv",
      "#Inventor V2.1 ascii\n"
      "DEF Tarvo_Scene_Tarvo Separator {\n"
      "  DEF Tarvo_Controller Switch { whichChild -3 }\n"
      "  DEF Tarvo_Viewer Switch {\n"
      "    DEF Title Info { string \"\" }\n"
      "    DEF Viewer Info { string \"examiner\" }\n"
      "    DEF BackgroundColor Info { string \"0.500000 0.500000 0.500000\" }\n"
      "    DEF Cameras Switch { whichChild 0 PerspectiveCamera { position 0 2 12 } }\n"
      "    DEF Tarvo_Headlight Switch {\n"
      "      MatrixTransform {} DirectionalLight {} MatrixTransform {}\n"
      "    }\n"
      "  }\n"
      "  DEF Tarvo_Environment Switch { whichChild -3 }\n"
      "  DEF Tarvo_Lights Switch { whichChild -3 }\n"
      "  DEF Tarvo_Photoreal Switch { whichChild -3 }\n"
      "  DEF Tarvo_Objects Switch { whichChild -3 }\n"
      "}\n");
  pid_t pid = start({scene});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  Window view = screen.viewOf(kMainTitle);
  ASSERT_NE(view, 0u);
  EXPECT_TRUE(within(60, [&] { return allGrey(screen.d, view); }))
      << "the view is not drawn whole\n"
      << err();
  ASSERT_TRUE(closeWindowTitled(kMainTitle, 60));
  EXPECT_EQ(finish(pid), 0) << err();
}

// The box around the window's bright pixels (any colour above 100), as
// width x height; 0 x 0 when it has none.
std::pair<int, int> brightBox(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return {0, 0};
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return {0, 0};
  int left = a.width, right = -1, top = a.height, bottom = -1;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++) {
      unsigned long pixel = XGetPixel(image, x, y);
      if (((pixel >> 16) & 0xff) > 100 || ((pixel >> 8) & 0xff) > 100 || (pixel & 0xff) > 100) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  XDestroyImage(image);
  return right < 0 ? std::make_pair(0, 0) : std::make_pair(right - left + 1, bottom - top + 1);
}

// "Hello" made with the 2D Text window (Helvetica 16, as it opens) in a new
// project's Front view without its grid: every letter is drawn, the H and
// the l's, which stand off their origin, as well as the e and the o.
// Helvetica 16's capitals are 12 pixels high and "Hello" some 36 wide; the e
// and o alone make a box 9 high.
TEST_F(TarvoProgram, TwoDTextShowsEveryLetter) {
  writeUserFile("*MainViewer.string:               \"Front,VDHgsar\"\n");
  pid_t pid = start({});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForStartUp()) << err();
  ASSERT_TRUE(closeWindowTitled("Project Selector", 60)) << err();
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, {0, 33, -1, -1}, 60));
  ASSERT_TRUE(clickPartOfWindowTitled("Text2d", {19, 80, 210, 70}, 60));
  ASSERT_EQ(xdotool({"type", "Hello"}), 0);
  ASSERT_TRUE(clickPartOfWindowTitled("Text2d", {120, 154, 77, 30}, 60));
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  Window view = screen.viewOf(kMainTitle);
  ASSERT_NE(view, 0u);
  std::pair<int, int> box;
  EXPECT_TRUE(within(60, [&] {
    box = brightBox(screen.d, view);
    return box.first >= 30 && box.second >= 11;
  })) << "the text's box is " << box.first << " x " << box.second;
  expectNoFatalError();
}

// Inventor's glyph code overran its stack drawing large 2D text ("@" in
// Helvetica-Narrow-Oblique at 64 pixels): a scene of 2D text objects at 144
// in each font the installation carries, every printable character, is
// drawn, at 60 pixels at most.
TEST_F(TarvoProgram, TwoDTextOfAnySizeIsDrawnAtASizeInventorDrawsSafely) {
  writeUserFile("");
  std::string letters;
  for (char c = '!'; c <= '~'; c++)
    if (c != '"' && c != '\\') letters += c;
  std::string objects;
  int fonts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root + "/fonts")) {
    std::string name = entry.path().filename().string();
    if (name[0] == '#') continue;
    fonts++;
    objects += "    YqnTarvoKit { type 21 appearance AppearanceKit { font Font { name \"" + name +
               "\" size 144 } } shape Text2 { string \"" + letters + "\" } }\n";
  }
  ASSERT_GE(fonts, 20);
  std::string scene = dir.write(
      "letters.scene.iv",
      "#Inventor V2.1 ascii\n"
      "DEF Tarvo_Scene_Tarvo Separator {\n"
      "  DEF Tarvo_Controller Switch { whichChild -3 }\n"
      "  DEF Tarvo_Viewer Switch {\n"
      "    DEF Title Info { string \"\" }\n"
      "    DEF Viewer Info { string \"examiner\" }\n"
      "    DEF BackgroundColor Info { string \"0 0 0\" }\n"
      "    DEF Cameras Switch { whichChild 0 PerspectiveCamera { position 0 0 12 } }\n"
      "    DEF Tarvo_Headlight Switch { MatrixTransform {} DirectionalLight {} MatrixTransform {} }\n"
      "  }\n"
      "  DEF Tarvo_Environment Switch { whichChild -3 }\n"
      "  DEF Tarvo_Lights Switch { whichChild -3 }\n"
      "  DEF Tarvo_Photoreal Switch { whichChild -3 }\n"
      "  DEF Tarvo_Objects Switch { whichChild -3\n" +
          objects +
          "  }\n"
          "}\n");
  pid_t pid = start({scene});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  Window view = screen.viewOf(kMainTitle);
  ASSERT_NE(view, 0u);
  std::pair<int, int> box;
  EXPECT_TRUE(within(60, [&] {
    box = brightBox(screen.d, view);
    return box.second >= 30;
  })) << "the text's box is " << box.first << " x " << box.second << "\n" << err();
  EXPECT_LT(box.second, 120);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "Tarvo ended with status " << status;
}

// The main window's icons and the dialogs' buttons, where their layouts put
// them in their parents.
const WindowPart kMoldIcon = {263, 33, -1, -1};
const WindowPart kSliceIcon = {165, 33, -1, -1};
const WindowPart kObjectListIcon = {303, 68, -1, -1};
const WindowPart kPrimitivesIcon = {374, 66, -1, -1};
const WindowPart kInlineIcon = {630, 33, -1, -1};
const WindowPart kPrimitivesCreate = {20, 370, 65, 34};
const WindowPart kConfirmFirst = {151, -1, 97, 32};

// Model > Primitives' icon, then Create for the Cube the window offers first.
void createCube() {
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kPrimitivesIcon, 60));
  ASSERT_TRUE(clickPartOfWindowTitled("Primitives", kPrimitivesCreate, 60));
}

// A new cube molded (Ok to the question), the Mold window closed by the
// window manager; `err` is the program's error stream.
void moldNewCube(const std::string& err) {
  createCube();
  ASSERT_TRUE(closeWindowTitled("Primitives", 60));
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kMoldIcon, 60));
  ASSERT_TRUE(clickPartOfWindowTitled("Please confirm...", kConfirmFirst, 60));
  ASSERT_TRUE(closeWindowTitled("Mold", 60)) << tvtest::readFile(err);
}

// A new primitive molded (Ok to the question), the Mold window closed by the
// window manager: the Object List opens on the live object.
TEST_F(TarvoProgram, TheObjectListOpensAfterAPrimitiveWasMolded) {
  writeUserFile("");
  pid_t pid = start({});
  ASSERT_TRUE(waitForStartUp()) << err();
  ASSERT_NO_FATAL_FAILURE(moldNewCube(dir.file("err")));
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kObjectListIcon, 60));
  EXPECT_TRUE(closeWindowTitled("Object List", 60)) << err();
  int status;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "Tarvo ended";
  expectNoFatalError();
}

// A new primitive molded (Ok to the question), the Mold window closed by the
// window manager, then the object dragged in the 3D view: Tarvo goes on, and
// the Object List opens after the drag.
TEST_F(TarvoProgram, AnObjectDragsAfterTheMoldWindowClosed) {
  writeUserFile("");
  pid_t pid = start({});
  ASSERT_TRUE(waitForStartUp()) << err();
  ASSERT_NO_FATAL_FAILURE(moldNewCube(dir.file("err")));
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  Window view = screen.viewOf(kMainTitle);
  ASSERT_NE(view, 0u);
  // The cube lies at the view's centre, selected, with its manipulator.
  auto [x, y] = screen.centre(view);
  ASSERT_EQ(xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1", "mousemove",
                     "--sync", std::to_string(x + 20), std::to_string(y), "mousemove", "--sync",
                     std::to_string(x + 40), std::to_string(y), "mouseup", "1"}),
            0);
  // The Object List opens once the drag's events are handled.
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kObjectListIcon, 60)) << err();
  EXPECT_TRUE(closeWindowTitled("Object List", 60)) << err();
  int status;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "Tarvo ended";
  expectNoFatalError();
}

// A new primitive, Model > Slice, and the question whether to lose its kind
// closed by the window manager: no Slice window opens and the saved scene
// holds the primitive as it was.
TEST_F(TarvoProgram, AClosedQuestionBeforeSlicingKeepsThePrimitive) {
  writeUserFile("");
  std::string scene = emptyScene("cube.scene.iv");
  start({scene});
  ASSERT_TRUE(waitForStartUp()) << err();
  createCube();
  ASSERT_TRUE(closeWindowTitled("Primitives", 60));
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kSliceIcon, 60));
  ASSERT_TRUE(closeWindowTitled("Please confirm...", 60)) << err();
  ASSERT_TRUE(savedByCtrlS(scene)) << "not saved";
  EXPECT_FALSE(windowTitledExists("Slice")) << "the Slice window opened";
  std::string saved = sceneText(scene);
  EXPECT_NE(saved.find("Cube {"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("IndexedTriangleStripSet"), std::string::npos) << "the cube became Faces";
}

// The objects of the scene saved now, as the Object List would nest them,
// each with its place, turn, size and marks: a line each. Nothing is
// selected when it is saved; what selecting leaves in an object (its
// caching, the handles' pivot, parts of its appearance) is no command's.
std::string savedObjects(const std::string& scene) {
  if (!keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+shift+a", 60) || !savedByCtrlS(scene))
    return "<not saved>";
  std::istringstream lines(sceneText(scene));
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    size_t word = line.find_first_not_of(" \t");
    if (word == std::string::npos) continue;
    std::string text = line.substr(word);
    bool object = text.rfind("DEF ", 0) == 0 && text.find(" YqnTarvoKit {") != std::string::npos;
    bool field = false;
    for (const char* name : {"translation\t", "rotation\t", "scaleFactor\t", "isGrouped\t", "isHidden\t", "type\t"})
      field = field || text.rfind(name, 0) == 0;
    if (object || field) kept += line.substr(0, word) + text + "\n";
  }
  return kept;
}

// Two cubes; Group, Duplicate, Copy and Paste twice, Ungroup, Duplicate,
// Group and Delete by their keys, the scene saved after each; eight Undos
// give back each saved scene on the way to the first, eight Redos each on
// the way to the last.
TEST_F(TarvoProgram, EightUndosAndEightRedosGiveBackEachScene) {
  writeUserFile("");
  std::string scene = emptyScene("undo.scene.iv");
  start({scene});
  ASSERT_TRUE(waitForStartUp()) << err();
  createCube();
  ASSERT_TRUE(clickPartOfWindowTitled("Primitives", kPrimitivesCreate, 60));
  ASSERT_TRUE(closeWindowTitled("Primitives", 60));
  std::vector<std::string> scenes{savedObjects(scene)};
  struct Step {
    const char* name;
    std::vector<const char*> keys;
  } steps[] = {{"Group", {"ctrl+a", "ctrl+g"}},
               {"Duplicate", {"ctrl+a", "ctrl+2"}},
               {"Paste", {"ctrl+a", "ctrl+c", "ctrl+v"}},
               {"Paste", {"ctrl+v"}},
               {"Ungroup", {"ctrl+a", "ctrl+shift+g"}},
               {"Duplicate", {"ctrl+a", "ctrl+2"}},
               {"Group", {"ctrl+a", "ctrl+g"}},
               {"Delete", {"ctrl+a", "ctrl+shift+x"}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (const char* keys : step.keys) ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, keys, 60));
    scenes.push_back(savedObjects(scene));
    EXPECT_NE(scenes.back(), scenes[scenes.size() - 2]) << "nothing changed\n" << err();
  }
  for (size_t i = scenes.size() - 1; i > 0; i--) {
    SCOPED_TRACE(std::string("Undo of ") + steps[i - 1].name);
    ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+z", 60));
    EXPECT_EQ(savedObjects(scene), scenes[i - 1]);
  }
  for (size_t i = 1; i < scenes.size(); i++) {
    SCOPED_TRACE(std::string("Redo of ") + steps[i - 1].name);
    ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+shift+z", 60));
    EXPECT_EQ(savedObjects(scene), scenes[i]);
  }
  expectNoFatalError();
}

// A cube, nothing selected, the WWW Inline window opened and closed, the
// scene saved: the material that new objects share is still the default grey.
TEST_F(TarvoProgram, OpeningTheInlineWindowRecoloursNothing) {
  writeUserFile("");
  std::string scene = emptyScene("cube.scene.iv");
  const std::string title = "Tarvo  2.0:                    cube.scene.iv";
  start({scene});
  ASSERT_TRUE(waitForStartUp()) << err();
  createCube();
  ASSERT_TRUE(closeWindowTitled("Primitives", 60));
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+shift+a", 60));  // Deselect All
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kInlineIcon, 60));
  ASSERT_TRUE(closeWindowTitled("WWWInline", 60)) << err();
  ASSERT_TRUE(savedByCtrlS(scene)) << "not saved";
  std::string saved = sceneText(scene);
  size_t shared = saved.find("DEF Tarvo_Material_dup Material {");
  ASSERT_NE(shared, std::string::npos) << saved;
  std::string fields = saved.substr(shared, saved.find('}', shared) - shared);
  // Fields at their defaults are not written: no colour is the default grey.
  size_t colour = fields.find("diffuseColor");
  float r = 0.8f, g = 0.8f, b = 0.8f;
  if (colour != std::string::npos) std::istringstream(fields.substr(colour + 12)) >> r >> g >> b;
  EXPECT_TRUE(r == g && g == b) << fields;
}

// File > Export in VRML (the format chosen in an earlier session) of a wall
// with the gallery's run-length brick texture: the file is written and both
// VRML readers of the suite find the brick in it.
TEST_F(TarvoProgram, TheGalleryBrickSurvivesTheExportAsVrml) {
  for (const char* folder : {"subsystems", "sbin"})
    ASSERT_EQ(symlink(tvtest::stagePath(folder).c_str(), (root + "/" + folder).c_str()), 0);
  const std::string brick = tvtest::stagePath("subsystems/textures/Tarvo_gallery/brick.rgb");
  writeUserFile("*Project.saveFileFormat: VRML.wrl\n");
  std::string scene = dir.write("wall.scene.iv",
                                "#Inventor V2.1 ascii\nDEF Tarvo_Scene_Tarvo Separator {\n"
                                "  DEF Tarvo_Controller Switch {} DEF Tarvo_Viewer Switch {}\n"
                                "  DEF Tarvo_Environment Switch {} DEF Tarvo_Lights Switch {}\n"
                                "  DEF Tarvo_Photoreal Switch {}\n"
                                "  DEF Tarvo_Objects Switch { whichChild -3 DEF Wall YqnTarvoKit { appearance AppearanceKit {\n"
                                "    texture2 Texture2 { filename \"" + brick + "\" } } shape Cube {} } }\n}\n");
  start({scene});
  ASSERT_TRUE(waitForStartUp()) << err();
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+e", 60));  // File > Export...
  // The name typed over the whole selection field, then Return for OK.
  const WindowPart selection = {10, 304, 377, 31};
  const std::string exported = dir.file("brick.wrl");
  ASSERT_TRUE(clickPartOfWindowTitled("Export File", selection, 60));
  ASSERT_TRUE(keysToWindowTitled("Export File", selection, "ctrl+slash", 60));  // select all
  ASSERT_EQ(xdotool({"type", dir.file("brick")}), 0);
  ASSERT_EQ(xdotool({"key", "Return"}), 0);
  ASSERT_TRUE(within(60, [&] { return tvtest::readFile(exported).find("Separator") != std::string::npos; }))
      << tvtest::readFile(dir.file("out")) << err();
  std::string text = tvtest::readFile(exported);
  EXPECT_EQ(text.compare(0, 17, "#VRML V1.0 ascii\n"), 0) << text.substr(0, 40);

  std::map<std::string, std::optional<std::string>> env = {
      {"PATH", "/usr/bin:/bin"}, {"HOME", dir.file("home")}, {"TMPDIR", dir.path()}, {"VADADEVIZ", root}};
  tvtest::ProgramRun world;
  world.program = tvtest::stagePath("bin/kaz_fromvrml");
  world.input = text;
  world.env = env;
  tvtest::ProgramResult read = tvtest::run(world);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\tImage   \"" + brick + "\""), std::string::npos) << text;
  tvtest::ProgramRun inventor;
  inventor.program = tvtest::stagePath("bin/lanyard");
  inventor.args = {exported, dir.file("back.iv")};
  inventor.env = env;
  tvtest::ProgramResult converted = tvtest::run(inventor);
  EXPECT_EQ(converted.status, 0) << converted.err;
  EXPECT_NE(tvtest::readFile(dir.file("back.iv")).find("\"" + brick + "\""), std::string::npos);
}


// The share of pixels that differ between two pictures of one size; 1 when
// their sizes differ.
double differing(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1;
  size_t count = 0;
  for (size_t i = 0; i < a.pixels.size(); i++) count += a.pixels[i] != b.pixels[i];
  return double(count) / a.pixels.size();
}

// The Texture Editor's preview, its 3D view below the palette's tiles (which
// lie in the upper half), or 0 while it is not shown.
Window texturePreview(ScreenReader& screen, Window editor, Window* palette = nullptr) {
  Window preview = 0;
  for (Window leaf : screen.leaves(editor)) {
    XWindowAttributes a;
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(screen.d, leaf, &a) || a.width < 200 || a.height < 200 ||
        !XTranslateCoordinates(screen.d, leaf, editor, 0, 0, &x, &y, &child))
      continue;
    // A frame without its view yet is a leaf too: its border is grey.
    Picture shown = screen.picture(leaf);
    if (y > 300 && !shown.pixels.empty() && shown.pixels[a.width * 10 + 10] == 0) preview = leaf;
    if (y < 100 && palette) *palette = leaf;
  }
  return preview;
}

// The picture a view settles on: the same in two reads one event round apart
// and not blank.
Picture settledPicture(ScreenReader& screen, Window view) {
  Picture last, now;
  within(30, [&] {
    XSync(screen.d, False);
    now = screen.picture(view);
    bool settled = !now.pixels.empty() && now == last &&
                   std::any_of(now.pixels.begin(), now.pixels.end(), [&](unsigned long p) { return p != now.pixels[0]; });
    last = now;
    return settled;
  });
  return now;
}

const WindowPart kFaceBuilderIcon = {132, 33, -1, -1};
const WindowPart kTextureUpdate = {58, -1, 77, 32};
// The information text at the foot of the main window.
const WindowPart kInfoText = {0, 0, 821, 41};

// What the main window's information text shows now: selected with the
// keyboard and read as a paste would.
std::string infoText() {
  // The click leaves the pointer on the text: the keys follow it there.
  if (!clickPartOfWindowTitled(kMainTitle, kInfoText, 30) || xdotool({"key", "ctrl+slash"}) != 0)
    return "<no information text>";
  ScreenReader screen;
  return screen.primarySelection();
}

// A cube and a Faces object made from a sphere; the Texture Editor and the
// Material Editor opened on the Faces object, which is then deleted. The
// Texture Editor names and previews it no more, a texture chosen and Update
// change nothing that is gone, the Material Editor (open, and opened again)
// and the information line do not name it; Undo brings it back without the
// texture.
TEST_F(TarvoProgram, TheTextureEditorLetsGoOfADeletedObject) {
  for (const char* folder : {"subsystems", "sbin"})
    ASSERT_EQ(symlink(tvtest::stagePath(folder).c_str(), (root + "/" + folder).c_str()), 0);
  writeUserFile("");
  // The personal palettes are there: no question about making them.
  for (const char* folder : {"/.Tarvo2.0/materials", "/.Tarvo2.0/textures"})
    mkdir((dir.file("home") + folder).c_str(), 0755);
  std::string scene = emptyScene("faces.scene.iv");
  start({scene});
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  // "Texture Editor" at first, "TextureEditor:  NAME" once it names an object.
  const std::string editorTitle = "Texture";
  // The preview of no object, for comparison, when the window opens again
  // (the first opening frames it before the window takes its size).
  Window editor = 0, preview = 0;
  Picture noObject;
  for (int opening = 0; opening < 2; opening++) {
    ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+t", 60));
    ASSERT_TRUE(within(60, [&] { return (editor = screen.titled(editorTitle)) != 0; }));
    ASSERT_TRUE(within(30, [&] { return (preview = texturePreview(screen, editor)) != 0; }));
    noObject = settledPicture(screen, preview);
    ASSERT_TRUE(closeWindowTitled(editorTitle, 30));
    ASSERT_TRUE(within(30, [&] { return screen.titled(editorTitle) == 0; }));
  }

  createCube();
  ASSERT_TRUE(closeWindowTitled("Primitives", 60));
  // A sphere, the list's fourth entry (Cone, Cube, Cylinder, Sphere), made
  // Faces: round, where the preview's object of its own is a cube.
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kPrimitivesIcon, 60));
  Window primitives = 0, list = 0;
  ASSERT_TRUE(within(60, [&] { return (primitives = screen.titled("Primitives")) != 0; }));
  ASSERT_TRUE(within(30, [&] {
    long area;
    return (list = screen.largestLeaf(primitives, &area)) != 0 && area > 200 * 150;
  }));
  XRaiseWindow(screen.d, primitives);
  XSync(screen.d, False);
  int lx = 0, ly = 0;
  Window inside;
  XTranslateCoordinates(screen.d, list, DefaultRootWindow(screen.d), 40, 63, &lx, &ly, &inside);
  ASSERT_EQ(xdotool({"mousemove", "--sync", std::to_string(lx), std::to_string(ly), "click", "1"}), 0);
  ASSERT_TRUE(clickPartOfWindowTitled("Primitives", kPrimitivesCreate, 60));
  ASSERT_TRUE(closeWindowTitled("Primitives", 60));
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kFaceBuilderIcon, 60));
  ASSERT_TRUE(clickPartOfWindowTitled("Please confirm...", kConfirmFirst, 60));
  ASSERT_TRUE(closeWindowTitled("Face Builder", 60)) << err();
  ASSERT_TRUE(within(30, [&] { return screen.titled("Face Builder") == 0; }));

  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+t", 60));
  ASSERT_TRUE(within(60, [&] { return (editor = screen.titled("TextureEditor:  ")) != 0; }))
      << screen.titles();
  const std::string name = screen.title(editor).substr(strlen("TextureEditor:  "));
  ASSERT_EQ(name.rfind("Sphere", 0), 0u) << name;
  ASSERT_TRUE(within(30, [&] { return (preview = texturePreview(screen, editor)) != 0; }));
  EXPECT_GT(differing(settledPicture(screen, preview), noObject), 0.01) << "the Faces object is not previewed";
  EXPECT_NE(infoText().find("object: " + name), std::string::npos) << "the information line";

  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+m", 60));  // Attribute > Material...
  Window material = 0;
  ASSERT_TRUE(within(60, [&] {
    material = screen.titled("Material");
    return material && screen.title(material).find(name) != std::string::npos;
  })) << screen.titles();

  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+shift+x", 60));  // Edit > Delete
  EXPECT_TRUE(within(30, [&] { return screen.title(editor).find(name) == std::string::npos; }))
      << screen.title(editor);
  XRaiseWindow(screen.d, editor);  // over the Material Editor
  EXPECT_LT(differing(settledPicture(screen, preview), noObject), 0.01) << "the deleted object is previewed";
  // The gallery's fifth tile, the brick, then Update.
  Window palette = 0;
  texturePreview(screen, editor, &palette);
  ASSERT_NE(palette, 0u);
  int px = 0, py = 0;
  Window child;
  XTranslateCoordinates(screen.d, palette, DefaultRootWindow(screen.d), 4 * 240 / 7 + 17, 17, &px, &py, &child);
  ASSERT_EQ(xdotool({"mousemove", "--sync", std::to_string(px), std::to_string(py), "click", "1"}), 0);
  clickPartOfWindowTitled(editorTitle, kTextureUpdate, 10);
  EXPECT_EQ(screen.title(editor).find(name), std::string::npos) << screen.title(editor);

  EXPECT_EQ(screen.title(material).find(name), std::string::npos) << screen.title(material);
  // Closed and opened again, the Material Editor names it no more either.
  ASSERT_TRUE(closeWindowTitled("Material", 30));
  ASSERT_TRUE(within(30, [&] { return screen.titled("Material") == 0; }));
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+m", 60));
  ASSERT_TRUE(within(60, [&] { return (material = screen.titled("Material")) != 0; }));
  EXPECT_EQ(screen.title(material).find(name), std::string::npos) << screen.title(material);
  EXPECT_EQ(infoText().find(name), std::string::npos) << "the information line";

  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+z", 60));  // Edit > Undo
  ASSERT_TRUE(savedByCtrlS(scene)) << "not saved";
  std::string saved = sceneText(scene);
  EXPECT_NE(saved.find("DEF " + name + " "), std::string::npos) << saved;
  EXPECT_EQ(saved.find("brick"), std::string::npos) << saved;
  expectNoFatalError();
}

// The WWW Inline window's file browser: its selection field, the box that
// holds it (Ok at its lower left corner) and its list of files.
struct InlineBrowser {
  Window selection = 0, box = 0, files = 0;
};

// Opens Model > WWW Inline... by its icon and finds its browser.
InlineBrowser openInlineBrowser(ScreenReader& screen) {
  InlineBrowser found;
  Window browser = 0;
  if (!clickPartOfWindowTitled(kMainTitle, kInlineIcon, 60) ||
      !within(60, [&] { return (browser = screen.titled("WWWInline")) != 0; }))
    return found;
  // The selection field is the lower of the two text fields as wide as the
  // browser less its margins (the filter is above); the two lists are the
  // tall windows wider than a scroll bar, the files' on the right.
  within(30, [&] {
    int filesX = -1;
    for (Window leaf : screen.leaves(browser)) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(screen.d, leaf, &a)) continue;
      if (a.width == 365 && a.height == 31 && a.y > 100) found.selection = leaf;
      int x = 0, y = 0;
      Window child;
      XTranslateCoordinates(screen.d, leaf, browser, 0, 0, &x, &y, &child);
      if (a.height > 150 && a.width > 40 && x > filesX) {
        found.files = leaf;
        filesX = x;
      }
    }
    return found.selection != 0 && found.files != 0;
  });
  Window rootWindow, *inside = nullptr;
  unsigned count = 0;
  if (found.selection && XQueryTree(screen.d, found.selection, &rootWindow, &found.box, &inside, &count) && inside)
    XFree(inside);
  XRaiseWindow(screen.d, browser);
  XSync(screen.d, False);
  return found;
}

// A click of button 1 at (x, y) in w; xdotool's status.
int clickIn(ScreenReader& screen, Window w, int x, int y) {
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(screen.d, w, DefaultRootWindow(screen.d), x, y, &rx, &ry, &child);
  return xdotool({"mousemove", "--sync", std::to_string(rx), std::to_string(ry), "click", "1"});
}

// The browser's Ok, at the lower left corner of its box.
int pressInlineOk(ScreenReader& screen, const InlineBrowser& browser) {
  XWindowAttributes boxSize;
  if (!XGetWindowAttributes(screen.d, browser.box, &boxSize)) return -1;
  return clickIn(screen, browser.box, 30, boxSize.height - 25);
}

// Model > WWW Inline..., a local file's path typed into the browser's
// selection field and its Ok: the inline object is made, as when the file is
// picked in the list, and the saved scene holds it.
TEST_F(TarvoProgram, AnInlineFileTypedIntoTheBrowserIsMadeAnObject) {
  writeUserFile("");
  std::string scene = emptyScene("inline.scene.iv");
  std::string chair = dir.write("Chair.wrl", "#VRML V1.0 ascii\nCube {}\n");
  start({scene});
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  InlineBrowser browser = openInlineBrowser(screen);
  ASSERT_NE(browser.box, 0u);
  ASSERT_EQ(clickIn(screen, browser.selection, 100, 15), 0);
  ASSERT_EQ(xdotool({"key", "ctrl+slash"}), 0);  // select all
  ASSERT_EQ(xdotool({"type", chair}), 0);
  ASSERT_EQ(pressInlineOk(screen, browser), 0);
  ASSERT_TRUE(within(30, [&] { return tvtest::readFile(dir.file("out")).find("Chair") != std::string::npos; }))
      << tvtest::readFile(dir.file("out"));
  ASSERT_TRUE(closeWindowTitled("WWWInline", 60));
  ASSERT_TRUE(savedByCtrlS(scene)) << "not saved";
  std::string saved = sceneText(scene);
  EXPECT_NE(saved.find("DEF Chair "), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"Chair.wrl\""), std::string::npos) << saved;
}

// The WWW Inline window opened in a project folder that holds no model but
// the scene, and closed (by its button's way, the window manager's, the
// same); a model saved into the folder since, and the window opened again:
// its file list lists the model without Filter. Picked there (the first
// file: capitals sort first) and Ok'd, the model is made an inline object.
// The folder is neither the current one nor the home folder.
TEST_F(TarvoProgram, TheInlineFileListShowsAModelSavedSinceItWasOpen) {
  writeUserFile("");
  std::string project = dir.file("project");
  ASSERT_EQ(mkdir(project.c_str(), 0755), 0);
  std::string scene = project + "/inline.scene.iv";
  tvtest::writeFile(scene, tvtest::readFile(emptyScene("empty.scene.iv")));
  start({scene});
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  ASSERT_NE(openInlineBrowser(screen).files, 0u);
  ASSERT_TRUE(closeWindowTitled("WWWInline", 60));
  ASSERT_TRUE(within(30, [&] { return screen.titled("WWWInline") == 0; }));
  tvtest::writeFile(project + "/Lamp.wrl", "#VRML V1.0 ascii\nCube {}\n");
  InlineBrowser browser = openInlineBrowser(screen);
  ASSERT_NE(browser.files, 0u);
  ASSERT_EQ(clickIn(screen, browser.files, 10, 10), 0);
  ASSERT_EQ(pressInlineOk(screen, browser), 0);
  EXPECT_TRUE(within(30, [&] { return tvtest::readFile(dir.file("out")).find("Lamp") != std::string::npos; }))
      << "the model saved since is not listed\n"
      << tvtest::readFile(dir.file("out"));
}

// A cube molded; the mold tool (a primitive of the Mold window's own) picked
// in the view, the Mold window closed by the window manager and the cube
// deleted. The next cube from the Primitives window is not named after the
// gone tool: the Material Editor, opened on it, names a cube. Deleted in
// turn, the editor names it no more, and a palette's material picked then
// changes nothing and records no step: Undo brings the cube back, grey.
TEST_F(TarvoProgram, ANewPrimitiveIsNotNamedAfterAnEndedMoldTool) {
  // The system's material palettes.
  ASSERT_EQ(symlink(tvtest::stagePath("subsystems").c_str(), (root + "/subsystems").c_str()), 0);
  writeUserFile("");
  // The personal palettes are there: no question about making them.
  for (const char* folder : {"/.Tarvo2.0/materials", "/.Tarvo2.0/textures"})
    mkdir((dir.file("home") + folder).c_str(), 0755);
  start({});
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  createCube();
  ASSERT_TRUE(closeWindowTitled("Primitives", 60));
  ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kMoldIcon, 60));
  ASSERT_TRUE(clickPartOfWindowTitled("Please confirm...", kConfirmFirst, 60));
  ASSERT_TRUE(within(60, [&] { return screen.titled("Mold") != 0; }));
  // The tool, a small yellow sphere, stands right of the cube at the view's
  // centre, half the view's height away: picked once it is drawn.
  Window view = screen.viewOf(kMainTitle);
  ASSERT_NE(view, 0u);
  XWindowAttributes size;
  ASSERT_TRUE(XGetWindowAttributes(screen.d, view, &size));
  const int toolX = size.width / 2 + size.height / 2, toolY = size.height / 2;
  ASSERT_TRUE(within(60, [&] {
    Picture shown = screen.picture(view);
    if (shown.width != size.width || shown.height != size.height) return false;
    unsigned long rgb = shown.pixels[(size_t)toolY * shown.width + toolX];
    return (rgb >> 16 & 0xff) > 120 && (rgb >> 8 & 0xff) > 120 && (rgb & 0xff) < 80;
  })) << "the tool is not drawn";
  ASSERT_EQ(clickIn(screen, view, toolX, toolY), 0);
  ASSERT_TRUE(within(30, [&] { return infoText().find("MoldTool") != std::string::npos; }))
      << "the tool was not picked";
  ASSERT_TRUE(closeWindowTitled("Mold", 60)) << err();
  ASSERT_TRUE(within(30, [&] { return screen.titled("Mold") == 0; }));
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+shift+x", 60));  // Edit > Delete
  createCube();
  ASSERT_TRUE(closeWindowTitled("Primitives", 60));
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+m", 60));  // Attribute > Material...
  Window material = 0;
  ASSERT_TRUE(within(60, [&] { return (material = screen.titled("MaterialEditor:  ")) != 0; })) << screen.titles();
  EXPECT_EQ(screen.title(material).rfind("MaterialEditor:  Cube", 0), 0u) << screen.title(material);

  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+shift+x", 60));  // Edit > Delete
  EXPECT_TRUE(within(30, [&] { return screen.title(material).find("Cube") == std::string::npos; }))
      << screen.title(material);
  // The first tile of the system palette, brass, once it is drawn; the
  // editor updates automatically, as it starts.
  const int tileX = 287, tileY = 316;
  auto tileShown = [&] {
    Picture shown = screen.picture(material);
    if (shown.width <= tileX || shown.height <= tileY) return false;
    unsigned long rgb = shown.pixels[(size_t)tileY * shown.width + tileX];
    return (rgb >> 16 & 0xff) > (rgb & 0xff) + 40;
  };
  XRaiseWindow(screen.d, material);
  ASSERT_TRUE(within(30, tileShown)) << "the palette is not drawn";
  ASSERT_EQ(clickIn(screen, material, tileX, tileY), 0);
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+z", 60));  // Edit > Undo
  // The cube stands at the view's centre again, in the grey it had: seen
  // right of the middle, over the main window.
  XRaiseWindow(screen.d, screen.titled(kMainTitle));
  const int cubeX = size.width / 2 + size.height / 4, cubeY = size.height / 2 + size.height / 8;
  unsigned long seen = 0;
  EXPECT_TRUE(within(30, [&] {
    Picture shown = screen.picture(view);
    if (shown.width != size.width || shown.height != size.height) return false;
    seen = shown.pixels[(size_t)cubeY * shown.width + cubeX];
    int r = seen >> 16 & 0xff, g = seen >> 8 & 0xff, b = seen & 0xff;
    return r > 60 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
  })) << "not the grey cube: " << std::hex << seen;
  expectNoFatalError();
}

// A Tarvo scene of `count` cubes: the first red at x = -1.2, the last yellow
// at x = 1.2, each of side 1, the others small blue cubes on a wall behind
// them. The colours are emitted, so that light does not change them.
std::string cubesScene(tvtest::ScratchDir& dir, int count) {
  auto cube = [](const std::string& name, float x, float y, float z, float side, const char* colour) {
    char text[512];
    snprintf(text, sizeof text,
             "    DEF %s YqnTarvoKit { transform Transform { translation %g %g %g }\n"
             "      appearance AppearanceKit { material Material { diffuseColor 0 0 0 emissiveColor %s } }\n"
             "      shape Cube { width %g height %g depth %g } }\n",
             name.c_str(), x, y, z, colour, side, side, side);
    return std::string(text);
  };
  std::string objects = cube("First", -1.2f, 0, 0, 1, "1 0 0");
  for (int i = 1; i + 1 < count; i++)
    objects += cube("Small" + std::to_string(i), -6 + 0.3f * (i % 40), -3 + 0.3f * (i / 40 % 20), -8 - 0.3f * (i / 800),
                    0.1f, "0 0 1");
  objects += cube("Other", 1.2f, 0, 0, 1, "1 1 0");
  return dir.write("cubes.scene.iv",
                   "#Inventor V2.1 ascii\nDEF Tarvo_Scene_Tarvo Separator {\n"
                   "  DEF Tarvo_Controller Switch { whichChild -3 }\n"
                   "  DEF Tarvo_Viewer Switch {}\n"
                   "  DEF Tarvo_Environment Switch { whichChild -3 }\n"
                   "  DEF Tarvo_Lights Switch { whichChild -3 }\n"
                   "  DEF Tarvo_Photoreal Switch { whichChild -3 }\n"
                   "  DEF Tarvo_Objects Switch { whichChild -3\n" +
                       objects + "  }\n}\n");
}

// The centre of the pixels of one colour in a picture, and how many there are.
struct Blob {
  double x = 0, y = 0;
  long pixels = 0;
};

Blob blobOf(const Picture& picture, bool (*colour)(unsigned long)) {
  Blob blob;
  for (int y = 0; y < picture.height; y++)
    for (int x = 0; x < picture.width; x++)
      if (colour(picture.pixels[(size_t)y * picture.width + x])) {
        blob.x += x;
        blob.y += y;
        blob.pixels++;
      }
  if (blob.pixels) {
    blob.x /= blob.pixels;
    blob.y /= blob.pixels;
  }
  return blob;
}

bool isRed(unsigned long p) { return (p >> 16 & 0xff) > 200 && (p >> 8 & 0xff) < 60 && (p & 0xff) < 60; }
bool isYellow(unsigned long p) { return (p >> 16 & 0xff) > 200 && (p >> 8 & 0xff) > 200 && (p & 0xff) < 60; }

double distance(const Blob& a, const Blob& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A press on the view at (x, y), four steps of ten pixels to the right and
// the release, as a user drags. The steps do not wait for the pointer: a
// program that ends meanwhile would leave them waiting.
bool dragRight(ScreenReader& screen, Window view, double x, double y) {
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(screen.d, view, DefaultRootWindow(screen.d), int(x + 0.5), int(y + 0.5), &rx, &ry, &child);
  std::vector<std::string> steps = {"mousemove", "--sync", std::to_string(rx), std::to_string(ry), "mousedown", "1"};
  for (int step = 1; step <= 4; step++)
    for (const std::string& word : {std::string("mousemove"), std::to_string(rx + 10 * step), std::to_string(ry)})
      steps.push_back(word);
  steps.push_back("mouseup");
  steps.push_back("1");
  return xdotool(steps) == 0;
}

// The main view picks (not viewing: the user's arrow) and draws no grid.
const char kPickingView[] = "*MainViewer.string:               \"Examiner,vDHgsar\"\n";

class SelectAllDrag : public TarvoProgram, public ::testing::WithParamInterface<int> {};

// Whether the program started last still runs.
bool runs(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// Edit > Select All, then a drag by the handles of the first object and, after
// Undo, by those of another: the objects move together, Undo takes them back
// where they were, and Tarvo goes on.
TEST_P(SelectAllDrag, EveryObjectDragsTogetherAndUndoes) {
  writeUserFile(kPickingView);
  std::string scene = cubesScene(dir, GetParam());
  start({scene});
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  Window view = screen.viewOf(kMainTitle);
  ASSERT_NE(view, 0u);
  // The cubes drawn, then selected: each shows its handles, over some of its colour.
  Picture before;
  ASSERT_TRUE(within(120, [&] { return blobOf(before = settledPicture(screen, view), isRed).pixels > 500; }))
      << err();
  const long unselected = blobOf(before, isRed).pixels;
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+a", 60));  // Edit > Select All
  ASSERT_TRUE(within(120, [&] { return blobOf(before = settledPicture(screen, view), isRed).pixels < unselected; }))
      << "no handles";
  const Blob first = blobOf(before, isRed), other = blobOf(before, isYellow);
  ASSERT_GT(first.pixels, 500);
  ASSERT_GT(other.pixels, 500);
  for (bool (*dragged)(unsigned long) : {isRed, isYellow}) {
    SCOPED_TRACE(dragged == isRed ? "the first object" : "another object");
    Blob at = blobOf(before, dragged);
    XRaiseWindow(screen.d, screen.titled(kMainTitle));
    XSync(screen.d, False);
    ASSERT_TRUE(dragRight(screen, view, at.x, at.y));
    Picture moved;
    bool movedBoth = within(120, [&] {
      moved = settledPicture(screen, view);
      return !runs(started) || (blobOf(moved, isRed).x > first.x + 15 && blobOf(moved, isYellow).x > other.x + 15);
    });
    ASSERT_TRUE(runs(started)) << "Tarvo ended\n" << err();
    EXPECT_TRUE(movedBoth) << "moved by " << blobOf(moved, isRed).x - first.x << " and "
                           << blobOf(moved, isYellow).x - other.x;
    ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+z", 60));  // Edit > Undo
    Picture back;
    EXPECT_TRUE(within(120, [&] {
      back = settledPicture(screen, view);
      return distance(blobOf(back, isRed), first) < 1 && distance(blobOf(back, isYellow), other) < 1;
    })) << "back by " << distance(blobOf(back, isRed), first) << " and " << distance(blobOf(back, isYellow), other);
    ASSERT_TRUE(runs(started)) << "Tarvo ended\n" << err();
  }
  expectNoFatalError();
}

INSTANTIATE_TEST_SUITE_P(Objects, SelectAllDrag, ::testing::Values(2, 3, 2000));

// A plain Inventor file of three cubes, converted (Ok to the question), Edit >
// Select All and a drag of the middle cube: it moves, and Undo takes it back.
TEST_F(TarvoProgram, AConvertedSceneDragsAfterSelectAll) {
  writeUserFile(kPickingView);
  std::string three = dir.write("three.iv",
                                "#Inventor V2.1 ascii\nSeparator {\n"
                                "  Separator { Translation { translation -3 0 0 } Cube {} }\n"
                                "  Separator { Translation { translation 0 0 0 } Cube {} }\n"
                                "  Separator { Translation { translation 3 0 0 } Cube {} }\n}\n");
  start({three});
  ASSERT_TRUE(clickPartOfWindowTitled("Please confirm...", kConfirmFirst, 60)) << err();
  ASSERT_TRUE(waitForStartUp()) << err();
  ScreenReader screen;
  ASSERT_NE(screen.d, nullptr);
  Window view = screen.viewOf(kMainTitle);
  ASSERT_NE(view, 0u);
  // The three cubes drawn, lit grey, then selected.
  Picture unselected;
  ASSERT_TRUE(within(120, [&] {
    unselected = settledPicture(screen, view);
    return std::count_if(unselected.pixels.begin(), unselected.pixels.end(), [](unsigned long p) {
             return (p & 0xff) > 60 && (p & 0xff) == (p >> 8 & 0xff) && (p & 0xff) == (p >> 16 & 0xff);
           }) > 2000;
  })) << err();
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+a", 60));  // Edit > Select All
  Picture before;
  ASSERT_TRUE(within(120, [&] { return differing(before = settledPicture(screen, view), unselected) > 0.001; }))
      << "no handles";
  XRaiseWindow(screen.d, screen.titled(kMainTitle));
  XSync(screen.d, False);
  ASSERT_TRUE(dragRight(screen, view, before.width / 2, before.height / 2));
  Picture moved;
  bool changed = within(120, [&] {
    moved = settledPicture(screen, view);
    return !runs(started) || differing(moved, before) > 0.01;
  });
  ASSERT_TRUE(runs(started)) << "Tarvo ended\n" << err();
  EXPECT_TRUE(changed) << "the cube did not move";
  ASSERT_TRUE(keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+z", 60));  // Edit > Undo
  EXPECT_TRUE(within(120, [&] { return differing(settledPicture(screen, view), before) < 0.002; }));
  EXPECT_TRUE(runs(started)) << "Tarvo ended";
  expectNoFatalError();
}

}  // namespace
