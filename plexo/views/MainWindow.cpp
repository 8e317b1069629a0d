#include "views/MainWindow.h"

#include <cstring>

#include "irisgl/gl.h"
#include "shell/Actions.h"
#include "shell/Menus.h"
#include "shell/PendingServices.h"
#include "shell/ProgramState.h"
#include "shell/Toolkit.h"
#include "shell/WindowManager.h"
#include "views/Board.h"
#include "views/DisplaySettings.h"

Window *MainWindow = nullptr;
int MainX = 0, MainY = 0, MainW = 0, MainH = 0, MainWindowOpened = 0;

namespace {

int lastShownSaved = -1;

// The two menu bars, each between its chop's start and end; the one of the
// other mode is hidden.
Gooey *objectBar[3], *sceneBar[3];

Gooey *LastEntry() {
  Gooey *entry = CurrentWindow->gadgets;
  while (entry && entry->nextEntry) entry = entry->nextEntry;
  return entry;
}

void AddChoppedBar(Gooey *parts[3], void (*add)()) {
  AddMenuChopStart();
  parts[0] = LastEntry();
  add();
  parts[1] = LastEntry();
  parts[2] = AddMenuChopEnd();
}

// Keys and the right button in the main window go to the views' dispatch.
void MainEvent(int device, short value) {
  if (device == KEYBD && value) {
    CheckModelKey(MainView(), value);
  } else if (device == RIGHTMOUSE && value) {
    StartRightModel(MainView());
  }
}

// The picture behind the main window's controls.
void DrawMain(Gooey *) {
  SetColour(0xffffff);
  DrawBox(0, 0, CurrentWindow->width, CurrentWindow->height, 8);
  DrawFrame(0, 0, CurrentWindow->width, 21, 0);
  DrawBox(1, 1, CurrentWindow->width - 2, 19, 15);
}

}  // namespace

void OpenMainWindow() {
  WindowInit = InitGraphics;
  if (!MainWindowOpened) {
    NoViewports = 1;
    prefsize(750, 525);
  } else {
    prefposition(MainX, MainX + MainW - 1, MainY, MainY + MainH - 1);
  }
  MainWindow = OpenWindow("Plexo", WindowDoubleBuffer | WindowQuit, -1, nullptr, nullptr, MainEvent,
                          CloseMainWindow, 0, nullptr);
  wintitle("Loading file...");
  minsize(225, 150);
  fudge(0, 60);
  keepaspect(3, 2);
  winconstraints();
  SussGraphicsStuff();
  CreateEntry(0)->drawFunction = DrawMain;
  AddChoppedBar(objectBar, AddSingleObjectMenu);
  AddChoppedBar(sceneBar, AddSceneModeMenu);
  SwitchMainMenuBar();
}

void SwitchMainMenuBar() {
  if (!MainWindow) return;
  for (int i = 0; i < 3; ++i) {
    objectBar[i]->active = ObjectIsolated;
    sceneBar[i]->active = !ObjectIsolated;
  }
  DirtyWindow(MainWindow);
}

void OpenUserWindows() {}

void CloseMainWindow() {
  int32_t x, y, w, h;
  getorigin(&x, &y);
  getsize(&w, &h);
  MainX = x;
  MainY = y;
  MainW = w;
  MainH = h;
  MainWindowOpened = 1;
  // The record goes with the window; nothing may reach it afterwards.
  MainWindow = nullptr;
}

void ChangeWindow() {}

void HandleSpecialEvents(int) {}

void ChangeWindowTitle() {
  char title[100];
  CopyBounded(title, FileName, WorkSaved ? sizeof title : sizeof title - 1);
  if (!WorkSaved) strcat(title, "*");
  if (MainWindow) {
    PushToWindow(MainWindow);
    wintitle(title);
    PopWindow();
  }
  lastShownSaved = -1;
}

void UpdateWindowTitle() {
  if (WorkSaved != lastShownSaved) {
    ChangeWindowTitle();
    lastShownSaved = WorkSaved;
  }
}

void DirtyModelWindows() { DirtyWindow(MainWindow); }
