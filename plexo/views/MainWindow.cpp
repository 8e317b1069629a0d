/*
 * Runs the main window and the one or three viewports inside it. Drawing the main window also lays
 * out the viewports from its current size, and a viewport then draws and takes input through the
 * view that ViewportView finds for its index. NoViewports says how many slots of Viewport are in
 * use, and a slot is null while its window is shut. A drag goes through UpdateWindow, which
 * brackets its steps with StartMove and StopMove, so that buffering, the Moving flag and the
 * status line change together.
 */
#include "views/MainWindow.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "irisgl/gl.h"
#include "store/TextureDefinition.h"
#include "views/ToolSlots.h"
#include "toolkit/Settings.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/CleanUp.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/GridGizmo.h"
#include "views/WorkArea.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"
#include "store/PasteBuffers.h"
#include "views/ViewHooks.h"

Window *Viewport[3] = {nullptr, nullptr, nullptr};
int MainX = 0, MainY = 0, MainW = 0, MainH = 0, MainWindowOpened = 0;
int DontDirtyAfterMove = 0;
const char *MoveStatus = nullptr;
const short *MoveStatusList = nullptr;

namespace {

// The WorkSaved value the title was last set for. ChangeWindowTitle puts -1 here, so the next
// UpdateWindowTitle sets the title again.
int lastShownSaved = -1;
int statusBlank = 0;
int statusThreeDee = 1;
// StartMove sets moveStarted, and the first RedrawModelWindows of the move clears it once the
// other viewports are double buffered. allDoubled then tells StopMove to set the buffering of them
// all back, not just that of the window dragged in.
int moveStarted = 0, allDoubled = 0;
// The value behind the "Edit scene" box: DrawMain rewrites it as the opposite of ObjectIsolated,
// so the box follows mode changes made elsewhere.
int editScene = 0;

// Message numbers ended by 0, where DrawStatusList stops. The 3D list has message 97 besides those
// of the 2D list.
const short ThreeDeeStatus[] = {79, 90, 97, 98, 99, 0};
const short TwoDeeStatus[] = {79, 90, 98, 99, 0};

// The two menu bars, each between its chop's start and end; the one of the
// other mode is hidden. Then the mode buttons and the "Edit scene" box.
Gooey *objectBar[3], *sceneBar[3];
Gooey *modeButtons, *editSceneBox;

// Each viewport's data: its index, then the rectangle it was last given.
struct ViewportData {
  int index;
  int x, y, width, height;
};

// The end of the current window's gadget list, taken to be the entry just added; null when the
// window has none.
Gooey *LastEntry() {
  Gooey *entry = CurrentWindow->gadgets;
  while (entry && entry->nextEntry) entry = entry->nextEntry;
  return entry;
}

// Keeps the chop start, the last entry that `add` made and the chop end, the three entries
// DrawMain switches on and off together. The window that gets the bar must be current.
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
    CheckModelKey(ToolDispatch.MainView(), value);
  } else if (device == RIGHTMOUSE && value) {
    StartRightModel(ToolDispatch.MainView());
  }
}

void PressMode() {
  if (ButtonChoice == 0) ToolDispatch.SetPolygonMode();
  if (ButtonChoice == 1) ToolDispatch.SetVertexMode();
}

void ToggleEditScene(int) { ToolDispatch.ChangeObjectIsolation(); }

void SetActive(Gooey *entry, int active) {
  if (entry) entry->active = active;
}

// The strips left out are 25 at the bottom for the status line and 35 at the top for the menus. In
// a 750 by 525 window with three viewports, w1 is 500 and hh is 232; the lower right border is 232
// high and the upper one 233, so the odd pixel of 465 goes to the upper one. A viewport lies 4
// pixels inside its border on each side.
void LayOutViewports() {
  int W = CurrentWindow->width, H = CurrentWindow->height;
  Window *main = CurrentWindow;
  SetColour(0xffffff);
  if (NoViewports == 1) {
    DrawLoweredBorder(0, 25, W, H - 60);
    SetViewPos(Viewport[0], 4, 29, W - 8, H - 68);
  } else {
    int w1 = 2 * W / 3, hh = (H - 60) / 2;
    DrawLoweredBorder(0, 25, w1, H - 60);
    DrawLoweredBorder(w1, hh + 25, W - w1, H - hh - 60);
    DrawLoweredBorder(w1, 25, W - w1, hh);
    SetViewPos(Viewport[0], 4, 29, w1 - 8, H - 68);
    SetViewPos(Viewport[1], w1 + 4, hh + 29, W - w1 - 8, H - hh - 68);
    SetViewPos(Viewport[2], w1 + 4, 29, W - w1 - 8, hh - 8);
  }
  SetWindow(main);
}

// The picture behind the main window's controls.
void DrawMain(Gooey *) {
  int busy = SystemBusy() || ToolBarUp();
  // With a tool bar up, the active flags and the box's value stay as they were.
  if (!ToolBarUp()) {
    for (int i = 0; i < 3; ++i) {
      SetActive(objectBar[i], !busy && ObjectIsolated);
      SetActive(sceneBar[i], !busy && !ObjectIsolated);
    }
    SetActive(modeButtons, !busy && ObjectIsolated);
    SetActive(editSceneBox, !busy);
    editScene = !ObjectIsolated;
  }
  SetColour(0xffffff);
  DrawBox(0, 0, CurrentWindow->width, CurrentWindow->height, 8);
  // While a tool runs or a tool bar is up, the menu strip is painted in the window's background
  // colour instead of white.
  if (busy) {
    SetColour(CurrentWindow->background ? CurrentWindow->background : DefaultWindowBackground);
    DrawBox(0, CurrentWindow->height - 35, CurrentWindow->width, 35, 8);
  }
  LayOutViewports();
  DrawStatusLine();
}

ViewportData *DataOf(Window *window) { return static_cast<ViewportData *>(window->data); }

}  // namespace

void OpenMainWindow() {
  WindowInit = InitGraphics;
  ViewHooks.InitSpheres();
  if (!MainWindowOpened) {
    NoViewports = 1;
    prefsize(750, 525);
  } else {
    // prefposition takes inclusive corners, hence the -1: x 10 with width 750 ends at 759.
    prefposition(MainX, MainX + MainW - 1, MainY, MainY + MainH - 1);
  }
  MainWindow = OpenWindow("Plexo", WindowDoubleBuffer | WindowQuit, 0, nullptr, nullptr, MainEvent,
                          CloseMainWindow, 0, nullptr);
  wintitle("Loading file...");
  minsize(225, 150);
  fudge(0, 60);
  keepaspect(3, 2);
  // Binds the size limits set just above to the window that is already open.
  winconstraints();
  SussGraphicsStuff();
  CreateEntry(0)->drawFunction = DrawMain;
  AddChoppedBar(sceneBar, ToolDispatch.AddSceneModeMenu);
  AddChoppedBar(objectBar, ToolDispatch.AddSingleObjectMenu);
  static const char *const modes[] = {"Polygon", "Vertex"};
  modeButtons = AddButtons(GooeyRight, -31, 0, ButtonsSmall | ButtonsNarrow, 2, modes, PressMode,
                           &EditMode, nullptr);
  AddCheckBox(GooeyRight, -27, 0, 1, 1, "Edit scene", ToggleEditScene, &editScene);
  editSceneBox = LastEntry();
  for (int i = 0; i < NoViewports; ++i) OpenViewport(i);
  SetWindow(MainWindow);
  SwitchMainMenuBar();
}

// Dirtying is enough: DrawMain chooses the bar from ObjectIsolated when the window is next drawn.
void SwitchMainMenuBar() {
  if (!MainWindow) return;
  DirtyWindow(MainWindow);
}

// A viewport being shut (the current window then) leaves its slot, so that
// nothing reaches it afterwards, also while its parent's other children close.
void ForgetViewport() {
  for (Window *&v : Viewport)
    if (v == CurrentWindow) v = nullptr;
}

void OpenViewport(int index) {
  char title[32];
  snprintf(title, sizeof title, " Subview %d", index);
  PushWindow();
  // With SingleWhenStill a viewport starts single buffered and is double buffered only for moves.
  Window *w = OpenWindow(title, WindowSubwindow | (SingleWhenStill ? 0 : WindowDoubleBuffer), 0,
                         EnterViewport, DrawView, CheckView, ForgetViewport, sizeof(ViewportData),
                         MainWindow);
  Viewport[index] = w;
  *DataOf(w) = {index, -1, -1, -1, -1};
  PopWindow();
}

// Looks only at the slots in use, so that a null window, or one that is no viewport, gives -1.
int ViewportIndex(Window *window) {
  for (int i = 0; i < NoViewports; ++i)
    if (window && Viewport[i] == window) return i;
  return -1;
}

void SetViewPos(Window *window, int x, int y, int width, int height) {
  if (!window) return;
  ViewportData *d = DataOf(window);
  // DrawMain comes here at each redraw, so an unchanged rectangle must return before the clearing
  // below. The -1 values from OpenViewport match no real layout, which lets the first call
  // through.
  if (!window->resized && d->x == x && d->y == y && d->width == width && d->height == height)
    return;
  PushToWindow(window);
  *d = {d->index, x, y, width, height};
  winposition(x, x + width - 1, y, y + height - 1);
  window->width = width;
  window->height = height;
  viewport(0, short(width - 1), 0, short(height - 1));
  // The clearing goes to the front buffer, so it shows at once and not at the next swap; the
  // window is then dirtied to get its picture.
  frontbuffer(TRUE);
  cls(window->background ? window->background : DefaultWindowBackground);
  frontbuffer(FALSE);
  DirtyWindow(window);
  PopWindow();
}

void ChangeNoViewports() {
  // The store as it is: asking for the current object would make one.
  Object *current = CurrentFile->CurrentObject;
  if (NoViewports == 3) {
    for (int i = 1; i < 3; ++i) {
      if (Viewport[i]) CloseWindow(Viewport[i]);
      Viewport[i] = nullptr;
    }
    NoViewports = 1;
  } else {
    NoViewports = 3;
    if (MainWindow)
      for (int i = 1; i < 3; ++i) {
        OpenViewport(i);
        // A viewport opened while the windows are frozen has to be disabled like those already
        // open.
        if (WindowsFrozen) DisableWindow(Viewport[i]);
      }
  }
  // The viewports change size, so the projections of the default views, the scene's views and the
  // views of each object are marked stale. DrawWorkWindow works a marked one out again before
  // using it.
  DefaultScene3D.newProjection = 1;
  for (View &v : DefaultScene2D) v.newProjection = 1;
  for (View &v : SceneView) v.newProjection = 1;
  for (Object *o = CurrentFile->FirstObject; o; o = o->Next) {
    o->Default3D.newProjection = 1;
    for (View &v : o->Default2D) v.newProjection = 1;
    for (View &v : o->Views) v.newProjection = 1;
  }
  CurrentFile->CurrentObject = current;
  if (MainWindow) RedrawWindow(MainWindow);
}

View *ViewportView(int index) {
  View *views = ObjectIsolated ? ObjectView(0) : SceneView;
  View *view = &views[index];
  // One undefined view sets all three of the mode from the defaults, not just the one asked for.
  if (!view->defined) {
    if (ObjectIsolated) {
      MakeDefaultObjectViews();
      SetDefaultObjectView(&views[0], 61);
      SetDefaultObjectView(&views[1], DefaultViewDir[1]);
      SetDefaultObjectView(&views[2], DefaultViewDir[2]);
    } else {
      MakeDefaultSceneViews();
      SetDefaultSceneView(&views[0], 61);
      SetDefaultSceneView(&views[1], DefaultViewDir[1]);
      SetDefaultSceneView(&views[2], DefaultViewDir[2]);
    }
  }
  return view;
}

void DrawView() {
  if (!CurrentWindow || !CurrentWindow->data) return;
  View *view = ViewportView(DataOf(CurrentWindow)->index);
  DrawWorkWindow(view);
  // A selection pass paints nothing, so swapping after it would show a stale buffer.
  if (!DoingSelect) swapbuffers();
}

void CheckView(int device, short value) {
  if (DeveloperMachine && device == KEYBD && value == 143) {
    ClipPlanesAvailable = !ClipPlanesAvailable;
    fprintf(debug, "Hardware clipplanes = %d\n", ClipPlanesAvailable);
    DirtyModelWindows();
  } else if (device == KEYBD && value == 142 && (LeftAlt || RightAlt)) {
    ViewHooks.OpenStructurePrototype();
    return;
  }
  View *view = ViewportView(DataOf(CurrentWindow)->index);
  // The tools started below work on the object's records, so these are brought up to date first.
  if (ObjectIsolated) CleanUpObject();
  if (device == RIGHTMOUSE && value) {
    StartRightModel(view);
  } else if (device == MIDDLEMOUSE && value) {
    StartMiddleModel(view);
  } else if (device == LEFTMOUSE && value) {
    StartLeftModel(view);
  } else if (device == KEYBD) {
    CheckModelKey(view, value);
  }
}

void EnterViewport() {
  if (!CurrentWindow || !CurrentWindow->data) return;
  int threeDee = ViewportView(DataOf(CurrentWindow)->index)->threeDee ? 1 : 0;
  // Redraws the status line only when the pointer goes between a 3D and a 2D view, since the hints
  // differ only then.
  if (threeDee == statusThreeDee) return;
  statusThreeDee = threeDee;
  if (!MainWindow) return;
  PushToWindow(MainWindow);
  frontbuffer(TRUE);
  DrawStatusLine();
  frontbuffer(FALSE);
  PopWindow();
}

void ChangeWindow() {
  // The hints are for the main window and its viewports; with another window current the line is
  // blanked.
  statusBlank = !(CurrentWindow && (CurrentWindow == MainWindow || ViewportIndex(CurrentWindow) >= 0));
  if (!MainWindow) return;
  PushToWindow(MainWindow);
  frontbuffer(TRUE);
  DrawStatusLine();
  frontbuffer(FALSE);
  PopWindow();
}

void DrawStatusList(const short *list) {
  std::string text;
  for (; list && *list; ++list) {
    if (!text.empty()) text += ",  ";
    text += msg(*list);
  }
  DrawText(6, 6, text.c_str(), 0);
}

void DrawStatus(const char *text, const short *list) {
  VanillaView();
  int W = CurrentWindow->width;
  SetColour(0xffffff);
  // Four rows from y 24 down to 21, their last argument falling from 6 to 3, form the edge above
  // the 21 high frame.
  for (int i = 0; i < 4; ++i) DrawLine(0, 24 - i, W, 24 - i, 6 - i);
  DrawFrame(0, 0, W, 21, 0);
  DrawBox(1, 1, W - 2, 19, 15);
  // A text wins over a list; with both null the line stays empty.
  if (text) {
    DrawText(6, 6, text, 0);
  } else if (list) {
    DrawStatusList(list);
  }
}

// The order is the precedence: blank, then a grid tool's hints, then another tool's, then those of
// the view.
void DrawStatusLine() {
  if (statusBlank) {
    DrawStatus(nullptr, nullptr);
  } else if (GridStatus) {
    DrawStatus(nullptr, GridStatus);
  } else if (StatusList) {
    DrawStatus(nullptr, StatusList);
  } else {
    DrawStatus(nullptr, statusThreeDee ? ThreeDeeStatus : TwoDeeStatus);
  }
}

void BusyStatus() {
  // A move in the work area window reports in the gizmo window, other work in the main window.
  Window *status = CurrentWindow && CurrentWindow == WorkAreaWindow ? WorkAreaGizmo : MainWindow;
  if (!status) return;
  PushToWindow(status);
  frontbuffer(TRUE);
  VanillaView();
  SetColour(0xffffff);
  DrawBox(1, 1, status->width - 2, 19, 15);
  if (MoveStatus) {
    DrawText(6, 6, MoveStatus, 0);
  } else if (MoveStatusList) {
    DrawStatusList(MoveStatusList);
  } else {
    DrawText(6, 6, Moving ? "Move..." : "Redraw...", 0);
  }
  // The busy text was written over the normal line, so the window is dirtied to bring that line
  // back later.
  if (!status->dirty) DirtyWindow(status);
  frontbuffer(FALSE);
  PopWindow();
}

// A tool counts as running while it has a click or key function installed or a status list
// showing.
int SystemBusy() {
  return LeftClickFunc || MiddleClickFunc || RightClickFunc || LeftGridFunc || MiddleGridFunc ||
         RightGridFunc || KeyCheckFunc || GridKeyFunc || StatusList || GridStatus;
}

Gooey *ShowMainText(const char *text) {
  if (!MainWindow) return nullptr;
  PushToWindow(MainWindow);
  // The controls are detached, not freed: the caller holds the list until RestoreMainControls. The
  // pointers DrawMain uses, such as objectBar, still lead into it, so it must stay allocated
  // meanwhile.
  Gooey *kept = MainWindow->gadgets;
  MainWindow->gadgets = nullptr;
  CreateEntry(0)->drawFunction = DrawMain;
  AddText(12, -23, text, 1);
  DirtyWindow(MainWindow);
  PopWindow();
  return kept;
}

void RestoreMainControls(Gooey *kept) {
  if (!MainWindow || !kept) return;
  PushToWindow(MainWindow);
  // Frees the entries ShowMainText made before the kept ones take their place.
  FreeGooeyList(MainWindow->gadgets);
  MainWindow->gadgets = kept;
  DirtyWindow(MainWindow);
  PopWindow();
}

// Reopens the tool windows that were open at the last quit, in this order.
void CloseMainWindow() {
  int32_t x, y, w, h;
  // Reads the current window, which must still be the main one; OpenMainWindow reopens at this
  // rectangle.
  getorigin(&x, &y);
  getsize(&w, &h);
  MainX = x;
  MainY = y;
  MainW = w;
  MainH = h;
  MainWindowOpened = 1;
  ViewHooks.FreeSpheres();
  ViewHooks.FreeSweeper();
  ViewHooks.FreeMaterials();
  FreeBoundTextures();
  FreeVertexPaste();
  ViewHooks.FreePlantList();
  // The records go with the window; nothing may reach them afterwards.
  MainWindow = nullptr;
  for (Window *&v : Viewport) v = nullptr;
}

void HandleSpecialEvents(int value) {
  if (value == 0) DoToolClear();
}

void ChangeWindowTitle() {
  // Long file names are cut to fit the title.
  char title[100];
  // The bound is 99 instead of 100 for unsaved work, which leaves room for the star added below.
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

void DirtyModelWindows() {
  for (int i = 0; i < NoViewports; ++i)
    if (Viewport[i]) DirtyWindow(Viewport[i]);
  if (MainWindow) DirtyWindow(MainWindow);
  if (WorkAreaWindow) DirtyWindow(WorkAreaWindow);
  if (WorkAreaGizmo) DirtyWindow(WorkAreaGizmo);
}

void RedrawModelWindows() {
  // With FastUpdates, or in the work area window, only the current window follows the change.
  if (FastUpdates || (CurrentWindow && CurrentWindow == WorkAreaWindow)) {
    RedrawCurrentWindow();
    return;
  }
  // StartMove double buffered the current window alone, or with it Viewport[0]; now that the other
  // viewports are to be redrawn too, they follow, once a move.
  if (SingleWhenStill && moveStarted) {
    for (int i = 0; i < NoViewports; ++i)
      if (Viewport[i] && Viewport[i] != CurrentWindow) {
        PushToWindow(Viewport[i]);
        MakeDoubleBuffer();
        PopWindow();
      }
    moveStarted = 0;
    allDoubled = 1;
  }
  for (int i = 0; i < NoViewports; ++i)
    if (Viewport[i]) RedrawWindow(Viewport[i]);
}

void ConfigureBuffers() {
  Window *windows[4] = {Viewport[0], Viewport[1], Viewport[2], WorkAreaWindow};
  for (int i = 0; i < 4; ++i) {
    if (!windows[i] || (i < 3 && i >= NoViewports)) continue;
    PushToWindow(windows[i]);
    SingleWhenStill ? MakeSingleBuffer() : MakeDoubleBuffer();
    PopWindow();
  }
}

void StartMove() {
  Moving = 1;
  if (SingleWhenStill) {
    MakeDoubleBuffer();
    if (CurrentWindow == WorkAreaWindow && !FastUpdates && Viewport[0]) {
      PushToWindow(Viewport[0]);
      MakeDoubleBuffer();
      PopWindow();
    }
  }
  // Moving is already set, so without a text of the tool's own the line reads "Move...".
  BusyStatus();
  moveStarted = 1;
  allDoubled = 0;
}

// Undoes what StartMove did by the same tests, so the window current at StartMove must be current
// again here.
void StopMove() {
  if (SingleWhenStill) {
    if (allDoubled) {
      ConfigureBuffers();
    } else {
      MakeSingleBuffer();
      if (CurrentWindow == WorkAreaWindow && !FastUpdates && Viewport[0]) {
        PushToWindow(Viewport[0]);
        MakeSingleBuffer();
        PopWindow();
      }
    }
  }
  Moving = 0;
  // Holds for one move: the viewports keep their picture, while the main window is still dirtied
  // to restore its status line.
  if (DontDirtyAfterMove) {
    if (MainWindow) DirtyWindow(MainWindow);
    DontDirtyAfterMove = 0;
  } else {
    DirtyModelWindows();
  }
}

void UpdateWindow(void *data, int button, void (*step)(void *data),
                  void (*event)(void *data, int device, short value)) {
  Window *w = CurrentWindow;
  int isViewport = ViewportIndex(w) >= 0;
  StartMove();
  int device = 0;
  short value = 0;
  // Positive means an event was read, 0 that none waited, and negative ends the drag.
  int got = KeepQueueHappy(&device, &value);
  // A release that never reaches the queue (the button is up) ends it too.
  while (!(got > 0 && device == button && value == 0) && got >= 0 &&
         (got > 0 || getbutton(Device(button)))) {
    // A step or an event function may leave another window current, and the mouse position and
    // drawing must belong to the dragged one.
    SetWindow(w);
    ReadMousePos();
    if (got > 0 && event) event(data, device, value);
    // Runs on each turn of the loop, also when no event came, so a step must bear being called
    // with the mouse at rest.
    step(data);
    if (isViewport) {
      DrawView();
    } else {
      RedrawCurrentWindow();
    }
    got = KeepQueueHappy(&device, &value);
  }
  SetWindow(w);
  StopMove();
  DirtyCurrentWindow();
}
