// The install manager's subsystem and edition marks, removal, the icon
// dialog's work, desktop icons and translators.
#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "InstallSteps.h"
#include "YqcDialogHelpers.h"
#include "YqiInstall.h"
#include "YqmInstallMgr.h"
#include "uibuilder/Uib.h"

namespace fs = std::filesystem;

namespace {

// An unset HOME gives an empty string, since std::string can't be built from a null pointer.
std::string home() {
  const char* value = getenv("HOME");
  return value ? value : "";
}

// listUsers leaves these accounts out, comparing whole names. "root" is not among them, so it is
// offered.
const char* const kSystemAccounts[] = {"sysadm", "diag", "daemon", "bin",    "uucp",  "sys",
                                       "adm",    "lp",   "nuucp",  "nobody", "lpr"};

}  // namespace

// Compares the new setting with what is on disk, marks the row and returns initDiskSpace's result,
// which is 0 when a fresh installation would not fit.
int YqmInstallMgr::setSubsystem(Widget toggle, int on) {
  YqmSubsystem* row = nullptr;
  for (YqmSubsystem& candidate : _subsystems)
    if (candidate.toggle() == toggle) row = &candidate;
  // A toggle that belongs to no row changes no mark; only the disk figures are refreshed.
  if (!row) return initDiskSpace();
  // The colour shows the difference from the disk: red for an installed row switched off, green
  // for an absent row switched on, black when they agree or nothing is installed yet. Undoing a
  // mark only turns the label black; the flag and the legend stay as they were set.
  if (_info.installed && !on && row->installed) {
    _info.subsystemsRemoved = 1;
    YqiSetForeground(toggle, "#d00");
    XtManageChild(yqiInstallSubsystemRemovedLabel);
  } else if (_info.installed && on && !row->installed) {
    _info.subsystemsAdded = 1;
    // init() disables Install for an installed system without additions, so the first addition has
    // to enable it here.
    YqcSetSensitive(yqiInstallButtonInstall, 1);
    YqiSetForeground(toggle, "#008c00");
    XtManageChild(yqiInstallSubsystemAddedLabel);
  } else {
    YqiSetForeground(toggle, "Black");
  }
  // Stored before initDiskSpace runs, because requiredSpace adds up the selected rows.
  row->selected = on;
  return initDiskSpace();
}

// Returns the edition's number, not its row: with the fourth toggle on the result is 1. When no
// toggle is on, the answer is 8, the number of row 0.
int YqmInstallMgr::getProduct() {
  for (const YqmEdition& edition : _editions) {
    Widget w = edition.toggle();
    if (w && XmToggleButtonGetState(w)) return edition.number;
  }
  return 8;
}

// Takes the edition from the toggles into _info.edition and resets the subsystem rows to suit it.
void YqmInstallMgr::setProduct() {
  int chosen = 0;
  // Counting down lets the lowest row that is on win, the same one getProduct finds first; with
  // none on, row 0 remains.
  for (int row = kEditions - 1; row >= 0; row--) {
    Widget w = _editions[row].toggle();
    if (w && XmToggleButtonGetState(w)) chosen = row;
  }
  if (chosen != _info.edition) {
    _info.edition = chosen;
    YqcSetSensitive(yqiInstallButtonInstall, 1);
    if (_info.installed) _info.editionChanged = 1;
  }
  int number = _editions[chosen].number;
  // A row is switched off when its exclusion equals the edition's number, and every other row is
  // switched on, which overrides earlier choices by hand. Row 3 has number 1 and so drops
  // "projects"; row 2 has number 2 and drops "render" and "src"; numbers 8 and 4 match no row.
  for (YqmSubsystem& row : _subsystems) {
    if (row.exclusion == number) {
      row.selected = 0;
      YqiSetToggle(row.toggle(), 0);
    } else if (!row.selected) {
      row.selected = 1;
      YqiSetToggle(row.toggle(), 1);
    }
  }
  initDiskSpace();
}

// The reverse of setProduct: the toggles follow _info.edition, so that one is on and the others
// are off.
void YqmInstallMgr::setProductUI() {
  for (int row = 0; row < kEditions; row++) YqiSetToggle(_editions[row].toggle(), row == _info.edition);
}

// _info.edition is a row of the table, not an edition number, so it can be used as the index
// directly.
const char* YqmInstallMgr::getProductName() { return _editions[_info.edition].program; }

// Looks the program name up by code, for instance "KST" gives "Tarvo-Koster"; an unknown code
// gives plain "Tarvo".
const char* YqmInstallMgr::getProductName(const char* code) {
  for (const YqmEdition& edition : _editions)
    if (strcmp(edition.code, code) == 0) return edition.program;
  return "Tarvo";
}

const char* YqmInstallMgr::getProductCode() { return _editions[_info.edition].code; }

const char* YqmInstallMgr::getProductCode(const char* program) {
  for (const YqmEdition& edition : _editions)
    if (strcmp(edition.program, program) == 0) return edition.code;
  return "Tarvo";
}

// Chooses between removing marked subsystems and removing everything. ask() returns the position
// of the button pressed, 0 being the first.
void YqmInstallMgr::remove() {
  if (!_info.installed) {
    yqinstall::error("Tarvo is not installed on this system!");
    return;
  }
  bool marked = false;
  // Looks at the rows rather than at _info.subsystemsRemoved, which stays set after a mark is
  // undone.
  for (const YqmSubsystem& row : _subsystems)
    if (row.installed && !row.selected) marked = true;
  if (marked &&
      yqinstall::ask("Some subsystems have been marked for removal. Do you want to\nremove just "
                     "those subsystems, or do you want the entire\nTarvo system removed?",
                     "Marked subsystems", "Entire Tarvo system") == 0) {
    removeSubsystems();
    return;
  }
  // Reached when nothing is marked or the answer was not "Marked subsystems"; the whole system
  // goes only after this second question.
  if (yqinstall::ask(std::string("Are you sure you want to remove the currently\ninstalled Tarvo "
                                 "system in ") +
                     _info.location + "?") == 0)
    removeAll();
}

// Asks about each marked row separately and returns 1 whatever the answers and results were.
int YqmInstallMgr::removeSubsystems() {
  std::string subsystems = root() + "/subsystems";
  std::string removed;
  for (YqmSubsystem& row : _subsystems) {
    // A row that is off but has no folder on disk was never there to remove, so no question is
    // asked about it.
    if (row.selected || !yqinstall::holds(subsystems, row.folder)) continue;
    if (yqinstall::ask(std::string("Remove subsystem '") + row.label + "'?") != 0) continue;
    std::string why;
    if (yqinstall::removeTree(subsystems + "/" + row.folder, &why)) {
      removed += std::string("\n") + row.label;
      printf("Removed subsystem [%s]\n", row.label);
      fflush(stdout);
      row.installed = 0;
    } else {
      // The folder may be partly gone: the row stays installed, so that a
      // second try is offered.
      yqinstall::error(std::string("Error: could not remove subsystem \"") + row.label + "\"\n" +
                       why);
    }
  }
  // Each name already starts with its own newline, so the first one stands three newlines after
  // the heading.
  if (!removed.empty())
    yqinstall::note("Successfully removed the following subsystems:\n\n" + removed);
  _info.subsystemsRemoved = 0;
  return 1;
}

// Searches /proc for a process whose program file lies inside the installation and returns that
// file's path, or an empty string when none is found.
std::string YqmInstallMgr::runningProgram() {
  std::error_code ec;
  // The "exe" links in /proc hold resolved paths, so a location reached through a symbolic link
  // must be resolved too before the two can be compared.
  fs::path installRoot = fs::weakly_canonical(root(), ec);
  if (ec) return "";
  // The closing slash keeps a neighbour such as "Tarvo_system2" from matching.
  std::string prefix = installRoot.string() + "/";
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Only entries made of digits alone are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    char target[PATH_MAX];
    // readlink writes no terminating null, so one byte is kept back for it. It fails for processes
    // that have ended or may not be inspected, and those are skipped.
    ssize_t length = readlink((entry.path() / "exe").c_str(), target, sizeof target - 1);
    if (length <= 0) continue;
    target[length] = 0;
    // The installer may itself run from the installation's bin folder, so its own process does not
    // count.
    if (strncmp(target, prefix.c_str(), prefix.size()) == 0 && getpid() != atoi(name.c_str()))
      return target;
  }
  return "";
}

// Works in a fixed order: check that nothing runs, delete the records, remove the tree, then tidy
// the home folder and the folders made for the location. A failure in the first three steps ends
// the removal there.
int YqmInstallMgr::removeAll() {
  std::string running = runningProgram();
  // Two signs are checked: the marker that runApp leaves in the home folder, and a live process,
  // which also catches a program started in another way.
  if (yqinstall::holds(home(), ".tarvoRunning") || !running.empty())
    return yqinstall::error("Tarvo is currently running.\nExit the program before removing "
                            "Tarvo_system" +
                            (running.empty() ? std::string() : "\n(" + running + ")"));
  // The file in use, and the user's own record of this installation when the
  // installer was started for the installation (its copy is in use then).
  std::vector<std::string> records = {_infoFile};
  if (userInfoFile() != _infoFile && recordedPath(userInfoFile().c_str()) == _info.location)
    records.push_back(userInfoFile());
  std::error_code ec;
  for (const std::string& record : records) {
    // Removing a file that is not there sets no error, so a missing record does not stop the
    // removal.
    fs::remove(record, ec);
    if (ec) return yqinstall::error("Can't remove " + record);
  }
  info(yqiInstallSystemMsg, "Removing Tarvo system ...\a");
  std::string installRoot = root();
  // The script is the one inside the installation, and it is given its own root to remove.
  int status = yqinstall::run({installRoot + "/bin/Tarvo.install", "-r", installRoot});
  // A zero status is not enough; the folder must be gone from the location as well.
  if (status != 0 || yqinstall::holds(_info.location, "Tarvo_system"))
    return yqinstall::error("Can't remove " + installRoot);
  // The icon dialog may have put the program file here. That it is absent is no failure, so the
  // result is not looked at.
  fs::remove(home() + "/" + getProductName(), ec);
  // The folders made for the location go when nothing else is in them.
  const std::string made = _madeFolder;
  // The slashes make the test work on whole folder names. With "/a/new" made and "/a/new/deeper"
  // as location, "deeper" and then "new" are removed, and the loop stops at "/a", which is shorter
  // than the made path. A folder that still holds something ends it earlier.
  if (!made.empty() && (std::string(_info.location) + "/").rfind(made + "/", 0) == 0)
    for (fs::path folder = _info.location; folder.string().size() >= made.size(); folder = folder.parent_path())
      if (!fs::remove(folder, ec)) break;
  _madeFolder.clear();
  _info.installed = 0;
  info(yqiInstallSystemMsg, "Removed ", _info.location, "/Tarvo_system\a");
  return 1;
}

void YqmInstallMgr::listUsers() {
  if (!yqiInstallUserList) return;
  // Emptied first, so that filling the list again does not show users twice.
  XmListDeleteAllItems(yqiInstallUserList);
  setpwent();
  while (struct passwd* entry = getpwent()) {
    bool system = false;
    for (const char* account : kSystemAccounts)
      if (strcmp(entry->pw_name, account) == 0) system = true;
    if (system) continue;
    XmString item = uib::compoundString(entry->pw_name);
    // Position 0 appends at the end. The list keeps its own copy of the item, so the string is
    // freed right after.
    XmListAddItemUnselected(yqiInstallUserList, item, 0);
    XmStringFree(item);
  }
  endpwent();
}

// Returns null for a null or unknown user. The result lies in a static buffer that the next call
// overwrites.
const char* YqmInstallMgr::getHomeDir(const char* user) {
  static char folder[1024];
  struct passwd* entry = user ? getpwnam(user) : nullptr;
  if (!entry || !entry->pw_dir) return nullptr;
  snprintf(folder, sizeof folder, "%s", entry->pw_dir);
  return folder;
}

// For an unknown user the path field keeps its text.
void YqmInstallMgr::selectUser(const char* user) {
  const char* folder = getHomeDir(user);
  if (folder && yqiInstallIconPath) XmTextFieldSetString(yqiInstallIconPath, (char*)folder);
}

void YqmInstallMgr::installIcon_icon() {
  if (!yqiInstallIconPath) return;
  char* text = XmTextFieldGetString(yqiInstallIconPath);
  std::string path = text ? text : "";
  // Motif hands out an allocated copy of the text, which the caller has to free; it is already in
  // `path` by now.
  XtFree(text);
  if (path.empty()) return;
  std::string program = getProductName();
  // A folder receives the file under the program's name, so "/home/u" becomes
  // "/home/u/Tarvo-Velmar"; any other path is taken as the file to write.
  std::string target = fs::is_directory(path) ? path + "/" + program : path;
  std::string why;
  if (!yqinstall::copyFile(root() + "/sbin/" + program, target, &why)) {
    yqinstall::error("Could not write to: " + path + "\n" + why);
    return;
  }
  info(yqiInstallSystemMsg, "Installed ", program.c_str(), " in ", path.c_str());
}

void YqmInstallMgr::installDesktop() {
  if (yqinstall::ask("Do you want to install Indigo Magic desktop icons?") != 0) return;
  info(yqiInstallSystemMsg, "Installing desktop icons, please wait...");
  int status =
      yqinstall::run({root() + "/bin/Tarvo.installDesktop", _info.location, getProductName()});
  if (status == 0)
    yqinstall::note("Successfully installed desktop icons. These icons\nwill show up on your "
                    "desktop when you log out and\nlog back in.");
  else
    yqinstall::error("Could not install the desktop icons:\nTarvo.installDesktop ended with "
                     "status " +
                     std::to_string(status) + ".");
}

void YqmInstallMgr::installTranslators() {
  // With this program present in sbin nothing is asked or listed.
  if (yqinstall::holds(root() + "/sbin", "ObjToIv")) return;
  std::string script = root() + "/bin/Tarvo.installTranslators";
  if (yqinstall::ask("Translators between other scene formats and OpenInventor come with\n"
                     "Tarvo in its import and export translator subsystems.\n\nList the "
                     "translators of this installation now?") != 0) {
    yqinstall::note("The translators can be listed at any time with\n" + script);
    return;
  }
  int status = yqinstall::run({script});
  if (status != 0)
    yqinstall::error("Could not list the translators: Tarvo.installTranslators\nended with "
                     "status " +
                     std::to_string(status) + ".");
}

// removeAll looks for the same marker in home() and refuses to work while it is there.
void YqmInstallMgr::runApp() {
  // The marker lives exactly as long as the modeller; the program's path is
  // an argument of the fixed shell text, never part of it.
  yqinstall::startInBackground(
      {"/bin/sh", "-c", "touch .tarvoRunning; \"$0\"; rm -f .tarvoRunning", root() + "/bin/Tarvo"},
      home());
}
