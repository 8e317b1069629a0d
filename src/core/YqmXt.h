// The modeller's glue to the X toolkit: start-up, the event loop, the registry
// of tool windows, the program-wide cursors and window geometry.
#pragma once

#include <X11/Intrinsic.h>
#include <cstdio>
#include <initializer_list>
#include <vector>

class YqmXt {
 public:
  enum cursorType { NORMAL = 0, BUSY = 1, HELP = 3, STOP = 4 };

  typedef Widget (*LayoutFunction)(Widget parent);
  typedef void (*WaitCallback)(void* data);

  // Start-up of the program (defined in the application, YqcStartDisplay.cpp);
  // with the command line, its scene is read ahead (YqmMain).
  static Widget init(int argc = 0, char** argv = nullptr);
  static void initTarvoClass();
  // Points FL_FONT_PATH at the installation's fonts unless the user set it.
  static void useInstalledFonts();
  static void mainLoop(Widget shell);

  static int createShell(Widget& shell, const char* name, LayoutFunction layout,
                         XtCallbackProc cancel, int registerShell);
  static void destroyShell(Widget shell, void* keepMapped, int unregister);
  static Widget getSubWidget(Widget shell);
  static void showObjectTitle(XtCallbackProc cancel, const char* text);
  static int hideShow(int hide);
  // Closes every registered tool window but those whose cancel callback is
  // in `keep`.
  static void closeWindows(std::initializer_list<XtCallbackProc> keep);

  static void setCursor(int type, Widget widget = nullptr);
  static void setPercent(float percent, Widget widget = nullptr);
  static void addWaitCallback(WaitCallback function, void* data);
  static void defineCursor(Cursor cursor, Widget widget, Widget except);
  static void undefineCursor(Widget widget);

  static void setIconPixmap(Widget shell, void* image = nullptr);
  static void flushEvents();
  static void writeAppDefaults(FILE* stream);
  static void initWidgetTraverse();
  static Widget traverseWidgets();

  // State a test or a dialog may read.
  static int isWaiting();
  static int progressIndex();
  // The state of the tool window built by `layout`: -1 unknown, 0 closed,
  // 1 open, 2 hidden.
  static int windowState(LayoutFunction layout);
  // The shells of the tool windows open now, in the order they were made.
  static std::vector<Widget> openShells();
  static Cursor progressCursor(int step);
  static Cursor currentCursor();
};
