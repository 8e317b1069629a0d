// The application record: the one place through which every component of the
// modeller reaches the managers, plus start-up and the exit hook.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>

class YqmResourceMgr;
class YqmMainWindow;
class YqmProjectMgr;
class YqmSettings;
class YqmToolMgr;
class YqmFolders;
class YqmHelp;
class YqmInfo;
class YqmIconMenu;
class YqxClipboard;

// What the main window does for the services below it: the busy and help
// cursors stop its viewer and its redraws, and the saved window geometry
// includes its viewers'.
class YqmWindowHost {
 public:
  virtual ~YqmWindowHost() {}
  virtual void setRedraw(int flag) = 0;
  virtual int isViewing() = 0;
  virtual void setViewing(int flag) = 0;
  // An editing manipulator holds the viewer out of viewing.
  virtual int isPtEditMode() = 0;
  virtual void writeViewerGeometry(const std::function<void(const char*, Widget)>& line) = 0;
  // The material editor's window, which takes the cursors too; or null.
  virtual Widget materialEditorWindow() = 0;
};

// Exit types handed to the exit hook.
enum YqmExitType { YQM_EXIT_COMMAND = 0, YQM_EXIT_WINDOW_CLOSE = 1, YQM_EXIT_FATAL = 2,
                   YQM_EXIT_KILLED = 3 };

class YqmMain {
 public:
  Widget shell = nullptr;
  YqmResourceMgr* resourceMgr = nullptr;
  YqmMainWindow* mainWindow = nullptr;
  // The main window as the services below it see it.
  YqmWindowHost* windowHost = nullptr;
  YqmProjectMgr* projectMgr = nullptr;
  YqmSettings* settings = nullptr;
  YqmToolMgr* toolMgr = nullptr;
  YqmFolders* folders = nullptr;
  YqmHelp* help = nullptr;
  YqmInfo* info = nullptr;
  YqmIconMenu* iconMenu = nullptr;
  YqxClipboard* clipboard = nullptr;

  virtual ~YqmMain() {}

  // Before the display opens: ends the process with the usage for an
  // argument beginning "-h", and starts reading the scene file the command
  // line names in the scene guard's child process.
  static void readCommandLineAhead(int argc, char** argv);

  // One-time start-up: managers, settings, main window, first project.
  void init(int argc, char** argv, Widget shell);

  // The exit hook registered with YquExit; returns only when the user cancels.
  static void exit(void* userData, int exitType, int code);

  static int _isInit;
};

extern YqmMain YQM_MAIN;
