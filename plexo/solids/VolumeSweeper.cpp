/*
 * Runs the interactive sweep on one shared record, VolumeSweep: left clicks in the model views
 * edit its path, left clicks in the tool's own window edit its profile, and a change sets
 * NeedsRebuild and gets the windows drawn again. DoVolumeSweep has to come first, as it
 * initialises the record, opens the window and installs the key and mouse handlers. Keys are
 * offered to EdgeListKey with the list in question, and only what it turns down reaches the
 * commands of SweepKey or ProfileKey. The preview in DrawNewSweep depends on the window: once
 * Sweeper is null nothing is drawn.
 */
#include "solids/VolumeSweeper.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Settings.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "solids/ElistMenus.h"
#include "solids/Revolve.h"
#include "solids/SweepMesh.h"
#include "solids/SweepModel.h"
#include "store/Accessors.h"
#include "store/CleanUp.h"
#include "tools/DragAroundGrid.h"
#include "store/Selection.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "views/ModelDrawing.h"
#include "views/Overlays.h"
#include "toolkit/Maths.h"
#include "toolkit/Numbers.h"
#include "views/Projection.h"

SweepRecord VolumeSweep;
Window *Sweeper = nullptr;
int SweeperOpened = 0, SweeperX = 0, SweeperY = 0, SweeperW = 0, SweeperH = 0;
int SweeperGridSnap = 1;

namespace {

// Set on the first DoVolumeSweep and kept, so a later opening finds the path, profile, zoom and
// pan as they were left. FreeSweeper also reads it to know whether there are lists to empty.
int initialised = 0;
char repeatText[20], stretchText[20];
// Null while the window is closed, and also when TextureAvailable is 0, as the two boxes are not
// made then.
Gooey *repeatInput = nullptr, *stretchInput = nullptr;
int stripHeight = 80;

const short SweepStatus[] = {88, 90, 98, 100, 99, 0};

struct PresetPoint {
  double x, y;
  int smooth;
};
struct Preset {
  int count, basis, closed;
  PresetPoint points[4];
};
// The order has to match the command codes from SweepWall up, because ProfileKey indexes this
// table with key - SweepWall: SweepBevel, 263 - 261, takes entry 2, the three points with a smooth
// middle one.
const Preset Presets[4] = {{4, MSpline, 0, {{0, 0, 0}, {0, 3, 0}, {0.25, 3, 0}, {0.25, 0, 0}}},
                           {2, MSpline, 0, {{-1, 0, 0}, {1, 0, 0}}},
                           {3, MSpline, 0, {{0, 2, 0}, {1, 1, 1}, {0, 0, 0}}},
                           {4, MSpline, 1, {{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}}}};

void LoadProfilePreset(const Preset &preset) {
  Elist *list = &VolumeSweep.ProfileList;
  ResetElist(list);
  for (int i = 0; i < preset.count; ++i) {
    double p[3] = {preset.points[i].x, preset.points[i].y, 0};
    AppendEbead(list, p)->CurvePoint = preset.points[i].smooth;
  }
  list->Basis = preset.basis;
  list->Closed = preset.closed;
  SweepKey(nullptr, SweepRebuild);
}

// ---- Menus -------------------------------------------------------------------
const Elist *PathOf() { return &VolumeSweep.PathList; }
const Elist *ProfileOf() { return &VolumeSweep.ProfileList; }
using PathMenus = ElistMenus<PathOf>;
using ProfileMenus = ElistMenus<ProfileOf>;

const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine;

MenuEntry PathMenu[] = {{"Path", T, 0, 0, nullptr, nullptr},
                        {"New path", S, SweepNewPath, 0, nullptr, nullptr},
                        {"Curve point", I, SweepCurvePoint, 151, nullptr, PathMenus::CurveCheck},
                        {"Delete point", S, SweepDelete, -'X', nullptr, PathMenus::DeleteCheck},
                        {"Close path", I, 'c', 'C', nullptr, PathMenus::ClosedCheck},
                        {"Curve basis", I, 0, 0, PathMenus::BasisMenu, nullptr},
                        {"Curve smoothness", L, 0, 0, PathMenus::SmoothMenu, nullptr}};
MenuEntry SweepMenu[] = {{"Sweep", T, 0, 0, nullptr, nullptr},
                         {"New sweep", L, SweepNew, 0, nullptr, nullptr}};
MenuEntry *const ToolBarMenus[] = {PathMenu, SweepMenu, nullptr};

MenuEntry ProfileMenu[] = {{"Profile", T, 0, 0, nullptr, nullptr},
                           {"New profile", S, SweepNewProfile, 0, nullptr, nullptr},
                           {"Curve point", I, SweepCurvePoint, 151, nullptr, ProfileMenus::CurveCheck},
                           {"Delete point", S, SweepDelete, -'X', nullptr, ProfileMenus::DeleteCheck},
                           {"Close profile", I, 'c', 'C', nullptr, ProfileMenus::ClosedCheck},
                           {"Curve basis", I, 0, 0, ProfileMenus::BasisMenu, nullptr},
                           {"Curve smoothness", L, 0, 0, ProfileMenus::SmoothMenu, nullptr}};
MenuEntry PresetsMenu[] = {{"Presets", T, 0, 0, nullptr, nullptr},
                           {"Wall", I, SweepWall, 0, nullptr, nullptr},
                           {"Road", I, SweepRoad, 0, nullptr, nullptr},
                           {"Bevel", I, SweepBevel, 0, nullptr, nullptr},
                           {"Circle", L, SweepCircle, 0, nullptr, nullptr}};
MenuEntry *const WindowMenus[] = {ProfileMenu, PresetsMenu, nullptr};

void PathMenuChoice(int id) { SweepKey(nullptr, id); }

// "New profile" goes to SweepKey because ProfileKey has no case for it and would drop it. The
// other entries must go to ProfileKey: SweepKey tries the path first, so "Delete point" or "Close
// profile" would change the path instead.
void ProfileMenuChoice(int id) {
  if (id == SweepNewProfile) {
    SweepKey(nullptr, id);
  } else {
    ProfileKey(id);
  }
}

// ---- Tool bar ------------------------------------------------------------------
void RebuildOnChange(int) { SweepKey(nullptr, SweepRebuild); }

// The checks are given the address of the setting itself, so their callback ignores its argument
// and has only a rebuild to ask for.
void SweepToolBarExtras() {
  AddMenuChopStart();
  AddPullDownMenu(const_cast<MenuEntry **>(ToolBarMenus), PathMenuChoice);
  AddMenuChopEnd();
  AddIntCheck(GooeyRight, -27, 0, 1, 0, 183, RebuildOnChange, &VolumeSweep.InsideOut);
  AddIntCheck(GooeyRight, -27, 0, 1, 0, 184, RebuildOnChange, &VolumeSweep.DoubleSided);
  AddIntCheck(GooeyRight, -27, 0, 1, 0, 186, RebuildOnChange, &VolumeSweep.CapEnds);
}

void SweepToolBarChoice() {
  static const int codes[3] = {SweepDone, SweepClose, SweepHelp};
  if (ButtonChoice >= 0 && ButtonChoice < 3) SweepKey(nullptr, codes[ButtonChoice]);
}

// ---- The window ------------------------------------------------------------------
int Pane() { return Sweeper ? Sweeper->width : 309; }

void DrawProfilePane(Gooey *) {
  int w = CurrentWindow->width;
  DrawLoweredBorder(0, 0, w, w);
  // Pixels 4 to w - 5 inclusive are w - 8 across, the same square in which ProfilePoint and
  // ProfileLeftClick measure the mouse. Change one and the others must follow, or clicks land
  // beside the points.
  viewport(4, short(w - 5), 4, short(w - 5));
  cpack(0);
  clear();
  pushmatrix();
  ortho2(-1, 1, -1, 1);
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  loadmatrix(identity);
  // With the scale before the translation a point p lands at zoom * (p + pan), so the pan is in
  // profile units. At the starting zoom of 2/9 and no pan the pane shows -4.5 to 4.5 both ways.
  scale(ProfileZoom, ProfileZoom, ProfileZoom);
  translate(ProfilePan[0], ProfilePan[1], 0);
  DrawProfileGrid(ProfileZoom, ProfilePan);
  DrawProfileCurve(&VolumeSweep.ProfileList, 8 * ProfilePixelSize());
  popmatrix();
  VanillaView();
}

void ProfilePoint(double out[3]) {
  int w = Pane();
  ProfileMouseToCoord(4, 4, w - 8, w - 8, ProfileZoom, ProfilePan, out);
}

// Keeps control until the middle button is up. The middle button alone pans, with the right one it
// zooms, with both others it resets the view, and with the left one alone it leaves the view as it
// is.
void ProfileViewDrag() {
  int w = Pane();
  // Turns pixels into the -1 to 1 range of the pane: in a window 309 wide, 301 pixels make 2.
  double s = 2.0 / (w - 8);
  int left = 0, right = 0, restart = 1;
  float startZoom = ProfileZoom, startPan[2] = {ProfilePan[0], ProfilePan[1]};
  int sx = 0, sy = 0;
  Window *window = CurrentWindow;
  for (;;) {
    SetWindow(window);
    ReadMousePos();
    // Each press or release of another button measures afresh from the present mouse, zoom and
    // pan; without this the view would jump when the drag changes from panning to zooming.
    if (restart) {
      startZoom = ProfileZoom;
      startPan[0] = ProfilePan[0], startPan[1] = ProfilePan[1];
      sx = MouseX, sy = MouseY;
      restart = 0;
    }
    if (left && right) {
      ProfileZoom = 2.0f / 9;
      ProfilePan[0] = ProfilePan[1] = 0;
    } else if (right) {
      double f = (MouseY - sy) * s;
      // Both branches give a factor of 1 at f = 0, so the zoom is continuous there. Up by f = 0.5
      // multiplies it by 2.5, down by 0.5 by 1 / 1.5, about 0.67; for negative f the divisor stays
      // below -1, so the zoom never reaches zero or changes sign.
      ProfileZoom = float(f >= 0 ? startZoom * (3 * f + 1) : startZoom * (-1 / (f - 1)));
    } else if (!left) {
      // Dividing by the zoom turns the mouse's travel into profile units, so the curve keeps pace
      // with the mouse at any zoom.
      ProfilePan[0] = float(startPan[0] + (MouseX - sx) * s / startZoom);
      ProfilePan[1] = float(startPan[1] + (MouseY - sy) * s / startZoom);
    }
    RedrawCurrentWindow();
    int device = 0;
    short value = 0;
    int got = KeepQueueHappy(&device, &value);
    if (got < 0) break;
    if (got > 0 && device == MIDDLEMOUSE && value == 0) break;
    // Ends the drag as well when the queue is empty and the button is already up, so a release
    // event taken elsewhere cannot leave the loop running.
    if (got == 0 && !getbutton(MIDDLEMOUSE)) break;
    if (got > 0 && (device == LEFTMOUSE || device == RIGHTMOUSE)) {
      int &held = device == LEFTMOUSE ? left : right;
      if (held != (value != 0)) {
        held = value != 0;
        restart = 1;
      }
    }
  }
  SetWindow(window);
}

void SweeperEvent(int device, short value) {
  if (device == LEFTMOUSE && value)
    ProfileLeftClick();
  else if (device == MIDDLEMOUSE && value)
    ProfileViewDrag();
  else if (device == KEYBD)
    ProfileKey(value);
  // The right button does nothing here.
}

void SweeperClosed() {
  ToolDispatch.ClearControl();
  int32_t x, y, w, h;
  getorigin(&x, &y);
  getsize(&w, &h);
  SweeperX = x, SweeperY = y, SweeperW = w, SweeperH = h;
  SweeperOpened = 1;
  // From here DrawNewSweep draws no preview and RemakeSweep leaves this record alone. The path and
  // profile are not freed, so the next opening continues with them.
  Sweeper = nullptr;
  repeatInput = stretchInput = nullptr;
  DirtyModelWindows();
}

// A key that the number filter turns down is handed to ProfileKey, so shortcuts such as "b" and
// "c" still work on the profile while a text box has the keyboard.
int InputKeyFilter(int *key, int cursor, const char *text) {
  if (PositiveFPFilter(key, cursor, text)) return 1;
  ProfileKey(*key);
  return 0;
}

void RepeatDone() { ParseFloatInput(&VolumeSweep.RepeatFactor, repeatText, repeatInput, RemakeSweep); }
void StretchDone() { ParseFloatInput(&VolumeSweep.TextureStretch, stretchText, stretchInput, RemakeSweep); }

const char *SweepGridText(int) { return GridIndexText(VolumeSweep.ProfileGridSize); }

void GridSizeChanged(int, int) {
  ClampGridSize(&VolumeSweep.ProfileGridSize);
  RemakeSweep();
}

// There is at most one sweeper window: when it is open already, it is brought to the front and
// nothing is rebuilt.
void OpenSweeperWindow() {
  if (Sweeper) {
    PushToWindow(Sweeper);
    winpop();
    PopWindow();
    return;
  }
  // The height of the controls on top of the square pane; the two checks and two number boxes for
  // textures add 110 pixels.
  stripHeight = InputHeight(1) + 47 + (TextureAvailable ? 110 : 0);
  int h = stripHeight;
  if (!SweeperOpened) {
    prefsize(309, 309 + h);
  } else {
    prefposition(SweeperX, SweeperX + SweeperW - 1, SweeperY, SweeperY + SweeperW + h);
  }
  PushWindow();
  Sweeper = OpenWindow(" Volume sweeper", LoadsOfColours ? WindowDoubleBuffer : 0, 0, nullptr, nullptr,
                       SweeperEvent, SweeperClosed, 0, MainWindow);
  minsize(309, 309 + h);
  // The strip is left out of the shape that keepaspect holds at 1 to 1, so resizing keeps the pane
  // square and the controls at their height. These calls only describe the limits; winconstraints
  // applies them to the open window.
  fudge(0, h);
  keepaspect(1, 1);
  winconstraints();
  AddBackdrop();
  AddPullDownMenu(const_cast<MenuEntry **>(WindowMenus), ProfileMenuChoice);
  AddIntCheck(12, -66, 0, 1, 0, 155, RebuildOnChange, &SweeperGridSnap);
  AddText(GooeyRight + 4, -66, msg(196), 0);
  // A box's negative y places its top edge below the window's top.
  AddIncDec(GooeyRight - 4, -48, 110, 0, SweepGridText, GridSizeChanged, &VolumeSweep.ProfileGridSize);
  if (TextureAvailable) {
    AddIntCheck(12, -97, 0, 1, 0, 185, RebuildOnChange, &VolumeSweep.ApplyTexture);
    AddIntCheck(GooeyRight + 16, -97, 0, 1, 0, 156, RebuildOnChange, &VolumeSweep.Sideways);
    // The buffers are filled before the boxes are made, so they open with the present settings.
    // Their length of 20 is the limit passed to AddTextInput, and the two have to stay equal.
    snprintf(repeatText, sizeof repeatText, "%.2f", double(VolumeSweep.RepeatFactor));
    snprintf(stretchText, sizeof stretchText, "%.2f", double(VolumeSweep.TextureStretch));
    repeatInput =
        AddTextInput(12, -138, 300, 17, msg(157), repeatText, 20, InputKeyFilter, repeatText, RepeatDone);
    stretchInput =
        AddTextInput(12, -175, 300, 17, msg(158), stretchText, 20, InputKeyFilter, stretchText, StretchDone);
  }
  AddGadget(DrawProfilePane, nullptr, 0);
  PopWindow();
}

}  // namespace

const char *GridIndexText(int index) { return SquareSizeText(GridSquare(index)); }

// Keeps the index within 0 to 23, so stepping down from 0 stays at 0 and up from 23 stays at 23.
void ClampGridSize(int *index) {
  if (*index < 0) *index = 0;
  if (*index > 23) *index = 23;
}

void DoVolumeSweep() {
  // Has to come before OpenSweeperWindow, which prints RepeatFactor and TextureStretch from the
  // record into its boxes.
  if (!initialised) {
    ProfileZoom = 2.0f / 9;
    ProfilePan[0] = ProfilePan[1] = 0;
    InitialiseSweep(&VolumeSweep);
    initialised = 1;
  }
  VolumeSweep.NeedsRebuild = 1;
  OpenSweeperWindow();
  KeyCheckFunc = SweepKey;
  LeftClickFunc = PathLeftClick;
  RightClickFunc = PathRightClick;
  StatusList = SweepStatus;
  if (!ToolBarUp()) GenerateToolBar(SweepToolBarExtras, SweepToolBarChoice);
  GridVisible = 1;
  ShowVertices = 0;
  DeselectEverything();
  DisableBadStuff();
  DirtyModelWindows();
}

int EdgeListKey(Elist *list, int key, int *changed) {
  *changed = 1;
  switch (key) {
    case 'b':
      list->Basis = list->Basis == BSpline ? MSpline : BSpline;
      return 1;
    case 'c':
      list->Closed = !list->Closed;
      return 1;
    case 'l':
      list->Smoothness = 0;
      return 1;
    case 'n':
      list->Smoothness = 1;
      return 1;
    case 'h':
      list->Smoothness = 2;
      return 1;
    case SweepDelete:
    case SweepAltX:
      // Without a current point the key still counts as used: returning 0 would pass Delete on to
      // the keys common to every tool.
      if (list->Current)
        ElistDelete(list);
      else
        *changed = 0;
      return 1;
    case SweepCurvePoint:
      if (list->Current)
        list->Current->CurvePoint = !list->Current->CurvePoint;
      else
        *changed = 0;
      return 1;
    default:
      *changed = 0;
      return 0;
  }
}

void ParseFloatInput(float *value, char *text, Gooey *input, void (*then)()) {
  float v;
  if (sscanf(text, "%f", &v) == 1) {
    // Zero and negative numbers are raised to the lower limit: typing "0" stores 0.01 and shows
    // "0.01". The setting keeps the digits as typed, so 1.234 is stored although the box shows
    // "1.23".
    if (v < 0.01f) v = 0.01f;
    *value = v;
    char shown[32];
    snprintf(shown, sizeof shown, "%.2f", double(v));
    if (input) {
      ChangeText(input, shown);
    } else {
      // With no box to update, the buffer itself takes the tidied text; it must hold at least 20
      // characters, as repeatText and stretchText do.
      CopyBounded(text, shown, 20);
    }
    if (then) then();
  } else {
    RingBell();
  }
  // Done after a failed reading too, so the box is ready for another try.
  if (input) ActivateText(input, 1);
}

// An editing key that arrives here acts on the path; ProfileKey is the counterpart for the
// profile. Larger commands are built by calling this method again, so that SweepNew clears both
// lists and each change ends in SweepRebuild, which marks the windows. It returns 1 for every key,
// known or not.
int SweepKey(View *view, int key) {
  int changed = 0;
  if (EdgeListKey(&VolumeSweep.PathList, key, &changed)) {
    if (changed) SweepKey(view, SweepRebuild);
    return 1;
  }
  switch (key) {
    case SweepDone:
      AddSweepToModel(&VolumeSweep, nullptr);
      SweepKey(view, SweepClose);
      break;
    case SweepClose:
      if (Sweeper) CloseWindow(Sweeper);
      break;
    case SweepRebuild:
      VolumeSweep.NeedsRebuild = 1;
      DirtyModelWindows();
      if (Sweeper) DirtyWindow(Sweeper);
      break;
    case SweepNew:
      SweepKey(view, SweepNewPath);
      SweepKey(view, SweepNewProfile);
      break;
    case SweepNewPath:
      ResetElist(&VolumeSweep.PathList);
      SweepKey(view, SweepRebuild);
      break;
    case SweepNewProfile:
      ResetElist(&VolumeSweep.ProfileList);
      SweepKey(view, SweepRebuild);
      break;
    default:
      // "?" among them: the keys common to every tool.
      ToolDispatch.CheckSafeKeys(view, key);
  }
  return 1;
}

// Unlike SweepKey this drops a key it does not know instead of passing it to ToolDispatch. Its
// rebuilds go through SweepKey, so the model views follow a change of the profile.
int ProfileKey(int key) {
  int changed = 0;
  if (EdgeListKey(&VolumeSweep.ProfileList, key, &changed)) {
    if (changed) SweepKey(nullptr, SweepRebuild);
    return 1;
  }
  switch (key) {
    case SweepPrint:
      PrintSweepCurve = 1;
      SweepKey(nullptr, SweepRebuild);
      break;
    case SweepRebuild:
      SweepKey(nullptr, SweepRebuild);
      break;
    case SweepWall:
    case SweepRoad:
    case SweepBevel:
    case SweepCircle:
      LoadProfilePreset(Presets[key - SweepWall]);
      break;
    default:
      break;
  }
  return 1;
}

int PathLeftClick(View *view) {
  Elist *path = &VolumeSweep.PathList;
  if (LeftShift || RightShift) {
    double none[3] = {0, 0, 0};
    // A shift click changes a point between corner and curve; it adds and moves nothing, so no
    // position on the grid is needed.
    if (Ebead *b = ElistBeadClick(view, path, none, 8.0)) {
      b->CurvePoint = !b->CurvePoint;
      RemakeSweep();
      DirtyModelWindows();
    }
    return 1;
  }
  double eye[3], point[3];
  // Where the mouse meets no point of the grid, 0 tells the caller that the click was not used.
  if (!IntersectGrid(view, eye)) return 0;
  // The intersection comes in eye coordinates; the inverse of the view matrix brings it back to
  // those in which the path is stored.
  TransformCoordinate(eye, MatrixInverse(ViewMat(view)), point);
  int before = ElistLength(path);
  ElistClick(view, path, point, 8.0);
  double *grid = GridMat(view);
  // The second point gives the path its first direction, and the grid's normal at that moment
  // (elements 8 to 10) becomes the reference normal. Comparing lengths before and after limits
  // this to a click that really added the second point.
  if (before == 1 && ElistLength(path) == 2) {
    VolumeSweep.HasRefNormal = 1;
    for (int i = 0; i < 3; ++i) VolumeSweep.RefNormal[i] = grid[8 + i];
  }
  // In a 3D view the grid is slid along its normal to the current point's depth, so the drag that
  // follows runs in a plane through that point. With a normal of (0, 0, 1) and a distance of 5,
  // grid[14] grows by 5 and the grid keeps its orientation.
  if (view->threeDee && path->Current) {
    double plane[4];
    GetPlaneFromTransformation(grid, plane);
    double d = DistanceFromPointToPlane(path->Current->Point, plane);
    for (int i = 0; i < 3; ++i) grid[12 + i] += d * grid[8 + i];
  }
  RemakeSweep();
  // RemakeSweep goes along as the callback, so the preview can follow the point while it is
  // dragged.
  if (path->Current) DragCoordAroundGrid(view, path->Current->Point, LEFTMOUSE, RemakeSweep);
  return 1;
}

int PathRightClick(View *view) {
  static MenuEntry menu[] = {
      {"Volume Sweep", T, 0, 0, nullptr, nullptr},  {"Grid control", I, 103, 'G', nullptr, nullptr},
      {"Materials", I, 104, 'M', nullptr, nullptr}, {"Textures", S, 105, 'E', nullptr, nullptr},
      {"View", I, 0, 0, nullptr, nullptr},          {"Settings", L, 0, 0, nullptr, nullptr}};
  // Fetched again at each click, so the popup shows the menus that ToolDispatch gives at that
  // time.
  menu[4].submenu = ToolDispatch.ViewMenu();
  menu[5].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(menu);
  if (id > 0) ToolDispatch.DealWithPopup(view, id);
  return 1;
}

void ProfileLeftClick() {
  int w = Pane();
  if (!MouseInBox(4, 4, w - 8, w - 8)) return;
  Elist *profile = &VolumeSweep.ProfileList;
  double p[3];
  ProfilePoint(p);
  // The reach is given in profile units, as p is. 1.414 * 8 is the half diagonal of a square with
  // half side 8, the size DrawProfileCurve gets, so a click on such a square's corner still
  // counts.
  double tolerance = 1.414 * 8 * ProfilePixelSize();
  if (LeftShift || RightShift) {
    if (Ebead *b = ElistBeadClick(nullptr, profile, p, tolerance)) b->CurvePoint = !b->CurvePoint;
    RemakeSweep();
    DirtyModelWindows();
    return;
  }
  ElistClick(nullptr, profile, p, tolerance);
  if (!FastUpdates) StartMove();
  // The distance from the press to the point is kept for the whole drag; without it the point
  // would jump to the mouse on the first move.
  double offset[2] = {profile->Current->Point[0] - p[0], profile->Current->Point[1] - p[1]};
  Window *window = CurrentWindow;
  int pressX = MouseX, pressY = MouseY, dragging = 0;
  RedrawCurrentWindow();
  // Goes on while events are still queued even if the button is up, so that the release is taken
  // off the queue here.
  while (!ButtonReleased(LEFTMOUSE) && (getbutton(LEFTMOUSE) || qtest())) {
    SetWindow(window);
    ReadMousePos();
    int dx = MouseX - pressX, dy = MouseY - pressY;
    // Up to 2 pixels of travel count as a plain click: (2, 0) gives 4 and waits, (2, 1) gives 5
    // and starts the drag. Once started it stays a drag, even back at the press position.
    if (dx * dx + dy * dy > 4) dragging = 1;
    if (!dragging) continue;
    ProfilePoint(p);
    double x = p[0] + offset[0], y = p[1] + offset[1];
    // Snapping comes after the offset is added, so it is the point and not the mouse that falls on
    // steps of 0.25.
    if (SweeperGridSnap) {
      Snap(&x, 0.25);
      Snap(&y, 0.25);
    }
    profile->Current->Point[0] = x;
    profile->Current->Point[1] = y;
    VolumeSweep.NeedsRebuild = 1;
    RedrawCurrentWindow();
    // The model views follow each step only when FastUpdates is off; otherwise they are first
    // marked for drawing after the release.
    if (!FastUpdates) RedrawModelWindows();
  }
  SetWindow(window);
  if (!FastUpdates) StopMove();
  RedrawCurrentWindow();
  VolumeSweep.NeedsRebuild = 1;
  DirtyModelWindows();
}

void DrawNewSweep(View *view) {
  if (!Sweeper) return;
  SetUpView(view, 0);
  zbuffer(TRUE);
  Blending(1);
  DrawSweep(&VolumeSweep);
  // Depth testing ends before the path is drawn, so the sweep's polygons cannot hide its points.
  // Binding material 0 turns lighting off, which gives the path plain colours.
  zbuffer(FALSE);
  Blending(0);
  lmbind(MATERIAL, 0);
  DrawElist(view, &VolumeSweep.PathList);
  VanillaView();
  Ebead *current = VolumeSweep.PathList.Current;
  double at[3];
  // The coordinates are shown only during a move, and only if Calc2dOf can place the point in this
  // view.
  if (Moving && current && Calc2dOf(view, current->Point, at)) {
    char text[96];
    snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", current->Point[0], current->Point[1],
             current->Point[2]);
    cpack(0xffffff);
    cmov2i(int(at[0]), int(at[1]));
    charstr(text);
  }
  if (ViewportIndex(CurrentWindow) >= 0) {
    char text[64];
    snprintf(text, sizeof text, "Polygons = %d", VolumeSweep.PolygonCount);
    int x = CurrentWindow->width - StringWidth(text) - 16, y = CurrentWindow->height - 26;
    // A narrow view's label leaves it no room: it goes a line lower.
    if (x < WindowLabelRight(view, ShownModelName()) + 8) y -= 24;
    DrawText(x, y, text, 0xffffff);
  }
}

// The common callback after a changed setting. The revolve is marked whether or not the sweeper
// window is open, while the sweep itself is marked only when there is a window to show it.
void RemakeSweep() {
  if (Sweeper) {
    VolumeSweep.NeedsRebuild = 1;
    DirtyWindow(Sweeper);
    DirtyModelWindows();
  }
  MarkRevolveRebuild();
}

void FreeSweeper() {
  FreeRevolve();
  if (initialised) {
    ResetElist(&VolumeSweep.PathList);
    ResetElist(&VolumeSweep.ProfileList);
    FreeSweepMesh(&VolumeSweep);
  }
  FreeSweepBuffers();
}
