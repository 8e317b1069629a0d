/*
 * Carries out the file commands and keeps timed checkpoints of the work. DoFileOperation starts a
 * command, and where a name is needed the file selector passes its answer to DoFileOp, which
 * loads, saves or merges. Saves and checkpoints both go through SaveWithBackup, and loads, merges
 * and restored checkpoints through LoadModelFile. FilePath, FileName and WorkSaved are shared
 * state, so operations that touch them only in passing put them back afterwards.
 */
#include "store/FileOperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "irisgl/gl.h"
#include "tv_backup.h"
#include "toolkit/Settings.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "store/SavePrompt.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/FileNames.h"
#include "store/MaterialServices.h"

#include "store/ModelFileIO.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/StoreHooks.h"

int DoingNewFile = 0;
time_t LastCheckpoint = 0;

namespace {

std::string Join(const char *folder, const char *name) {
  return std::string(folder) + "/" + name;
}

void SelectorAnswer(int mode, const char *folder, const char *name) { DoFileOp(mode, folder, name); }

void DrawAutosave(Gooey *) { WindowWrite("Autosave..."); }

// Signal 0 delivers nothing and only tests whether the process exists. EPERM also means that it
// exists, but belongs to another user.
int AliveElsewhere(long pid) { return pid != long(getpid()) && (kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

void DoNew() {
  DoingNewFile = 1;
  DisableWindow(MainWindow);
  ResetStorage();
  MakeDefaultMaterials();
  LoadDefaultTextures();
  CopyBounded(FileName, msg(4), PathBufferSize);
  StoreHooks.ChangeWindowTitle();
  DirtyAllWindows();
  EnableWindow(MainWindow);
  DoingNewFile = 0;
}

void DoFileOpen() {
  DoFileSelector(FileBackups ? SelectorOpen | SelectorShowBackups : SelectorOpen, FilePath,
                 FileName, PlexoExtension, SelectorAnswer, MainWindow);
}

int DoFileOperation(int op) {
  PlexoError = 0;
  ForgetContinuation();
  switch (op) {
    case 0:
      WorkNotSaved(DoNew);
      break;
    case 1:
      WorkNotSaved(DoFileOpen);
      break;
    case 2:
      // msg(4) is the name DoNew gives a fresh model, so a model still carrying it, or no name at
      // all, goes to the save selector instead.
      if (strcmp(FileName, msg(4)) == 0 || !FileName[0]) return DoFileOperation(3);
      DisableWindow(MainWindow);
      if (SaveWithBackup(Join(FilePath, FileName).c_str())) {
        WorkSaved = 1;
        ResetCheckpoint();
      }
      EnableWindow(MainWindow);
      break;
    case 3:
      DoFileSelector(SelectorSave, FilePath, FileName, PlexoExtension, SelectorAnswer, MainWindow);
      break;
    case 4:
      DoFileSelector(SelectorMerge, FilePath, nullptr, PlexoExtension, SelectorAnswer, MainWindow);
      break;
    case 5:
      // Saves under the current name without asking, and returns 0 to the caller when that fails.
      if (!SaveWithBackup(Join(FilePath, FileName).c_str())) return 0;
      WorkSaved = 1;
      ResetCheckpoint();
      return 1;
    default:
      break;
  }
  return 1;
}

void DoFileOp(int mode, const char *folderIn, const char *nameIn) {
  // The arguments may be FilePath and FileName themselves.
  char folder[PathBufferSize], name[PathBufferSize];
  CopyBounded(folder, folderIn ? folderIn : "", PathBufferSize);
  CopyBounded(name, nameIn ? nameIn : "", PathBufferSize);
  if (mode == 1 && !AddExtension(name, PlexoExtension, PathBufferSize)) {
    TellUserS("The file name is too long.");
    return;
  }
  // A name typed without the extension, as the command line takes it; a
  // file of the name as typed (a backup, say) is opened as it is.
  struct stat typed;
  // The longer name is taken only if such a file exists; otherwise the name stays as typed.
  if (mode != 1 && stat(Join(folder, name).c_str(), &typed) != 0) {
    char withExtension[PathBufferSize];
    CopyBounded(withExtension, name, PathBufferSize);
    if (AddExtension(withExtension, PlexoExtension, PathBufferSize) &&
        stat(Join(folder, withExtension).c_str(), &typed) == 0)
      CopyBounded(name, withExtension, PathBufferSize);
  }
  // Kept for a failed open and for a merge, neither of which may change the name of the current
  // model.
  char oldPath[PathBufferSize], oldName[PathBufferSize];
  CopyBounded(oldPath, FilePath, PathBufferSize);
  CopyBounded(oldName, FileName, PathBufferSize);
  // The names must be set before the load, because LoadModelFile looks at FileName to recognise a
  // backup.
  CopyBounded(FilePath, folder, PathBufferSize);
  CopyBounded(FileName, name, PathBufferSize);
  std::string path = Join(folder, name);
  if (mode == 0) {
    if (!LoadModelFile(path.c_str()) && !StartingUp) {
      // A file that could not be read is not the file a save would replace.
      CopyBounded(FilePath, oldPath, PathBufferSize);
      CopyBounded(FileName, oldName, PathBufferSize);
    }
    DirtyAllWindows();
    ResetCheckpoint();
    WriteSettings();
  } else if (mode == 1) {
    bool saved = SaveWithBackup(path.c_str());
    if (saved) {
      WorkSaved = 1;
      ResetCheckpoint();
    }
    WriteSettings();
    if (saved) ContinueAfterSaveAs();
  } else if (mode == 2) {
    // Cleared first, so that a window found here after the load is one that this merge opened.
    MessageWindow = nullptr;
    int saved = WorkSaved;
    // The load goes to the merge store between these two calls. WorkSaved is put back because
    // reading the other file does not save the current model.
    PointToMerge(1);
    LoadModelFile(path.c_str());
    WorkSaved = saved;
    PointToMerge(0);
    StoreHooks.OpenMergeWindow(name);
    CopyBounded(FilePath, oldPath, PathBufferSize);
    CopyBounded(FileName, oldName, PathBufferSize);
    // Brings the message back above the merge window that has just been opened over it.
    if (MessageWindow) {
      fprintf(debug, "texture message...\n");
      StoreHooks.DisableMergeWindow();
      PushToWindow(MessageWindow);
      winpop();
      PopWindow();
    }
  }
  StoreHooks.ChangeWindowTitle();
}

int LoadModelFile(const char *path) {
  // A backup, once loaded, is saved again under the name of the file it backs up.
  std::string original = tvout::backedUpName(FileName);
  if (!original.empty()) CopyBounded(FileName, original.c_str(), PathBufferSize);
  int ok = ReadPlexo(path);
  ResetCheckpoint();
  // A failed load at start-up still leaves the program with default materials and textures to work
  // with.
  if (!ok && StartingUp) {
    StartingUp = 0;
    MakeDefaultMaterials();
    LoadDefaultTextures();
  }
  return ok;
}

int SaveWithBackup(const char *path) {
  // The temporary file lies in the target's own folder, since rename cannot move a file to another
  // file system. Until that rename the old file stays untouched, so a failed write costs only the
  // temporary file.
  std::string temporary = std::string(path) + ".XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    char text[PathBufferSize + 200];
    snprintf(text, sizeof text, "Couldn't write file:  %s\n\nreason: %s", path, strerror(errno));
    TellUserS(text);
    return 0;
  }
  close(fd);
  PlexoError = 0;
  int ok = WritePlexo(temporary.c_str());
  if (ok) {
    // Flushes the data to disk before the rename; otherwise a system crash could leave the final
    // name on an incomplete file.
    fd = open(temporary.c_str(), O_RDONLY);
    ok = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    // The new file keeps the old one's mode, or gets the usual one.
    struct stat old;
    // The mask can only be read by setting it, so it is set to 0 and put straight back. mkstemp
    // makes the file private to its owner, hence the chmod: with a mask of 022 a new file gets
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    if (ok) chmod(temporary.c_str(), stat(path, &old) == 0 ? old.st_mode & 07777 : 0666 & ~mask);
  }
  // The old file becomes the next backup as a second link, so that a file
  // of the name exists all the time; no backup replaces another.
  std::string backup;
  if (ok && FileBackups && !tvout::linkBackup(path, &backup, nullptr)) ok = 0;
  if (ok && rename(temporary.c_str(), path) != 0) {
    ok = 0;
    // settleOld may change errno, and the message below needs the reason the rename failed.
    int why = errno;
    tvout::settleOld(path, backup);  // renamed where links cannot be made: back
    errno = why;
  }
  if (!ok) {
    char text[PathBufferSize + 200];
    snprintf(text, sizeof text, "Couldn't write file:  %s\n\nreason: %s", path, strerror(errno));
    // A message window that is already up is left alone rather than covered by a second one.
    if (!MessageWindow) TellUserS(text);
    unlink(temporary.c_str());
  }
  return ok;
}

// The process id keeps programs running side by side apart: process 1234 writes
// CheckPoint.1234.plexo. LoadCheckpoint parses this pattern, so the two must change together.
const char *CheckpointFileName() {
  static char name[PathBufferSize + 64];
  snprintf(name, sizeof name, "%s/CheckPoint.%ld%s", HomeDir, long(getpid()), PlexoExtension);
  return name;
}

const char *CheckpointInfoName() {
  static char name[PathBufferSize + 64];
  snprintf(name, sizeof name, "%s/.plexo_checkpoint_info.%ld", HomeDir, long(getpid()));
  return name;
}

void ResetCheckpoint() { LastCheckpoint = time(nullptr); }

void MakeCheckpoint() {
  // CheckpointTime is in minutes: at 10, nothing is written until more than 600 seconds have
  // passed.
  if (!MakeCheckpointFiles || time(nullptr) - LastCheckpoint <= CheckpointTime * 60L) return;
  if (QuitWindow || FileSelector || MessageWindow) return;  // busy: try again later
  DisableWindow(MainWindow);
  PushWindow();
  WindowAroundMouse(200, 50);
  Window *notice = OpenWindow("Checkpoint", 0, 0, nullptr, nullptr, nullptr, nullptr, 0, MainWindow);
  AddBackdrop();
  AddGadget(DrawAutosave, nullptr, 0);
  RedrawCurrentWindow();
  gflush();
  // A checkpoint must not push out backups of its own, nor count as a save of the user's file, so
  // both settings are restored below.
  int backups = FileBackups;
  FileBackups = 0;
  int saved = WorkSaved;
  if (SaveWithBackup(CheckpointFileName())) {
    if (FILE *f = fopen(CheckpointInfoName(), "w")) {
      // Folder first, then name: LoadCheckpoint reads the two lines back in this order.
      fprintf(f, "%s\n%s\n", FilePath, FileName);
      fclose(f);
    }
  }
  WorkSaved = saved;
  FileBackups = backups;
  CloseWindow(notice);
  PopWindow();
  EnableWindow(MainWindow);
  LastCheckpoint = time(nullptr);
}

int LoadCheckpoint() {
  // A checkpoint of a program that is no longer running: take it over.
  std::string found, foundInfo;
  if (DIR *dir = opendir(HomeDir)) {
    while (struct dirent *d = readdir(dir)) {
      long pid = 0;
      char rest[64] = "";
      // The number is read as the process id and the remainder must be exactly the extension. An
      // unfinished temporary such as CheckPoint.12.plexo.aB3xYz leaves ".plexo.aB3xYz" and is
      // passed over.
      if (sscanf(d->d_name, "CheckPoint.%ld%63s", &pid, rest) != 2 ||
          strcmp(rest, PlexoExtension) != 0 || AliveElsewhere(pid) || pid == long(getpid()))
        continue;
      found = Join(HomeDir, d->d_name);
      foundInfo = std::string(HomeDir) + "/.plexo_checkpoint_info." + std::to_string(pid);
      break;
    }
    closedir(dir);
  }
  // Renaming to this process's own names claims the checkpoint: another program starting up sees a
  // live owner and skips it, and DeleteCheckpoint here will remove it.
  if (found.empty() || rename(found.c_str(), CheckpointFileName()) != 0) {
    ResetCheckpoint();
    return 0;
  }
  if (rename(foundInfo.c_str(), CheckpointInfoName()) != 0) return 0;
  FILE *info = fopen(CheckpointInfoName(), "r");
  if (!info) return 0;
  char line[PathBufferSize];
  // A missing line leaves its target empty.
  for (char *target : {FilePath, FileName}) {
    target[0] = '\0';
    if (fgets(line, sizeof line, info)) {
      line[strcspn(line, "\n")] = '\0';
      CopyBounded(target, line, PathBufferSize);
    }
  }
  fclose(info);
  FileErrorOk = 1;
  LoadModelFile(CheckpointFileName());
  FileErrorOk = 0;
  fprintf(stderr, "Plexo: Checkpoint file loaded...\n");
  // The restored work is not yet in the user's own file, so it counts as unsaved.
  WorkSaved = 0;
  char text[2 * PathBufferSize + 200];
  snprintf(text, sizeof text,
           "Plexo did not end normally last time: the work it autosaved for %s/%s has been "
           "restored. Save it to keep it.",
           FilePath, FileName);
  TellUserS(text);
  return 1;
}

void DeleteCheckpoint() {
  unlink(CheckpointFileName());
  unlink(CheckpointInfoName());
}
