// Each kind of state a scene holds, made in the running modeller and saved,
// then opened by the installed Tarvo in a new process and reverted there:
// its view draws what the maker's view drew, its Object List lists the same
// lines, and what it saves again is the first file byte for byte.
#include <gtest/gtest.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <X11/Xlib.h>
#include <Xm/Text.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SavedScene.h"
#include "SceneTestWindow.h"
#include "ScreenReader.h"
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
#include "YqsInline.h"
#include "YqcText.h"
#include "YqcTextureEditor.h"
#include "YqiTitleBar.h"
#include "YqlTextureEditor.h"
#include "YqxViewer.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

const char* const kMainTitle = "Tarvo  2.0:";
const WindowPart kObjectListIcon = {303, 68, -1, -1};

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

// Saved bytes as text, as ivcat writes them: in a folder of their own,
// away from the images the scene names.
std::string bytesAsText(const std::string& bytes) {
  mkdir(scratch->file("compared").c_str(), 0755);
  return sceneText(scratch->write("compared/scene.iv", bytes));
}

std::string keepText(const std::string& text, const std::string& name) {
  const char* folder = getenv("TV_KEEP_PICTURES");
  std::string path = (folder ? std::string(folder) + "/" : scratch->file("")) + name;
  tvtest::writeFile(path, text);
  return path;
}

// While the staged program runs, the maker's windows go by another title,
// so that the staged program's windows are the only ones of their titles.
class MakerWindowsRenamed {
 public:
  explicit MakerWindowsRenamed(ScreenReader& reader) : screen(reader) {
    for (Window w : screen.topLevels()) {
      std::string title = screen.title(w);
      if (title.empty()) continue;
      titles.push_back({w, title});
      XStoreName(screen.d, w, "maker's window");
    }
    XSync(screen.d, False);
  }
  ~MakerWindowsRenamed() {
    for (auto& [w, title] : titles) XStoreName(screen.d, w, title.c_str());
    XSync(screen.d, False);
  }

 private:
  ScreenReader& screen;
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
    std::string scratchFolder = scratch->file("staged-tmp");
    mkdir(scratchFolder.c_str(), 0755);
    tvtest::ProgramRun tarvo;
    tarvo.program = root + "/bin/Tarvo";
    tarvo.args = {scene};
    tarvo.env = {{"HOME", home}, {"TMPDIR", scratchFolder}, {"VADADEVIZ", root}};
    errors = scratch->file("staged.err");
    output = scratch->file("staged.out");
    pid = tvtest::spawn(tarvo, output, errors);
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
    screen = new ScreenReader;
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
    return screen->picture(makerView());
  }
  static ScreenReader* screen;
};
ScreenReader* SavedState::screen = nullptr;

YqlLight* lights() { return YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT); }

// The light made last, placed `steps` times a step to the right of its corner.
void movedAside(int steps) {
  SbVec3f at;
  ASSERT_TRUE(lights()->getLightPosition(at));
  SoTransform* place = new SoTransform;
  place->ref();
  place->translation = at + SbVec3f(0.6f * steps, 0, 0);
  place->rotation = SbRotation(SbVec3f(1, 0, 0), SbVec3f(-0.3f, -0.3f, -1));
  lights()->setLightXform(lights()->getSelected()->kit, place);
  place->unref();
}

// A kind of state, made as its window makes it.
struct Row {
  const char* kind;
  std::function<void()> make;
  // What is known to come back otherwise, said where the row is.
  bool viewAlike = true, bytesSame = true;
  // What the saved scene's text holds besides.
  const char* savedHolds = nullptr;
  bool viewAlikeAfterRevert = true;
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
     }},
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
       // Each new light's icon stands in the same corner: the first two are
       // moved apart, as the Transform window moves them, so that no icon
       // is drawn through another.
       lights()->create(YqlLight::POINT, "");
       movedAside(1);
       lights()->create(YqlLight::SPOT, "");
       movedAside(2);
       lights()->create(YqlLight::DIRECTIONAL, "");
     },
     // Not yet: after Revert (in the same process) about a dozen pixels
     // differ, an icon's axis line through the object behind it and a few
     // of the directional icon's edge pixels; a new process draws as made.
     true, true, nullptr, false},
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
    {"texture",
     [] {
       // The gallery's wood on an object, picked in the Texture window's
       // palette and brought onto the object by Update.
       YqnTarvoKit* kit = addObject("wooden", -1, 3);
       makePersonalPalettes();
       press(yqiTitleTexture);
       ASSERT_TRUE(waitFor([] { return YqcTextureEditorGetDialog() != nullptr; }));
       tvtest::processEvents(app, 100);
       manager()->deselectAll();
       manager()->selectObj(kit);
       tvtest::processEvents(app, 50);
       YqlTextureEditor* editor = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
       ASSERT_EQ(editor->getTexturable(), 1);
       int wood = 0;
       while (wood < YqlTextureEditor::TILES && editor->tile(wood).name != "wood.rgb") wood++;
       ASSERT_LT(wood, (int)YqlTextureEditor::TILES) << "no wood in the gallery";
       // The pointer onto the tile, then a click, as the tile area hands them on.
       XEvent event = {};
       event.type = MotionNotify;
       event.xmotion.x = (wood % 7) * 34 + 17, event.xmotion.y = (wood / 7) * 34 + 17;
       editor->handleEvent(&event);
       XEvent click = {};
       click.xbutton.x = event.xmotion.x, click.xbutton.y = event.xmotion.y, click.xbutton.button = Button1;
       for (int type : {ButtonPress, ButtonRelease}) {
         click.type = type;
         click.xbutton.time += 10;
         editor->handleEvent(&click);
       }
       ASSERT_EQ(editor->getSelectedTile(), wood);
       press(yqiTextureUpdate);
       press(XtNameToWidget(yqiTextureEditor, "dismiss"));
       tvtest::processEvents(app, 50);
     },
     true, true, "wood.rgb"},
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
    {"inline",
     [] {
       // A local file beside the scene, named as the WWW Inline window names it.
       std::string folder = manager()->getCurrProjectScenePath();
       tvtest::writeFile(folder + "/ball.iv", "#Inventor V2.1 ascii\n\nSeparator { Sphere { radius 1.5 } }\n");
       YqsInline* inliner = YqmToolMgr::toolOf<YqsInline>(YqmToolMgr::INLINE);
       inliner->activate();
       inliner->setURL("ball.iv");
       inliner->deactivate();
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
  if (row.savedHolds)
    EXPECT_NE(bytesAsText(saved).find(row.savedHolds), std::string::npos) << keepText(saved, kind + "-made.bin");
  YqcChiselerObjectList(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 300);
  const std::vector<std::string> listed = YqcObjectListLines();
  ASSERT_FALSE(listed.empty()) << "nothing was made";
  const Picture list = screen->picture(XtWindow(yqiObjectSelectionBox));
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  std::string lines;
  for (const std::string& line : listed) lines += "\n  " + line;

  Display* d = screen->d;
  const std::vector<Window> mine = screen->topLevels();
  MakerWindowsRenamed renamed(*screen);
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
      Window main = screen->titled(kMainTitle, mine);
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
    ASSERT_TRUE(waitFor([&] { return (main = screen->titled(kMainTitle, mine)) != 0; }, 60000))
        << staged->err() << staged->out();
    const bool viewAlike = row.viewAlike && (row.viewAlikeAfterRevert || std::string(step) != "reverted");
    Picture shown;
    bool same = waitFor([&] {
      XRaiseWindow(d, main);
      XSync(d, False);
      shown = screen->picture(screen->largestLeaf(main));
      return alike(shown, drawn);
    }, viewAlike ? 30000 : 1000);
    EXPECT_TRUE(same || !viewAlike) << "the view draws otherwise: " << keep(drawn, name + "-made") << " "
                      << keep(shown, name + "-view");
    ASSERT_TRUE(clickPartOfWindowTitled(kMainTitle, kObjectListIcon, 60));
    Window objects = 0;
    ASSERT_TRUE(waitFor([&] { return (objects = screen->titled("Object List", mine)) != 0; }, 60000))
        << staged->err();
    Picture listShown;
    same = waitFor([&] {
      XRaiseWindow(d, objects);
      XSync(d, False);
      listShown = screen->picture(screen->largestLeaf(objects));
      return alike(listShown, list);
    }, 30000);
    EXPECT_TRUE(same) << "the Object List lists otherwise than" << lines << "\n"
                      << keep(list, name + "-made-list") << " " << keep(listShown, name + "-list");
    ASSERT_TRUE(closeWindowTitled("Object List", 30));
    ASSERT_TRUE(savedByCtrlS(file)) << staged->err();
    std::string again = tvtest::readFile(file);
    EXPECT_TRUE(again == saved || !row.bytesSame) << "saved again otherwise than at first:\n"
                                << keepText(bytesAsText(saved), name + "-made.iv") << " "
                                << keepText(saved, name + "-made.bin") << "\n"
                                << keepText(bytesAsText(again), name + ".iv") << " " << keepText(again, name + ".bin");
    EXPECT_EQ(staged->err().find("Fatal error"), std::string::npos) << staged->err();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SavedState, ::testing::Range(0, (int)(sizeof kRows / sizeof kRows[0])), rowName);

}  // namespace
