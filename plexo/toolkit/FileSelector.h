// The file selector: one folder at a time as a list of its sub-folders and
// of the files with the caller's extension, folder walking, the typed name
// with the save mode's overwrite question, and the caller's answer function.
#pragma once

#include <string>
#include <vector>

struct Gooey;
struct Window;

const int SelectorOpen = 0, SelectorSave = 1, SelectorMerge = 2, SelectorShowBackups = 4;

typedef void (*FileAnswer)(int mode, const char *folder, const char *name);

struct FolderEntry {
  std::string name;
  bool isFile;  // passed the filter; folders are listed first
};

struct FileSelectorState {
  int mode = 0;
  std::string directory, name, startDirectory, extension;
  FileAnswer answer = nullptr;
  std::vector<FolderEntry> entries;
  int choice = -1;
  int scroll = 0;
  int selected = -1;
  long lastClick = 0;
  int showBackups = 0;
  int extra = 0;
  char nameBuffer[4096] = "";
  Gooey *listGadget = nullptr, *nameInput = nullptr, *buttonRow = nullptr;
  Window *parent = nullptr;
};

extern Window *FileSelector;

void DoFileSelector(int mode, const char *folder, const char *name, const char *extension,
                    FileAnswer answer, Window *parent);
// The open selector's state (null when none is open).
FileSelectorState *FileSelectorData();
// Lists a folder as the selector does: folders first, then the files that
// end with the extension (and, when backups are shown, the backups of such
// files: ".bak", ".1.bak", ...).
std::vector<FolderEntry> ListFolder(const std::string &folder, const std::string &extension,
                                    bool showBackups);

// What a user does in the open selector (the same steps its gadgets take).
void FileSelectorPick(int row);          // a click on a row of the list
void FileSelectorFolderButton(int which);  // 0 "Go up", 1 "Original", 2 "Home"
void FileSelectorButton(int which);      // 0 Open/Save/Merge, 1 Cancel
void FileSelectorSetName(const char *name);
// The overwrite question, when it is open: 0 "Ok", 1 "Cancel".
extern Window *OverwriteQuestion;
void OverwriteAnswer(int which);
