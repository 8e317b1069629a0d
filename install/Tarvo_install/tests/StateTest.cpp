// The window's state before anything is installed: editions and their
// subsystems, the install-info file, and the locations the installer takes.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "InstallerFixture.h"
#include "YqiInstall.h"
#include "InstallSteps.h"
#include "YqmInstallMgr.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace fs = std::filesystem;
using installtest::InstallerWindow;
using testing::HasSubstr;

namespace {

using State = InstallerWindow;

// One window serves all four cases, clicked in the order 3, 2, 1, 0, so each click must also undo
// what the one before left behind. After edition 3 has unticked yqiSubsystemProjects, edition 2
// has to tick it again while unticking its own two.
TEST_F(State, EditionsUntickTheirExcludedSubsystemsAndSetTheRequiredSpace) {
  struct Case {
    int edition;
    // These are addresses of the widget variables, because the table is filled before start() is
    // called; the loop reads the widgets themselves afterwards.
    std::vector<Widget*> unticked;
    const char* required;
  } cases[] = {
      {3, {&yqiSubsystemProjects}, "20.8 Mbytes"},
      {2, {&yqiSubsystemPhotorealRenderer, &yqiSubsystemMiscSource}, "18.7 Mbytes"},
      {1, {}, "20.9 Mbytes"},
      {0, {}, "20.9 Mbytes"},
  };
  start(installtest::distribution());
  for (const Case& c : cases) {
    click(yqiInstallEdition[c.edition], true);
    EXPECT_EQ(YqmInstallMgr::_info.edition, c.edition);
    for (const YqmSubsystem& row : YqmInstallMgr::_subsystems) {
      bool unticked = false;
      for (Widget* w : c.unticked) unticked = unticked || *w == row.toggle();
      EXPECT_EQ(row.selected, unticked ? 0 : 1) << c.edition << " " << row.folder;
      EXPECT_EQ(XmToggleButtonGetState(row.toggle()), unticked ? False : True) << row.folder;
    }
    EXPECT_EQ(installtest::labelText(yqiInstallDiskReq), c.required) << c.edition;
  }
  EXPECT_EQ(installtest::labelText(yqiSubsystemPhotorealRenderer), "Photoreal renderer (2.2 Mb)");
}

// The first round answers with button 1 and the file must stay; the second answers with button 0
// and the file must be gone. Either way the program counts as not installed and the edition is 2.
TEST_F(State, AnInstallInfoFileWithoutItsInstallationGoesOnlyWhenTheUserAgrees) {
  for (int answerYes : {0, 1}) {
    const std::string missing = dir.file("gone away/deeper");
    tvtest::writeFile(home + "/.Tarvo_inst",
                      "# DO NOT MODIFY THIS FILE MANUALLY\n# PROGRAM: Tarvo-Brissa\n# VERSION: "
                      "2.0\n# PATH:    " + missing + "\n# HOST:    here\n");
    // This record is static and outlives a round, so it is reset before the window is started
    // again.
    YqmInstallMgr::_info.installed = 0;
    answer({answerYes ? 0 : 1});
    start(installtest::distribution());
    std::vector<std::string> boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], HasSubstr("ask: Could not locate Tarvo system files in\npreviously "
                                    "installed Tarvo system location:\n" + missing + "\n"));
    EXPECT_EQ(fs::exists(home + "/.Tarvo_inst"), !answerYes);
    EXPECT_FALSE(YqmInstallMgr::isInstalled());
    EXPECT_EQ(YqmInstallMgr::_info.edition, 2);
    EXPECT_THAT(status(), HasSubstr("not installed"));
    // The next round calls start() again, so both shells are destroyed and their globals cleared
    // instead of being left pointing at dead widgets.
    XtDestroyWidget(yqiInstallShell);
    XtDestroyWidget(yqiInstallIconShell);
    yqiInstallShell = yqiInstallIconShell = nullptr;
  }
}

// The folder made first turns `location` into a place that already holds an installation. Each
// refused entry must give exactly one error box and leave the path as it was.
TEST_F(State, RefusesLocationsThatAreRelativeHoldControlsOrAnInstallation) {
  fs::create_directories(location + "/Tarvo_system");
  start(installtest::distribution());
  const std::string before = YqmInstallMgr::getPath();
  for (const std::string& bad : {std::string("relative/folder"), dir.file("tab\there"), location}) {
    enterLocation(bad);
    std::vector<std::string> boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u) << bad;
    // With a start position of 0, rfind can only match at the beginning, so a result of 0 means
    // the box starts with "error: ".
    EXPECT_EQ(boxes[0].rfind("error: ", 0), 0u) << boxes[0];
    EXPECT_EQ(YqmInstallMgr::getPath(), before) << bad;
  }
  EXPECT_EQ(takeBoxes().size(), 0u);
  // "." is the current folder, here the distribution's, which holds a
  // "Tarvo_system" too.
  enterLocation(".");
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"error: Tarvo_system already exists in " +
                                                  installtest::distribution() +
                                                  ".\nPlease enter another location path."});
  // A good location is still accepted after the refusals, so the path must now change.
  enterLocation(dir.file("home"));
  EXPECT_EQ(YqmInstallMgr::getPath(), home);
}

}  // namespace

namespace {

// Running, not ended and waiting to be reaped.
bool running(pid_t pid) {
  // Signal 0 delivers nothing and only tests that the process exists, which is also true of one
  // that has ended but is not yet reaped.
  if (kill(pid, 0) != 0) return false;
  std::string stat = tvtest::readFile("/proc/" + std::to_string(pid) + "/stat");
  // The program name in parentheses may itself contain spaces or parentheses, so the last ')' is
  // searched for. In "123 (sleep) S 1" it is at index 10 and the state letter at 12.
  size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
}

// The progress terminals run in the background in sessions of their own;
// the installer's close ends them with their children.
TEST(Background, ProgramsStillRunningEndWithTheInstaller) {
  tvtest::ScratchDir dir;
  std::string child = dir.file("child.pid");
  // The shell writes the process number of its sleep to the file and then waits, so both are alive
  // when the background is stopped.
  ASSERT_TRUE(yqinstall::startInBackground({"/bin/sh", "-c", "sleep 300 & echo $! > '" + child + "'; wait"}));
  pid_t sleeper = 0;
  // The file is polled up to 20000 times with a pause of a millisecond, at least 20 seconds in
  // all. An empty file converts to 0, which means look again.
  for (int look = 0; look < 20000 && sleeper == 0; ++look) {
    sleeper = pid_t(std::atoi(tvtest::readFile(child).c_str()));
    if (sleeper == 0) usleep(1000);
  }
  ASSERT_GT(sleeper, 0);
  yqinstall::stopBackground();
  // The sleeper was the background program's own child: it ends too.
  for (int look = 0; look < 20000 && running(sleeper); ++look) usleep(1000);
  EXPECT_FALSE(running(sleeper));
}

}  // namespace
