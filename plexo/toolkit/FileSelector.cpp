/*
 * Runs the dialog for opening, saving or merging a file. DoFileSelector disables the parent window
 * and opens the selector, whose window data points to a heap-allocated state shared by the
 * drawing, list, text and button callbacks. Confirming a name leads to Finish, which hands the
 * result to the answer callback and closes the selector, or first opens the overwrite question
 * when saving over an existing file. Closing the selector deletes the state and enables the parent
 * again, so code that runs after Finish must not use the state.
 */
#include "toolkit/FileSelector.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/times.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "irisgl/gl.h"
#include "tv_backup.h"
#include "toolkit/Gadgets.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "toolkit/GraphicsBoard.h"

// Set while a selector is open and cleared by CloseSelector; the public functions do nothing when
// it is null.
Window *FileSelector = nullptr;
Window *OverwriteQuestion = nullptr;

namespace {

const char *const Titles[3] = {"Open file...", "Save file as...", "Merge file..."};
const char *const FirstLabels[3] = {"Open", "Save", "Merge"};

// The window's data holds a pointer to the state, not the state itself, and CloseSelector sets
// that pointer to null.
FileSelectorState *State(Window *w) {
  return w ? *static_cast<FileSelectorState **>(w->data) : nullptr;
}
FileSelectorState *Current() { return State(CurrentWindow); }

long Ticks() {
  struct tms t;
  return long(times(&t));
}

bool EndsWith(const std::string &name, const std::string &end) {
  return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Folders in case-blind order before files; files in case-blind order except
// that their first letters compare exactly.
bool EntryBefore(const FolderEntry &a, const FolderEntry &b) {
  if (a.isFile != b.isFile) return !a.isFile;
  if (a.isFile) {
    unsigned char fa = a.name.empty() ? 0 : a.name[0], fb = b.name.empty() ? 0 : b.name[0];
    if (fa != fb) return fa < fb;
    // The first letters are equal here, so the comparison starts at the second. "Beta" sorts
    // before "alpha", because B precedes a in ASCII.
    return strcasecmp(a.name.c_str() + (a.name.empty() ? 0 : 1),
                      b.name.c_str() + (b.name.empty() ? 0 : 1)) < 0;
  }
  return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
}

// The first read keeps the name the caller supplied. Later reads clear it in open mode, while
// saving and merging keep it across folders.
void ReadFolder(FileSelectorState *s, bool first) {
  s->entries = ListFolder(s->directory.empty() ? "/" : s->directory, s->extension,
                          s->showBackups != 0);
  s->selected = -1;
  if (!first && (s->mode & 3) == SelectorOpen) {
    s->name.clear();
    if (s->nameInput) ChangeText(s->nameInput, nullptr);
  }
}

// Needs the selector to be the current window, since the state is found through it.
void Rescan() {
  FileSelectorState *s = Current();
  Busy();
  ReadFolder(s, false);
  if (s->listGadget) {
    ScrollWindow *list = static_cast<ScrollWindow *>(s->listGadget->data);
    // Back to the top, since the old scroll position means nothing in the new listing.
    list->yOffset = 0;
  }
  RedrawCurrentWindow();
  Unbusy();
}

void DrawDirectoryLine(Gooey *) {
  FileSelectorState *s = Current();
  DrawText(12, 362 + s->extra, "Directory:", 0xffffff);
  SetColour(0xffffff);
  DrawLoweredBox(12, 316 + s->extra, 326, 29);
  std::string text = s->directory + "/*" + s->extension;
  // Leading characters are dropped until the rest is narrower than 311 pixels, so a long path
  // shows its end.
  size_t skip = 0;
  while (skip < text.size() && SmallWidth(text.c_str() + skip) >= 311) ++skip;
  SmallText(20, 324 + s->extra, text.c_str() + skip, Colour[12]);
}

void FolderButtonAction() { FileSelectorFolderButton(ButtonChoice); }

void FWConfigure(Gooey *node) {
  FileSelectorState *s = Current();
  // Each row is 19 pixels high: 20 entries make 380 pixels of content in a view of 217.
  ConfigureScroll(node, -1, -1, 326, 217, 0, 19 * int(s->entries.size()));
}

void FWDraw(int x, int y, int width, int height, int, int yOffset) {
  FileSelectorState *s = Current();
  // Kept for ListClick, which has to find the rows where they were last drawn.
  s->scroll = yOffset;
  gsync();
  if (PushScrmask(x, y, width, height)) {
    SetColour(0xffffff);
    DrawBox(x, y, width, height, 4);
    for (int i = 0; i < int(s->entries.size()); ++i) {
      // Rows run downwards from the top: with no extra height and no scrolling, row 0 has its
      // baseline at 289 and row 1 at 270.
      int baseline = s->extra + yOffset - 19 * i + 289;
      if (baseline - 5 > y + height) continue;
      // Later rows lie lower still, so none of them can be visible.
      if (baseline + 14 < y) break;
      const FolderEntry &e = s->entries[size_t(i)];
      std::string text = " " + e.name + (e.isFile ? "" : "/");
      if (i == s->selected) {
        DrawBox(16, baseline - 3, width, 17, 12);
        SmallText(16, baseline, text.c_str(), Colour[4]);
      } else {
        SmallText(16, baseline, text.c_str(), Colour[12]);
      }
    }
  }
  PopScrmask();
}

void BackupToggle(int) { Rescan(); }

// Accepts letters, digits, underscore and hyphen, a dot anywhere but at the start, and turns a
// space into an underscore through key. A slash is refused, so folders are not typed here.
int NameFilter(int *key, int cursor, const char *) {
  int k = *key;
  if ((k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == '_' ||
      k == '-')
    return 1;
  if (k == '.') return cursor > 0;
  if (k == ' ') {
    *key = '_';
    return 1;
  }
  return 0;
}

void Finish();

void NameDone() {
  FileSelectorState *s = Current();
  s->name = s->nameBuffer;
  // An empty name puts the cursor back in the field instead of finishing.
  if (s->name.empty()) {
    ActivateText(s->nameInput, 1);
    return;
  }
  s->choice = 0;
  Finish();
}

void BottomAction() { FileSelectorButton(ButtonChoice); }

// The answer receives pointers into the state, which closing the selector deletes, so it must run
// first and copy any text it wants to keep.
void CallAnswer(Window *selector) {
  FileSelectorState *s = State(selector);
  PushWindow();
  if (s->answer) s->answer(s->mode & 3, s->directory.c_str(), s->name.c_str());
  PopWindow();
  CloseWindow(selector);
}

void CloseQuestion() {
  OverwriteQuestion = nullptr;
  if (!FileSelector) return;
  FileSelectorState *s = State(FileSelector);
  // -2 means the overwrite was accepted and the selector is about to close. Otherwise the question
  // was turned down or just closed, and the selector becomes usable again.
  if (s->choice != -2) {
    s->choice = -1;
    EnableWindow(FileSelector);
    DirtyWindow(FileSelector);
  }
}

void QuestionButton() { OverwriteAnswer(ButtonChoice); }

void DrawQuestion(Gooey *) { DrawText(8, 66, "   File exists,  overwrite?", 0xffffff); }

void Finish() {
  Window *selector = CurrentWindow;
  FileSelectorState *s = Current();
  DisableWindow(selector);
  // An empty directory stands for the root, so "" and "a" give "/a".
  std::string path = s->directory + "/" + s->name;
  if ((s->mode & 3) == SelectorSave) {
    // Opening for reading serves as the test for an existing file.
    if (FILE *f = fopen(path.c_str(), "r")) {
      fclose(f);
      PushWindow();
      WindowAroundMouse(300, 100);
      OverwriteQuestion = OpenWindow("Warning", WindowDoubleBuffer, 0, nullptr, nullptr, nullptr,
                                     CloseQuestion, 0, selector);
      AddBackdrop();
      AddGadget(DrawQuestion, nullptr, 0);
      static const char *const labels[2] = {"Ok", "Cancel"};
      AddButtons(0, 8, 300, 0, 2, labels, QuestionButton, nullptr, nullptr);
      PopWindow();
      // The selector stays open but disabled; OverwriteAnswer or CloseQuestion carries on from
      // here.
      return;
    }
  }
  CallAnswer(selector);
}

void ListClick(int device, short value) {
  // A value of 0 is the button's release; only the press picks a row.
  if (device != LEFTMOUSE || !value) return;
  FileSelectorState *s = Current();
  if (!MouseInBox(12, 91 + s->extra, 326, 217)) return;
  // Row i is hit from 3 pixels below its baseline and is 19 high, the same arithmetic as in
  // FWDraw, so the two must change together.
  for (int i = 0; i < int(s->entries.size()); ++i)
    if (MouseInBox(12, s->extra + s->scroll - 19 * i + 286, 306, 19)) {
      FileSelectorPick(i);
      return;
    }
}

void CloseSelector() {
  FileSelectorState *s = Current();
  // The answer callback may already have opened another selector, whose pointer must survive this
  // close.
  if (CurrentWindow == FileSelector) FileSelector = nullptr;
  // Read before the state is deleted, as the parent is enabled last.
  Window *parent = s->parent;
  delete s;
  *static_cast<FileSelectorState **>(CurrentWindow->data) = nullptr;
  EnableWindow(parent);
}

}  // namespace

// Returns the sorted entries, or an empty list if the folder cannot be opened. Names starting with
// a dot are skipped and folders are listed whatever the extension. A file needs the extension,
// unless that is empty; with showBackups it is also enough that the name tvout::backedUpName gives
// for it has the extension.
std::vector<FolderEntry> ListFolder(const std::string &folder, const std::string &extension,
                                    bool showBackups) {
  std::vector<FolderEntry> entries;
  DIR *dir = opendir(folder.c_str());
  if (!dir) return entries;
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  // The folder part stays in path, and each name is written over the previous one from here.
  size_t base = path.size();
  while (struct dirent *d = readdir(dir)) {
    if (d->d_name[0] == '.') continue;
    path.resize(base);
    path += d->d_name;
    struct stat info;
    // stat follows links, so a link to a folder is listed as a folder, and a dangling link is
    // reported and left out.
    if (stat(path.c_str(), &info) != 0) {
      printf("stat failed\n");
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      entries.push_back({d->d_name, false});
      continue;
    }
    std::string name = d->d_name;
    if (extension.empty() || EndsWith(name, extension) ||
        (showBackups && EndsWith(tvout::backedUpName(name), extension)))
      entries.push_back({std::move(name), true});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(), EntryBefore);
  return entries;
}

FileSelectorState *FileSelectorData() { return State(FileSelector); }

// Returns as soon as the dialog is set up; the result arrives later through answer, which is not
// called on cancel. Without a parent the current window is the one disabled.
void DoFileSelector(int mode, const char *folder, const char *name, const char *extension,
                    FileAnswer answer, Window *parent) {
  if (!parent) parent = CurrentWindow;
  int kind = mode & 3;
  if (kind > 2) kind = 0;
  // Room for the backup check box at the bottom; everything from the list upwards moves up by this
  // amount.
  int extra = (mode & SelectorShowBackups) ? 29 : 0;
  DisableWindow(parent);
  PushWindow();
  WindowAroundMouse(350, 400 + extra);
  FileSelector = OpenWindow(Titles[kind], getplanes() > 8 ? WindowDoubleBuffer : 0, 0, nullptr,
                            nullptr, ListClick, CloseSelector, sizeof(FileSelectorState *), parent);
  FileSelectorState *s = new FileSelectorState;
  *static_cast<FileSelectorState **>(FileSelector->data) = s;
  s->mode = mode;
  s->parent = parent;
  if (folder && *folder) {
    s->directory = folder;
  } else {
    char cwd[PathBufferSize];
    s->directory = getcwd(cwd, sizeof cwd) ? cwd : "";
  }
  s->name = name ? name : "";
  s->answer = answer;
  s->extra = extra;
  s->startDirectory = s->directory;
  s->extension = extension ? extension : "";
  AddBackdrop();
  AddGadget(DrawDirectoryLine, nullptr, 0);
  static const char *const folderLabels[3] = {"Go up", "Original", "Home"};
  int dirWidth = StringWidth("Directory:");
  AddButtons(dirWidth + 20, 354 + extra, 322 - dirWidth, ButtonsSmall | ButtonsNarrow, 3,
             folderLabels, FolderButtonAction, nullptr, nullptr);
  s->listGadget = AddScrollWindow(12, 91 + extra, 326, 217, ScrollYBar | ScrollBordered, 0, 0, 0,
                                  2, FWConfigure, FWDraw);
  if (mode & SelectorShowBackups)
    AddCheckBox(12, 91, 0, 1, 0, "Show backup files", BackupToggle, &s->showBackups);
  // The name is typed in every mode (a file to open or merge too), or picked
  // from the list.
  CopyBounded(s->nameBuffer, s->name.c_str(), sizeof s->nameBuffer);
  s->nameInput = AddTextInput(12, 50, 326, InputSmall, "File:", s->nameBuffer, sizeof s->nameBuffer,
                              NameFilter, s->nameBuffer, NameDone);
  ActivateText(s->nameInput, 0);
  const char *bottom[2] = {FirstLabels[kind], "Cancel"};
  // The row's selection points at choice, so 0 shows the first button as selected and -1 shows
  // neither.
  s->buttonRow = AddButtons(0, 8, 350, 0, 2, bottom, BottomAction, &s->choice, nullptr);
  ReadFolder(s, true);
  PopWindow();
}

// A first click selects a file or enters a folder. A second click on the selected row within 50
// ticks confirms it, while a slower one only restarts the timing.
void FileSelectorPick(int row) {
  if (!FileSelector) return;
  PushToWindow(FileSelector);
  FileSelectorState *s = Current();
  if (row < 0 || row >= int(s->entries.size())) {
    PopWindow();
    return;
  }
  long now = Ticks();
  if (row == s->selected) {
    if (now - s->lastClick < 50) {
      s->choice = 0;
      // This may delete the state, so only the window stack is touched afterwards.
      Finish();
    } else {
      s->lastClick = now;
    }
    PopWindow();
    return;
  }
  s->selected = row;
  s->lastClick = now;
  // A copy, because Rescan replaces the vector the entry lives in.
  const FolderEntry entry = s->entries[size_t(row)];
  if (!entry.isFile) {
    s->directory += "/" + entry.name;
    Rescan();
  } else {
    s->name = entry.name;
    if (s->nameInput) ChangeText(s->nameInput, entry.name.c_str());
    RedrawCurrentWindow();
  }
  PopWindow();
}

void FileSelectorFolderButton(int which) {
  if (!FileSelector) return;
  PushToWindow(FileSelector);
  FileSelectorState *s = Current();
  if (which == 0) {
    // Going up cuts at the last slash: "/usr/people" becomes "/usr" and then "", which is the
    // root. One more step finds no slash and only prints an error.
    size_t slash = s->directory.rfind('/');
    if (slash == std::string::npos) {
      fprintf(stderr, "Error while trying to go up!\a\n");
    } else {
      s->directory.resize(slash);
    }
  } else if (which == 1) {
    s->directory = s->startDirectory;
  } else if (which == 2) {
    // Without HOME in the environment the folder stays the same.
    if (const char *home = getenv("HOME")) s->directory = home;
  }
  Rescan();
  PopWindow();
}

// Updates both the state and the visible field, since FileSelectorButton takes the name from the
// field's buffer.
void FileSelectorSetName(const char *name) {
  FileSelectorState *s = FileSelectorData();
  if (!s) return;
  s->name = name ? name : "";
  if (s->nameInput) {
    PushToWindow(FileSelector);
    ChangeText(s->nameInput, s->name.c_str());
    PopWindow();
  }
}

void FileSelectorButton(int which) {
  if (!FileSelector) return;
  PushToWindow(FileSelector);
  FileSelectorState *s = Current();
  if (which == 1) {
    // Cancel closes the window without calling the answer; CloseSelector does the cleaning up.
    CloseCurrentWindow();
  } else {
    // Typed text reaches the state only through NameDone, so a click on the button has to fetch it
    // from the buffer.
    if (s->nameInput) s->name = s->nameBuffer;
    if (s->name.empty()) {
      // The click has already set choice to 0; this takes the highlight off again.
      s->choice = -1;
    } else {
      s->choice = 0;
      Finish();
    }
  }
  PopWindow();
}

void OverwriteAnswer(int which) {
  if (!OverwriteQuestion || !FileSelector) return;
  // Local copies, because closing the windows clears the globals.
  Window *question = OverwriteQuestion, *selector = FileSelector;
  FileSelectorState *s = State(selector);
  PushToWindow(selector);
  if (which == 0) {
    s->choice = -2;  // answered: the question's close leaves the selector alone
    CloseWindow(question);
    CallAnswer(selector);
  } else {
    // CloseQuestion sees that choice is not -2 and enables the selector again.
    CloseWindow(question);
  }
  PopWindow();
}
