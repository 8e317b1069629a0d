// The program's entry: signal traps, the start-up in its fixed order, the
// main loop and the orderly shut-down.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "irisgl/gl.h"
#include "irisgl/irix.h"
#include "toolkit/Allocator.h"
#include "toolkit/Messages.h"
#include "shell/Defaults.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/PackedImages.h"
#include "shell/LastSession.h"
#include "toolkit/ProgramState.h"
#include "shell/Quit.h"
#include "shell/StartUp.h"
#include "toolkit/WindowManager.h"
#include "store/Converters.h"
#include "store/FileOperations.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "views/MainWindow.h"

namespace {

// The developer machine is a build setting: PLEXO_DEVELOPER_ID names its
// machine identifier, -1 makes every machine one (for tests).
int IsDeveloperMachine() {
#ifdef PLEXO_DEVELOPER_ID
  return PLEXO_DEVELOPER_ID == -1 || sysid(nullptr) == uint32_t(PLEXO_DEVELOPER_ID);
#else
  return 0;
#endif
}

void Trace(const char *step) {
  fprintf(debug, "Start-up: %s\n", step);
  fflush(debug);
}

// The kill routine for the trapped signals, in the form a signal handler may
// run: it can interrupt the program (or a graphics thread) anywhere, even
// inside the allocator or the stream functions, so it only writes and exits.
void Trap(int signal) {
  const char *text = signal == SIGTERM   ? "\n\nPlexo: Program killed by user\n"
                     : signal == SIGBUS  ? "\n\nPlexo: Bus error..."
                     : signal == SIGSEGV ? "\n\nPlexo: Segmentation violation..."
                                         : "\n\nPlexo: Unknown signal";
  ssize_t written = write(2, text, strlen(text));
  (void)written;
  // The user's kill is an ordered end; a fault is not a success.
  _exit(signal == SIGTERM ? 0 : 128 + signal);
}

void TrapStuff() {
  signal(SIGTERM, Trap);
  if (!DeveloperMachine) {
    signal(SIGBUS, Trap);
    signal(SIGSEGV, Trap);
  }
}

// "-h" (or any option, or more than one file) says how to use the program.
void Usage(int argc, char **argv) {
  if (argc <= 2 && !(argc == 2 && argv[1][0] == '-')) return;
  fprintf(argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0) ? stdout
                                                                                     : stderr,
          "usage: plexo [MODEL.plexo]\n"
          "Opens the model file (the extension .plexo may be left out), or the file used last\n"
          "when autoload is on, or a new model.\n");
  exit(argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0) ? 0 : 2);
}

void CheckArgs(int argc, char **argv) {
  struct stat info;
  if (argc == 2 && stat(argv[1], &info) == 0 && S_ISDIR(info.st_mode)) {
    // A folder is no model: said, and a new model starts.
    fprintf(stderr, "Plexo: %s: %s, not a model file\n", argv[1], strerror(EISDIR));
    argc = 1;
  }
  if (argc == 2) {
    char path[PathBufferSize];
    if (!CopyBounded(path, argv[1], PathBufferSize) ||
        !AddExtension(path, PlexoExtension, PathBufferSize)) {
      fprintf(stderr, "Plexo: the file name is too long: %.60s...\n", argv[1]);
      return;
    }
    if (stat(path, &info) != 0) {
      fprintf(stderr, "Plexo: %s: %s\n", path, strerror(errno));
      return;
    }
    char *folder = nullptr, *name = nullptr;
    SplitFileName(path, &folder, &name);
    if (path[0] == '/' && !folder[0]) {
      CopyBounded(FilePath, "", PathBufferSize);
    } else if (!folder[0]) {
      if (!getcwd(FilePath, PathBufferSize)) FilePath[0] = '\0';
    } else {
      CopyBounded(FilePath, folder, PathBufferSize);
    }
    CopyBounded(FileName, name, PathBufferSize);
  } else if (!DoAutoLoad) {
    CopyBounded(FilePath, HomeDir, PathBufferSize);
    FileName[0] = '\0';
  }
}

void StartNewFile() {
  StartingUp = 0;
  char title[128];
  snprintf(title, sizeof title, "Plexo - %s", msg(0));
  PushToWindow(MainWindow);
  wintitle(title);
  PopWindow();
  ResetStorage();
  MakeDefaultMaterials();
  LoadDefaultTextures();
}

}  // namespace

int main(int argc, char **argv) {
  ConnectSubsystems();
  Usage(argc, argv);
  DeveloperMachine = IsDeveloperMachine();
  TrapStuff();
  OpenDebugStream();
  Trace("traps set");
  MemoryTracking(1);
  StartingUp = 1;
  Trace("reading defaults");
  ReadDefaults(argv[0]);
  Trace("registering converters");
  FindConverters();
  Trace("initialising storage");
  InitialiseStorage();
  Trace("opening main window");
  OpenMainWindow();
  QuitFunction = ProgramQuit;
  WindowChange = ChangeWindow;
  SpecialEvent = HandleSpecialEvents;
  Trace("loading model");
  if (!LoadCheckpoint()) {
    CheckArgs(argc, argv);
    if (FileName[0]) {
      FileErrorOk = 1;
      DoFileOp(0, FilePath, FileName);
      FileErrorOk = 0;
    } else {
      StartNewFile();
    }
  }
  StartingUp = 0;
  Trace("opening user windows");
  OpenUserWindows();
  srand48(time(nullptr));
  Trace("running");

  while (CheckEvents() != -1) {
    UpdateWindowTitle();
    MakeCheckpoint();
    PopInfoWindow();
    PopQuitWindow();
    PopMessageWindows();
  }

  Quitting = 1;
  CloseAllWindows();
  WriteDefaults();
  DeleteCheckpoint();
  FreeConverters();
  KillProgram(KillNormalEnd);
}
