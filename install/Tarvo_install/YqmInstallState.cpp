// The install manager's state: the two tables, the install-info file, the
// source and location, and keeping the window in step.
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <dirent.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "InstallSteps.h"
#include "YqcDialogHelpers.h"
#include "YqiInstall.h"
#include "YqmInstallMgr.h"
#include "YquString.h"
#include "YquSystem.h"
#include "uibuilder/Uib.h"

namespace {

// The tables hold functions instead of widgets because they are filled when the program starts;
// each call reads the widget variable as it is at that moment.
Widget textureSub() { return yqiSubsystemTextures; }
Widget materialSub() { return yqiSubsystemMaterials; }
Widget projectSub() { return yqiSubsystemProjects; }
Widget modelSub() { return yqiSubsystemModels; }
Widget importSub() { return yqiSubsystemImportXlators; }
Widget exportSub() { return yqiSubsystemExportXlators; }
Widget renderSub() { return yqiSubsystemPhotorealRenderer; }
Widget pictureSub() { return yqiSubsystemPictureGallery; }
Widget transDevSub() { return yqiSubsystemTranslatorsDev; }
Widget miscSrcSub() { return yqiSubsystemMiscSource; }
Widget edition0() { return yqiInstallEdition[0]; }
Widget edition1() { return yqiInstallEdition[1]; }
Widget edition2() { return yqiInstallEdition[2]; }
Widget edition3() { return yqiInstallEdition[3]; }

// The last status text printed.
std::string lastStatus = " ";

// Every target must have room for 1024 bytes. Longer text is cut after 1023 characters and is
// still terminated.
void copyText(char* to, const std::string& from) { snprintf(to, 1024, "%s", from.c_str()); }

void setLabel(Widget w, const std::string& text) {
  if (w) YqcLabelSetString(w, text.c_str());
}

void setField(Widget w, const char* text) {
  if (w) XmTextFieldSetString(w, (char*)text);
}

// An empty HOME counts as unset. The password entry of the real user comes next, and "/" is the
// last resort, so the result is never empty unless that entry's folder is.
std::string homeFolder() {
  const char* home = getenv("HOME");
  if (home && *home) return home;
  struct passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "/";
}

// The text after the first two words of the line (blanks and tabs between
// words), or null when the line has no second word.
const char* valueAfterKey(const char* line, std::string* key) {
  // For "# PATH:    /opt/a b" the first word must be a lone "#", the second becomes the key
  // "PATH:", and the result points at "/opt/a b", with the inner blank kept. The pointer leads
  // into `line`, so it lasts only as long as that buffer holds the line.
  const char* at = line;
  for (int word = 0; word < 2; word++) {
    at += strspn(at, " \t");
    size_t length = strcspn(at, " \t");
    if (length == 0) return nullptr;
    if (word == 0 && !(length == 1 && at[0] == '#')) return nullptr;
    if (word == 1) key->assign(at, length);
    at += length;
  }
  // A key without a value gives an empty string, not null.
  return at + strspn(at, " \t");
}

}  // namespace

// One state for the whole process: all methods are static and work on these members.
YqmInstallInfo YqmInstallMgr::_info;
// Names the user's own record after checkIfRoot and the copy inside the installation after
// setInstallInfo.
char YqmInstallMgr::_infoFile[1024];
int YqmInstallMgr::_isRoot = 0;
char YqmInstallMgr::_progName[1024];
// removeAll uses this to know how far up it may delete empty folders; start() clears it.
std::string YqmInstallMgr::_madeFolder;

// Each row joins a toggle, its label, its folder under "subsystems" and its size in megabytes. The
// last number is the edition number that goes without the row, and 0 matches no edition.
YqmSubsystem YqmInstallMgr::_subsystems[kSubsystems] = {
    {textureSub, "Clip art - Textures", "textures", 0.2f, 1, 1, 0},
    {materialSub, "Clip art - Materials", "materials", 0.1f, 1, 1, 0},
    {projectSub, "Clip art - Projects", "projects", 0.1f, 1, 1, 1},
    {modelSub, "Clip art - Models", "models", 0.1f, 1, 1, 0},
    {importSub, "Import translators", "translatorsIn", 0.4f, 1, 1, 0},
    {exportSub, "Export translators", "translators", 0.7f, 1, 1, 0},
    {renderSub, "Photoreal renderer", "render", 2.2f, 1, 1, 2},
    {pictureSub, "Picture gallery", "pictures", 0.0f, 1, 1, 0},
    {transDevSub, "Translators", "translatorDev", 0.1f, 1, 1, 0},
    {miscSrcSub, "Misc. source", "src", 0.0f, 1, 1, 2},
};

// The rows stand in the order of yqiInstallEdition, and _info.edition counts them from 0. The last
// number is what setProduct compares with a subsystem's exclusion.
YqmEdition YqmInstallMgr::_editions[kEditions] = {
    {edition0, "VLR", "Tarvo-Velmar", 8},
    {edition1, "KST", "Tarvo-Koster", 4},
    {edition2, "BRS", "Tarvo-Brissa", 2},
    {edition3, "OXT", "Tarvo-Orlent", 1},
};

// Built anew from _info.location at each call, so it follows every change of the location.
std::string YqmInstallMgr::root() { return std::string(_info.location) + "/Tarvo_system"; }

// Joins up to four parts, null ones counting as empty, and shows them in the label. Without a
// label nothing is printed either.
void YqmInstallMgr::info(Widget label, const char* t1, const char* t2, const char* t3,
                         const char* t4) {
  if (!label) return;
  XtManageChild(label);
  std::string text = std::string(t1 ? t1 : "") + (t2 ? t2 : "") + (t3 ? t3 : "") + (t4 ? t4 : "");
  YqcLabelSetStringWrapped(label, text.c_str());
  // init() runs repeatedly with the same status, so the terminal gets a text only when it differs
  // from the last one printed.
  if (text != lastStatus) {
    printf("\n%s\n", text.c_str());
    fflush(stdout);
    lastStatus = text;
  }
}

// Also points _infoFile at the user's record, which is why it has to run before getInstallInfo.
int YqmInstallMgr::checkIfRoot() {
  if (geteuid() == 0) _isRoot = 1;
  // The user's own file for every user: the installer writes nothing outside
  // the location, the home folder and the scratch folder.
  copyText(_infoFile, userInfoFile());
  return _isRoot;
}

// Sets the state of a system without an installation; getInstallInfo then overwrites what a record
// knows better.
int YqmInstallMgr::initInfo() {
  const std::string own = yqinstall::ownProgram(_progName);
  // The distribution is the folder the program lies in: "/opt/dist/Tarvo_install" gives
  // "/opt/dist". It must be known before setReadFrom builds the source from it.
  copyText(_info.distributionFolder, own.substr(0, own.rfind('/')));
  setReadFrom(_info.sourceKind);
  copyText(_info.location, homeFolder());
  _info.installed = _info.installedThisRun = 0;
  _info.edition = 0;
  _info.editionChanged = _info.subsystemsAdded = _info.subsystemsRemoved = 0;
  char host[1024];
  if (!YquSystem::gethostname(host)) strcpy(host, "unknown");
  copyText(_info.host, host);
  // A fresh installation starts with everything selected. For an existing one getInstallInfo
  // replaces both marks with what is on disk.
  for (YqmSubsystem& row : _subsystems) row.installed = row.selected = 1;
  return 1;
}

void YqmInstallMgr::start(int, char** argv) {
  // A null argv is accepted and gives the default name.
  copyText(_progName, argv && argv[0] ? argv[0] : "Tarvo_install");
  _madeFolder.clear();
  lastStatus = " ";
  checkIfRoot();
  // An installation that is already known keeps its state, and its record is not read again.
  if (!_info.installed) {
    initInfo();
    getInstallInfo();
  }
  init();
  if (_info.installed && strcmp(_info.version, "2.0") != 0)
    yqinstall::note(
        "Another version of Tarvo is currently installed.\nChoose \"Remove\" to remove that "
        "version.\nThen choose \"Install\" to install this version\n");
}

// Brings buttons, status, labels and fields into step with _info; it is called after the state has
// changed.
void YqmInstallMgr::init() {
  // Install is offered for a fresh installation or when subsystems wait to be added. A complete
  // installation has to be removed first.
  YqcSetSensitive(yqiInstallButtonInstall, !_info.installed || _info.subsystemsAdded);
  YqcSetSensitive(yqiInstallButtonRemove, _info.installed);
  YqcSetSensitive(yqiInstallButtonUsers, _info.installed);
  if (_info.installed)
    info(yqiInstallSystemMsg, getProductName(), " Version ", _info.version,
         " is currently installed. To reinstall, \"Remove\", then \"Install\".");
  else
    info(yqiInstallSystemMsg,
         "Tarvo is currently not installed on this system. Click on \"Install\" when you are "
         "ready.");
  for (YqmSubsystem& row : _subsystems) {
    char text[1200];
    snprintf(text, sizeof text, "%s (%.1f Mb)", row.label, row.size);
    setLabel(row.toggle(), text);
  }
  initDiskSpace();
  // The position in this array is compared with _info.sourceKind, so the toggles must stay in the
  // order of the kinds' values.
  Widget sources[] = {yqiInstallToggleTape, yqiInstallToggleRemoteTape, yqiInstallToggleTarFile,
                      yqiInstallToggleCD};
  for (int kind = 0; kind < 4; kind++) YqiSetToggle(sources[kind], kind == _info.sourceKind);
  setField(yqiInstallReadText, _info.source);
  setField(yqiInstallLocationText, _info.location);
  // Both fields now show what _info holds, so there is nothing for the "Ok" buttons to confirm.
  YqcSetSensitive(yqiInstallReadTextOk, 0);
  YqcSetSensitive(yqiInstallLocationTextOk, 0);
}

// A fixed 17 Mb plus the selected rows. With all ten selected that is 17 + 3.9 = 20.9 Mb, and
// without the renderer 18.7 Mb.
float YqmInstallMgr::requiredSpace() {
  float required = 17.0f;
  for (const YqmSubsystem& row : _subsystems)
    if (row.selected) required += row.size;
  return required;
}

int YqmInstallMgr::initDiskSpace() {
  float available = YquSystem::getFreeSpace(_info.location);
  float required = requiredSpace();
  char text[64];
  snprintf(text, sizeof text, "%.1f Mbytes", available);
  setLabel(yqiInstallDiskAvail, text);
  snprintf(text, sizeof text, "%.1f Mbytes", required);
  setLabel(yqiInstallDiskReq, text);
  // Too little space matters only before an installation, and free space equal to the need counts
  // as too little. The result 0 comes with a red figure and a message on the terminal.
  if (!_info.installed && available <= required) {
    YqiSetForeground(yqiInstallDiskAvail, "#ca0000");
    printf("Not enough disk space for installation.\nPlease enter another file path.\n");
    fflush(stdout);
    return 0;
  }
  YqiSetForeground(yqiInstallDiskAvail, "Black");
  return 1;
}

// The background programs are stopped before the progress file is deleted, since a terminal may
// still be paging it. An empty name means there is no such file.
void YqmInstallMgr::close() {
  yqinstall::stopBackground();
  if (*progressFile()) unlink(progressFile());
  exit(0);
}

// Writes the "# KEY: value" lines that getInstallInfo and recordedPath read back. An existing file
// is replaced.
int YqmInstallMgr::writeInstallInfo(const char* path) {
  FILE* file = fopen(path, "w");
  if (!file) return 0;
  char date[1024];
  YquSystem::getDate(date);
  fprintf(file, "# DO NOT MODIFY THIS FILE MANUALLY\n# \n# PROGRAM: %s\n# \n# VERSION: %s\n",
          getProductName(), "2.0");
  fprintf(file, "# DATE:    %s\n# PATH:    %s\n# HOST:    %s\n# \n", date, _info.location,
          _info.host);
  // Buffered text may reach the disk only at this point, so a full disk can show up here and must
  // give 0.
  return fclose(file) == 0;
}

// Reads only the location from a record and leaves _info alone, so removeAll can look into a
// second record. The result is empty when the file can't be opened or has no PATH line; with
// several, the last counts.
std::string YqmInstallMgr::recordedPath(const char* file) {
  FILE* in = fopen(file, "r");
  if (!in) return "";
  std::string path;
  char line[1100];
  while (fgets(line, sizeof line, in)) {
    line[strcspn(line, "\n")] = 0;
    std::string key;
    const char* value = valueAfterKey(line, &key);
    if (value && key == "PATH:") path = value;
  }
  fclose(in);
  return path;
}

std::string YqmInstallMgr::userInfoFile() { return homeFolder() + "/.Tarvo_inst"; }

// Returns 1 only when a record can be read and its tree is found. The fields are copied as the
// lines are read, so _info may have changed even when the result is 0.
int YqmInstallMgr::getInstallInfo() {
  FILE* file = fopen(_infoFile, "r");
  if (!file) return 0;
  char line[1100];
  while (fgets(line, sizeof line, file)) {
    line[strcspn(line, "\n")] = 0;
    std::string key;
    const char* value = valueAfterKey(line, &key);
    if (!value) continue;
    if (key == "VERSION:") {
      copyText(_info.version, value);
    } else if (key == "DATE:") {
      copyText(_info.date, value);
    } else if (key == "PATH:") {
      copyText(_info.location, value);
    } else if (key == "HOST:") {
      copyText(_info.host, value);
    } else if (key == "PROGRAM:") {
      // A program name that is not in the table leaves the edition as it was.
      for (int row = 0; row < kEditions; row++)
        if (strcmp(_editions[row].program, value) == 0) {
          _info.edition = row;
          break;
        }
      setProductUI();
    }
  }
  fclose(file);
  if (!yqinstall::holds(_info.location, "Tarvo_system")) {
    // A folder on a file system that is not mounted now looks the same as a
    // removed one: the user decides whether the record goes.
    std::string question = std::string(
                               "Could not locate Tarvo system files in\npreviously installed "
                               "Tarvo system location:\n") +
                           _info.location +
                           "\n\nForget that installation and delete its install-info file\n" +
                           _infoFile + "?";
    if (yqinstall::ask(question) == 0) YquSystem::rm(_infoFile, 0);
    return 0;
  }
  std::string subsystems = root() + "/subsystems";
  // The record does not list the subsystems; the folders on disk decide which rows count as
  // installed.
  for (YqmSubsystem& row : _subsystems) {
    row.installed = row.selected = yqinstall::holds(subsystems, row.folder);
    YqiSetToggle(row.toggle(), row.selected);
  }
  _info.installed = 1;
  return 1;
}

// For "/x/Tarvo_system" the location becomes "/x". It is set first because root(), used for the
// record's path, is built from it.
void YqmInstallMgr::setInstallInfo(const char* installRoot) {
  copyText(_info.location, YquSystem::dirname(installRoot));
  copyText(_infoFile, root() + "/resources/.Tarvo_inst");
  if (getInstallInfo()) {
    std::string text = std::string(getProductName()) + " Version " + _info.version +
                       " is currently installed on '" + _info.host + "'";
    info(yqiInstallSystemMsg, text.c_str());
  }
}

int YqmInstallMgr::isValidInstallPath(const char* location) {
  if (!yqinstall::holds(location, "Tarvo_system")) return 1;
  return yqinstall::error(std::string("Tarvo_system already exists in ") + location +
                          ".\nPlease enter another location path.");
}

// Checks the typed text and takes it over only when every test passes; on refusal _info stays
// unchanged. Trailing slashes are dropped, but "/" alone is kept.
int YqmInstallMgr::setLocation(const char* text) {
  std::string location = text;
  char here[1024];
  // "." is replaced before the check, which accepts full paths only.
  if (location == "." && YquSystem::getwd(here)) location = here;
  if (!yqinstall::isUsableLocation(location))
    return yqinstall::error("The install location must be a full path beginning with \"/\",\n"
                            "without control characters:\n" +
                            location);
  while (location.size() > 1 && location.back() == '/') location.pop_back();
  if (!isValidInstallPath(location.c_str())) return 0;
  // The new location has just been found to hold no Tarvo_system, so init() must show it as not
  // installed.
  _info.installed = 0;
  copyText(_info.location, location);
  init();
  YqcSetSensitive(yqiInstallLocationTextOk, 0);
  return 1;
}

void YqmInstallMgr::setReadText(const char* text) {
  copyText(_info.source, text);
  YqcSetSensitive(yqiInstallReadTextOk, 0);
}

// Stores the kind and proposes a source for it. It needs _info.distributionFolder for the folder
// and tar kinds.
void YqmInstallMgr::setReadFrom(int kind) {
  _info.sourceKind = kind;
  switch (kind) {
    case CdRom:
      copyText(_info.source, std::string(_info.distributionFolder) + "/Tarvo_system");
      break;
    case TarFile: {
      std::vector<std::string> names;
      DIR* folder = opendir(_info.distributionFolder);
      if (!folder) {
        copyText(_info.source, "");
        yqinstall::error(std::string("Could not open directory [") + _info.distributionFolder + "]");
        break;
      }
      while (struct dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        // A name such as "Tarvo2.0.tar.gz" passes all the tests.
        if (YquString::containsString(name, "Tarvo2.0", 0) &&
            YquString::containsString(name, "tar", 0) && YquString::containsString(name, "Tarvo", 0))
          names.push_back(name);
      }
      closedir(folder);
      // readdir gives names in no fixed order; sorting makes the proposed text the same each time.
      std::sort(names.begin(), names.end());
      std::string found;
      // Each name gets a blank in front, so a single archive is shown as " Tarvo2.0.tar.gz".
      for (const std::string& name : names) found += " " + name;
      copyText(_info.source, found);
      if (found.empty())
        yqinstall::error(std::string("Could not locate a (Tarvo system) tar file in:\n") +
                         _info.distributionFolder + "\n\nPlease re-enter the location of the tar file.");
      break;
    }
    case Tape:
      copyText(_info.source, "/dev/tape");
      break;
    case RemoteTape:
      // The user has to replace the machine name in this text.
      copyText(_info.source, "guest@<REMOTE-MACHINE-NAME>:/dev/tape");
      break;
  }
}

int YqmInstallMgr::isRunningOnServer() {
  char host[1024];
  // The same fallback as in initInfo, so that a machine whose name can't be found still matches
  // the record it wrote.
  if (!YquSystem::gethostname(host)) strcpy(host, "unknown");
  return strcmp(host, _info.host) == 0;
}
