/*
 * Keeps the user's settings in memory and moves them between the resource store, a settings file
 * and the Motif windows. The YqmSettings constructor sets defaults and registers the Settings
 * names with the store, passing resourceCB to take values in and resourceUpdateCB to give them
 * out. Loading reads the file picked by loadFrom, while save builds a new file from templates,
 * geometry and the store's output, then renames it into place. YqmFolders keeps no paths itself
 * and asks the store for each. Without a resource manager, store access is skipped.
 */
#include "YqmSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcDialogHelpers.h"
#include "YqcPreferences.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqmXt.h"
#include "YqtUndo.h"
#include "YquSystem.h"
#include "YquUtil.h"

namespace {

// Once 1, stays 1 for the rest of the run, even after the user folder has been made.
int firstRun = 0;

// The target must hold TEXT_SIZE bytes: longer text is cut to 1023 characters plus the terminator,
// and a null source gives an empty string.
void copyText(char* target, const char* source) {
  snprintf(target, YqmSettings::TEXT_SIZE, "%s", source ? source : "");
}

std::string resourcesPath(const char* suffix) {
  const char* root = getenv("VADADEVIZ");
  return std::string(root ? root : "") + "/resources/" + YquUtil::_productResourceName + suffix;
}

// Appends a whole file to an open stream; 1 when it could be read.
int appendFile(FILE* target, const std::string& path) {
  FILE* source = fopen(path.c_str(), "r");
  if (!source) return 0;
  char block[4096];
  size_t n;
  while ((n = fread(block, 1, sizeof block, source)) > 0) fwrite(block, 1, n, target);
  fclose(source);
  return 1;
}

}  // namespace

YqmSettings::YqmSettings() : loadFrom(1), positioning(AUTOMATIC), saveEverySession(1) {
  const char* logName = getenv("LOGNAME");
  copyText(userName, logName ? logName : "unknown");
  const char* home = getenv("HOME");
  // With HOME as /home/u, product name P and resource name R this gives /home/u/.P2.0/R.
  // isUserDirCreated builds the same folder, and save relies on the two matching.
  snprintf(userFile, sizeof userFile, "%s/.%s%s/%s", home ? home : ".", YquUtil::_productName,
           "2.0", YquUtil::_productResourceName);
  // Must come before the create calls, which pass editor as the default of Settings.editor.
  copyText(editor, YquSystem::editor());
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  int one = 1, levels = YqtUndo::_levels;
  store->create("Settings.windowPositioning", resourceCB, YqmResourceMgr::STRING, "AUTOMATIC",
                this, resourceUpdateCB);
  store->create("Settings.saveEverySession", resourceCB, YqmResourceMgr::BOOLEAN, &one, this,
                resourceUpdateCB);
  store->create("Settings.editor", resourceCB, YqmResourceMgr::STRING, editor, this,
                resourceUpdateCB);
  store->create("Settings.undoLevels", resourceCB, YqmResourceMgr::INT, &levels, this,
                resourceUpdateCB);
}

// Reads the value as text whatever type it was registered with, so numbers go through atoi. The
// default text AUTOMATIC has no digits and gives 0, which is the AUTOMATIC enumerator; 1 gives
// MANUAL.
void YqmSettings::resourceCB(const char* name, void* userData, void* value) {
  YqmSettings* self = (YqmSettings*)userData;
  const char* text = (const char*)value;
  if (!self || !text) return;
  if (strcmp(name, "Settings.windowPositioning") == 0)
    self->setWindowPositioning(atoi(text));
  else if (strcmp(name, "Settings.saveEverySession") == 0)
    self->setSaveEverySession(atoi(text));
  else if (strcmp(name, "Settings.editor") == 0)
    copyText(self->editor, text);
  else if (strcmp(name, "Settings.undoLevels") == 0)
    YqtUndo::_levels = atoi(text);
}

// The reverse of resourceCB: MANUAL goes out as the text 1. The caller's buffer must hold
// TEXT_SIZE bytes and stays untouched for a name without a branch.
void YqmSettings::resourceUpdateCB(const char* name, void* userData, char** value) {
  YqmSettings* self = (YqmSettings*)userData;
  if (!self || !value || !*value) return;
  if (strcmp(name, "Settings.saveEverySession") == 0)
    snprintf(*value, TEXT_SIZE, "%d", self->saveEverySession);
  else if (strcmp(name, "Settings.windowPositioning") == 0)
    snprintf(*value, TEXT_SIZE, "%d", (int)self->positioning);
  else if (strcmp(name, "Settings.editor") == 0)
    copyText(*value, self->editor);
}

// The argument counts only when loadFrom is 2, and is then passed on as it is, null included.
const char* YqmSettings::chooseFile(const char* fileName) {
  if (loadFrom == 0) return YqmResourceMgr::factoryFile();
  if (loadFrom == 2) return fileName;
  return userFile;
}

void YqmSettings::load(const char* fileName) {
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->read(chooseFile(fileName));
}

void YqmSettings::loadUI(const char* fileName) {
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->readUI(chooseFile(fileName));
}

void YqmSettings::setSaveEverySession(int flag) {
  saveEverySession = flag;
  if (YQM_MAIN.resourceMgr)
    YQM_MAIN.resourceMgr->setBoolean("Settings.saveEverySession", flag, 0);
}

// The level count lives in YqtUndo, not in this object; the store gets its own setting.
void YqmSettings::setUndoLevels(int levels) {
  YqtUndo::_levels = levels;
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->setInt("Settings.undoLevels", levels, 0);
}

int YqmSettings::getUndoLevels() { return YqtUndo::_levels; }

// Fills the Preferences window's user settings (SAVE) or the Load Settings
// window's choice (LOAD).
void YqmSettings::activate(int type) {
  if (type == SAVE) {
    // One field stands for the whole window: while it is null, none of the widgets below is
    // touched.
    if (!yqiSaveSettingsFile) return;
    YqcLabelSetString(yqiSaveSettingsUser, userName);
    YqcLabelSetString(yqiSaveSettingsAutoRestoreFile, userFile);
    XmTextFieldSetString(yqiSaveSettingsFile, userFile);
    XmTextFieldSetString(yqiTextEditor, editor);
    XmToggleButtonSetState(yqiSaveSettingsEverySession, saveEverySession ? True : False, False);
    XmToggleButtonSetState(yqiSaveSettingsWindowAutomatic, positioning == AUTOMATIC, False);
    XmToggleButtonSetState(yqiSaveSettingsWindowManual, positioning == MANUAL, False);
    return;
  }
  if (!yqiLoadSettingsFactory) return;
  // All three are cleared first, so just one is set afterwards whatever was shown before.
  for (Widget w : {yqiLoadSettingsFactory, yqiLoadSettingsAutoRestore, yqiLoadSettingsFromFile})
    XmToggleButtonSetState(w, False, False);
  // Only the from-file toggle is set with notify True, which runs its valueChanged callbacks; the
  // other two change silently.
  if (loadFrom == 0)
    XmToggleButtonSetState(yqiLoadSettingsFactory, True, False);
  else if (loadFrom == 2)
    XmToggleButtonSetState(yqiLoadSettingsFromFile, True, True);
  else
    XmToggleButtonSetState(yqiLoadSettingsAutoRestore, True, False);
}

// Stops at the first line that does not fit. A line such as *font: fixed passes, while int main()
// has no colon and gives 0.
int YqmSettings::isResourceFile(const char* path) {
  FILE* file = path ? fopen(path, "r") : nullptr;
  if (!file) return 1;
  char line[4096];
  int resource = 1;
  bool continued = false;
  while (resource && fgets(line, sizeof line, file)) {
    size_t length = strlen(line);
    // fgets hands out at most 4095 characters here, so a longer line arrives in pieces; a piece
    // without a newline goes on unless the file has ended.
    bool whole = length > 0 && line[length - 1] == '\n';
    // A value that goes on past a line end is read as one line with the next.
    bool continues = whole ? length > 1 && line[length - 2] == '\\' : !feof(file);
    if (continued) {
      continued = continues;
      continue;
    }
    // Set before the comment test, so a comment ending in a backslash also carries on into the
    // next line.
    continued = continues;
    const char* p = line + strspn(line, " \t");
    if (*p == '\n' || *p == '\0' || *p == '!' || !strncmp(p, "#include", 8)) continue;
    // A settings line: a name, then a colon. Names hold blanks where the
    // windows' names do ("*Object Statistics.geometry").
    size_t name = strcspn(p, ":\n");
    while (name > 0 && (p[name - 1] == ' ' || p[name - 1] == '\t')) name--;
    resource = name > 0 && p[strcspn(p, ":\n")] == ':';
  }
  fclose(file);
  return resource;
}

// Writes the path into buffer even when the result is 0, which createUserDir and save depend on. A
// plain file of that name counts as not created.
int YqmSettings::isUserDirCreated(char* buffer) {
  const char* home = getenv("HOME");
  snprintf(buffer, TEXT_SIZE, "%s/.%s%s", home ? home : ".", YquUtil::_productName, "2.0");
  struct stat info;
  return stat(buffer, &info) == 0 && S_ISDIR(info.st_mode);
}

// Only a null path means the default folder and marks the run as the first; a given path leaves
// firstRun alone.
int YqmSettings::createUserDir(const char* path) {
  if (path) return YquSystem::mkdir(path);
  char folder[TEXT_SIZE];
  isUserDirCreated(folder);
  firstRun = 1;
  return YquSystem::mkdir(folder);
}

// A 1 is remembered, while a 0 is checked against the disk again on the next call.
int YqmSettings::isFirstTime() {
  if (firstRun) return 1;
  char folder[TEXT_SIZE];
  firstRun = !isUserDirCreated(folder);
  return firstRun;
}

int YqmSettings::save(const char* path) {
  if (!path) return 0;
  char folder[TEXT_SIZE];
  if (!YquSystem::fileIsWritable(path)) {
    // Only the default user file gets its missing folder made; for another path the user has to
    // act.
    if (strcmp(path, userFile) == 0 && !isUserDirCreated(folder)) {
      if (!createUserDir(folder)) {
        YqmError::userError("Could not create directory:\n", folder,
                            ".\nto save your settings. Please check for write permissions in "
                            "that directory!\n",
                            nullptr, 1);
        return 0;
      }
    } else {
      YqmError::userError("Could not open resource file:\n", path,
                          ".\nfor writing. Please check for write permissions in that "
                          "directory!\n",
                          nullptr, 1);
      return 0;
    }
  }
  // The whole file is written beside the old one and renamed over it, so a
  // failed save never leaves a truncated settings file.
  std::string temporary = std::string(path) + ".XXXXXX";
  // mkstemp fills in the X characters in place, and staying in the target's folder keeps the
  // rename within one file system.
  int fd = mkstemp(&temporary[0]);
  FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!file) {
    // If fdopen failed, the descriptor is still open and must be closed here; otherwise fclose
    // takes care of it.
    if (fd >= 0) close(fd);
    YqmError::userError("Could not write to resource file: ", path,
                        ".\nPlease check for write permissions in that directory.\n", nullptr, 1);
    return 0;
  }
  std::string style = resourcesPath(".style.def");
  // The style template is required, so without it the temporary file goes and the old settings
  // stay. The geometry template further down is optional.
  if (!appendFile(file, style)) {
    fclose(file);
    unlink(temporary.c_str());
    YqmError::userError("Could not copy resource template ", style.c_str(),
                        " to resource file. Please check for write permissions in that "
                        "directory.\n",
                        nullptr, 1);
    return 0;
  }
  fprintf(file, "\n\n!!\n!!    S E C T I O N   II\n!!\n\n");
  if (positioning == AUTOMATIC) {
    appendFile(file, resourcesPath(".geom.def"));
    YqmXt::writeAppDefaults(file);
  } else {
    fprintf(file, "!!  Manual window positioning\n!!\n");
  }
  fprintf(file, "\n\n!!\n!!    S E C T I O N   III\n!!\n\n");
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->write(file);
  // Keep the permissions of a file that is being replaced.
  struct stat old;
  // mkstemp creates files with mode 0600, so the mode must be set either way. The mask drops the
  // file type bits: 0100640 becomes 0640.
  if (stat(path, &old) == 0) fchmod(fileno(file), old.st_mode & 07777);
  else fchmod(fileno(file), 0644);
  // The order matters: stdio's buffer goes to the kernel, then to disk, and only then may the
  // rename expose the file.
  bool ok = fflush(file) == 0 && fsync(fileno(file)) == 0;
  // fclose stands first so that the stream is closed even when ok is already false.
  ok = fclose(file) == 0 && ok;
  if (!ok || rename(temporary.c_str(), path) != 0) {
    unlink(temporary.c_str());
    YqmError::userError("Could not write to resource file: ", path,
                        ".\nPlease check for write permissions in that directory.\n", nullptr, 1);
    return 0;
  }
  if (YQM_MAIN.info) YQM_MAIN.info->info("Saved user settings to file: ", path, "\n");
  return 1;
}

// Returns null without a store, or when a reset names an unknown key; showFolder turns null into
// empty text.
const char* YqmFolders::get(const char* key, int reset) {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return nullptr;
  if (reset) {
    if (!store->getData(key)) {
      fprintf(stderr, "Could not find resource [%s].\n", key);
      return nullptr;
    }
    return store->resetValue(key);
  }
  return store->getString(key);
}

void YqmFolders::set(const char* key, const char* path, int callCB) {
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->setString(key, path, callCB);
}

namespace {

// Shows the folder with its end in view.
void showFolder(Widget field, const char* folder) {
  if (!field) return;
  XmTextFieldSetString(field, (char*)(folder ? folder : ""));
  XmTextFieldShowPosition(field, XmTextFieldGetLastPosition(field));
}

}  // namespace

void YqmFolders::activate() {
  showFolder(yqiTexturePalettesFolder, getTextureFolder(0));
  showFolder(yqiMaterialPalettesFolder, getMaterialFolder(0));
  showFolder(yqiFontFolder, getFontFolder(0));
  // Done last because XmTextFieldSetString runs the fields' valueChanged callbacks, whose effect
  // on these buttons is overridden here.
  for (Widget ok : {yqiTexturesFolderOk, yqiMaterialsFolderOk, yqiFontFolderOk})
    if (ok) XtSetSensitive(ok, False);
}
