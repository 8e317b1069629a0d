// The clipboard window and the drop pockets in the running modeller: what
// Copy puts on the display's clipboard shows there while the window is open,
// Import's preview of an Inventor file shows its scene there, and files
// dropped on a view load or become its background.
#include <gtest/gtest.h>

#include <algorithm>
#include <Inventor/SoLists.h>
#include <Inventor/nodes/SoSelection.h>
#include <X11/Shell.h>
#include <Xm/DrawingA.h>
#include <Xm/Xm.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "YqcCommands.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YqmProjectMgr.h"
#include "YqmMainWindow.h"
#include "YqxClipboard.h"
#include "YqxDesktop.h"
#include "sgwidgets/SgDropPocket.h"
#include "tvtest/DragOnto.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "YqxViewer.h"
#include "ViewPointer.h"
#include "tv_process.h"

using namespace scenetest;

namespace {

class ClipboardWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override { newScene(); }
  static int shown() {
    SoSelection* scene = YQM_MAIN.clipboard->getScene();
    return scene && YqcClipboardGetDialog() ? scene->getNumChildren() : -1;
  }
  static std::string firstShownName() {
    SoSelection* scene = YQM_MAIN.clipboard->getScene();
    if (!scene || scene->getNumChildren() == 0) return "";
    return scene->getChild(0)->getName().getString();
  }
};

TEST_F(ClipboardWindow, CopiesShowOnlyWhileTheWindowIsOpen) {
  addObject("Vase");
  addObject("Bowl", 2);
  manager()->selectObj("Vase");
  YqcCopy(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcClipboardGetDialog(), nullptr) << "a copy does not open the window";

  press(XtNameToWidget(YQM_MAIN.shell, "*showClipboard"));
  ASSERT_NE(YqcClipboardGetDialog(), nullptr);
  YqxViewer* viewer = YQM_MAIN.clipboard->getViewer();
  EXPECT_EQ(viewer->getSize(), SbVec2s(440, 314));
  char* title = nullptr;
  XtVaGetValues(YqcClipboardGetDialog(), XtNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Tarvo Clipboard");
  ASSERT_TRUE(waitFor([] { return shown() > 0; }));
  EXPECT_EQ(YQM_MAIN.clipboard->getScene()->getNumSelected(), shown()) << "all shown selected";

  manager()->deselectAll();
  manager()->selectObj("Bowl");
  // The pending events run between the selection and Copy, as they do
  // between a user's two actions (the selection's message leaves them).
  YqmXt::flushEvents();
  YqcCopy(nullptr, nullptr, nullptr);
  EXPECT_TRUE(waitFor([] { return firstShownName().find("Bowl") != std::string::npos; }))
      << firstShownName();

  // Showing it again reuses the window.
  YqcShowClipboard(nullptr, nullptr, nullptr);
  EXPECT_EQ(YQM_MAIN.clipboard->getViewer(), viewer);
}

TEST_F(ClipboardWindow, PreviewOfAnInventorFileShowsItsScene) {
  std::string file = scratch->write("pot.iv", "#Inventor V2.1 ascii\nDEF Pot Cone {}\n");
  ASSERT_EQ(manager()->previewFile(file.c_str()), 1);
  ASSERT_NE(YqcClipboardGetDialog(), nullptr);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(manager()->getObj("Pot"), nullptr) << "the project keeps its objects";
}

// A second modeller on the same display: started with a scene file, it
// selects everything and copies (its own Ctrl+A and Ctrl+C, pressed for
// real); this one's window then pastes and draws what it holds.
TEST_F(ClipboardWindow, ACopyFromASecondTarvoShows) {
  // A scene of this modeller's own, so that opening it asks nothing.
  addObject("Crate", 0, 2);
  std::string scene = scratch->file("crate.scene.iv");
  ASSERT_EQ(manager()->saveSceneFile(scene.c_str(), 0, 1, 0), 1);
  newScene();
  // The clipboard starts as this one's.
  addObject("Jug");
  manager()->selectObj("Jug");
  YqcCopy(nullptr, nullptr, nullptr);
  std::string home = scratch->file("second-home");
  mkdir(home.c_str(), 0755);
  mkdir((home + "/.Tarvo2.0").c_str(), 0755);
  // Its information lines on standard output: the last one of start-up
  // says that no window settings were found.
  scratch->write("second-home/.Tarvo2.0/Tarvo2rc", "*Info.type: 3\n");
  std::vector<std::string> env;
  for (char** e = environ; *e; e++)
    if (strncmp(*e, "HOME=", 5) != 0) env.push_back(*e);
  env.push_back("HOME=" + home);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::string program = root + "/bin/Tarvo", out = scratch->file("second.out");
  const char* argv[] = {program.c_str(), scene.c_str(), nullptr};
  int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  tvproc::Spawn how;
  how.stdoutFd = how.stderrFd = outFd;
  how.environment = envp.data();
  how.folder = scratch->path().c_str();
  pid_t second = -1;
  ASSERT_EQ(tvproc::start(argv, how, &second), 0);
  close(outFd);
  struct Stop {
    pid_t pid;
    ~Stop() {
      kill(pid, SIGKILL);
      tvproc::wait(pid);
    }
  } stop{second};
  ASSERT_TRUE(waitFor([&] {
    return tvtest::readFile(out).find("No user defaults found") != std::string::npos;
  }, 60000)) << tvtest::readFile(out);

  Display* dpy = XtDisplay(YQM_MAIN.shell);
  Window ours = XtWindow(YQM_MAIN.shell), theirs = 0;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && !theirs; i++) {
    char* title = nullptr;
    if (children[i] != ours && XFetchName(dpy, children[i], &title) && title &&
        strncmp(title, "Tarvo  2.0:", 11) == 0)
      theirs = children[i];
    if (title) XFree(title);
  }
  if (children) XFree(children);
  ASSERT_NE(theirs, 0u) << "the second main window";
  XRaiseWindow(dpy, theirs);
  XSetInputFocus(dpy, theirs, RevertToParent, CurrentTime);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(dpy, theirs, DefaultRootWindow(dpy), 20, 20, &x, &y, &child);
  XSync(dpy, False);
  ASSERT_EQ(xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)}), 0);
  // This one, which copied last, hears that it no longer owns the
  // clipboard (its own handler runs after the toolkit's).
  static bool lost;
  lost = false;
  XtEventHandler hear = [](Widget, XtPointer, XEvent* e, Boolean*) {
    lost = lost || e->type == SelectionClear;
  };
  XtAddEventHandler(YQM_MAIN.shell, NoEventMask, True, hear, nullptr);
  ASSERT_EQ(xdo({"key", "ctrl+a", "ctrl+c"}), 0);
  bool heard = waitFor([] { return lost; });
  XtRemoveEventHandler(YQM_MAIN.shell, NoEventMask, True, hear, nullptr);
  ASSERT_TRUE(heard) << "the second modeller took the clipboard";

  YqcShowClipboard(nullptr, nullptr, nullptr);
  ASSERT_TRUE(waitFor([] { return firstShownName().find("Crate") != std::string::npos; }))
      << "pasted from the second modeller: " << firstShownName();
  EXPECT_EQ(shown(), 1) << "what the clipboard holds replaces what was shown";
  SoXtViewer* viewer = YQM_MAIN.clipboard->getViewer()->getToolkitViewer();
  viewer->render();
  Widget area = viewer->getNormalWidget();
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  XImage* image = XGetImage(dpy, XtWindow(area), 0, 0, w, h, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  unsigned long background = XGetPixel(image, 0, 0);
  int drawn = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) drawn += XGetPixel(image, i, j) != background;
  XDestroyImage(image);
  EXPECT_GT(drawn, w * h / 20) << "the crate covers part of the window";
  EXPECT_EQ(waitpid(second, nullptr, WNOHANG), 0) << "the copying program still runs";
}

}  // namespace

namespace {

using namespace scenetest;

class Drops : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override {
    newScene();
    XRaiseWindow(XtDisplay(YQM_MAIN.shell), XtWindow(YQM_MAIN.shell));
  }
  static Widget view() { return YQM_MAIN.mainWindow->getViewer()->getDrawArea(); }
  // Drags the offers onto the middle of the widget from another X client,
  // through the Motif drop protocol; answers the drag source's status.
  static int drag(Widget onto, const std::vector<tvtest::DragOffer>& offers) {
    tvtest::DragResult result = tvtest::dragOnto(app, onto, offers);
    EXPECT_NE(result.status, -1) << result.errors;
    return result.status;
  }
};

TEST_F(Drops, SceneFilesLoadAndImagesBecomeTheBackground) {
  std::string file = scratch->write("drop me.iv", "#Inventor V2.1 ascii\nDEF Dropped Cube {}\n");
  std::string encoded = std::string(file).replace(file.find(' '), 1, "%20");
  EXPECT_EQ(drag(view(), {{"text/uri-list", "# a comment line\r\nfile://localhost" + encoded + "\r\n"}}), 0);
  EXPECT_NE(manager()->getObj("Dropped"), nullptr);

  std::string image = tvtest::fixturePath("sgi/hopper.rgb");
  EXPECT_EQ(drag(view(), {{"text/uri-list", "file://" + image + "\r\n"}}), 0);
  EXPECT_STREQ(YQM_MAIN.mainWindow->getViewer()->getImageName(), image.c_str());

  // Other hosts and schemes are refused, and the drag source hears so; a
  // plain FILE_NAME is taken.
  std::string other = scratch->write("other.iv", "#Inventor V2.1 ascii\nDEF Elsewhere Cone {}\n");
  EXPECT_EQ(drag(view(), {{"text/uri-list", "file://otherhost.example" + other + "\r\nhttp://example.org/x.iv\r\n"}}),
            1);
  EXPECT_EQ(manager()->getObj("Elsewhere"), nullptr);
  EXPECT_EQ(drag(view(), {{"FILE_NAME", other, "STRING"}}), 0);
  EXPECT_NE(manager()->getObj("Elsewhere"), nullptr);
}

TEST_F(Drops, ARealDropGivesTheDropTypeOfTheFile) {
  // A pocket of the modeller's own on a window of its own, recording what
  // the view's pocket would be given.
  static std::vector<std::pair<std::string, int>> given;
  given.clear();
  Widget shell = XtVaAppCreateShell("dropTypes", "DropTypes", topLevelShellWidgetClass, XtDisplay(YQM_MAIN.shell),
                                    XmNx, 600, XmNy, 500, nullptr);
  Widget area = XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, shell, XmNwidth, 200, XmNheight, 200,
                                        nullptr);
  YqxDesktop::createDropPocket("typesDrop", area,
                               [](void*, const char* file, int type) { given.push_back({file, type}); }, nullptr, 1,
                               1);
  XtRealizeWidget(shell);
  ASSERT_TRUE(waitFor([&] {
    XWindowAttributes a;
    return XGetWindowAttributes(XtDisplay(area), XtWindow(area), &a) && a.map_state == IsViewable;
  }));
  mkdir(scratch->file("a folder").c_str(), 0755);
  struct Case {
    std::string file;
    int type;
  } cases[] = {
      {scratch->file("a folder"), 2},
      {scratch->write("blob.bin", std::string("\x7f\x01\x02\x03", 4)), 8},
      {scratch->write("cone.iv", "#Inventor V2.1 ascii\nCone {}\n"), 0},
      {tvtest::fixturePath("sgi/hopper.rgb"), 1},
  };
  for (const Case& c : cases) {
    given.clear();
    EXPECT_EQ(drag(area, {{"FILE_NAME", c.file}}), 0) << c.file;
    EXPECT_EQ(given, (std::vector<std::pair<std::string, int>>{{c.file, c.type}}));
  }
  // A pocket goes with its widget: nothing reaches its owner afterwards,
  // whatever widget comes to the same address.
  XtDestroyWidget(shell);
  given.clear();
  sg::deliverDrop(area, "FILE_NAME", cases[0].file.c_str(), cases[0].file.size());
  EXPECT_TRUE(given.empty());
}

// Names of any bytes and length come through a drop whole, with their type.
TEST_F(Drops, PathsOfAnyBytesKeepTheirDropType) {
  static std::vector<std::pair<std::string, int>> given;
  given.clear();
  Widget shell = XtVaAppCreateShell("oddNames", "OddNames", topLevelShellWidgetClass, XtDisplay(YQM_MAIN.shell),
                                    nullptr);
  Widget area = XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, shell, XmNwidth, 20, XmNheight, 20,
                                        nullptr);
  YqxDesktop::createDropPocket("oddDrop", area,
                               [](void*, const char* file, int type) { given.push_back({file, type}); }, nullptr, 1,
                               1);
  // A folder path of about 4,000 characters.
  std::string deep = scratch->path();
  while (deep.size() + 201 < 3750) {
    deep += "/" + std::string(200, 'd');
    mkdir(deep.c_str(), 0755);
  }
  size_t last = std::min<size_t>(250, 4000 - deep.size() - 4);
  const std::string scene = "#Inventor V2.1 ascii\nCone {}\n";
  std::string quotedTabs;
  for (int i = 0; i < 120; i++) quotedTabs += "\"\t";
  std::vector<std::string> files = {
      scratch->write("quote\"" + std::string(200, '\t') + "tabs.iv", scene),
      scratch->write(quotedTabs + ".iv", scene),
      scratch->write("new\nline \"$(touch owned)\" `x` \\.iv", scene),
      deep + "/" + std::string(last, 'n') + ".iv",
  };
  tvtest::writeFile(files.back(), scene);
  ASSERT_GE(files.back().size(), 3800u);
  for (const std::string& file : files) {
    given.clear();
    sg::deliverDrop(area, "FILE_NAME", file.c_str(), file.size());
    EXPECT_EQ(given, (std::vector<std::pair<std::string, int>>{{file, 0}})) << file.size();
  }
  EXPECT_FALSE(tvtest::fileExists(scratch->file("owned")));
  // Type words of many words in a quote, as a hand-made drop may give.
  std::string words = "File \"/a" + quotedTabs + quotedTabs + "\" Type:Inventor";
  EXPECT_EQ(YqxDesktop::dropType(words.c_str()), 0);
  words = "File \"/a\"" + std::string(2000, '\t') + "\" Type:Inventor";
  EXPECT_EQ(YqxDesktop::dropType(words.c_str()), 0);
  words = "File \"/a\" " + std::string(900, 'x') + std::string(200, '\t') + "x Type:SGIImage";
  EXPECT_EQ(YqxDesktop::dropType(words.c_str()), 1);
  EXPECT_EQ(YqxDesktop::dropType("File Type:Inventor"), 8);
  XtDestroyWidget(shell);
}

TEST_F(Drops, FileTypesGiveTheDropTypesOfTheTable) {
  mkdir(scratch->file("folder").c_str(), 0755);
  mkdir(scratch->file("house.tarvo").c_str(), 0755);
  struct Case {
    std::string path;
    int drop;
  } cases[] = {
      {scratch->file("folder"), 2},
      {scratch->file("house.tarvo"), 0},
      {scratch->write("cone.iv", "#Inventor V2.1 ascii\nCone {}\n"), 0},
      {tvtest::fixturePath("sgi/hopper.rgb"), 1},
      {scratch->write("page.html", "<html></html>\n"), 3},
      {scratch->write("tone.aifc", std::string("FORM\0\0\0\4AIFC", 12)), 4},
      {scratch->write("run.sh", "#!/bin/sh\necho\n"), 7},
      {scratch->write("notes.txt", "plain words\n"), 7},
      {scratch->write("blob.bin", std::string("\x7f\x01\x02\x03", 4)), 8},
      {scratch->file("missing"), 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(YqxDesktop::dropType(sg::typeWords(c.path.c_str()).c_str()), c.drop) << c.path;
  EXPECT_EQ(YqxDesktop::dropType(nullptr), 8);
  EXPECT_EQ(YqxDesktop::dropType("# File \"x\" Type:Inventor"), 8);
  int refused = 0;
  EXPECT_EQ(sg::decodeUriList("file:///a%2Fb%20c\nfile:///bad%0\nfile:///nul%00x\n", &refused),
            (std::vector<std::string>{"/a/b c"}));
  EXPECT_EQ(refused, 2);
}

}  // namespace
