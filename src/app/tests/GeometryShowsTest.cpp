// Tarvo from the staged installation opens a scene of Lines, lathe and
// spline-surface objects and draws them: the screen differs from the same
// program showing an empty scene. Saved again through Tarvo's own Save, the
// scene keeps every kit field, also as ivcat reads it.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KitFields.h"
#include "PrivateDisplay.h"
#include "TestInstallation.h"
#include "WindowClose.h"
#include "YqnLineSetKit.h"
#include "YqnPotterKit.h"
#include "YqnUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

class GeometryShows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    YqnUtil::init();
  }
  void SetUp() override {
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    mkdir(dir.file("home").c_str(), 0755);
    root = makeTestInstallation(dir.file("root"));
  }
  void TearDown() override { stop(); }

  // A project scene: the six switches, the objects in the last.
  std::string writeScene(const std::string& name, bool withObjects) {
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    scene->setName("Tarvo_Scene_Tarvo");
    const char* names[] = {"Tarvo_Controller", "Tarvo_Viewer", "Tarvo_Environment",
                           "Tarvo_Lights", "Tarvo_Photoreal", "Tarvo_Objects"};
    for (const char* n : names) {
      SoSwitch* s = new SoSwitch;
      s->setName(n);
      s->whichChild = n == std::string("Tarvo_Viewer") ? SO_SWITCH_NONE : SO_SWITCH_ALL;
      scene->addChild(s);
    }
    SoSwitch* objects = (SoSwitch*)scene->getChild(5);
    if (withObjects) {
      YqnPotterKit* lathe = YqnPotterKit::newDefault();
      objects->addChild(lathe);
      YqnPotterKit* surface = YqnPotterKit::newDefault();
      surface->setIsPotter(0);
      ((SoTransform*)surface->getPart("transform", TRUE))->translation = SbVec3f(3, 0, 0);
      objects->addChild(surface);
      YqnLineSetKit* lines = YqnLineSetKit::newDefault();
      ((SoTransform*)lines->getPart("transform", TRUE))->translation = SbVec3f(-3, 0, 0);
      objects->addChild(lines);
      for (int i = 0; i < objects->getNumChildren(); i++)
        YqnTarvoKit::setCache(objects->getChild(i), 1, 1);
    }
    std::string path = dir.file(name);
    SoOutput out;
    EXPECT_TRUE(out.openFile(path.c_str()));
    SoWriteAction writer(&out);
    writer.apply(scene);
    out.closeFile();
    scene->unref();
    return path;
  }

  void start(const std::string& scene) {
    tvtest::ProgramRun tarvo;
    tarvo.program = root + "/bin/Tarvo";
    tarvo.args = {scene};
    tarvo.env = {{"HOME", dir.file("home")}, {"PATH", root + "/bin:/usr/bin:/bin"}, {"TMPDIR", dir.path()},
                 {"VADADEVIZ", root}};
    pid = tvtest::spawn(tarvo, dir.file("out"), dir.file("err"));
  }

  void stop() {
    if (pid <= 0) return;
    int status;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
  }

  // The screen as RGB bytes, empty when it could not be taken.
  std::string screen() {
    tvtest::ProgramRun run;
    run.program = "import";
    run.args = {"-window", "root", "ppm:" + dir.file("screen.ppm")};
    if (tvtest::run(run).status != 0) return "";
    std::ifstream in(dir.file("screen.ppm"), std::ios::binary);
    std::string magic;
    int width, height, most;
    in >> magic >> width >> height >> most;
    in.get();
    std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return pixels;
  }

  // The screen once two takes in a row agree, within the time-out.
  std::string steadyScreen(int seconds) {
    std::string last = screen();
    for (int i = 0; i < seconds * 4; i++) {
      usleep(250 * 1000);
      std::string now = screen();
      if (!now.empty() && now == last) return now;
      last = now;
    }
    return last;
  }

  // Clicks File > Save in the main window (at the top left of the screen:
  // there is no window manager) and waits for the scene file to be
  // replaced; false when it was not within the time-out.
  bool saveThroughTarvo(const std::string& scene) {
    struct stat before;
    if (stat(scene.c_str(), &before) != 0) return false;
    std::string title = scene.substr(scene.rfind('/') + 1);
    for (int attempt = 0; attempt < 5; attempt++) {
      tvtest::ProgramRun clicks;
      clicks.program = "xdotool";
      clicks.args = {"search", "--sync", "--onlyvisible", "--name", title, "windowraise",
                     "sleep", "1", "mousemove", "24", "16", "click", "1", "sleep", "0.5",
                     "mousemove", "70", "86", "click", "1"};
      clicks.timeoutSeconds = 30;
      tvtest::run(clicks);
      for (int i = 0; i < 40; i++) {
        usleep(250 * 1000);
        struct stat now;
        // The file is written aside and renamed over the old one.
        if (stat(scene.c_str(), &now) == 0 && now.st_ino != before.st_ino) return true;
      }
    }
    return false;
  }

  PrivateDisplay display;
  tvtest::ScratchDir dir;
  std::string root;
  pid_t pid = -1;
};

// Every kit field of the objects of a scene file, or empty when the file
// cannot be read.
std::string objectFields(const std::string& path) {
  SoInput in;
  if (!in.openFile(path.c_str())) return "";
  SoSeparator* root = SoDB::readAll(&in);
  if (!root) return "";
  root->ref();
  std::string fields;
  {
    SoSearchAction search;
    search.setName("Tarvo_Objects");
    search.apply(root);
    if (search.getPath()) fields = allKitFields(search.getPath()->getTail());
  }
  root->unref();
  return fields;
}

// Pixels black in the first screen (the empty viewer) and not in the second.
int coveredPixels(const std::string& empty, const std::string& shown) {
  int count = 0;
  for (size_t i = 0; i + 2 < empty.size() && i + 2 < shown.size(); i += 3)
    if (empty.compare(i, 3, std::string(3, '\0')) == 0 &&
        shown.compare(i, 3, std::string(3, '\0')) != 0)
      count++;
  return count;
}

TEST_F(GeometryShows, CurveAndSurfaceObjectsAreDrawn) {
  const char* title = "Tarvo  2.0:";
  start(writeScene("empty.scene.iv", false));
  for (int i = 0; i < 600 && !windowTitledExists(title); i++) usleep(100 * 1000);
  ASSERT_TRUE(windowTitledExists(title)) << tvtest::readFile(dir.file("err"));
  std::string empty = steadyScreen(30);
  stop();
  start(writeScene("shapes.scene.iv", true));
  for (int i = 0; i < 600 && !windowTitledExists(title); i++) usleep(100 * 1000);
  ASSERT_TRUE(windowTitledExists(title)) << tvtest::readFile(dir.file("err"));
  std::string shown = steadyScreen(30);
  ASSERT_FALSE(empty.empty());
  // The objects cover part of the black viewer.
  EXPECT_GT(coveredPixels(empty, shown), 2000) << tvtest::readFile(dir.file("err"));

  std::string scene = dir.file("shapes.scene.iv");
  std::string written = objectFields(scene);
  ASSERT_NE(written.find("YqnPotterKit"), std::string::npos);
  ASSERT_TRUE(saveThroughTarvo(scene)) << tvtest::readFile(dir.file("err"));
  EXPECT_EQ(objectFields(scene), written);
  tvtest::ProgramRun cat;
  cat.program = "ivcat";
  cat.args = {scene};
  tvtest::ProgramResult read = tvtest::run(cat);
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(objectFields(dir.write("ivcat.iv", read.out)), written);
  stop();
}

}  // namespace
