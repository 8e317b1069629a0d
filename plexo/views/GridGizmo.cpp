// The grid control window: its gadgets and their handlers. The alignment
// modes it starts are in GridModes.cpp.
#include "views/GridGizmo.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/Settings.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/DisplaySettings.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "toolkit/Numbers.h"
#include "store/ViewRecord.h"
#include "views/ViewHooks.h"
#include "views/ToolSlots.h"
#include "views/RotateGadget.h"

Window *GridGizmo = nullptr;
int GridGizmoDisabled = 0;
// GridY holds the top edge, not the origin's y, so a window reopened at another height still hangs
// from the same place.
int GridGizmoOpened = 0, GridX = 0, GridY = 0;

namespace {

const int FullWidth = 582, FullHeight = 148, ShrunkWidth = 440, ShrunkHeight = 75;
const int DialX = 489, DialDown = 59, DialRadius = 40;

// The gadgets edit sizeIndex and stepsCopy in place. DrawGridScale reloads them from the current
// mode and GridScaleChanged writes them back, so they are working copies and not the grid's own
// state.
int axisChoice = -1, alignChoice = -1, originChoice = -1, rotateKind = 0;
double dialAngle = 0;
int sizeIndex = 9, stepsCopy = 10;
char offsetText[11] = "0", angleText[9] = "0";
Gooey *angleInput = nullptr, *offsetInput = nullptr;

int *ModeIndex() { return ObjectIsolated ? GridIndex() : &SceneGridIndex; }
int *ModeSteps() { return ObjectIsolated ? GridSteps() : &SceneGridSteps; }
View *FirstViewportView() { return ObjectIsolated ? ObjectView(0) : &SceneView[0]; }

void GridCheckChanged(int id) {
  if (id == 0 || id == 1) DirtyModelWindows();
}

// Besides the labels, this refreshes the two copies, so a switch between object and scene mode
// shows the right values after a redraw.
void DrawGridScale(Gooey *) {
  int H = CurrentWindow->height;
  DrawText(8, H - 65, msg(196), 0xffffff);
  DrawText(258, H - 65, msg(197), 0xffffff);
  sizeIndex = *ModeIndex();
  stepsCopy = *ModeSteps();
}

// Turns the grid of the first 3D view by `degrees` about its normal (twist)
// or its y axis (tilt).
void TurnGrid(double degrees) {
  double *g = ThreeDeeGridMatrix(nullptr);
  if (!g) return;
  double turned[16];
  MultMatrix(rotateKind == 0 ? YawMatrix(degrees) : RollMatrix(degrees), g, turned);
  CopyMatrix(g, turned);
}

void GridRotateKindChanged() {
  dialAngle = 0;
  strcpy(angleText, "0");
  if (angleInput) ActivateText(angleInput, 0);
  if (GridGizmo) DirtyWindow(GridGizmo);
}

void DrawGridRotateGadget(Gooey *) {
  DrawRotateGadget(DialX, float(CurrentWindow->height - DialDown), DialRadius, float(dialAngle));
}

// Handles a press on the dial and keeps control until the button is released. It returns 0 for a
// press outside the circle, and 1 inside it even when no 3D view has a grid to turn.
int CheckGridRotateGadget(Gooey *) {
  int cy = CurrentWindow->height - DialDown;
  if (std::hypot(double(MouseX - DialX), double(MouseY - cy)) > DialRadius) return 0;
  int which = 0;
  double *g = ThreeDeeGridMatrix(&which);
  if (!g || !Viewport[which]) return 1;
  Window *gizmo = CurrentWindow;
  // Every step of the drag restores this matrix and turns it once by the whole angle since the
  // press, so rounding errors do not build up over a long drag.
  double start[16];
  CopyMatrix(start, g);
  double a0 = dialAngle;
  PushToWindow(Viewport[which]);
  StartMove();
  PopWindow();
  while (!ButtonReleased(LEFTMOUSE)) {
    // Also ends the drag when the button is up and the queue is empty, since then no release event
    // is left to wait for.
    if (!getbutton(LEFTMOUSE) && !qtest()) break;
    SetWindow(gizmo);
    ReadMousePos();
    int angle;
    // A pointer level with the centre, or straight above or below it, gives no reading, and the
    // last angle stays.
    if (!GridDialReading(MouseX - DialX, MouseY - cy, &angle)) continue;
    dialAngle = angle;
    snprintf(angleText, sizeof angleText, "%d", angle);
    RedrawWindow(gizmo);
    CopyMatrix(g, start);
    TurnGrid(a0 - angle);
    PushToWindow(Viewport[which]);
    RedrawModelWindows();
    PopWindow();
  }
  PushToWindow(Viewport[which]);
  StopMove();
  PopWindow();
  SetWindow(gizmo);
  return 1;
}

int GridOffsetFilter(int *key, int cursor, const char *text) {
  if (*key == '?') {
    OpenManual("R_GridGizmo");
    return 0;
  }
  return FPFilter(key, cursor, text);
}

int GridAngleFilter(int *key, int cursor, const char *text) { return FPFilter(key, cursor, text); }

// A typed number: 0 unless it scans and is finite.
int TypedNumber(const char *text, double *out) {
  double v;
  // sscanf accepts "inf" and "nan", which would ruin the grid matrix, hence the isfinite test.
  // Text after a number is ignored: "5x" reads as 5.
  if (!*text || sscanf(text, "%lf", &v) != 1 || !std::isfinite(v)) return 0;
  *out = v;
  return 1;
}

// The offset is typed in squares: "3" with squares of 0.5 gives 1.5 model units. The product is
// tested again because a huge finite number can overflow when multiplied by the square size.
int OffsetValue(double *out) {
  double v;
  if (!TypedNumber(offsetText, &v)) return 0;
  *out = v * OneGridSquare();
  return std::isfinite(*out);
}

void WindowSize(int *w, int *h) {
  *w = GridGizmoDisabled ? ShrunkWidth : FullWidth;
  *h = GridGizmoDisabled ? ShrunkHeight : FullHeight;
}

// Gives the open window the size of its state, keeping its left and top edges.
void ResizeGizmo() {
  if (!GridGizmo) return;
  PushToWindow(GridGizmo);
  int32_t x = 0, y = 0, w0 = 0, h0 = 0;
  getorigin(&x, &y);
  getsize(&w0, &h0);
  int w, h;
  WindowSize(&w, &h);
  // The origin is the lower left corner, so keeping the top edge means moving the bottom:
  // shrinking from 148 to 75 raises it by 73. The far edges passed to winposition are inclusive,
  // hence the -1.
  int top = y + h0;
  winposition(x, x + w - 1, top - h, top - 1);
  GridGizmo->width = w;
  GridGizmo->height = h;
  DirtyWindow(GridGizmo);
  PopWindow();
}

}  // namespace

int &GridAxisChoice() { return axisChoice; }
int &GridAlignChoice() { return alignChoice; }
int &GridOriginChoice() { return originChoice; }
int &GridRotateKind() { return rotateKind; }
double GridDialAngle() { return dialAngle; }
char *GridOffsetText() { return offsetText; }
char *GridAngleText() { return angleText; }

// Measures clockwise from straight up, in (-180, 180]. For (10, 10) atan2 gives 45 and the reading
// is 45; for (-10, -10) it gives -135, so 225, which wraps to -135. Values next to the bottom
// become 180 from either side, so the reading does not flicker between -180 and 180 there. The
// cast drops the fraction towards zero.
int GridDialReading(double dx, double dy, int *angle) {
  if (dx == 0 || dy == 0) return 0;
  double a = 90 - std::atan2(dy, dx) * 180 / M_PI;
  if (a > 180) a -= 360;
  if (a < -179.9) a = -a;
  if (a > 179.5) a = 180;
  *angle = int(a);
  return 1;
}

const char *GridSizeText(int) { return SquareSizeText(OneGridSquare()); }

// Called after the gadget has changed its variable. Sizes move one table entry and are clamped to
// 0..23; step counts double or halve instead of moving by delta.
void GridScaleChanged(int id, int delta) {
  if (id == 0) {
    if (sizeIndex < 0) sizeIndex = 0;
    if (sizeIndex > 23) sizeIndex = 23;
  } else {
    // Takes the gadget's own change back first, so the doubling starts from the old count: 10
    // becomes 11, then 10 again, then 20. Above 500 it goes to 1000. Going down, 8 gives 5 and not
    // 4, and counts of 5 or less stay.
    stepsCopy -= delta;
    if (delta > 0) {
      stepsCopy = stepsCopy > 500 ? 1000 : stepsCopy * 2;
    } else if (stepsCopy > 5) {
      stepsCopy = stepsCopy / 2 < 5 ? 5 : stepsCopy / 2;
    }
  }
  *ModeIndex() = sizeIndex;
  *ModeSteps() = stepsCopy;
  if (GridGizmo) DirtyWindow(GridGizmo);
  DirtyModelWindows();
  if (OffsetGizmo) ViewHooks.ForceOffsetUpdate();
}

void GridAxisChosen() {
  View *view = FirstViewportView();
  if (!view->threeDee) {
    // A flat view keeps its grid's orientation; only the origin returns to zero.
    view->gridMatrix[12] = view->gridMatrix[13] = view->gridMatrix[14] = 0;
  } else {
    // In the order of the Axis buttons. The letters are SetGridAxis codes, not normals: "x-y"
    // sends 'y', which leaves the grid unrotated.
    static const char codes[3] = {'y', 'z', 'x'};
    if (axisChoice >= 0 && axisChoice < 3) SetGridAxis(view, codes[axisChoice]);
  }
  // The grid has a new orientation, so the dial and its text start again from zero and the old
  // alignment no longer applies.
  strcpy(angleText, "0");
  alignChoice = -1;
  dialAngle = 0;
  if (GridGizmo) DirtyWindow(GridGizmo);
  DirtyModelWindows();
}

// Moves the grid along its normal, the third row of its matrix. In a flat view the offset is
// absolute, measured from the model's origin; in a 3D view it adds up, so entering 2 twice moves
// the grid four squares.
void GridOffsetReturn() {
  View *view = FirstViewportView();
  double o;
  if (OffsetValue(&o)) {
    double *g = view->gridMatrix;
    for (int i = 0; i < 3; ++i) {
      if (!view->threeDee) {
        g[12 + i] = o * g[8 + i];
      } else {
        g[12 + i] += o * g[8 + i];
      }
    }
    DirtyModelWindows();
  }
  if (offsetInput) ActivateText(offsetInput, 0);  // ready for the next value
}

void GridAngleReturn() {
  double value;
  // Text that is no finite number leaves the grid and the dial as they were.
  if (!TypedNumber(angleText, &value)) {
    if (angleInput) ActivateText(angleInput, GridGizmo != nullptr);
    return;
  }
  if (value == dialAngle) return;
  TurnGrid(value - dialAngle);
  dialAngle = value;
  if (angleInput) ActivateText(angleInput, 0);
  if (GridGizmo) DirtyWindow(GridGizmo);
  DirtyModelWindows();
}

// At most one grid window exists: when it is already open it is only raised.
void OpenGridGizmo() {
  if (GridGizmo) {
    PushToWindow(GridGizmo);
    winpop();
    PopWindow();
    return;
  }
  int w, h;
  WindowSize(&w, &h);
  // GridX and GridY are valid only after the window has been closed once; before that just the
  // size is asked for.
  if (GridGizmoOpened) {
    prefposition(GridX, GridX + w - 1, GridY - h, GridY - 1);
  } else {
    prefsize(w, h);
  }
  PushWindow();
  GridGizmo = OpenWindow(" Grid control", WindowDoubleBuffer, 0, nullptr, nullptr, CheckGridGizmo,
                         FreeGridGizmo, 0, MainWindow);
  AddBackdrop();
  AddCheckBox(8, -34, 0, 1, 0, "Show grid", GridCheckChanged, &GridVisible);
  AddCheckBox(GooeyRight, -34, 0, 1, 1, "Grid on top", GridCheckChanged, &GridOnTop);
  AddIntCheck(GooeyRight, -34, 0, 1, 2, 155, GridCheckChanged, &GridSnap);
  AddGadget(DrawGridScale, nullptr, 0);
  // A number box is placed by its top edge: its bottom lies on the row at 72.
  AddIncDec(103, -46, 126, 0, GridSizeText, GridScaleChanged, &sizeIndex);
  AddIncDec(320, -46, 113, 1, nullptr, GridScaleChanged, &stepsCopy);
  // The order must match the codes in GridAxisChosen; likewise the Align and Origin labels below
  // must match the numbers tested in GridAlignChosen and GridOriginChosen.
  static const char *const axes[] = {"x-y", "x-z", "y-z"};
  AddPromptedButtons(8, -107, 230, 3, "Axis: ", axes, GridAxisChosen, &axisChoice);
  offsetInput = AddTextInput(250, -111, 199, InputSmall, "Offset:", "0", 10, GridOffsetFilter,
                             offsetText, GridOffsetReturn);
  static const char *const aligns[] = {"Polygon", "Vertices"};
  AddPromptedButtons(8, -140, 225, 2, "Align:", aligns, GridAlignChosen, &alignChoice);
  static const char *const origins[] = {"Vertex", "Mouse"};
  AddButtons(283, -140, 0, ButtonsSmall, 2, origins, GridOriginChosen, &originChoice, nullptr);
  static const char *const kinds[] = {"Twist", "Tilt"};
  AddButtons(449, -140, 0, ButtonsSmall, 2, kinds, GridRotateKindChanged, &rotateKind, nullptr);
  AddGadget(DrawGridRotateGadget, CheckGridRotateGadget, 0);
  angleInput = AddTextInput(539, -39, 55, InputSmall, nullptr, "0", 8, GridAngleFilter, angleText,
                            GridAngleReturn);
  ActivateText(angleInput, 0);
  PopWindow();
  // Clears choices and dial left over from an earlier opening, which live on in file variables. It
  // needs GridGizmo set, or it returns at once.
  DirtyGrid();
  DirtyThreeDeeWindows();
}

// Reads the position from the current window, so the grid window must be current here. The input
// pointers are cleared because the handlers test them before activating a field.
void FreeGridGizmo() {
  GridGizmoOpened = 1;
  int32_t x = 0, y = 0, w = 0, h = 0;
  getorigin(&x, &y);
  getsize(&w, &h);
  GridX = x;
  GridY = y + h;
  GridGizmo = nullptr;
  angleInput = offsetInput = nullptr;
  // DrawGrid colours one centre line of a 3D view by whether this window is open, so those views
  // must be redrawn.
  DirtyThreeDeeWindows();
}

void CheckGridGizmo(int device, short value) {
  if (device == RIGHTMOUSE && value) {
    DoManualPage(0, " Grid control", "R_GridGizmo");
  } else if (device == KEYBD && value == '?') {
    OpenManual("R_GridGizmo");
  } else if (device == KEYBD && value) {
    // Only Escape (27) has an effect there. The view argument is unused, so null will do.
    CancelGridMode(nullptr, value);
  }
}

void DisableGridGizmo() {
  if (GridGizmoDisabled) return;
  // The flag must change before ResizeGizmo, which takes the size from it. It is also kept while
  // the window is closed, so a later opening gets the right size.
  GridGizmoDisabled = 1;
  ResizeGizmo();
}

void EnableGridGizmo() {
  if (!GridGizmoDisabled) return;
  GridGizmoDisabled = 0;
  ResizeGizmo();
}

void DirtyGrid() {
  if (!GridGizmo) return;
  DirtyWindow(GridGizmo);
  axisChoice = alignChoice = originChoice = -1;
  dialAngle = 0;
  strcpy(angleText, "0");
}
