// The modeller's start and end: the command line, the application record's
// managers and windows made in order, and the exit that saves the settings.
#include "YqmMain.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcCommands.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqcHelpWindows.h"
#include "YqmInfo.h"
#include "YqmKitMessages.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmSettings.h"
#include "YqmToolMgr.h"
#include "YqtUndo.h"
#include "YqxClipboard.h"
#include <sys/stat.h>
#include <unistd.h>

#include "YqmProject.h"
#include "YqnSceneGuard.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqxDriverLoad.h"
#include "YquSystem.h"
#include "YquUtil.h"

namespace {

// Writes the texts to the error stream through write(2) alone.
void writeRaw(const char* a, const char* b = nullptr, const char* c = nullptr) {
  for (const char* text : {a, b, c}) {
    if (!text) continue;
    size_t length = strlen(text);
    while (length > 0) {
      ssize_t written = write(STDERR_FILENO, text, length);
      if (written <= 0) break;
      text += written;
      length -= size_t(written);
    }
  }
}

void printUsage(FILE* stream) {
  fprintf(stream, "Usage: %s [project.tarvo] [file.iv] [-help]\n", YquUtil::_productName);
  fflush(stream);
}

// The one file name of the command line, or null. An argument beginning "-h"
// (or "--help") prints the usage and ends the process with 0; any other
// option is refused with the usage and 1.
const char* readCommandLine(int argc, char** argv) {
  const char* name = nullptr;
  for (int i = 1; i < argc; i++) {
    if (strncmp(argv[i], "-h", 2) == 0 || strcmp(argv[i], "--help") == 0) {
      printUsage(stdout);
      ::exit(0);
    }
    if (argv[i][0] == '-') {
      fprintf(stderr, "%s: unknown option \"%s\"\n", YquUtil::_productName, argv[i]);
      printUsage(stderr);
      ::exit(1);
    }
    name = argv[i];  // the last name given wins
  }
  return name;
}

// Why the named file cannot be a project or scene to open, or null when it
// is there and no folder.
const char* missingFileReason(const std::string& name) {
  struct stat status;
  if (stat(name.c_str(), &status) != 0) return strerror(errno);
  if (S_ISDIR(status.st_mode)) return strerror(EISDIR);
  return nullptr;
}

}  // namespace

// A scene file named on the command line is read in the guard's child
// process while the windows are built; opening it takes the child's result.
void YqmMain::readCommandLineAhead(int argc, char** argv) {
  const char* name = readCommandLine(argc, argv);
  if (!name || !*name) return;
  char path[YqmProject::PATH_SIZE];
  YquSystem::getAbsolutePath(name, path, nullptr);
  struct stat status;
  if (stat(path, &status) == 0 && S_ISREG(status.st_mode)) YqnUtil::readFileAhead(path);
}

void YqmMain::init(int argc, char** argv, Widget topShell) {
  if (_isInit) return;
  std::string fileName;
  if (const char* name = readCommandLine(argc, argv)) fileName = name;
  // A file that is not there is said at once; a new scene starts instead.
  const char* missing = fileName.empty() ? nullptr : missingFileReason(fileName);
  if (missing) {
    fprintf(stderr, "%s: %s: %s; a new scene starts\n", YquUtil::_productName, fileName.c_str(), missing);
    fflush(stderr);
  }
  if (geteuid() == 0 &&
      !YqmError::userYesNo("You are running the application in super-user (root) mode. Running "
                           "as super-user may create read-only user files.\nAre you sure you "
                           "want to run Tarvo in super-user mode?"))
    ::exit(-1);
  shell = topShell;
  YqtUndo::init(YqcSetUndo);
  YqnTarvoKit::makeSparesWhileReading();

  resourceMgr = new YqmResourceMgr();
  settings = new YqmSettings();
  help = new YqmHelp();
  YqmHelp::Window cueCards;
  cueCards.layout = CreateyqiCueCards;
  cueCards.cancel = YqcCancelCueCards;
  cueCards.text = &yqiCueCardsText;
  YqmHelp::useWindow(cueCards);
  info = new YqmInfo();
  if (shell) YqmKitMessages::route(XtWidgetToApplicationContext(shell));
  iconMenu = new YqmIconMenu();
  projectMgr = new YqmProjectMgr();
  toolMgr = new YqmToolMgr(projectMgr->getSelection());
  mainWindow = new YqmMainWindow(projectMgr->getSelection(), shell);
  windowHost = mainWindow;
  folders = new YqmFolders();
  clipboard = new YqxClipboard(shell);

  YqmProject::init();
  resourceMgr->createWindowResources();
  settings->load(nullptr);

  if (shell) {
    // The icon bar takes its place before the window is mapped, so that the
    // view is not laid out, drawn and then resized and drawn again.
    iconMenu->showWindow(iconMenu->isShown());
    mainWindow->show();
    // The view's GL context is made as the window is realized: the driver's
    // helper made it, and the view waits for it only there.
    XtRealizeWidget(shell);
    XtMapWidget(shell);
  }
  if (missing) {
    YqmError::userError("Unable to open file: ", fileName.c_str(), nullptr, nullptr, 1);
    fileName.clear();
  }
  if (!fileName.empty() && !projectMgr->newProject(fileName.c_str(), 0)) {
    YqmError::userError("Unable to open file: ", fileName.c_str(), nullptr, nullptr, 1);
    fileName.clear();
  }
  if (fileName.empty()) projectMgr->newProject(nullptr, 1);
  YqtUndo::reset(1);
  info->showWindow(1);
  iconMenu->showWindow(iconMenu->isShown());
  if (YqmSettings::isFirstTime()) {
    info->info("Welcome to Tarvo! Bringing up online tutorial...");
    help->onTutorial();
  }
  if (fileName.empty()) YqcOpen(nullptr, (XtPointer)-1, nullptr);
  // The user has used no dialog yet (the project dialog of start-up opened
  // itself): help on the context tells about the program.
  help->registerContext(YquUtil::_productName);
  YqmToolMgr::reapplySelectHilite();
  settings->loadUI(nullptr);
  YqnSceneGuard::dropReadAhead();
  YqxDriverLoad::wait();
  _isInit = 1;
}

void YqmMain::exit(void*, int exitType, int code) {
  // A fatal error or a killing signal may have come while the heap or a
  // stream was locked (an abort from inside malloc): its farewell is written
  // without either, and the process ends without the exit handlers. The
  // project's files stay as they are, its backup of the unsaved work included.
  if (exitType == YQM_EXIT_FATAL || exitType == YQM_EXIT_KILLED) {
    if (_isInit) {
      if (exitType == YQM_EXIT_FATAL) {
        writeRaw("\nSorry, Fatal error in ", YquUtil::_productName, ". ");
        writeRaw("Please report this defect to technical support,\nwith what you were doing when "
                 "it happened.\n    Quennel Software Technical Support\n    "
                 "support@quennel.example\n");
      } else {
        writeRaw(YquUtil::_productName, " aborted, exiting gracefully...\n");
      }
    }
    writeRaw("\nThank you for using ", YquUtil::_productName, ".  ");
    writeRaw(YquUtil::_productCopyright, " \n");
    _exit(code);
  }
  if (_isInit) {
    YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
    if (project && !project->done(exitType == YQM_EXIT_COMMAND ? 1 : 0)) return;
    if (YQM_MAIN.resourceMgr && YQM_MAIN.settings &&
        YQM_MAIN.resourceMgr->getBoolean("Settings.saveEverySession"))
      YQM_MAIN.settings->save(YQM_MAIN.settings->userFile);
    if (project) project->close();
  }
  fprintf(stderr, "\nThank you for using %s.  %s \n", YquUtil::_productName,
          YquUtil::_productCopyright);
  fflush(stderr);
  ::exit(code);
}
