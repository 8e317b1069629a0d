// The palette manager's list of palettes and its operations on palettes and
// items; the menus and dialogs are in YqxPaletteMenus.cpp.
#include "YqxPalette.h"

#include <Xm/ToggleB.h>
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "YqcPreferences.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YquSystem.h"

namespace {

const char* const kCopyFailed =
    "ERROR: Could not copy to palette. Please check for write permissions in palette directory: ";
// Answers are compared by position in this array, so "Yes" must remain first.
const char* kYesNo[] = {"Yes", "No"};

// Trailing slashes are dropped first, so "/data/wood/" and "/data/wood" both give "wood".
std::string lastComponent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// With lstat a link counts as present even if its target is gone, since it still occupies the
// name.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Lets removals tell a link from a real folder: the link is unlinked and what it points to stays.
bool isLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void info(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr) {
  if (YQM_MAIN.info) YQM_MAIN.info->info(t1, t2, t3);
}

}  // namespace

// Stores the settings and reads no folder. rebuildPending starts at 1, so the first build() reads
// the palettes. Null strings become empty ones.
YqxPalette::YqxPalette(const char* kind, const char* root, const char* personal, SelectCB select,
                       SaveCB save, void* data, const char* defaultPalette)
    : loadMode(LINK), listType(GRAPHICAL), topWidget(nullptr), projectToggle(nullptr),
      systemMenu(nullptr), personalMenu(nullptr), transferMenu(nullptr), itemRemove(nullptr),
      transferCascade(nullptr), itemLoad(nullptr), itemSave(nullptr), paletteRemoveButton(nullptr),
      paletteRenameButton(nullptr), paletteNewButton(nullptr), paletteLoadButton(nullptr),
      newDialog(nullptr), loadDialog(nullptr), renameDialog(nullptr), saveDialog(nullptr),
      loadItemDialog(nullptr), newNameField(nullptr), saveNameField(nullptr), loadNameField(nullptr),
      renameNameField(nullptr), loadPaletteSelector(nullptr), loadObjectSelector(nullptr),
      kindName(kind ? kind : ""), defaultName(defaultPalette ? defaultPalette : ""),
      parentWidget(nullptr), nameLabel(nullptr), statusLabel(nullptr), current(-1),
      rebuildPending(1), personalFolder(personal ? personal : ""), systemRoot(root ? root : ""),
      selectCB(select), saveCB(save), callbackData(data) {}

YqxPalette::~YqxPalette() { clearList(); }

// Accepts one path component: no slash, neither "." nor "..", and at most NAME_MAX bytes. Joined
// to a folder, such a name stays directly inside it.
int YqxPalette::isPlainName(const char* name) {
  if (!name || !*name || strchr(name, '/')) return 0;
  if (!strcmp(name, ".") || !strcmp(name, "..")) return 0;
  return strlen(name) <= NAME_MAX;
}

// Reports the error itself, so callers just return. PATH_MAX includes the terminating null, hence
// "less than". The message shows at most 200 characters of the path.
int YqxPalette::pathFits(const std::string& path) {
  if (path.size() < PATH_MAX) return 1;
  YqmError::userError("Sorry, this path is too long: ", path.substr(0, 200).c_str(), "...");
  return 0;
}

// The list owns its records. Menu entries are not touched here, so createPalettes removes them
// first, while the records still hold their widgets.
void YqxPalette::clearList() {
  for (YqxPaletteEntry* e : palettes) delete e;
  palettes.clear();
  current = -1;
}

// Records the button and returns its index; the widget is null for now. needsWritable has an
// effect only together with needsSelection, see updateSensitivity.
int YqxPalette::addCustomBtn(const char* name, XtCallbackProc callback, XtPointer clientData,
                             int needsSelection, int needsWritable) {
  buttons.push_back({name ? name : "", callback, clientData, needsSelection, needsWritable, nullptr});
  return (int)buttons.size() - 1;
}

// May be called again to replace the menu bar. The palettes are read from disk only if
// rebuildPending is set; otherwise the records, the current palette and the selection stay, and
// just the menu entries are made anew.
Widget YqxPalette::build(Widget parent, Widget name, Widget status) {
  nameLabel = name;
  statusLabel = status;
  parentWidget = parent;
  if (topWidget) {
    // A fresh menu bar for the list read afresh; the old one goes.
    for (YqxPaletteEntry* e : palettes) e->selectEntry = e->copyEntry = nullptr;
    // Forget these widgets before their parent is destroyed, or later updates would use dead ones.
    for (YqxPaletteButton& b : buttons) b.widget = nullptr;
    XtDestroyWidget(topWidget);
    topWidget = nullptr;
  }
  topWidget = buildWidget(parent);
  if (rebuildPending) {
    createPalettes();
  } else {
    for (int i = 0; i < (int)palettes.size(); i++) addPaletteMenuEntry(i);
    updatePaletteName();
  }
  return topWidget;
}

void YqxPalette::createPalettes() {
  // The entries must go before clearList deletes the records that hold their widgets.
  for (int i = 0; i < (int)palettes.size(); i++) removePaletteMenuEntry(i);
  clearList();
  getPaletteNamesAndLoad();
  for (int i = 0; i < (int)palettes.size(); i++) addPaletteMenuEntry(i);
  rebuildPending = 0;
}

// Sorted by bytes among the records from firstPlace on; equal names keep
// the order of reading.
void YqxPalette::readRoot(const std::string& root, int kind, size_t firstPlace) {
  DIR* dir = root.empty() ? nullptr : opendir(root.c_str());
  if (!dir) return;
  while (struct dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    // Palettes are folders, so plain files in the root are passed over.
    if (!YquSystem::isADirectory((root + "/" + entry->d_name).c_str())) continue;
    // The search starts at firstPlace, so this root's palettes are not mixed with those read
    // before. The order is by bytes: "Wood" comes before "metal".
    size_t at = firstPlace;
    while (at < palettes.size() && strcmp(palettes[at]->name.c_str(), entry->d_name) <= 0) at++;
    palettes.insert(palettes.begin() + at, new YqxPaletteEntry{entry->d_name, root, kind, nullptr, nullptr});
  }
  closedir(dir);
}

// The list is built as system palettes, then personal ones, then the project palette. With three
// system and two personal palettes these are indices 0 to 2, 3 to 4, and 5.
void YqxPalette::getPaletteNamesAndLoad() {
  readRoot(systemRoot, SYSTEM, 0);
  size_t firstPersonal = palettes.size();
  // Opening the folder tests that it exists and can be read, not merely that the name is taken.
  DIR* probe = personalFolder.empty() ? nullptr : opendir(personalFolder.c_str());
  if (probe) {
    closedir(probe);
    readRoot(personalFolder, PERSONAL, firstPersonal);
  } else {
    const char* labels[] = {"Yes", "No", "Preferences..."};
    std::string question = "Automatically create a directory to hold your personal " + kindName +
                           "  palettes? This directory will be created in:\n" + personalFolder +
                           "\nAlternatively, you could set a personal palette folder by using the "
                           "\"Preferences\" option now.";
    int answer = YqmError::userConfirm(3, labels, question.c_str());
    // The answer is the index of the label. After creating the folder there is nothing to read
    // from it yet.
    if (answer == 0) {
      if (!YquSystem::mkdir(personalFolder.c_str()))
        fprintf(stderr,
                "ERROR: Could not create personal palette folder:\n%s\nPlease check for write "
                "permission in that directory.\n",
                personalFolder.c_str());
    } else if (answer == 2) {
      YqcPreferences(nullptr, nullptr, nullptr);
    }
  }
  // The path "." is not used for finding the folder: getPalettePath asks the project for its scene
  // folder each time.
  palettes.push_back(new YqxPaletteEntry{"Project Palette", ".", PROJECT, nullptr, nullptr});
  // Index 0 is the fallback. The default name is looked for from firstPersonal on, so a system
  // palette of the same name does not match.
  current = 0;
  for (size_t i = firstPersonal; i < palettes.size(); i++)
    if (palettes[i]->name == defaultName) {
      current = (int)i;
      break;
    }
  // If the project palette is the only one, its items are not loaded here.
  if (palettes.size() >= 2) loadPaletteItems();
  updatePaletteName();
}

// An index outside the list changes nothing. The selection is cleared before the items are loaded
// because it names an item of the previous palette.
void YqxPalette::switchPalette(int index) {
  if (index < 0 || index >= (int)palettes.size()) return;
  current = index;
  selected.clear();
  loadPaletteItems();
  updatePaletteName();
  // The toggles behave like radio buttons. The last argument, False, sets the state without
  // calling the toggle's callback, which could otherwise start another switch.
  for (int i = 0; i < (int)palettes.size(); i++)
    if (Widget t = palettes[i]->selectEntry) XmToggleButtonSetState(t, i == index ? True : False, False);
}

void YqxPalette::loadPaletteItems() {
  if (!selectCB || current < 0) return;
  std::string text = "\"" + palettes[current]->name + "\"...";
  info("Loading palette ", text.c_str());
  if (const char* folder = getPalettePath()) {
    // getPalettePath returns a pointer into pathBuffer. The callback gets a copy, so it may ask
    // for palette paths itself without changing its own argument.
    std::string copy = folder;
    selectCB(callbackData, copy.c_str());
  }
  info("done\n");
}

// A null name clears the selection. The menus follow at once, since several entries need a
// selected item.
void YqxPalette::select(const char* name) {
  selected = name ? name : "";
  updateSensitivity();
}

// Changes the stored type and the labels; the tool must switch its own view, as
// YqlTextureEditor::switchListType does.
void YqxPalette::setListType(paletteListType type) {
  listType = type;
  updatePaletteName();
}

const char* YqxPalette::getPalettePath() { return current < 0 ? nullptr : getPalettePath(current); }

// The result lies in pathBuffer and lasts until the next call, so callers that need two paths must
// copy the first. A remote palette's path is the folder itself; for system and personal ones, path
// "/data/pal" and name "wood" give "/data/pal/wood". The project case reports an error and returns
// null if there is no scene folder.
const char* YqxPalette::getPalettePath(int index) {
  if (index < 0 || index >= (int)palettes.size()) return nullptr;
  const YqxPaletteEntry* e = palettes[index];
  switch (e->kind) {
    case PROJECT: {
      YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
      if (!project || project->sceneDir.empty()) {
        YqmError::userError("Error loading project palette.");
        return nullptr;
      }
      pathBuffer = project->sceneDir;
      break;
    }
    case REMOTE: pathBuffer = e->path; break;
    default: pathBuffer = e->path + "/" + e->name;
  }
  return pathBuffer.c_str();
}

// Remote and project palettes go by a fixed word. For the others the pointer belongs to the
// record, so it does not outlast a rename or a fresh read of the list.
const char* YqxPalette::getPaletteName() {
  if (current < 0) return nullptr;
  switch (palettes[current]->kind) {
    case REMOTE: return "remote";
    case PROJECT: return "project";
    default: return palettes[current]->name.c_str();
  }
}

int YqxPalette::getType() { return current < 0 ? 0 : palettes[current]->kind; }

// The list itself is not read here: rebuildPending makes the next build() do that. A folder equal
// to the present one causes no work.
void YqxPalette::setPersonalPalDir(const char* folder) {
  std::string wanted = folder ? folder : "";
  if (wanted == personalFolder) return;
  personalFolder = wanted;
  rebuildPending = 1;
  if (!exists(personalFolder)) {
    std::string text = "Creating personal " + kindName + " palette folder: " + personalFolder;
    info(text.c_str());
    if (!YquSystem::mkdir(personalFolder.c_str()))
      YqmError::userError("Could not create directory ", personalFolder.c_str(),
                          "Please check for file permissions in that folder.");
  }
}

// Labels and sensitivities after a switch, a rename or a change of view.
void YqxPalette::updatePaletteName() {
  if (!nameLabel || !statusLabel || current < 0) return;
  if (listType == GRAPHICAL) {
    XtManageChild(nameLabel);
    XtManageChild(statusLabel);
    std::string text = "palette: " + palettes[current]->name;
    // The label widget keeps its own copy of the string, so ours is freed straight after it is
    // set.
    XmString s = XmStringCreateLocalized((char*)text.c_str());
    XtVaSetValues(nameLabel, XmNlabelString, s, nullptr);
    XmStringFree(s);
    // Indexed by the palette's kind, so the order must match the kind values.
    static const char* const status[] = {"System Palette (Read only)", "Personal Palette (Read+Write)",
                                         "Project Palette (Read+Write)", "Remote Palette (Read only)"};
    s = XmStringCreateLocalized((char*)status[palettes[current]->kind]);
    XtVaSetValues(statusLabel, XmNlabelString, s, nullptr);
    XmStringFree(s);
  } else {
    XtUnmanageChild(nameLabel);
    XtUnmanageChild(statusLabel);
  }
  updateSensitivity();
}

// Items may be written into personal and project palettes; the other kinds
// are read only, in either view.
int YqxPalette::writable() const {
  int kind = current < 0 ? SYSTEM : palettes[current]->kind;
  return kind == PERSONAL || kind == PROJECT;
}

// Renaming and removing a palette need a personal one. Removing an item also needs a selection,
// and transferring needs a selection outside the project palette. With no current palette the
// rules for a system palette apply.
void YqxPalette::updateSensitivity() {
  int kind = current < 0 ? SYSTEM : palettes[current]->kind;
  int chosen = !selected.empty();
  // Widgets that do not exist yet are skipped, so this can run before the menus are built.
  auto set = [](Widget w, int on) {
    if (w) XtSetSensitive(w, on ? True : False);
  };
  set(itemLoad, writable());
  set(itemSave, writable());
  set(paletteRemoveButton, kind == PERSONAL);
  set(paletteRenameButton, kind == PERSONAL);
  set(itemRemove, chosen && kind == PERSONAL);
  set(transferCascade, chosen && kind != PROJECT);
  for (YqxPaletteButton& b : buttons)
    if (b.widget && b.needsSelection) set(b.widget, chosen && (!b.needsWritable || writable()));
}

// Returns 0 so that a caller can refuse and return in one statement. The words are indexed by
// kind, in the same order as the status texts.
int YqxPalette::refuseKind(const char* verb) {
  static const char* const kinds[] = {"system", "personal", "project", "remote"};
  int kind = getType();
  std::string text = std::string("Sorry, cannot ") + verb + " " + kinds[kind] + " palette.";
  YqmError::userError(text.c_str());
  return 0;
}

// Searches by kind, because palettes created or loaded later are appended after the project
// palette and it need not be last.
int YqxPalette::findProjectPalette() const {
  for (int i = 0; i < (int)palettes.size(); i++)
    if (palettes[i]->kind == PROJECT) return i;
  return -1;
}

// A place to copy into: free, or made free after the user agreed; never
// copied into an existing folder.
bool YqxPalette::placeFree(const std::string& target, const char* what) {
  // A free name needs no question. Otherwise 1 of 3 outcomes follows: the user declines, the old
  // item is removed, or the removal fails and is reported; true is returned just for the second.
  if (!exists(target)) return true;
  std::string question = std::string(what) + " \"" + lastComponent(target) + "\" already exists in " +
                         "that palette. Overwrite?";
  if (YqmError::userAsk(2, kYesNo, question.c_str()) != 0) return false;
  // A link is unlinked by itself, so the folder or file it points to keeps its contents.
  if (isLink(target) ? unlink(target.c_str()) == 0 : YquSystem::rm(target.c_str(), 1)) return true;
  YqmError::userError("ERROR: Could not remove ", target.c_str());
  return false;
}

// Copies the selected item into another palette under the same name: "oak.rgb" from "/data/wood"
// goes to "/home/pal/oak.rgb" if that is the destination's folder. The destination is not the
// current palette, so the items on show need no reload.
int YqxPalette::transfer(int destination) {
  if (current < 0 || destination == current || selected.empty()) return 0;
  if (destination < 0 || destination >= (int)palettes.size()) return 0;
  if (palettes[current]->kind == PROJECT) {
    YqmError::userError("Sorry, cannot transfer from project palette.");
    return 0;
  }
  const char* folder = getPalettePath(destination);
  if (!folder) return 0;
  // Copy the destination before the next getPalettePath call, which overwrites the buffer that
  // folder points into.
  std::string target = folder;
  const char* here = getPalettePath();
  if (!here) return 0;
  std::string source = std::string(here) + "/" + selected;
  std::string placed = target + "/" + selected;
  if (!pathFits(placed) || !placeFree(placed, kindName.c_str())) return 0;
  if (!YquSystem::cp(source.c_str(), placed.c_str(), 1)) {
    YqmError::userError(kCopyFailed, target.c_str());
    return 0;
  }
  return 1;
}

// The file is copied in under its own last component, so "/tmp/oak.rgb" becomes "oak.rgb". The
// items are then loaded again so that the view includes it.
int YqxPalette::loadNewObject(const char* file) {
  if (current < 0 || !file || !*file) return 0;
  if (!writable()) return refuseKind("load into");
  const char* here = getPalettePath();
  if (!here) return 0;
  std::string folder = here;
  std::string placed = folder + "/" + lastComponent(file);
  if (!pathFits(placed) || !placeFree(placed, kindName.c_str())) return 0;
  if (!YquSystem::cp(file, placed.c_str(), 1)) {
    YqmError::userError(kCopyFailed, folder.c_str());
    return 0;
  }
  loadPaletteItems();
  return 1;
}

// Works on personal palettes alone; the other kinds are refused before any question is put.
void YqxPalette::removeObject() {
  if (selected.empty() || current < 0) return;
  if (palettes[current]->kind == PROJECT) {
    YqmError::userError("Sorry, cannot remove from project palette.");
    return;
  }
  if (palettes[current]->kind != PERSONAL) {
    refuseKind("remove from");
    return;
  }
  // The name is joined to the folder and then removed with all its contents, so it must be a
  // single component that cannot lead elsewhere.
  if (!isPlainName(selected.c_str())) return;
  std::string question = "This will cause the " + kindName +
                         " to be permanently removed from the palette folder. Still remove?";
  if (YqmError::userAsk(2, kYesNo, question.c_str()) != 0) return;
  const char* here = getPalettePath();
  if (!here) return;
  std::string folder = here;
  std::string item = folder + "/" + selected;
  int done = isLink(item) ? unlink(item.c_str()) == 0 : YquSystem::rm(item.c_str(), 1);
  if (!done) {
    YqmError::userError("ERROR: Could not remove from palette. Please check for write permissions in "
                        "palette directory: ",
                        folder.c_str());
    return;
  }
  // The selection names an item that is gone, so it is cleared before the reload. loadPaletteItems
  // does not touch the menus, hence the update after it.
  selected.clear();
  loadPaletteItems();
  updateSensitivity();
}

// Checks the palette and the name, then leaves the writing to the tool's save callback. The folder
// is passed as a copy, since the callback may cause pathBuffer to be refilled. A missing name
// arrives there as an empty string.
void YqxPalette::saveObject(const char* name) {
  if (!saveCB || current < 0) return;
  if (!writable()) {
    refuseKind("save into");
    return;
  }
  // A name from "/" on is a path of its own; any other is one item name.
  if (name && *name && name[0] != '/' && !isPlainName(name)) {
    YqmError::userError("Sorry, an item name is one file name: ", name);
    return;
  }
  const char* here = getPalettePath();
  if (!here) return;
  std::string folder = here;
  saveCB(callbackData, folder.c_str(), name ? name : "");
}

// The folder is made first and the record added after it, so a failure leaves the list unchanged.
// The new palette goes to the end, which keeps existing indices valid; it takes its sorted place
// when the list is next read.
int YqxPalette::createNewPalette(const char* name, int switchToIt) {
  if (!name || !*name) {
    YqmError::userError("Sorry! Cannot create palette with no name. Please enter a name for the palette.");
    return 0;
  }
  if (!isPlainName(name)) {
    YqmError::userError("Sorry, a palette name is one folder name: ", name);
    return 0;
  }
  std::string folder = personalFolder + "/" + name;
  if (!pathFits(folder)) return 0;
  if (!YquSystem::mkdir(folder.c_str())) {
    YqmError::userError("ERROR: Could not create palette: ", folder.c_str(),
                        " Please check for write permission in palette directory.");
    return 0;
  }
  palettes.push_back(new YqxPaletteEntry{name, personalFolder, PERSONAL, nullptr, nullptr});
  addPaletteMenuEntry((int)palettes.size() - 1);
  if (switchToIt) switchPalette((int)palettes.size() - 1);
  return 1;
}

// Adds an existing folder as a palette and switches to it. SESSION records the folder and writes
// nothing to disk, LINK places a link in the personal folder, and the remaining mode copies.
// Without a name the last component of the source is used.
int YqxPalette::loadNewPalette(const char* source, const char* name) {
  if (!source || !*source) return 0;
  std::string paletteName = name && *name ? name : lastComponent(source);
  if (!isPlainName(paletteName.c_str())) {
    YqmError::userError("Sorry, a palette name is one folder name: ", paletteName.c_str());
    return 0;
  }
  // A source that is no folder is no palette: no link, copy or record.
  if (!YquSystem::isADirectory(source)) {
    YqmError::userError("ERROR: Could not load palette: ", source, " is not a folder that can be read.");
    return 0;
  }
  YqxPaletteEntry* entry = new YqxPaletteEntry{paletteName, personalFolder, PERSONAL, nullptr, nullptr};
  if (loadMode == SESSION) {
    // For the remote kind the path is the whole folder, and the name serves for the menu and
    // labels.
    entry->path = source;
    entry->kind = REMOTE;
  } else {
    std::string target = personalFolder + "/" + paletteName;
    if (!pathFits(target) || !placeFree(target, "Palette")) {
      // The record is not in the list yet, so each failing path has to delete it here.
      delete entry;
      return 0;
    }
    int ok = loadMode == LINK ? YquSystem::ln(source, target.c_str()) : YquSystem::cp(source, target.c_str(), 1);
    if (!ok) {
      YqmError::userError("ERROR: Could not create palette: ", personalFolder.c_str(),
                          " Please check for write permission in palette directory.");
      delete entry;
      return 0;
    }
  }
  palettes.push_back(entry);
  addPaletteMenuEntry((int)palettes.size() - 1);
  switchPalette((int)palettes.size() - 1);
  return 1;
}

// Only personal palettes can be renamed. The record and its menu entries change after the folder
// on disk has been renamed, so a failure leaves all of them with the old name. The palette keeps
// its place in the list.
int YqxPalette::renamePalette(const char* newName) {
  if (current < 0) return 0;
  if (!newName || !*newName || !isPlainName(newName)) {
    YqmError::userError("Please enter (a valid) new name for palette.");
    return 0;
  }
  YqxPaletteEntry* e = palettes[current];
  // The comma expression shows the message and then yields the 0 that is returned.
  if (e->kind == PROJECT) return YqmError::userError("Sorry, cannot rename project palette."), 0;
  if (e->kind == REMOTE) return YqmError::userError("Sorry, cannot rename remote palette."), 0;
  if (e->kind == SYSTEM) return YqmError::userError("Sorry, cannot rename system palette."), 0;
  std::string from = e->path + "/" + e->name, to = e->path + "/" + newName;
  if (!pathFits(to)) return 0;
  // The test comes first because rename() can replace an existing target, such as an empty folder.
  if (exists(to) || rename(from.c_str(), to.c_str()) != 0) {
    YqmError::userError("ERROR: Could not rename palette. Please check for write permissions in palette "
                        "directory: ",
                        e->path.c_str());
    return 0;
  }
  e->name = newName;
  for (Widget w : {e->selectEntry, e->copyEntry})
    if (w) {
      XmString s = XmStringCreateLocalized((char*)newName);
      XtVaSetValues(w, XmNlabelString, s, nullptr);
      XmStringFree(s);
    }
  updatePaletteName();
  return 1;
}

int YqxPalette::removePalette() {
  if (current < 0) return 0;
  YqxPaletteEntry* e = palettes[current];
  if (e->kind == PROJECT) return YqmError::userError("Sorry, cannot remove project palette."), 0;
  if (e->kind == REMOTE) return YqmError::userError("Sorry, cannot remove remote palette."), 0;
  if (e->kind == SYSTEM) return YqmError::userError("Sorry, cannot remove system palette."), 0;
  std::string question = "Removing a palette will cause all " + kindName +
                         "s to be removed from the palette folder. Still remove?";
  if (YqmError::userAsk(2, kYesNo, question.c_str()) != 0) return 0;
  std::string folder = e->path + "/" + e->name;
  // A palette added as a link loses just the link; its source folder stays.
  int done = isLink(folder) ? unlink(folder.c_str()) == 0 : YquSystem::rm(folder.c_str(), 1);
  if (!done) {
    YqmError::userError("ERROR: Could not remove palette. Please check for write permissions in palette "
                        "directory: ",
                        folder.c_str());
    return 0;
  }
  // The record stays, without menu entries, so that the other entries'
  // indices keep their meaning; the nearest earlier palette still listed
  // becomes current, else the next, else the project palette.
  int removed = current;
  removePaletteMenuEntry(removed);
  // Kind -1 marks the record as removed, and the searches below skip it.
  e->kind = -1;
  // Example: personal "a" at 0, the project palette at 1, personal "b" at 2. Removing "a" finds
  // nothing earlier; the second loop passes over the project palette and takes 2. Without "b",
  // findProjectPalette gives 1.
  int next = -1;
  for (int i = removed - 1; i >= 0 && next < 0; i--)
    if (palettes[i]->kind >= 0) next = i;
  for (int i = removed + 1; i < (int)palettes.size() && next < 0; i++)
    if (palettes[i]->kind >= 0 && palettes[i]->kind != PROJECT) next = i;
  if (next < 0) next = findProjectPalette();
  // Also clears the selection and loads the items of the palette that takes over.
  switchPalette(next);
  return 1;
}
