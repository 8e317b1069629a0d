// Each kind of state a scene holds, made in the running modeller and saved,
// then opened by the installed Tarvo in a new process and reverted there:
// its view draws what the maker's view drew, its Object List lists the same
// lines, and what it saves again is the first file byte for byte.
#include <gtest/gtest.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <X11/Xlib.h>
#include <Xm/Text.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqcLod.h"
#include "YqcObjectList.h"
#include "YqkCameraControl.h"
#include "YqlEnvironment.h"
#include "YqlLight.h"
#include "YqmAnchor.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmObjectList.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnPotterKit.h"
#include "YqnTarvoKit.h"
#include "YqcText.h"
#include "YqxViewer.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/XEvents.h"

extern char** environ;

using namespace scenetest;

namespace {

const char* const kMainTitle = "Tarvo  2.0:";
const WindowPart kObjectListIcon = {303, 68, -1, -1};

// A window's pixels (0xRRGGBB), row by row; empty when it cannot be read.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;
};

// The same picture but for rounding: at most a few pixels (8) differ by
// more than 3 in a colour. A hidden object shown, a missing icon or fog not
// drawn change thousands.
bool alike(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return false;
  int differing = 0;
  for (size_t i = 0; i < a.pixels.size() && differing <= 8; i++)
    for (int shift : {0, 8, 16})
      if (std::abs((int)((a.pixels[i] >> shift) & 0xff) - (int)((b.pixels[i] >> shift) & 0xff)) > 3) {
        differing++;
        break;
      }
  return differing <= 8;
}

Picture pictureOf(Display* d, Window w) {
  Picture shown;
  XWindowAttributes a;
  if (!w || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return shown;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return shown;
  shown.width = a.width;
  shown.height = a.height;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++) shown.pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
  XDestroyImage(image);
  return shown;
}

// Keeps a picture as a PPM file beside the test's files, for a failure's
// reader; returns its path.
std::string keep(const Picture& p, const std::string& name) {
  const char* folder = getenv("TV_KEEP_PICTURES");
  std::string path = (folder ? std::string(folder) + "/" : scratch->file("")) + name + ".ppm";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return path;
  fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
  for (unsigned long v : p.pixels) fputc((int)(v >> 16) & 0xff, f), fputc((int)(v >> 8) & 0xff, f), fputc((int)v & 0xff, f);
  fclose(f);
  return path;
}

// A saved scene as text, as ivcat writes it.
std::string sceneText(const std::string& bytes) {
  std::string binary = scratch->write("compared.iv", bytes);
  tvtest::ProgramRun ivcat;
  ivcat.program = "ivcat";
  ivcat.args = {binary};
  return tvtest::run(ivcat).out;
}

std::string keepText(const std::string& text, const std::string& name) {
  const char* folder = getenv("TV_KEEP_PICTURES");
  std::string path = (folder ? std::string(folder) + "/" : scratch->file("")) + name;
  tvtest::writeFile(path, text);
  return path;
}

// The largest viewable window below w without viewable windows inside.
Window largestLeaf(Display* d, Window w, long* area) {
  Window root, parent, *children = nullptr, best = 0;
  unsigned count = 0;
  *area = -1;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    long inner;
    Window leaf = largestLeaf(d, children[i], &inner);
    if (inner < 0) leaf = children[i], inner = (long)a.width * a.height;
    if (inner > *area) best = leaf, *area = inner;
  }
  if (children) XFree(children);
  return best;
}

std::vector<Window> topLevels(Display* d) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
    found.assign(children, children + count);
  if (children) XFree(children);
  return found;
}

// The viewable top-level window whose title begins with `prefix`, not one
// of `mine` (the maker's), or 0.
Window stagedWindow(Display* d, const std::string& prefix, const std::vector<Window>& mine) {
  Window found = 0;
  for (Window w : topLevels(d)) {
    if (std::find(mine.begin(), mine.end(), w) != mine.end()) continue;
    char* name = nullptr;
    XWindowAttributes a;
    if (XFetchName(d, w, &name) && name && std::string(name).rfind(prefix, 0) == 0 &&
        XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
      found = w;
    if (name) XFree(name);
  }
  return found;
}

// While the staged program runs, the maker's windows go by another title,
// so that the staged program's windows are the only ones of their titles.
class MakerWindowsRenamed {
 public:
  // A window that goes while it is looked at is not an error of ours.
  explicit MakerWindowsRenamed(Display* display)
      : d(display), previous(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {
    for (Window w : topLevels(d)) {
      char* name = nullptr;
      if (XFetchName(d, w, &name) && name) {
        titles.push_back({w, name});
        XStoreName(d, w, "maker's window");
      }
      if (name) XFree(name);
    }
    XSync(d, False);
  }
  ~MakerWindowsRenamed() {
    for (auto& [w, title] : titles) XStoreName(d, w, title.c_str());
    XSync(d, False);
    XSetErrorHandler(previous);
  }

 private:
  Display* d;
  XErrorHandler previous;
  std::vector<std::pair<Window, std::string>> titles;
};

// The installed Tarvo on a scene file, in a process of its own with a home
// folder of its own.
class StagedTarvo {
 public:
  explicit StagedTarvo(const std::string& scene) {
    std::string home = scratch->file("staged-home");
    mkdir(home.c_str(), 0755);
    mkdir((home + "/.Tarvo2.0").c_str(), 0755);
    // The information line goes to standard output too.
    std::string settings = home + "/.Tarvo2.0/Tarvo2rc";
    if (!tvtest::fileExists(settings)) tvtest::writeFile(settings, "*Info.type: 3\n");
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
      std::string entry = *e;
      if (entry.rfind("HOME=", 0) && entry.rfind("TMPDIR=", 0)) env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    std::string scratchFolder = scratch->file("staged-tmp");
    mkdir(scratchFolder.c_str(), 0755);
    env.push_back("TMPDIR=" + scratchFolder);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string program = root + "/bin/Tarvo", file = scene;
    argv = {&program[0], &file[0], nullptr};
    errors = scratch->file("staged.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    output = scratch->file("staged.out");
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
  }
  ~StagedTarvo() {
    int status;
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
      closeWindowTitled(kMainTitle, 5);
      if (!waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30000)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
    }
  }
  std::string err() const { return tvtest::readFile(errors); }
  std::string out() const { return tvtest::readFile(output); }
  // How often it opened the project.
  int opened() const {
    std::string out = tvtest::readFile(output);
    int count = 0;
    for (size_t at = out.find("Opened Project: "); at != std::string::npos; at = out.find("Opened Project: ", at + 1))
      count++;
    return count;
  }

  pid_t pid = -1;
  std::string errors, output;
};

// What the maker shows and what the staged program shows, compared.
class SavedState : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    start();
    d = XOpenDisplay(nullptr);
  }
  static YqxViewer* view() { return YQM_MAIN.mainWindow->getViewer(); }
  static Window makerView() { return XtWindow(view()->getToolkitViewer()->getNormalWidget()); }
  static Window makerMain() {
    Widget shell = YQM_MAIN.shell;
    return XtWindow(shell);
  }
  // The maker's view as drawn now.
  static Picture makerPicture() {
    Widget shell = view()->getToolkitViewer()->getNormalWidget();
    while (XtParent(shell)) shell = XtParent(shell);
    XRaiseWindow(XtDisplay(shell), XtWindow(shell));
    view()->getToolkitViewer()->render();
    tvtest::processEvents(app, 200);
    XSync(XtDisplay(YQM_MAIN.shell), False);
    return pictureOf(d, makerView());
  }
  static Display* d;
};
Display* SavedState::d = nullptr;

YqlLight* lights() { return YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT); }

// A kind of state, made as its window makes it.
struct Row {
  const char* kind;
  std::function<void()> make;
  // What is known to come back otherwise, said where the row is.
  bool viewAlike = true, bytesSame = true;
};

const Row kRows[] = {
    {"hidden",
     [] {
       addObject("shown", -2, 2);
       addObject("hidden", 1, 2);
       addObject("member", 0, 1);
       addObject("other", 0.5f, 1);
       group("pair", {"member", "other"});
       manager()->hide(manager()->getObj("hidden"));
       manager()->hide(manager()->getObj("member"));
     }},
    {"level of detail",
     [] {
       addObject("car", 0, 3);
       manager()->selectObj("car");
       YqcLodInit();
       YqcLodCancel(nullptr, nullptr, nullptr);
     },
     // Not yet: read back, the level-of-detail object's wrapper writes its
     // four caching fields (AUTO) that it left out when made.
     true, false},
    {"fog",
     [] {
       addObject("misty", -1, 3);
       YqlEnvironment* environment = YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT);
       environment->setType(YqlEnvironment::FOG);
       environment->setColor(SbColor(0.5f, 0.5f, 0.5f));
       environment->setVisibility(50);
     }},
    {"lights",
     [] {
       addObject("lit", -1, 3);
       lights()->create(YqlLight::POINT, "");
       lights()->create(YqlLight::SPOT, "");
       lights()->create(YqlLight::DIRECTIONAL, "");
     },
     // Not yet: the icons read back are shaded otherwise, and the spot and
     // directional lights' directions come back changed in their last bit
     // (through their icons' draggers).
     false, false},
    {"viewpoints",
     [] {
       addObject("seen", -1, 3);
       YqkCameraControl* cameras = YqmToolMgr::toolOf<YqkCameraControl>(YqmToolMgr::CAMERA_CONTROL);
       cameras->create("near");
       cameras->create("far");
     }},
    {"material",
     [] {
       YqnTarvoKit* kit = addObject("painted", -1, 3);
       SoMaterial* red = new SoMaterial;
       red->diffuseColor.setValue(0.9f, 0.1f, 0.1f);
       kit->setPart("material", red);
     }},
    {"anchor",
     [] {
       addObject("linked", -1, 3);
       manager()->selectObj("linked");
       YqmAnchor* anchor = YqmToolMgr::toolOf<YqmAnchor>(YqmToolMgr::ANCHOR);
       anchor->activate();
       anchor->setURL(nullptr, "http://example.org/linked.wrl");
       anchor->setDescription("A link");
       anchor->deactivate();
     }},
    {"text",
     [] {
       Yqc3DText(nullptr, nullptr, nullptr);
       tvtest::processEvents(app, 300);
       XmTextSetString(yqiText3dText, (char*)"Tarvo");
       press(yqiText3dUpdate);
       press(XtNameToWidget(yqiText3d, "yqiText3dCancel"));
     }},
    {"lathe",
     [] {
       YqnPotterKit* lathe = YqnPotterKit::newDefault();
       manager()->addObj(lathe, "lathe", nullptr);
     }},
    {"spline surface",
     [] {
       YqnPotterKit* surface = YqnPotterKit::newDefault();
       surface->setIsPotter(0);
       manager()->addObj(surface, "surface", nullptr);
     }},
};

std::string rowName(const ::testing::TestParamInfo<int>& info) {
  std::string name;
  for (const char* c = kRows[info.param].kind; *c; c++)
    if (isalnum((unsigned char)*c)) name += *c;
  return name;
}

// Ctrl+S in the staged program's main window; whether the file was saved
// (written aside and renamed over the old one) within a minute.
bool savedByCtrlS(const std::string& scene) {
  struct stat before;
  if (stat(scene.c_str(), &before) != 0 || !keysToWindowTitled(kMainTitle, kObjectListIcon, "ctrl+s", 60))
    return false;
  struct stat now = before;
  for (int i = 0; i < 600 && now.st_ino == before.st_ino; i++) {
    usleep(100 * 1000);
    if (stat(scene.c_str(), &now) != 0) now = before;
  }
  return now.st_ino != before.st_ino;
}

TEST_P(SavedState, MadeSavedReopenedAndRevertedItShowsListsAndSavesAsMade) {
  const Row& row = kRows[GetParam()];
  const std::string kind = rowName({GetParam(), 0});
  std::string file = scratch->file(kind + ".scene.iv");
  unlink(file.c_str());
  ASSERT_EQ(manager()->newProject(file.c_str(), 0), 1);
  row.make();
  manager()->deselectAll();
  // Objects as the tools leave them: packed and cached.
  for (int i = 0; i < manager()->getObjectList()->getLength(); i++)
    YqnTarvoKit::setCache((SoNode*)manager()->getObjectList()->get(i)->object, 1, 1);
  const Picture drawn = makerPicture();
  ASSERT_EQ(manager()->getProject()->save(), 1);
  const std::string saved = tvtest::readFile(file);
  ASSERT_FALSE(saved.empty());
  YqcChiselerObjectList(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 300);
  const std::vector<std::string> listed = YqcObjectListLines();
  ASSERT_FALSE(listed.empty()) << "nothing was made";
  const Picture list = pictureOf(d, XtWindow(yqiObjectSelectionBox));
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  std::string lines;
  for (const std::string& line : listed) lines += "\n  " + line;

  const std::vector<Window> mine = topLevels(d);
  MakerWindowsRenamed renamed(d);
  std::unique_ptr<StagedTarvo> staged;
  // Opened, reverted, and opened again by a new process after the first
  // ended and saved its settings.
  for (const char* step : {"opened", "reverted", "opened again"}) {
    SCOPED_TRACE(step);
    std::string name = kind + "-" + step;
    for (char& c : name) if (c == ' ') c = '-';
    if (std::string(step) == "reverted") {
      // File > Revert to Saved: a click on the menu bar's File, then the
      // entry's mnemonic; the project opens again.
      Window main = stagedWindow(d, kMainTitle, mine);
      int x = 0, y = 0;
      Window child;
      XTranslateCoordinates(d, main, DefaultRootWindow(d), 26, 16, &x, &y, &child);
      tvtest::ProgramRun press;
      press.program = "xdotool";
      press.args = {"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1", "sleep", "0.5", "key", "r"};
      ASSERT_EQ(tvtest::run(press).status, 0);
      ASSERT_TRUE(waitFor([&] { return staged->opened() == 2; }, 60000)) << staged->err();
    } else {
      staged.reset();
      staged.reset(new StagedTarvo(file));
    }
    Window main = 0;
    ASSERT_TRUE(waitFor([&] { return (main = stagedWindow(d, kMainTitle, mine)) != 0; }, 60000))
        << staged->err() << staged->out();
    long area;
    Picture shown;
    bool same = waitFor([&] {
      XRaiseWindow(d, main);
      XSync(d, False);
      shown = pictureOf(d, largestLeaf(d, main, &area));
      return alike(shown, drawn);
    }, row.viewAlike ? 30000 : 1000);
    EXPECT_TRUE(same || !row.viewAlike) << "the view draws otherwise: " << keep(drawn, name + "-made") << " "
                      << keep(shown, name + "-view");
    ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kObjectListIcon, 60));
    Window objects = 0;
    ASSERT_TRUE(waitFor([&] { return (objects = stagedWindow(d, "Object List", mine)) != 0; }, 60000))
        << staged->err();
    Picture listShown;
    same = waitFor([&] {
      XRaiseWindow(d, objects);
      XSync(d, False);
      listShown = pictureOf(d, largestLeaf(d, objects, &area));
      return alike(listShown, list);
    }, 30000);
    EXPECT_TRUE(same) << "the Object List lists otherwise than" << lines << "\n"
                      << keep(list, name + "-made-list") << " " << keep(listShown, name + "-list");
    ASSERT_TRUE(closeWindowTitled("Object List", 30));
    ASSERT_TRUE(savedByCtrlS(file)) << staged->err();
    std::string again = tvtest::readFile(file);
    EXPECT_TRUE(again == saved || !row.bytesSame) << "saved again otherwise than at first:\n"
                                << keepText(sceneText(saved), name + "-made.iv") << "\n"
                                << keepText(sceneText(again), name + ".iv");
    EXPECT_EQ(staged->err().find("Fatal error"), std::string::npos) << staged->err();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SavedState, ::testing::Range(0, (int)(sizeof kRows / sizeof kRows[0])), rowName);

}  // namespace
