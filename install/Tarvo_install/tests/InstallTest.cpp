// Installing, adding and removing through the installer window's controls,
// from the distribution folder and from its tar form.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "InstallerFixture.h"
#include "YqiInstall.h"
#include "YqmInstallMgr.h"
#include "YquSystem.h"
#include "tv_process.h"
#include "tvtest/ProgramRun.h"

namespace fs = std::filesystem;
using installtest::InstallerWindow;
using installtest::labelText;
using installtest::listing;
using testing::HasSubstr;

namespace {

// The folders of the ten rows in YqmInstallMgr::_subsystems, in the same order.
const char* const kFolders[] = {"textures", "materials",     "projects", "models",        "translatorsIn",
                                "translators", "render", "pictures", "translatorDev", "src"};

// The super-user is offered desktop icons and translators after a first
// installation; every test answers "No".
std::vector<int> afterFirstInstall() {
  // The value 1 presses the second button, "No". Other users get no such questions, so no answers
  // are queued for them.
  return geteuid() == 0 ? std::vector<int>{1, 1} : std::vector<int>{};
}

// The first list is taken by value, so the caller's list stays as it is.
std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// rfind with position 0 can only match at the very start, which makes it a prefix test.
bool anyBoxStartsWith(const std::vector<std::string>& boxes, const std::string& start) {
  for (const std::string& box : boxes)
    if (box.rfind(start, 0) == 0) return true;
  return false;
}

// Joins all boxes for the message of a failed check, so the log shows what the installer really
// said.
std::string boxesText(const std::vector<std::string>& boxes) {
  std::string text;
  for (const std::string& box : boxes) text += box + "\n---\n";
  return text;
}

// Adds a ready installation to the window fixture, for tests that begin with an installed system.
class Install : public InstallerWindow {
 protected:
  // A first installation from the distribution folder into `location`.
  void installFromDistribution() {
    start(installtest::distribution(), YqmInstallMgr::CdRom);
    enterLocation(location);
    // The answers are queued before the button is pressed, because the questions come up while
    // press() is still running.
    answer(afterFirstInstall());
    press(yqiInstallButtonInstall);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(fs::exists(location + "/Tarvo_system/bin/Tarvo"));
  }
};

TEST_F(Install, FromTheDistributionFolderWritesOnlyIntoTheLocationHomeAndScratch) {
  // Taken before the installer starts, to compare with the listing at the end.
  std::vector<std::string> distributionBefore = listing(installtest::distribution());
  start(installtest::distribution(), YqmInstallMgr::CdRom);
  // The proposed source is the Tarvo_system folder beside the installer program.
  EXPECT_EQ(YqmInstallMgr::_info.source, installtest::distribution() + "/Tarvo_system");
  enterLocation(location);
  EXPECT_EQ(status(), "Tarvo is currently not installed on this system. Click on \"Install\" when "
                      "you are ready.");
  EXPECT_TRUE(statusFits());

  answer(afterFirstInstall());
  // Captures the terminal output, since a status text is printed there as well as shown in the
  // window.
  testing::internal::CaptureStdout();
  press(yqiInstallButtonInstall);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, HasSubstr("\nInstalled Tarvo system\a\n"));
  // By now the installed status has replaced "Installed Tarvo system" in the window, which is why
  // that text is looked for in the output.
  EXPECT_THAT(status(), HasSubstr("Tarvo-Velmar Version 2.0 is currently installed."));
  std::vector<std::string> boxes = takeBoxes();
  EXPECT_FALSE(anyBoxStartsWith(boxes, "error:")) << boxesText(boxes);
  const std::string root = location + "/Tarvo_system";
  EXPECT_TRUE(anyBoxStartsWith(boxes, "info: Tarvo is installed in " + root + ".\nStart it with " + root +
                                          "/sbin/Tarvo-Velmar, which sets VADADEVIZ for it."))
      << boxesText(boxes);

  for (const char* file : {"bin/Tarvo", "bin/Tarvo_install", "bin/Tarvo.install",
                           "bin/YqConfirm", "resources/Tarvo2rc", "sbin/Tarvo-Velmar"})
    EXPECT_TRUE(fs::exists(root + "/" + file)) << file;
  for (const char* folder : kFolders) EXPECT_TRUE(fs::is_directory(root + "/subsystems/" + folder));
  EXPECT_TRUE(fs::exists(root + "/subsystems/models/table.iv"));
  // Tarvo_system must be the first entry in the location.
  EXPECT_EQ(listing(location)[0], "Tarvo_system");

  char host[1024];
  ASSERT_TRUE(YquSystem::gethostname(host));
  std::string info = tvtest::readFile(home + "/.Tarvo_inst");
  // The whole record must match, so an extra or missing line fails as well. The date is a month's
  // three letters, the day and a four-digit year, joined by hyphens.
  EXPECT_TRUE(std::regex_match(
      info, std::regex("# DO NOT MODIFY THIS FILE MANUALLY\n# \n# PROGRAM: Tarvo-Velmar\n# \n"
                       "# VERSION: 2.0\n# DATE:    [A-Z][a-z][a-z]-[0-9]+-[0-9]{4}\n"
                       "# PATH:    " + location + "\n# HOST:    " + host + "\n# \n")))
      << info;
  // The record exists twice, in the home folder and inside the installation, with the same
  // contents.
  EXPECT_EQ(tvtest::readFile(root + "/resources/.Tarvo_inst"), info);

  // The progress terminal pages a private file of the scratch folder.
  std::string calls = installtest::terminalCalls(fakeBin);
  // The recorded call has one argument per line, so this checks their order and where each one
  // ends.
  EXPECT_THAT(calls, HasSubstr("-title\nInstallation will take a few minutes... use the space bar "
                               "to scroll up and down\n-n\nTarvo install\n-e\n/bin/csh\n-c\nmore '" +
                               scratch + "/tarvoInstallMsg"));
  // The progress file must lie in the scratch folder that belongs to this test.
  EXPECT_EQ(std::string(YqmInstallMgr::progressFile()).rfind(scratch + "/", 0), 0u);

  // Nothing else was written: the distribution is as it was, and nothing
  // went to the system's own folders.
  EXPECT_EQ(listing(installtest::distribution()), distributionBefore);
  for (const char* outside : {"/usr/lib/.Tarvo_inst", "/usr/sbin/Tarvo-Velmar", "/usr/sbin/gunzip",
                              "/usr/local/Tarvo_system", "/tmp/.yqcInstallMsg"})
    EXPECT_FALSE(fs::exists(outside)) << outside;

  // The installed tree runs, directly and through the edition's program
  // file; the super-user's question is answered by a stand-in.
  std::ofstream(root + "/bin/YqConfirm") << "#!/bin/sh\necho Ok\n";
  chmod((root + "/bin/YqConfirm").c_str(), 0755);
  // Both ways of starting are tried with the same request; "-help" makes the program print its
  // usage and end.
  for (const std::string& program : {root + "/bin/Tarvo", root + "/sbin/Tarvo-Velmar"}) {
    tvtest::ProgramRun run;
    run.program = program;
    run.args = {"-help"};
    run.env["VADADEVIZ"] = root;
    run.env["HOME"] = home;
    tvtest::ProgramResult result = tvtest::run(run);
    EXPECT_EQ(result.status, 0) << program << "\n" << result.err;
    EXPECT_THAT(result.out, HasSubstr("Usage: ")) << program;
  }
  // Started directly without VADADEVIZ, the program names the starter.
  tvtest::ProgramRun direct;
  direct.program = root + "/bin/Tarvo";
  // An empty optional takes the variable out of the child's environment, even if the test itself
  // runs with it set.
  direct.env["VADADEVIZ"] = std::nullopt;
  tvtest::ProgramResult refused = tvtest::run(direct);
  // An exit status keeps only its low eight bits, so 255 is also what exit(-1) gives.
  EXPECT_EQ(refused.status, 255);
  EXPECT_THAT(refused.err, HasSubstr("Environment variable VADADEVIZ not defined. Cannot run Tarvo.\nStart it with " +
                                     root + "/sbin/Tarvo-Velmar, which sets it."));
}

// A location that is not there yet is made when the user agrees, and the
// installer's terminal names every file it copies.
TEST_F(Install, CreatesALocationThatDoesNotExistAfterAskingAndListsWhatItCopies) {
  // Two levels are missing, so both "new" and "deeper" have to be made, and removed again later.
  const std::string fresh = location + "/new/deeper";
  start(installtest::distribution(), YqmInstallMgr::CdRom);
  enterLocation(fresh);
  answer({1});  // "No": nothing is made
  press(yqiInstallButtonInstall);
  std::vector<std::string> boxes = takeBoxes();
  EXPECT_TRUE(anyBoxStartsWith(boxes, "ask: The location \"" + fresh + "\" does not exist.\n"))
      << boxesText(boxes);
  // Declining is a choice, not a failure, so no error box may follow.
  EXPECT_FALSE(anyBoxStartsWith(boxes, "error:")) << boxesText(boxes);
  EXPECT_FALSE(fs::exists(location + "/new"));

  // The 0 agrees to making the folder; after that come the answers for the questions that follow a
  // first installation.
  answer(joined({0}, afterFirstInstall()));
  testing::internal::CaptureStdout();
  press(yqiInstallButtonInstall);
  std::string out = testing::internal::GetCapturedStdout();
  boxes = takeBoxes();
  EXPECT_FALSE(anyBoxStartsWith(boxes, "error:")) << boxesText(boxes);
  EXPECT_TRUE(fs::exists(fresh + "/Tarvo_system/bin/Tarvo"));
  // The closing quote belongs to the copy listing, where the target's name is quoted.
  EXPECT_THAT(out, HasSubstr(fresh + "/Tarvo_system/bin/Tarvo'"));
  EXPECT_THAT(out, HasSubstr(fresh + "/Tarvo_system/subsystems/models/table.iv'"));

  // Removed again, the folders it made go too; the one that was there stays.
  answer({0});
  press(yqiInstallButtonRemove);
  boxes = takeBoxes();
  EXPECT_FALSE(anyBoxStartsWith(boxes, "error:")) << boxesText(boxes);
  // The made path starts at "new", so the removal goes up through "deeper" and "new" and stops
  // before the location that already existed.
  EXPECT_FALSE(fs::exists(location + "/new"));
  EXPECT_TRUE(fs::is_directory(location));
}

TEST_F(Install, FromTheTarFormIntoAPathWithShellCharacters) {
  // This variable hides the fixture's method of the same name, hence the qualified call below.
  std::string start = tarStartFolder();
  // If the path were put unquoted into a shell command, the part after the semicolon would create
  // a file named "x". The loop further down looks for it in every folder where it could appear.
  location = dir.file("a b;touch x");
  fs::create_directories(location);
  InstallerWindow::start(start, YqmInstallMgr::TarFile);
  // The leading blank comes from setReadFrom, which puts one before each archive name it finds.
  EXPECT_EQ(std::string(YqmInstallMgr::_info.source), " Tarvo2.0.tar.gz");
  EXPECT_TRUE(XmToggleButtonGetState(yqiInstallToggleTarFile));
  EXPECT_FALSE(XmToggleButtonGetState(yqiInstallToggleTape));
  char* shown = XmTextFieldGetString(yqiInstallReadText);
  EXPECT_STREQ(shown, " Tarvo2.0.tar.gz");
  XtFree(shown);
  // Both fields typed, neither confirmed with its "Ok"; a source with a "/"
  // names the archive itself.
  const std::string archive = start + "/Tarvo2.0.tar.gz";
  // The fields are filled directly rather than through enterLocation, so Install itself has to
  // take over text that was never confirmed.
  XmTextFieldSetString(yqiInstallLocationText, (char*)location.c_str());
  XmTextFieldSetString(yqiInstallReadText, (char*)archive.c_str());
  // Keep the archive; then the super-user's questions.
  answer(joined({1}, afterFirstInstall()));
  press(yqiInstallButtonInstall);
  std::vector<std::string> boxes = takeBoxes();
  EXPECT_FALSE(anyBoxStartsWith(boxes, "error:")) << boxesText(boxes);
  EXPECT_TRUE(anyBoxStartsWith(boxes, "ask: Installation from tar file \"" + archive +
                                          "\" is complete.\nDo you want to remove the tar file"))
      << boxesText(boxes);

  const std::string root = location + "/Tarvo_system";
  EXPECT_TRUE(fs::exists(root + "/bin/Tarvo"));
  for (const char* folder : kFolders) EXPECT_TRUE(fs::is_directory(root + "/subsystems/" + folder));
  // The location may list just one entry more than the root does, namely Tarvo_system itself.
  EXPECT_EQ(listing(location).size(), listing(root).size() + 1) << "left-overs beside Tarvo_system";
  // The archive was compressed again.
  EXPECT_FALSE(fs::exists(start + "/Tarvo2.0.tar"));
  // These two bytes open every gzip file.
  EXPECT_EQ(tvtest::readFile(start + "/Tarvo2.0.tar.gz").substr(0, 2), "\x1f\x8b");
  for (const std::string& folder : {start, dir.path(), location, scratch})
    EXPECT_FALSE(fs::exists(folder + "/x")) << folder;

  // The path reads back whole.
  YqmInstallMgr::_info.installed = 0;
  YqmInstallMgr::_info.location[0] = 0;
  YqmInstallMgr::checkIfRoot();
  ASSERT_EQ(YqmInstallMgr::getInstallInfo(), 1);
  // The blank and the semicolon in the path must survive the reading of the record.
  EXPECT_EQ(std::string(YqmInstallMgr::_info.location), location);
}

TEST_F(Install, ABrokenArchiveLeavesTheLocationAsItWas) {
  std::string start = tarStartFolder();
  const std::string archive = start + "/Tarvo2.0.tar.gz";
  // Half of a gzip file still begins correctly, so the fault shows only while it is being
  // unpacked.
  fs::resize_file(archive, fs::file_size(archive) / 2);
  // Kept to show that the failed attempt did not alter or replace the archive.
  const auto size = fs::file_size(archive);
  InstallerWindow::start(start, YqmInstallMgr::TarFile);
  enterLocation(location);
  press(yqiInstallButtonInstall);
  std::vector<std::string> boxes = takeBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().rfind("error: Error while installing from tar file.\n", 0), 0u)
      << boxesText(boxes);
  // Files unpacked before the error must be gone again, and no record may claim an installation.
  EXPECT_TRUE(listing(location).empty());
  EXPECT_FALSE(fs::exists(home + "/.Tarvo_inst"));
  EXPECT_EQ(fs::file_size(archive), size);
  EXPECT_FALSE(YqmInstallMgr::isInstalled());
}

TEST_F(Install, RemovesMarkedSubsystemsThenTheWholeSystem) {
  installFromDistribution();
  const std::string root = location + "/Tarvo_system";
  // Drops the boxes of the installation, so that the counts below cover the removal only.
  takeBoxes();

  // Marking: red while off, black when on again; the legend stays.
  click(yqiSubsystemPhotorealRenderer, false);
  // The short colour "#d00" is read back in its long form.
  EXPECT_EQ(installtest::foreground(yqiSubsystemPhotorealRenderer), "#d00000");
  EXPECT_TRUE(XtIsManaged(yqiInstallSubsystemRemovedLabel));
  click(yqiSubsystemPhotorealRenderer, true);
  EXPECT_EQ(installtest::foreground(yqiSubsystemPhotorealRenderer), "#000000");
  // Switching the row on again resets its colour but not the legend.
  EXPECT_TRUE(XtIsManaged(yqiInstallSubsystemRemovedLabel));
  click(yqiSubsystemPhotorealRenderer, false);

  answer({0, 0});  // "Marked subsystems", then "Yes" for the one marked
  press(yqiInstallButtonRemove);
  std::vector<std::string> boxes = takeBoxes();
  // The three boxes are the choice between parts and whole, the question for the one marked row,
  // and the result.
  ASSERT_EQ(boxes.size(), 3u) << boxesText(boxes);
  EXPECT_EQ(boxes[1], "ask: Remove subsystem 'Photoreal renderer'?");
  // Two newlines end the heading and the third belongs to the name.
  EXPECT_EQ(boxes[2], "info: Successfully removed the following subsystems:\n\n\nPhotoreal renderer");
  EXPECT_FALSE(fs::exists(root + "/subsystems/render"));
  // The other nine folders must still be there.
  for (const char* folder : kFolders)
    if (std::string(folder) != "render") EXPECT_TRUE(fs::exists(root + "/subsystems/" + folder));
  // The installation itself remains, so its record must too.
  EXPECT_TRUE(fs::exists(home + "/.Tarvo_inst"));

  // Refused while the modeller runs.
  tvtest::writeFile(home + "/.tarvoRunning", "");
  // A single answer is enough now: the renderer's row is no longer installed, so nothing is marked
  // and only the final question comes.
  answer({0});
  press(yqiInstallButtonRemove);
  boxes = takeBoxes();
  EXPECT_EQ(boxes.back(), "error: Tarvo is currently running.\nExit the program before removing "
                          "Tarvo_system");
  // The check for a running program comes before the records are deleted, so a refusal leaves them
  // in place.
  EXPECT_TRUE(fs::exists(home + "/.Tarvo_inst"));
  fs::remove(home + "/.tarvoRunning");
  // A program of the installation that runs now, without the marker.
  fs::copy_file("/bin/sleep", root + "/bin/sleeper");
  // Because the file is copied, the process's link in /proc points into the installation, which is
  // what runningProgram looks for.
  const std::string sleeperPath = root + "/bin/sleeper";
  const char* const sleeper[] = {sleeperPath.c_str(), "60", nullptr};
  pid_t pid = 0;
  ASSERT_EQ(tvproc::start(sleeper, tvproc::Spawn(), &pid), 0);
  answer({0});
  press(yqiInstallButtonRemove);
  // The sleeper is ended and waited for before the checks, so that it neither outlives a failure
  // nor blocks the next removal.
  kill(pid, SIGTERM);
  tvproc::wait(pid);
  boxes = takeBoxes();
  // Without the marker the refusal also names the program that was found.
  EXPECT_EQ(boxes.back(), "error: Tarvo is currently running.\nExit the program before removing "
                          "Tarvo_system\n(" + root + "/bin/sleeper)");
  EXPECT_TRUE(fs::exists(root + "/bin/Tarvo"));

  // With marker and process gone, the same answer now leads to a complete removal.
  answer({0});
  press(yqiInstallButtonRemove);
  boxes = takeBoxes();
  EXPECT_FALSE(anyBoxStartsWith(boxes, "error:")) << boxesText(boxes);
  EXPECT_FALSE(fs::exists(root));
  EXPECT_FALSE(fs::exists(home + "/.Tarvo_inst"));
  // The location existed before the installation, so it is left in place.
  EXPECT_TRUE(fs::is_directory(location));
  EXPECT_FALSE(YqmInstallMgr::isInstalled());
}

TEST_F(Install, StartedForAnInstallationItRemovesItAndTheUsersRecordOfIt) {
  installFromDistribution();
  const std::string root = location + "/Tarvo_system";
  // As "Tarvo_install -subsystems ROOT" starts.
  YqmInstallMgr::_info.installed = 0;
  YqmInstallMgr::setInstallInfo(root.c_str());
  ASSERT_TRUE(YqmInstallMgr::isInstalled());
  // The record in use is now the one inside the tree, not the one in the home folder.
  EXPECT_EQ(std::string(YqmInstallMgr::_infoFile), root + "/resources/.Tarvo_inst");
  char host[1024];
  YquSystem::gethostname(host);
  // Only setInstallInfo adds the host to this status.
  EXPECT_EQ(status(), "Tarvo-Velmar Version 2.0 is currently installed on '" + std::string(host) +
                          "'");
  takeBoxes();
  answer({0});
  press(yqiInstallButtonRemove);
  std::vector<std::string> boxes = takeBoxes();
  EXPECT_FALSE(anyBoxStartsWith(boxes, "error:")) << boxesText(boxes);
  EXPECT_FALSE(fs::exists(root));
  // The home folder's record names the same location, so removeAll deletes it along with the one
  // in use.
  EXPECT_FALSE(fs::exists(home + "/.Tarvo_inst"));
}

TEST_F(Install, AnEditionInstallsItsSubsystemsAndOneIsAddedLater) {
  start(installtest::distribution(), YqmInstallMgr::CdRom);
  enterLocation(location);
  click(yqiInstallEdition[3], true);  // "Tarvo Orlent" goes without the projects
  answer(afterFirstInstall());
  press(yqiInstallButtonInstall);
  const std::string root = location + "/Tarvo_system";
  // This edition has number 1, which is the exclusion of the projects row.
  EXPECT_FALSE(fs::exists(root + "/subsystems/projects"));
  EXPECT_TRUE(fs::exists(root + "/sbin/Tarvo-Orlent"));
  EXPECT_THAT(tvtest::readFile(home + "/.Tarvo_inst"), HasSubstr("# PROGRAM: Tarvo-Orlent\n"));
  takeBoxes();

  // The row is not installed, so switching it on marks it as an addition.
  click(yqiSubsystemProjects, true);
  EXPECT_EQ(installtest::foreground(yqiSubsystemProjects), "#008c00");
  EXPECT_TRUE(XtIsManaged(yqiInstallSubsystemAddedLabel));
  // The button was off after the installation; marking an addition must have enabled it.
  EXPECT_TRUE(XtIsSensitive(yqiInstallButtonInstall));
  answer({0});
  press(yqiInstallButtonInstall);
  std::vector<std::string> boxes = takeBoxes();
  // Adding to an installation brings just its question and its result; desktop icons and
  // translators are not offered again.
  ASSERT_EQ(boxes.size(), 2u) << boxesText(boxes);
  EXPECT_EQ(boxes[0], "ask: Install the following subsystems?\n\nClip art - Projects");
  EXPECT_EQ(boxes[1], "info: The following subsystems were successfully installed:\n\nClip art - "
                      "Projects");
  // The added files must lie under "subsystems" and not directly in the root.
  EXPECT_TRUE(fs::exists(root + "/subsystems/projects/Sample/Sample.iv"));
  EXPECT_FALSE(fs::exists(root + "/projects"));
}

// Started without a source named (as File > Install starts it), the
// installer offers the distribution's folder, not a tape it cannot read.
// The distribution is the installer's own folder, wherever it was started.
TEST_F(Install, StartedByItsPathFromAnotherFolderInstallsItsOwnDistribution) {
  const std::string elsewhere = dir.file("elsewhere");
  fs::create_directories(elsewhere);
  // The third argument is the folder the installer is started from, here an empty one away from
  // the distribution.
  start(installtest::distribution(), YqmInstallMgr::CdRom, elsewhere);
  // The source must follow the program's own folder and not the current one.
  EXPECT_EQ(YqmInstallMgr::_info.source, installtest::distribution() + "/Tarvo_system");
  enterLocation(location);
  answer(afterFirstInstall());
  press(yqiInstallButtonInstall);
  std::vector<std::string> boxes = takeBoxes();
  EXPECT_FALSE(anyBoxStartsWith(boxes, "error:")) << boxesText(boxes);
  // With an error code, file_size returns its largest value for a missing file instead of
  // throwing, so the comparison simply fails.
  std::error_code ec;
  // The installer goes into the installation's bin folder too, and equal sizes show that it is
  // this distribution's copy.
  EXPECT_EQ(fs::file_size(location + "/Tarvo_system/bin/Tarvo_install", ec),
            fs::file_size(installtest::distribution() + "/Tarvo_install"));
  EXPECT_THAT(status(), HasSubstr("is currently installed."));
  // Nothing may be written into the folder the installer was started from.
  EXPECT_TRUE(listing(elsewhere).empty());
}

TEST_F(Install, OffersTheDistributionFolderFirst) {
  // The value -1 stands for a start without a named source.
  start(installtest::distribution(), -1);
  EXPECT_TRUE(XmToggleButtonGetState(yqiInstallToggleCD));
  EXPECT_FALSE(XmToggleButtonGetState(yqiInstallToggleTape));
  char* shown = XmTextFieldGetString(yqiInstallReadText);
  // The text field must agree with the toggle and show the folder's path.
  EXPECT_EQ(std::string(shown), installtest::distribution() + "/Tarvo_system");
  XtFree(shown);
}

TEST_F(Install, IsRefusedFromTapeAndOnAnotherHost) {
  start(installtest::distribution(), YqmInstallMgr::Tape);
  enterLocation(location);
  press(yqiInstallButtonInstall);
  std::vector<std::string> boxes = takeBoxes();
  ASSERT_FALSE(boxes.empty());
  // The message has to give the cause as well, and the location must stay empty.
  EXPECT_THAT(boxes.back(), HasSubstr("error: Error in installing from tape\n"));
  EXPECT_THAT(boxes.back(), HasSubstr("no tape drive"));
  EXPECT_TRUE(listing(location).empty());

  // An installation made by hand: only the renderer's folder exists, so every other row counts as
  // absent and can be added.
  fs::create_directories(location + "/Tarvo_system/subsystems/render");
  // The record names another host, which is the one thing that should stop the addition.
  tvtest::writeFile(home + "/.Tarvo_inst", "# PROGRAM: Tarvo-Koster\n# VERSION: 2.0\n# PATH:    " +
                                               location + "\n# HOST:    elsewhere\n");
  // start() reads the record only while nothing counts as installed.
  YqmInstallMgr::_info.installed = 0;
  YqmInstallMgr::start(0, nullptr);
  EXPECT_TRUE(YqmInstallMgr::isInstalled());
  // Marks an addition, which enables Install; the refusal must then come from the host check.
  click(yqiSubsystemModels, true);
  press(yqiInstallButtonInstall);
  boxes = takeBoxes();
  ASSERT_FALSE(boxes.empty());
  // The edition's name in the message comes from the PROGRAM line of the record.
  EXPECT_EQ(boxes.back(), "error: Tarvo-Koster was originally installed on host 'elsewhere.'\n"
                          "Please log in to that system to add or remove subsystems.");
  // The refusal must come before anything is copied.
  EXPECT_FALSE(fs::exists(location + "/Tarvo_system/subsystems/models"));
}

}  // namespace

namespace {

TEST_F(Install, TheIconDialogOffersDesktopIconsAndCopiesTheProgramFile) {
  installFromDistribution();
  takeBoxes();
  const std::string root = location + "/Tarvo_system";
  answer({0});  // desktop icons: "Yes"
  press(yqiInstallButtonUsers);
  std::vector<std::string> boxes = takeBoxes();
  // One box is the question and the other the result; an error would have come in place of the
  // second.
  ASSERT_EQ(boxes.size(), 2u) << boxesText(boxes);
  EXPECT_EQ(boxes[0], "ask: Do you want to install Indigo Magic desktop icons?");
  EXPECT_EQ(boxes[1].rfind("info: Successfully installed desktop icons.", 0), 0u) << boxes[1];
  std::string entry = tvtest::readFile(root + "/resources/Tarvo-Velmar.desktop");
  // The path is quoted so that blanks in it are harmless, and "%f" is where the desktop puts the
  // file to open.
  EXPECT_THAT(entry, HasSubstr("\nExec=\"" + root + "/sbin/Tarvo-Velmar\" %f\n"));
  EXPECT_TRUE(XtIsManaged(yqiIInstallIcon));
  EXPECT_EQ(labelText(yqiInstallIconProductLabel), "Tarvo-Velmar icon location");

  // Users, without the system accounts.
  auto listed = [](const char* name) {
    // The list is searched with a Motif string, which is made for the comparison and freed again.
    XmString item = XmStringCreateLocalized((char*)name);
    bool found = XmListItemExists(yqiInstallUserList, item);
    XmStringFree(item);
    return found;
  };
  // "root" is a user for this list, while the service accounts are filtered out by name.
  EXPECT_TRUE(listed("root"));
  EXPECT_FALSE(listed("daemon"));
  EXPECT_FALSE(listed("nobody"));
  YqmInstallMgr::selectUser("root");
  char* path = XmTextFieldGetString(yqiInstallIconPath);
  // Choosing a user puts that user's home folder into the path field.
  EXPECT_STREQ(path, YqmInstallMgr::getHomeDir("root"));
  XtFree(path);

  // The program file into a folder of the user's; an unwritable one is
  // reported.
  const std::string folder = dir.file("icons");
  fs::create_directories(folder);
  // An existing folder is given, so the file must appear in it under the program's own name.
  XmTextFieldSetString(yqiInstallIconPath, (char*)folder.c_str());
  press(yqiInstallIconInstall);
  // The copy must also be executable, or the icon could not start anything.
  EXPECT_EQ(access((folder + "/Tarvo-Velmar").c_str(), X_OK), 0);
  // After a successful copy the button is off, and no box is shown.
  EXPECT_FALSE(XtIsSensitive(yqiInstallIconInstall));
  EXPECT_TRUE(takeBoxes().empty());
  // The folder part does not exist, so the path is taken as a file name and the copy has to fail.
  const std::string missing = dir.file("no such folder/icon");
  XmTextFieldSetString(yqiInstallIconPath, (char*)missing.c_str());
  press(yqiInstallIconInstall);
  boxes = takeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The message repeats the path as it was typed.
  EXPECT_EQ(boxes[0].rfind("error: Could not write to: " + missing, 0), 0u) << boxes[0];
}

// The icon dialog is a window of the installer's own process: Exit ends the
// process with 0, and with it every window and the terminals it started.
TEST_F(Install, ExitWithTheIconDialogOpenEndsTheInstaller) {
  installFromDistribution();
  takeBoxes();
  answer({1});  // desktop icons: "No"
  press(yqiInstallButtonUsers);
  // Drops the boxes so far; this test is only about leaving the installer.
  takeBoxes();
  ASSERT_TRUE(XtIsManaged(yqiIInstallIcon));
  // EXPECT_EXIT runs the press in a child process, so the exit() in YqmInstallMgr::close ends that
  // child and the test run goes on.
  EXPECT_EXIT(press(yqiInstallButtonExit), testing::ExitedWithCode(0), "");
}

}  // namespace
