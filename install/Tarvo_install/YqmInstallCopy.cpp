// The Install button's work: checks, unpacking archives, extracting or
// copying the system and the chosen subsystems, the install-info file, the
// install script and the installer's own copy.
#include <Xm/TextF.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "InstallSteps.h"
#include "YqcInstall.h"
#include "YqiInstall.h"
#include "YqmInstallMgr.h"
#include "YquScratch.h"
#include "YquString.h"
#include "YquSystem.h"

namespace fs = std::filesystem;

namespace {

// Empty until showProgress has made the file, and emptied again when mkstemp fails.
char progressPath[1024];
// Set before the first attempt, so a failed one is not repeated when install() calls copyInstall
// for several archives.
bool progressShown = false;

const char* const kProductDescription =
    "Tarvo 2.0: 3-D Modeling system\n"
    "\n"
    "  - objects: primitives, faces, lines, spline curves and surfaces, lathe\n"
    "    shapes, 2D and 3D text, web inlines and levels of detail\n"
    "  - modelling: mirror, mold, slice, Boolean cut, face building, spline\n"
    "    surfacing\n"
    "  - display styles, materials and textures from palettes\n"
    "  - lights, environment and camera viewpoints\n"
    "  - rendering through the photorealistic renderer\n"
    "  - VRML publishing with web anchors and inlines\n"
    "  - import and export translators\n"
    "\n"
    "The files being installed are listed in the installer's own terminal.\n";

// Indexed by _info.sourceKind, so the order must follow SourceKind: Tape is 0, RemoteTape 1,
// TarFile 2 and CdRom 3.
const char* const kCopyErrors[] = {
    "Error in installing from tape\nPlease check if the tape is inserted in the drive,\n and the "
    "drive is on.\n",
    "Error in installing from remote tape.\nPlease check if the tape is inserted in the drive,\n "
    "and the drive is on.\n",
    "Error while installing from tar file.\n",
    "Error in installing from CD-ROM\nPlease check if CD-ROM is connected properly\nand if you "
    "are running Tarvo_install from the CD-ROM!",
};

// The fallback serves only a field that was not created; an emptied field gives an empty string.
// Motif hands out an allocated copy of the text, which has to be released with XtFree.
std::string fieldText(Widget field, const char* fallback) {
  if (!field) return fallback;
  char* text = XmTextFieldGetString(field);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

// The product description into a new private file of the scratch folder,
// paged by a second terminal; once per run.
void showProgress() {
  if (progressShown) return;
  progressShown = true;
  // mkstemp replaces the six X's in place, so progressPath then holds the real file name.
  snprintf(progressPath, sizeof progressPath, "%s/tarvoInstallMsgXXXXXX", YquScratch::folder());
  int fd = mkstemp(progressPath);
  if (fd < 0) {
    progressPath[0] = 0;
    return;
  }
  size_t length = strlen(kProductDescription);
  bool written = write(fd, kProductDescription, length) == (ssize_t)length;
  ::close(fd);
  if (!written) return;
  // After "more" has ended, cat waits for input and so keeps the terminal window open.
  std::string text = "more " + YquString::quoteForShell(progressPath) + "; cat";
  yqinstall::startInBackground(
      {yqinstall::terminalProgram(), "-bg", "black", "-fg", "cyan", "-cursorfg", "cyan", "-cursorbg", "cyan",
       "-geom", "80x20+100+500", "-title",
       "Installation will take a few minutes... use the space bar to scroll up and down", "-n",
       "Tarvo install", "-e", "/bin/csh", "-c", text});
}

// Moves every entry of `from` into the folder `to` (created when missing).
bool moveEntries(const std::string& from, const std::string& to, std::string* why) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) {
    *why = ec.message();
    return false;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
    // The first failure ends the loop with the reason in *why; entries moved before it stay in the
    // new folder.
    if (!yqinstall::move(entry.path(), to + "/" + entry.path().filename().string(), why))
      return false;
  }
  // A folder that cannot be opened gives an empty loop, so without this test it would pass for a
  // successful move.
  if (ec) *why = ec.message();
  return !ec;
}

}  // namespace

const char* YqmInstallMgr::progressFile() { return progressPath; }

// Copies from one source: a folder for CdRom, an archive for TarFile. A first installation takes
// the system and every selected subsystem, a later one just the selected subsystems that are not
// there yet. Returns 1 after a copy, 0 when there is nothing to add or the user declines, and
// otherwise what yqinstall::error returns. A nonzero ask puts the question before subsystems are
// added to an existing installation.
int YqmInstallMgr::copyInstall(const char* source, int ask) {
  const bool installed = _info.installed;
  info(yqiInstallSystemMsg, "Installing ", installed ? "selected subsystems" : "Tarvo system",
       ". This will take a few minutes...\a");
  const bool fromFolder = _info.sourceKind == CdRom;
  const std::string installRoot = root();
  std::vector<std::string> members;
  std::string labels;
  for (const YqmSubsystem& row : _subsystems) {
    if (!row.selected) continue;
    if (installed && yqinstall::holds(installRoot + "/subsystems", row.folder)) continue;
    // For the source "/cd" and a row with the folder "x", this gives "/cd/subsystems/x" for cp,
    // but "subsystems/x" for tar, which looks members up by their name inside the archive.
    members.push_back(fromFolder ? std::string(source) + "/subsystems/" + row.folder
                                 : std::string("subsystems/") + row.folder);
    labels += std::string("\n") + row.label;
  }
  if (installed) {
    // Also the case for a second archive when the first one already brought every selected
    // subsystem.
    if (members.empty()) return 0;
    if (ask && yqinstall::ask("Install the following subsystems?\n" + labels) != 0) return 0;
  }
  const char* what = installed ? "subsystems." : "system.";
  // Tape sources are turned down here, before the progress window opens and before anything is
  // written.
  if (_info.sourceKind == Tape || _info.sourceKind == RemoteTape) {
    info(yqiInstallSystemMsg, "Could not install Tarvo ", what);
    return yqinstall::error(std::string(kCopyErrors[_info.sourceKind]) +
                            "\nThis machine has no tape drive.");
  }
  showProgress();

  // A first installation that fails takes away what it copied, so that the
  // location can be used again.
  const bool rootExisted = fs::exists(installRoot);
  std::string why;
  bool copied = false;
  if (fromFolder) {
    // cp and tar name every file they copy on the installer's terminal.
    std::vector<std::string> command = {"cp", "-rv", "--"};
    // The "--" ends cp's options, so a path that starts with a dash is still taken as a path.
    if (!installed) {
      std::error_code ec;
      std::vector<std::string> entries;
      // "subsystems" is left out because the second cp below brings just the chosen folders from
      // it.
      for (const fs::directory_entry& entry : fs::directory_iterator(source, ec))
        if (entry.path().filename() != "subsystems") entries.push_back(entry.path());
      if (ec)
        return yqinstall::error(std::string("Could not locate Tarvo system in:\n") + source +
                                "\nPlease re-enter device/distribution path.");
      // The folder must exist before cp runs: with several sources cp demands an existing folder
      // as its last argument, and a single source would otherwise be copied under the name of
      // installRoot itself.
      fs::create_directories(installRoot, ec);
      command.insert(command.end(), entries.begin(), entries.end());
      command.push_back(installRoot);
      copied = !ec && yqinstall::run(command) == 0;
      command = {"cp", "-rv", "--"};
    } else {
      // The system is already there, so this step counts as done and lets the subsystem copy below
      // go ahead.
      copied = true;
    }
    if (copied && !members.empty()) {
      std::error_code ec;
      fs::create_directories(installRoot + "/subsystems", ec);
      command.insert(command.end(), members.begin(), members.end());
      command.push_back(installRoot + "/subsystems");
      copied = !ec && yqinstall::run(command) == 0;
    }
  } else {
    // Extracted into a folder of its own inside the location, so that
    // nothing of the user's that is named like a member gets mixed in.
    std::error_code ec;
    // Made absolute because tar runs in the staging folder, where a relative name would no longer
    // lead to the archive.
    std::string archive = fs::absolute(source, ec);
    char staging[1100];
    // A location of 1023 characters plus the 20 of this suffix and the final null makes 1044,
    // which fits the 1100 bytes. mkdtemp fills in the X's and creates the folder.
    snprintf(staging, sizeof staging, "%s/.TarvoInstallXXXXXX", _info.location);
    if (!mkdtemp(staging)) return yqinstall::error(kCopyErrors[TarFile]);
    std::vector<std::string> command = {"tar", "xvof", archive};
    // tar gets the wanted members by name and leaves the rest of the archive alone. A first
    // installation with one chosen folder "x" asks for "Tarvo_system" and "subsystems/x".
    if (!installed) command.push_back("Tarvo_system");
    command.insert(command.end(), members.begin(), members.end());
    copied = yqinstall::run(command, staging) == 0;
    // The system has to move before the subsystems: moveEntries creates installRoot/subsystems,
    // and with it installRoot, which would then stand where Tarvo_system is to go.
    if (copied && !installed)
      copied = yqinstall::move(std::string(staging) + "/Tarvo_system", installRoot, &why);
    if (copied && !members.empty())
      copied = moveEntries(std::string(staging) + "/subsystems", installRoot + "/subsystems", &why);
    // Runs after success and failure alike, so that no partly unpacked files stay in the user's
    // location.
    yqinstall::removeTree(staging);
  }
  // A command that ended well is not enough: the location must really hold Tarvo_system
  // afterwards.
  if (!copied || !yqinstall::holds(_info.location, "Tarvo_system")) {
    // A folder that was there before this call is left alone, since its contents may not come from
    // this copy.
    if (!installed && !rootExisted) yqinstall::removeTree(installRoot);
    info(yqiInstallSystemMsg, "Could not install Tarvo ", what);
    return yqinstall::error(std::string(kCopyErrors[_info.sourceKind]) +
                            (why.empty() ? "" : "\n" + why));
  }
  // With the mark cleared, pressing Install again without a new choice ends at the subsystemsAdded
  // test in install().
  if (installed && !members.empty()) {
    yqinstall::note("The following subsystems were successfully installed:\n" + labels);
    _info.subsystemsAdded = 0;
  }
  return 1;
}

// Takes over the typed fields, applies a changed edition, checks space and write access, and then
// copies through copyInstall. A first installation goes on to the info file, the install script
// and the installer's own copy; adding subsystems ends after the copy. Returns 1 on success and 0
// when the user backs out or no source could be copied; other failures return the result of
// yqinstall::error.
int YqmInstallMgr::install() {
  // Both fields as typed, also without their "Ok" (a new location refreshes
  // the window, the source field included).
  std::string sourceText = fieldText(yqiInstallReadText, _info.source);
  std::string location = fieldText(yqiInstallLocationText, _info.location);
  if (location != _info.location && !setLocation(location.c_str())) return 0;
  snprintf(_info.source, sizeof _info.source, "%s", sourceText.c_str());
  if (yqiInstallReadText) XmTextFieldSetString(yqiInstallReadText, _info.source);
  const std::string installPath = _info.location;
  const std::string installRoot = root();

  if (_info.installed && !isRunningOnServer())
    return yqinstall::error(std::string(getProductName()) + " was originally installed on host '" +
                            _info.host +
                            ".'\nPlease log in to that system to add or remove subsystems.");
  // Stands before the subsystemsAdded test, so an edition change without new subsystems is still
  // carried out. The flag is cleared only when the script, the info file and its copy have all
  // succeeded; otherwise the next Install tries again.
  if (_info.installed && _info.editionChanged) {
    int status = yqinstall::run({installRoot + "/bin/Tarvo.install", installPath,
                                 getProductCode(), getProductName(), "scriptOnly"},
                                installPath);
    if (status != 0)
      yqinstall::error("Could not change the edition: Tarvo.install ended with status " +
                       std::to_string(status) + ".");
    else if (writeInstallInfo(_infoFile) &&
             yqinstall::copyFile(_infoFile, installRoot + "/resources/.Tarvo_inst"))
      _info.editionChanged = 0;
  }
  if (!initDiskSpace())
    return yqinstall::error("Not enough disk space for installation.\nPlease enter another file "
                            "path.");
  if (_info.installed && !_info.subsystemsAdded)
    return yqinstall::error("Tarvo system has already been installed in \"" + installPath +
                            "\".\nNo new subsytems have been marked for installation.");
  // A location that is not there yet is made, once the user agrees.
  if (!fs::exists(installPath)) {
    if (yqinstall::ask("The location \"" + installPath + "\" does not exist.\nDo you want to create it?") != 0)
      return 0;
    std::error_code ec;
    // Finds the topmost folder about to be created, and must do so before create_directories makes
    // them all exist. For "/a/b/c" with only "/a" present, the loop steps up to "/a/b" and stops,
    // since its parent exists. Comparing a path with its own parent ends the climb at "/".
    fs::path outermost = installPath;
    while (outermost.has_parent_path() && outermost.parent_path() != outermost &&
           !fs::exists(outermost.parent_path()))
      outermost = outermost.parent_path();
    fs::create_directories(installPath, ec);
    if (ec) return yqinstall::error("Could not create the location \"" + installPath + "\":\n" + ec.message());
    _madeFolder = outermost.string();
  }
  std::string probe = installPath + "/.Tarvo_system";
  // Creating a real file tests whether the location can be written to. O_EXCL and O_NOFOLLOW make
  // the call fail on a name already in use, so that an existing file is neither opened nor removed
  // by the unlink below.
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return yqinstall::error("Can't write to disk.\nPlease select another path");
  ::close(fd);
  unlink(probe.c_str());

  const bool wasInstalled = _info.installed;
  if (_info.sourceKind == TarFile) {
    char* words[520];  // a 1024-character text holds at most 512 words
    char text[1024];
    // The words are split from a copy, so that _info.source stays whole for the slash test in the
    // loop.
    snprintf(text, sizeof text, "%s", _info.source);
    int count = YquString::parseLine(text, words, '#');
    if (count <= 0)
      return yqinstall::error("Please enter the location of the Tarvo system\ntar file first!");
    std::vector<std::string> names(words, words + count);
    bool anySucceeded = false;
    for (int i = 0; i < count; i++) {
      const std::string& word = names[i];
      // The test looks at the whole source text, not at the single word. "a.tar b.tar" is looked
      // up in the distribution folder, while one slash anywhere makes every word count as a path
      // as typed.
      std::string archive = strchr(_info.source, '/') ? word
                                                      : std::string(_info.distributionFolder) + "/" + word;
      if (!fs::exists(archive)) {
        yqinstall::error("Could not open tar file:\n" + archive);
        continue;
      }
      // tar reads a compressed archive itself: the file is never changed, so
      // an archive the user keeps stays compressed.
      bool succeeded = copyInstall(archive.c_str(), i == count - 1);
      // One archive that worked is enough to go on; a missing or failing one is reported and the
      // next is tried.
      anySucceeded = anySucceeded || succeeded;
      // The offer to delete the archive is made on a first installation only, and 0 from ask means
      // yes.
      if (succeeded && !wasInstalled &&
          yqinstall::ask("Installation from tar file \"" + word +
                         "\" is complete.\nDo you want to remove the tar file from your "
                         "system?") == 0) {
        std::string why;
        if (!yqinstall::removeTree(archive, &why))
          yqinstall::error("Could not remove " + archive + "\n" + why);
      }
    }
    if (!anySucceeded) return 0;
  } else if (!copyInstall(_info.source, 1)) {
    return 0;
  }
  // Reached only after a successful copy, so a failed one leaves the rows as they were.
  for (YqmSubsystem& row : _subsystems) row.installed = row.selected;
  if (wasInstalled) {
    info(yqiInstallSystemMsg, "Installation of selected subsystems successful");
    return 1;
  }

  printf("\nInitializing Installation...\a\n");
  // Flushed so that this line appears before the output of the install script, which runs as a
  // separate process.
  fflush(stdout);
  // Written before the steps below because the copy in "resources" is made from this file. Without
  // it the installation stops here, and the script does not run.
  if (!writeInstallInfo(_infoFile))
    return yqinstall::error(std::string("Can't write out info file ") + _infoFile);
  // From here on failures are collected instead of returned, so each remaining step is still tried
  // and one message names all that went wrong.
  std::string failures, why;
  if (!yqinstall::copyFile(_infoFile, installRoot + "/resources/.Tarvo_inst", &why))
    failures += "\nthe copy of the install-info file: " + why;
  int status = yqinstall::run(
      {installRoot + "/bin/Tarvo.install", installPath, getProductCode(), getProductName()},
      installPath);
  if (status != 0) failures += "\nthe install script Tarvo.install: status " + std::to_string(status);
  if (!yqinstall::copyFile(std::string(_info.distributionFolder) + "/Tarvo_install",
                           installRoot + "/bin/Tarvo_install", &why))
    failures += "\nthe copy of Tarvo_install: " + why;
  // Set even when steps failed, so the next Install treats the system as present and only adds
  // subsystems.
  _info.installed = _info.installedThisRun = 1;
  if (!failures.empty()) {
    // The files are in place and recorded, so that "Remove" can take them
    // away again.
    info(yqiInstallSystemMsg, "Installation of Tarvo system is incomplete\a");
    getInstallInfo();
    init();
    return yqinstall::error("Tarvo was copied into " + installRoot + ",\nbut these steps failed:" +
                            failures);
  }
  info(yqiInstallSystemMsg, "Installed Tarvo system\a");
  // The installation's programs need VADADEVIZ: the edition's starter sets it.
  yqinstall::note("Tarvo is installed in " + installRoot + ".\nStart it with " + installRoot + "/sbin/" +
                  getProductName() + ", which sets VADADEVIZ for it.");
  // The icon dialog and the translators are for a run with _isRoot set; for other users the
  // installation is complete without them.
  if (_isRoot) {
    YqcInstallIcon(nullptr, nullptr, nullptr);
    installTranslators();
  }
  getInstallInfo();
  return 1;
}
