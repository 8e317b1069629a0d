// Projects on disk: new names, the template, the open and closed markers,
// scene-file projects, refused folders with their messages, copies into the
// project, notes and removal.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoNode.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "YqmProject.h"
#include "YqmWindowHooks.h"
#include "YqnUtil.h"
#include "YquScratch.h"
#include "tvtest/ScratchDir.h"

namespace {

// The root must carry this name to be accepted as a project scene; a file whose root is called
// Another is refused further down.
const char kSceneRoot[] =
    "#Inventor V2.1 ascii\nDEF Tarvo_Scene_Tarvo Separator {\n"
    "  Switch {} Switch {} Switch {} Switch {} Switch {} Switch {}\n}\n";

// True for files and folders alike, since stat succeeds on both; a failure of any kind counts as
// absent.
bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Gives a test a private installation, projects folder, scratch folder and confirm program, all
// below dir. The code under test is steered through environment variables and the working folder,
// which belong to the whole process, so SetUp sets them anew for the next test.
class Project : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    YqnUtil::init();
    // No windows of the interface in this test: a project change closes and
    // refreshes none.
    YqmWindowHooks.closeWindows = [](int) {};
    YqmWindowHooks.saveNotes = [] {};
    YqmWindowHooks.updateFileSelectors = [] {};
  }
  void SetUp() override {
    // The confirm stand-in logs each question and answers $ANSWER.
    mkdir(dir.file("bin").c_str(), 0755);
    // The arguments of one call land on one log line, each followed by a bar, so tests can search
    // for message texts and button names. With ANSWER unset or empty the shell default makes the
    // reply Ok.
    dir.write("bin/xconfirm",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> \"$CONFIRM_LOG\"; done\n"
              "echo >> \"$CONFIRM_LOG\"\necho \"${ANSWER:-Ok}\"\n");
    chmod(dir.file("bin/xconfirm").c_str(), 0755);
    setenv("PATH", (dir.file("bin") + ":/usr/bin:/bin").c_str(), 1);
    setenv("CONFIRM_LOG", dir.file("confirm.log").c_str(), 1);
    // A scratch folder of its own: the confirm box's reply file and the
    // scratch files of untitled projects have fixed names there.
    mkdir(dir.file("scratch").c_str(), 0700);
    // Held in a member so that it lives through the test body instead of ending with SetUp.
    scratch.reset(new tvtest::ScopedEnv("TMPDIR", dir.file("scratch")));
    // An answer set by an earlier test would otherwise still be in the environment and replace the
    // default Ok.
    unsetenv("ANSWER");
    // An installation with the project template.
    for (const char* sub : {"install", "install/resources", "install/resources/TEMPLATE.tarvo",
                            "install/resources/TEMPLATE.tarvo/scene",
                            "install/resources/TEMPLATE.tarvo/image",
                            "install/resources/TEMPLATE.tarvo/tmp", "projects"})
      mkdir(dir.file(sub).c_str(), 0755);
    // New project folders are filled from the template below this path; the car.tarvo test finds
    // its image folder that way.
    setenv("VADADEVIZ", dir.file("install").c_str(), 1);
    YqmProject::_projectDirName = dir.file("projects");
    ASSERT_EQ(chdir(dir.file("projects").c_str()), 0);
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the process no longer stands inside dir when that
    // goes.
    if (chdir("/") != 0) ADD_FAILURE();
  }
  std::string log() { return tvtest::readFile(dir.file("confirm.log")); }
  tvtest::ScratchDir dir;
  // Declared after dir and therefore destroyed before it, while the folder it names is still
  // there.
  std::unique_ptr<tvtest::ScopedEnv> scratch;
};

// With the plain name and number 1 taken, the search has to arrive at number 2. The number goes in
// front of .scene.iv, not at the end of the name.
TEST_F(Project, NewUntitledProjectsTakeTheFirstFreeName) {
  dir.write("projects/UNTITLED.scene.iv", kSceneRoot);
  dir.write("projects/UNTITLED.1.scene.iv", kSceneRoot);
  YqmProject project;
  ASSERT_EQ(project.open(nullptr, 0), 1);
  EXPECT_EQ(project.pathName, dir.file("projects/UNTITLED.2.scene.iv"));
  EXPECT_EQ(project.isSceneFile, 1);
  EXPECT_EQ(project.hasName, 0);
  EXPECT_EQ(project.sceneDir, dir.file("projects"));
  EXPECT_EQ(project.tmpDir, YquScratch::folder());
  EXPECT_STREQ(project.getName(), "UNTITLED.2.scene.iv");
  // The argument 1 asks for the auto-save name, which is the scene file name between two # signs.
  EXPECT_STREQ(project.getSceneFileName(1), "#UNTITLED.2.scene.iv#");
  // Never saved: closing removes only what the project holds.
  project.close();
  EXPECT_TRUE(exists(dir.file("projects/UNTITLED.1.scene.iv")));
  EXPECT_TRUE(exists(dir.file("projects")));
}

TEST_F(Project, NamesBecomeScenesOrFoldersOrAreRefused) {
  YqmProject work;
  ASSERT_EQ(work.open("work", 0), 1);
  EXPECT_EQ(work.pathName, dir.file("projects/work.scene.iv"));
  EXPECT_FALSE(exists(work.pathName));  // nothing is written yet

  // An existing plain file that is no scene cannot become a project. The refusal must also leave
  // the working folder as it was, which getcwd checks.
  dir.write("projects/notes", "text");
  YqmProject plain;
  EXPECT_EQ(plain.open("notes", 0), 0);
  char here[1024];
  EXPECT_STREQ(getcwd(here, sizeof here), dir.file("projects").c_str());

  // An existing folder without the .tarvo ending is taken as a place to work in, so the project
  // becomes an untitled scene inside it.
  mkdir(dir.file("projects/box").c_str(), 0755);
  YqmProject inFolder;
  ASSERT_EQ(inFolder.open("box", 0), 1);
  EXPECT_EQ(inFolder.pathName, dir.file("projects/box/UNTITLED.scene.iv"));
}

TEST_F(Project, AProjectFolderComesFromTheTemplateAndIsMarkedOpen) {
  YqmProject project;
  // The folder does not exist yet, so open has to create it before it can mark it and change into
  // its scene folder.
  ASSERT_EQ(project.open("car.tarvo", 0), 1);
  std::string path = dir.file("projects/car.tarvo");
  EXPECT_EQ(project.pathName, path);
  EXPECT_EQ(project.sceneDir, path + "/scene");
  EXPECT_EQ(project.sceneFileName, "PROJECT.scene.iv");
  EXPECT_STREQ(project.getSceneFileName(1), "#PROJECT.scene.iv#");
  EXPECT_TRUE(exists(path + "/image"));
  EXPECT_EQ(tvtest::readFile(path + "/TARVO_ACTIVE"), "Version 2.0");
  EXPECT_FALSE(exists(path + "/TARVO"));
  char here[1024];
  EXPECT_STREQ(getcwd(here, sizeof here), (path + "/scene").c_str());
  // With the name flag set, close keeps the folder and exchanges the markers: TARVO_ACTIVE goes
  // and TARVO appears with the same version text.
  project.setHasName(1);
  project.close();
  EXPECT_EQ(tvtest::readFile(path + "/TARVO"), "Version 2.0");
  EXPECT_FALSE(exists(path + "/TARVO_ACTIVE"));

  // Opened again, it is found valid and marked open once more.
  YqmProject again;
  ASSERT_EQ(again.open(path.c_str(), 1), 1);
  EXPECT_EQ(again.hasName, 1);
  EXPECT_TRUE(exists(path + "/TARVO_ACTIVE"));
  // Removal works on a project that is still open and takes the folder with its contents.
  EXPECT_EQ(again.remove(nullptr, 1), 1);
  EXPECT_FALSE(exists(path));
}

TEST_F(Project, AnOlderProjectIsRefusedWithBothMessagesInOrder) {
  // The parent comes first in the list because mkdir makes one level at a time.
  for (const char* sub : {"old.tarvo", "old.tarvo/scene", "old.tarvo/image", "old.tarvo/tmp"})
    mkdir(dir.file(std::string("projects/") + sub).c_str(), 0755);
  // The folders match those of a current project; what differs is the marker file, ZEPHANT where a
  // closed project has TARVO.
  dir.write("projects/old.tarvo/ZEPHANT", "");
  YqmProject project;
  EXPECT_EQ(project.open(dir.file("projects/old.tarvo").c_str(), 1), 0);
  std::string text = log();
  // The log is only appended to, so the smaller offset belongs to the message shown first.
  size_t older = text.find("This is an Tarvo 1.0 project. Please open this project using Tarvo 1.0");
  size_t invalid = text.find(dir.file("projects/old.tarvo") + ": not a Valid Tarvo Project");
  ASSERT_NE(older, std::string::npos) << text;
  ASSERT_NE(invalid, std::string::npos) << text;
  EXPECT_LT(older, invalid);
}

TEST_F(Project, SceneFileProjectsAreReadOnceAndCheckedForTheirRoot) {
  std::string good = dir.write("projects/car.scene.iv", kSceneRoot);
  dir.write("projects/other.scene.iv", "#Inventor V2.1 ascii\nDEF Another Separator {}\n");
  YqmProject bad;
  EXPECT_EQ(bad.open(dir.file("projects/other.scene.iv").c_str(), 0), 0);
  YqmProject project;
  ASSERT_EQ(project.open(good.c_str(), 0), 1);
  // open has to read the scene to check its root and keeps the result here. readSceneFile then
  // hands that over and clears the member, so the file is not parsed a second time.
  ASSERT_NE(project.preReadScene, nullptr);
  SbString path;
  ASSERT_EQ(project.openSceneFile(path), 1);
  EXPECT_EQ(std::string(path.getString()), good);
  SoNode* scene = project.readSceneFile(path.getString());
  EXPECT_NE(scene, nullptr);
  EXPECT_EQ(project.preReadScene, nullptr);
  // Inventor nodes start with a reference count of zero; taking and dropping a reference frees the
  // scene if nobody else holds it.
  scene->ref();
  scene->unref();

  // Notes of a scene-file project live beside it.
  project.setNotes("remember the wheels");
  EXPECT_EQ(tvtest::readFile(good + ".NOTES"), "remember the wheels");
  char* notes = project.getNotes();
  ASSERT_NE(notes, nullptr);
  EXPECT_STREQ(notes, "remember the wheels");
  // The text comes back in a malloc'ed buffer that the caller has to free.
  free(notes);
}

TEST_F(Project, AnAutoSavedCopyIsOfferedAndDeletedWhenRefused) {
  std::string good = dir.write("projects/car.scene.iv", kSceneRoot);
  // Written after the scene, because the question is about a copy more recent than the saved file.
  dir.write("projects/#car.scene.iv#", kSceneRoot);
  YqmProject project;
  ASSERT_EQ(project.open(good.c_str(), 0), 1);
  // No means the saved scene is used: openSceneFile still succeeds, returns the plain path and
  // deletes the refused copy.
  setenv("ANSWER", "No", 1);
  SbString path;
  ASSERT_EQ(project.openSceneFile(path), 1);
  EXPECT_EQ(std::string(path.getString()), good);
  EXPECT_FALSE(exists(dir.file("projects/#car.scene.iv#")));
  EXPECT_NE(log().find("Auto-saved scene file is more recent than the saved version. Use that?"),
            std::string::npos);
}

TEST_F(Project, CopiesIntoTheProjectKeepApartFromFilesThere) {
  std::string good = dir.write("projects/car.scene.iv", kSceneRoot);
  dir.write("projects/wood.rgb", "a");
  dir.write("projects/wood.1.rgb", "b");
  mkdir(dir.file("textures").c_str(), 0755);
  std::string source = dir.write("textures/wood.rgb", "new");
  YqmProject project;
  ASSERT_EQ(project.open(good.c_str(), 0), 1);
  char* result = nullptr;
  // copyFile sets result to the path it chose. wood.rgb and wood.1.rgb are taken, so the copy
  // becomes wood.2.rgb, with the number before the extension.
  EXPECT_EQ(project.copyFile(source.c_str(), result, 1), 1);
  EXPECT_EQ(std::string(result), dir.file("projects/wood.2.rgb"));
  EXPECT_EQ(tvtest::readFile(result), "new");
}

TEST_F(Project, TheSaveQuestionOffersCancelOnlyWhenAllowed) {
  YqmProject project;
  ASSERT_EQ(project.open("work", 0), 1);
  project.setChanged(0);
  EXPECT_EQ(project.done(1), 1);  // nothing changed: no question
  EXPECT_EQ(log(), "");
  project.setChanged(1);
  setenv("ANSWER", "Don't Save", 1);
  // The missing Cancel button must be checked before done(1) is called, since that call adds its
  // own line to the same log.
  EXPECT_EQ(project.done(0), 1);
  EXPECT_EQ(log().find("Cancel"), std::string::npos);
  // Cancel is the answer that makes done return 0, telling the caller to stay with the current
  // project.
  setenv("ANSWER", "Cancel", 1);
  EXPECT_EQ(project.done(1), 0);
  EXPECT_NE(log().find("Save changes to current project?"), std::string::npos);
}

}  // namespace
