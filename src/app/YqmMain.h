// The application record: the one place through which every component of the
// modeller reaches the managers, plus start-up and the exit hook.
#pragma once

#include <X11/Intrinsic.h>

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

// Exit types handed to the exit hook.
enum YqmExitType { YQM_EXIT_COMMAND = 0, YQM_EXIT_WINDOW_CLOSE = 1, YQM_EXIT_FATAL = 2,
                   YQM_EXIT_KILLED = 3 };

class YqmMain {
 public:
  Widget shell = nullptr;
  YqmResourceMgr* resourceMgr = nullptr;
  YqmMainWindow* mainWindow = nullptr;
  YqmProjectMgr* projectMgr = nullptr;
  YqmSettings* settings = nullptr;
  YqmToolMgr* toolMgr = nullptr;
  YqmFolders* folders = nullptr;
  YqmHelp* help = nullptr;
  YqmInfo* info = nullptr;
  YqmIconMenu* iconMenu = nullptr;
  YqxClipboard* clipboard = nullptr;

  virtual ~YqmMain() {}

  // One-time start-up: managers, settings, main window, first project.
  void init(int argc, char** argv, Widget shell);

  // The exit hook registered with YquExit; returns only when the user cancels.
  static void exit(void* userData, int exitType, int code);

  static int _isInit;
};

extern YqmMain YQM_MAIN;
