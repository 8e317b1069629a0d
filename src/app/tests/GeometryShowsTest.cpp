// Tarvo from the staged installation opens a scene of Lines, lathe and
// spline-surface objects and draws them: the screen differs from the same
// program showing an empty scene.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TestInstallation.h"
#include "WindowClose.h"
#include "YqnLineSetKit.h"
#include "YqnPotterKit.h"
#include "YqnUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

extern char** environ;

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
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
      std::string entry = *e;
      if (entry.rfind("HOME=", 0) && entry.rfind("PATH=", 0) && entry.rfind("VADADEVIZ=", 0) &&
          entry.rfind("TMPDIR=", 0))
        env.push_back(entry);
    }
    env.push_back("HOME=" + dir.file("home"));
    env.push_back("PATH=" + root + "/bin:/usr/bin:/bin");
    env.push_back("TMPDIR=" + dir.path());
    env.push_back("VADADEVIZ=" + root);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string program = root + "/bin/Tarvo", file = scene;
    argv = {&program[0], &file[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, dir.file("out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, dir.file("err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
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

  PrivateDisplay display;
  tvtest::ScratchDir dir;
  std::string root;
  pid_t pid = -1;
};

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
  stop();
}

}  // namespace
