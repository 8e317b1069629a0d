/*
 * Finds external converter programs, offers them in menus and runs them to import or export
 * models. FindConverters runs each program once to learn its label and extension, then sorts the
 * lists from which the menus are built. A menu id leads DoFileConversion to a list entry, kept in
 * Importer or Exporter until the file selector's answer calls DoImport or DoExport. Both pass the
 * model through a temporary file and learn of errors from a file named Plexo_error in the scratch
 * folder. The lists must be filled before the menus are made, because a built menu is kept.
 */
#include "store/Converters.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "irisgl/gl.h"
#include "toolkit/Allocator.h"
#include "toolkit/Settings.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/ProgramState.h"
#include "store/SavePrompt.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/FileNames.h"
#include "store/FileOperations.h"
#include "store/ModelFileIO.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "tv_process.h"
#include "store/StoreHooks.h"

Converter *ImportList = nullptr, *ExportList = nullptr;
Converter *Importer = nullptr, *Exporter = nullptr;
int RegistrationTimeOut = 10, ConversionTimeOut = 600;

namespace {

// Import ids start at 126 and export ids at 226, so a limit of 100 keeps the last import id at
// 225, below the exports.
const int MaxConverters = 100;
MenuEntry *importMenu = nullptr, *exportMenu = nullptr;

std::string Scratch(const char *name) { return std::string(ScratchFolder()) + "/" + name; }

// A folder whose programs may be run: owned by this user or by root and
// writable by nobody else.
int TrustedFolder(const std::string &folder) {
  // stat follows a symbolic link, so the owner and mode tested are those of the folder it leads
  // to.
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
  if (info.st_uid != getuid() && info.st_uid != 0) return 0;
  // Mode 0755 passes; 0775 fails because of the group write bit.
  return !(info.st_mode & (S_IWGRP | S_IWOTH));
}

// Runs a converter with a busy cursor and a time-out: 1 when it ended by
// itself (whatever its status), 0 when it could not start or was stopped.
int RunConverter(const char *const argv[], int seconds, int showBusy) {
  Window *notice = nullptr;
  // The notice needs a main window to belong to; registration runs pass 0 and show nothing.
  if (showBusy && MainWindow) {
    PushWindow();
    std::string text = std::string("Converting with ") + argv[0] + "...";
    WindowAroundMouse(StringWidth(text.c_str()) + 24, 50);
    notice = OpenWindow("Converting", 0, 0, nullptr, nullptr, nullptr, nullptr, 0, MainWindow);
    AddBackdrop();
    AddText(8, 18, text.c_str(), 1);
    RedrawCurrentWindow();
    gflush();
    Busy();
    PopWindow();
  }
  // The time limit is turned from seconds into milliseconds.
  tvproc::Outcome outcome = tvproc::run(argv, tvproc::Spawn(), seconds * 1000);
  if (notice) CloseWindow(notice);
  if (outcome.timedOut && showBusy) {
    char text[PathBufferSize + 200];
    snprintf(text, sizeof text, "The converter %s did not finish within %d seconds and was stopped.",
             argv[0], seconds);
    TellUserS(text);
  }
  return outcome.started() && !outcome.timedOut;
}

// Returns a copy that the caller frees, or null at the end of the file and for a blank line. At
// most 99 characters are read.
char *ReadReplyLine(FILE *f) {
  char line[100];
  if (!fgets(line, sizeof line, f)) return nullptr;
  line[strcspn(line, "\n")] = '\0';
  return line[0] ? CopyOfString(line) : nullptr;
}

void ScanFolder(const std::string &folder, Converter **list) {
  if (!TrustedFolder(folder)) {
    // A folder that does not exist is passed over in silence; the message is for one that exists
    // but fails the test.
    if (access(folder.c_str(), F_OK) == 0)
      fprintf(stderr, "Plexo: converters in %s are not run: others may write there\n",
              folder.c_str());
    return;
  }
  DIR *dir = opendir(folder.c_str());
  if (!dir) return;
  std::string reply = Scratch("Plexo_init");
  int count = 0;
  while (struct dirent *d = readdir(dir)) {
    // Leaves out hidden files as well as the "." and ".." entries.
    if (d->d_name[0] == '.') continue;
    std::string path = folder + "/" + d->d_name;
    // Removes any earlier reply first, so that a program which writes nothing is not registered
    // under the label of the one before it.
    unlink(reply.c_str());
    const char *argv[] = {path.c_str(), "PLEXO", nullptr};
    if (!RunConverter(argv, RegistrationTimeOut, 0)) continue;
    FILE *f = fopen(reply.c_str(), "r");
    if (!f) continue;
    char *label = ReadReplyLine(f);
    char *extension = ReadReplyLine(f);
    fclose(f);
    unlink(reply.c_str());
    // Both lines are required. A half reply is freed and the program is left out.
    if (!label || !extension) {
      if (label) Free(label);
      if (extension) Free(extension);
      continue;
    }
    if (count == MaxConverters) {
      fprintf(stderr, "Plexo: more than %d converters in %s: %s is left out\n", MaxConverters,
              folder.c_str(), d->d_name);
      Free(label);
      Free(extension);
      continue;
    }
    ++count;
    Converter *c = static_cast<Converter *>(Allocate(sizeof(Converter)));
    c->Path = CopyOfString(path.c_str());
    c->Label = label;
    // A reply of "*" is stored as a null Extension, meaning no particular one. Otherwise the
    // stored form begins with a dot: "obj" becomes ".obj", while ".obj" is kept.
    if (extension[0] == '*') {
      c->Extension = nullptr;
    } else if (extension[0] == '.') {
      c->Extension = CopyOfString(extension);
    } else {
      std::string dotted = std::string(".") + extension;
      c->Extension = CopyOfString(dotted.c_str());
    }
    Free(extension);
    // Entries go in at the head in the order the folder gives them; SortList puts them right
    // afterwards.
    c->Next = *list;
    *list = c;
  }
  closedir(dir);
}

// Selection by label, case ignored: the greatest remaining (the first among
// equals) goes in front of those already taken.
void SortList(Converter **list) {
  // Taking the greatest first and pushing it to the front leaves ascending order: from b, A, c the
  // picks are c, b, A, and the result is A, b, c.
  Converter *sorted = nullptr;
  while (*list) {
    Converter **greatest = list;
    for (Converter **c = &(*list)->Next; *c; c = &(*c)->Next)
      if (strcasecmp((*c)->Label, (*greatest)->Label) > 0) greatest = c;
    Converter *taken = *greatest;
    *greatest = taken->Next;
    taken->Next = sorted;
    sorted = taken;
  }
  *list = sorted;
}

void FreeList(Converter *list) {
  while (list) {
    Converter *next = list->Next;
    Free(list->Path);
    Free(list->Label);
    if (list->Extension) Free(list->Extension);
    Free(list);
    list = next;
  }
}

// Positions count from 0; one past the end gives null, which DoFileConversion tests for.
Converter *At(Converter *list, int position) {
  while (list && position-- > 0) list = list->Next;
  return list;
}

// Gives -1 when the file cannot be examined, so a test for <= 0 covers both a missing and an empty
// file.
long FileSize(const char *path) {
  struct stat info;
  return stat(path, &info) == 0 ? long(info.st_size) : -1;
}

std::string TemporaryModel(const char *kind) {
  std::string name = Scratch(kind) + "XXXXXX";
  // mkstemp fills in the X's and creates the file, so the name is already taken when the converter
  // gets it. The file starts empty, which lets DoImport tell that nothing was written.
  int fd = mkstemp(&name[0]);
  if (fd < 0) return "";
  close(fd);
  return name;
}

void ImportAnswer(int, const char *folder, const char *name) { DoImport(folder, name); }
void ExportAnswer(int, const char *folder, const char *name) { DoExport(folder, name); }

void ChooseImportFile() {
  DoFileSelector(SelectorOpen, FilePath, nullptr, Importer->Extension, ImportAnswer, MainWindow);
}

}  // namespace

const char *ScratchFolder() {
  // The static string keeps the returned pointer valid after the return, but the next call assigns
  // to it again; Scratch copies the text at once.
  static std::string folder;
  const char *tmp = getenv("TMPDIR");
  struct stat info;
  if (tmp && *tmp) {
    folder = tmp;
  } else if (stat("/usr/tmp", &info) == 0 && S_ISDIR(info.st_mode)) {
    folder = "/usr/tmp";
  } else {
    folder = "/tmp";
  }
  return folder.c_str();
}

void FindConverters() {
  ScanFolder(std::string(PlexoDir) + "/converters/to_Plexo", &ImportList);
  SortList(&ImportList);
  ScanFolder(std::string(PlexoDir) + "/converters/from_Plexo", &ExportList);
  SortList(&ExportList);
}

MenuEntry *GenerateConverterMenu(Converter *list, int firstId) {
  int count = 0;
  for (Converter *c = list; c; c = c->Next) ++count;
  // An empty list gives no menu at all, as a menu needs a MenuLast entry to mark its end.
  if (!count) return nullptr;
  MenuEntry *menu = static_cast<MenuEntry *>(Allocate(sizeof(MenuEntry) * unsigned(count)));
  int i = 0;
  // The id is firstId plus the list position, which At reverses: with firstId 126 the third
  // converter gets 128, and 128 - 126 finds position 2. The labels are copies that belong to the
  // menu.
  for (Converter *c = list; c; c = c->Next, ++i)
    menu[i] = MenuEntry{CopyOfString(c->Label), i == count - 1 ? MenuLast : MenuItem,
                        int16_t(firstId + i), 0, nullptr, nullptr};
  return menu;
}

MenuEntry *MakeImportMenu() {
  if (!importMenu) importMenu = GenerateConverterMenu(ImportList, 126);
  return importMenu;
}

MenuEntry *MakeExportMenu() {
  if (!exportMenu) exportMenu = GenerateConverterMenu(ExportList, 226);
  return exportMenu;
}

void FreeCMenu(MenuEntry *menu) {
  if (!menu) return;
  // Stops at MenuLast, since the entry count is not stored. The cast is there because the labels
  // are allocated copies held through a const pointer.
  for (MenuEntry *e = menu;; ++e) {
    Free(const_cast<char *>(e->label));
    if (e->kind == MenuLast) break;
  }
  Free(menu);
}

void FreeConverters() {
  FreeList(ImportList);
  FreeList(ExportList);
  ImportList = ExportList = nullptr;
  FreeCMenu(importMenu);
  FreeCMenu(exportMenu);
  importMenu = exportMenu = nullptr;
}

void DoFileConversion(int id) {
  if (id < 226) {
    Importer = At(ImportList, id - 126);
    if (!Importer) return;
    fprintf(debug, "Importing a %s file\n", Importer->Label);
    // The selector is opened by the callback, so Importer has to be set before this call.
    WorkNotSaved(ChooseImportFile);
    return;
  }
  Exporter = At(ExportList, id - 226);
  if (!Exporter) return;
  fprintf(debug, "Exporting a %s file\n", Exporter->Label);
  char proposed[PathBufferSize];
  CopyBounded(proposed, FileName, PathBufferSize);
  // The model's own extension is taken off the copy before the exporter's is added; FileName
  // itself is not changed.
  ChopOffPlexo(proposed);
  AddExtension(proposed, Exporter->Extension, PathBufferSize);
  DoFileSelector(SelectorSave, FilePath, proposed, Exporter->Extension, ExportAnswer, MainWindow);
}

void DoImport(const char *folderIn, const char *nameIn) {
  if (!Importer) return;
  std::string folder = folderIn, name = nameIn;
  std::string errorFile = Scratch("Plexo_error"), temporary = TemporaryModel("Plexo_import");
  if (temporary.empty()) {
    TellUserS("Couldn't make a temporary file for the conversion.");
    return;
  }
  // An error file left by an earlier conversion would otherwise be taken for a failure of this
  // one.
  unlink(errorFile.c_str());
  std::string source = folder + "/" + name;
  const char *argv[] = {Importer->Path, source.c_str(), temporary.c_str(), nullptr};
  int ran = RunConverter(argv, ConversionTimeOut, 1);
  // An error file counts as failure even if the converter also wrote a model.
  if (ConversionError(errorFile.c_str())) return;
  if (!ran || FileSize(temporary.c_str()) <= 0) {
    unlink(temporary.c_str());
    // When the converter was stopped for taking too long, RunConverter has already told the user,
    // so this message is only for one that ended by itself.
    if (ran) TellUserS("The converter failed: it wrote no model and gave no reason.");
    return;
  }
  PlexoError = 0;
  if (!ReadPlexo(temporary.c_str())) {
    unlink(temporary.c_str());
    return;
  }
  // The names change only after the model has been read, so a failed import leaves the current
  // ones in place.
  CopyBounded(FilePath, folder.c_str(), PathBufferSize);
  CopyBounded(FileName, name.c_str(), PathBufferSize);
  const char *extension = Importer->Extension;
  size_t length = strlen(FileName);
  if (!extension) {
    AddExtension(FileName, PlexoExtension, PathBufferSize);
  } else if (length > strlen(extension) && FileName[length - strlen(extension)] == '.') {
    FileName[length - strlen(extension)] = '\0';
    AddExtension(FileName, PlexoExtension, PathBufferSize);
  }
  // No model file of that name exists yet: the work is not saved.
  WorkSaved = 0;
  ResetCheckpoint();
  StoreHooks.ChangeWindowTitle();
  unlink(temporary.c_str());
  DirtyAllWindows();
}

void DoExport(const char *folder, const char *nameIn) {
  if (!Exporter) return;
  std::string errorFile = Scratch("Plexo_error"), temporary = TemporaryModel("Plexo_export");
  if (temporary.empty()) {
    TellUserS("Couldn't make a temporary file for the conversion.");
    return;
  }
  PlexoError = 0;
  // The current model is written to the temporary file, which the converter then reads as its
  // input.
  if (!WritePlexo(temporary.c_str())) {
    unlink(temporary.c_str());
    return;
  }
  char name[PathBufferSize];
  CopyBounded(name, nameIn, PathBufferSize);
  AddExtension(name, Exporter->Extension, PathBufferSize);
  std::string target = std::string(folder) + "/" + name;
  unlink(errorFile.c_str());
  const char *argv[] = {Exporter->Path, temporary.c_str(), target.c_str(), nullptr};
  int ran = RunConverter(argv, ConversionTimeOut, 1);
  // ConversionError comes first so that the converter's own message is shown instead of the
  // general one. The temporary model is removed whatever the outcome.
  if (!ConversionError(errorFile.c_str()) && ran && FileSize(target.c_str()) <= 0)
    TellUserS("The converter failed: it wrote no file and gave no reason.");
  unlink(temporary.c_str());
}

// The existence of the file is the signal: an empty one still returns 1, but shows no message. At
// most 1000 bytes are shown, which leaves room in the buffer for the closing zero.
int ConversionError(const char *errorFile) {
  FILE *f = fopen(errorFile, "r");
  if (!f) return 0;
  char text[1001];
  size_t n = fread(text, 1, 1000, f);
  text[n] = '\0';
  fclose(f);
  if (n > 0) TellUserS(text);
  unlink(errorFile);
  return 1;
}
