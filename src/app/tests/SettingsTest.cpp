// The user resource file: where it lies, its three sections, saving it safely
// and reading it back; the first-run test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqmSettings.h"
#include "YqtUndo.h"
#include "YquUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

// A missing path gives false, as a plain file does; stat follows links, so a link to a folder
// counts as one.
bool isDir(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Each test gets its own scratch folder with a home and an installation root, so saving and
// loading never touch the real user's files. The environment is not put back afterwards: the next
// SetUp sets PATH, HOME and VADADEVIZ again, even after a test that unset HOME.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name, version and file name given here come back in the expected path,
    // ".Tarvo2.0/Tarvo2rc".
    YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", "notice", "Tarvo2rc");
    // Error boxes without a window run the confirm program: a quiet stand-in.
    mkdir(dir.file("bin").c_str(), 0755);
    dir.write("bin/xconfirm", "#!/bin/sh\nexit 0\n");
    chmod(dir.file("bin/xconfirm").c_str(), 0755);
    setenv("PATH", (dir.file("bin") + ":/usr/bin:/bin").c_str(), 1);
    mkdir(dir.file("home").c_str(), 0755);
    mkdir(dir.file("root").c_str(), 0755);
    mkdir(dir.file("root/resources").c_str(), 0755);
    // 33 differs from the 20 set below, so a test can tell a value loaded from this file from the
    // default.
    dir.write("root/resources/Tarvo2rc", "*Settings.undoLevels: 33\n");
    dir.write("root/resources/Tarvo2rc.style.def", "!! style\n");
    dir.write("root/resources/Tarvo2rc.geom.def", "!! geometry\n");
    setenv("HOME", dir.file("home").c_str(), 1);
    setenv("VADADEVIZ", dir.file("root").c_str(), 1);
    // The level count is static and outlives a test; without this reset, a 5 or 33 left by one
    // test would be the next one's default.
    YqtUndo::_levels = 20;
    // The manager has to be in place before the settings are made, as they register their entries
    // with it on construction.
    YQM_MAIN.resourceMgr = store = new YqmResourceMgr;
    settings = new YqmSettings;
  }
  void TearDown() override {
    delete settings;
    delete store;
    YQM_MAIN.resourceMgr = nullptr;
  }
  tvtest::ScratchDir dir;
  YqmResourceMgr* store;
  YqmSettings* settings;
};

TEST_F(Settings, TheUserFileLiesInAPointFolderUnderHome) {
  EXPECT_EQ(std::string(settings->userFile), dir.file("home") + "/.Tarvo2.0/Tarvo2rc");
  unsetenv("HOME");
  // A second object is needed because the path is worked out on construction; the fixture's own
  // keeps the one under HOME.
  YqmSettings homeless;
  EXPECT_STREQ(homeless.userFile, "./.Tarvo2.0/Tarvo2rc");
  char folder[1024];
  // The folder's name is filled in even when the answer is 0.
  EXPECT_EQ(YqmSettings::isUserDirCreated(folder), 0);
  EXPECT_STREQ(folder, "./.Tarvo2.0");
}

TEST_F(Settings, RegistersItsFourSettingsWithTheirDefaults) {
  EXPECT_STREQ(store->getString("Settings.windowPositioning"), "AUTOMATIC");
  EXPECT_EQ(store->getBoolean("Settings.saveEverySession"), 1);
  EXPECT_STREQ(store->getString("Settings.editor"), "jot");
  EXPECT_EQ(store->getInt("Settings.undoLevels"), 20);
  settings->load(nullptr);  // no user file yet: the factory file
  EXPECT_EQ(YqtUndo::_levels, 33);
  settings->setUndoLevels(5);
  EXPECT_EQ(YqtUndo::_levels, 5);
  EXPECT_EQ(store->getInt("Settings.undoLevels"), 5);
}

TEST_F(Settings, SavingCreatesTheUserFolderAndWritesTheThreeSections) {
  std::string folder = dir.file("home") + "/.Tarvo2.0";
  // Asked before the save, which creates the folder.
  EXPECT_EQ(YqmSettings::isFirstTime(), 1);
  ASSERT_EQ(settings->save(settings->userFile), 1);
  EXPECT_TRUE(isDir(folder));
  std::string text = tvtest::readFile(settings->userFile);
  // Only sections II and III have a heading to search for; the first begins at offset 0 with the
  // style template.
  size_t two = text.find("\n\n!!\n!!    S E C T I O N   II\n!!\n\n");
  size_t three = text.find("\n\n!!\n!!    S E C T I O N   III\n!!\n\n");
  EXPECT_EQ(text.find("!! style\n"), 0u);
  ASSERT_NE(two, std::string::npos);
  ASSERT_NE(three, std::string::npos);
  EXPECT_LT(two, text.find("!! geometry\n"));
  EXPECT_LT(text.find("!!   Tarvo default window geometry\n!!\n"), three);
  EXPECT_NE(text.find("*Settings.windowPositioning:      \"0\"\n"), std::string::npos);
}

TEST_F(Settings, ManualPositioningIsSavedAndReadBack) {
  settings->setWindowPositioning(YqmSettings::MANUAL);
  ASSERT_EQ(settings->save(settings->userFile), 1);
  std::string text = tvtest::readFile(settings->userFile);
  EXPECT_NE(text.find("!!  Manual window positioning\n!!\n"), std::string::npos);
  EXPECT_EQ(text.find("default window geometry"), std::string::npos);
  EXPECT_NE(text.find("*Settings.windowPositioning:      \"1\"\n"), std::string::npos);

  // Switched away from the saved value, so that MANUAL below can only come from the file.
  settings->setWindowPositioning(YqmSettings::AUTOMATIC);
  // The same null argument now reads the user file, since the save above made one.
  settings->load(nullptr);
  EXPECT_EQ(settings->positioning, YqmSettings::MANUAL);
}

TEST_F(Settings, AnUnwritablePathFailsAndAReplacedFileKeepsNoScratchCopy) {
  EXPECT_EQ(settings->save(dir.file("no/such/folder/rc").c_str()), 0);
  std::string path = dir.file("rc");
  tvtest::writeFile(path, "old");
  // 0640 is unlike the 0644 a new file gets under the common umask 022, so lost permissions would
  // show.
  chmod(path.c_str(), 0640);
  ASSERT_EQ(settings->save(path.c_str()), 1);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
  EXPECT_NE(tvtest::readFile(path).find("S E C T I O N   III"), std::string::npos);
  // Nothing but the files of the test is left in the folder.
  std::string listing;
  // With -A, hidden files are listed too, so a scratch copy with a leading point would be seen.
  FILE* ls = popen(("ls -A " + dir.path()).c_str(), "r");
  char line[256];
  while (fgets(line, sizeof line, ls)) listing += line;
  pclose(ls);
  EXPECT_EQ(listing, "bin\nhome\nrc\nroot\n");
}

TEST_F(Settings, AMissingTemplateStopsTheSaveAndLeavesTheOldFile) {
  std::string path = dir.file("rc");
  tvtest::writeFile(path, "old settings\n");
  unlink(dir.file("root/resources/Tarvo2rc.style.def").c_str());
  EXPECT_EQ(settings->save(path.c_str()), 0);
  EXPECT_EQ(tvtest::readFile(path), "old settings\n");
}

}  // namespace
