/*
 * Runs the window that translates, rotates and scales whatever the calling tool has prepared. All
 * input ends in `status`, whose matrix gathers the moves and turns while the scale is kept beside
 * it; DoOffsetMaths joins the two and passes the result to the tool's apply function. Changes that
 * can be undone call PushOffset first, which files the old status in `stack`. Closing the window
 * runs FreeOffsetGizmo, which calls the tool's finish or cancel function. Text and redraw code
 * tolerates a missing window, so values can be changed without one.
 */
#include "tools/PositionController.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Menus.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/CleanUp.h"
#include "views/Picking.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "toolkit/Numbers.h"
#include "views/Projection.h"
#include "views/RotateGadget.h"

// OffsetGizmoOpened is 1 once the window has been closed, and OffsetX and OffsetY are where it
// stood, for the next opening.
int OffsetGizmoOpened = 0, OffsetX = 0, OffsetY = 0;

namespace {

const short TranslateStatus[] = {82, 90, 100, 0};
const short RotateStatus[] = {82, 89, 90, 100, 0};
const short FirstVertexStatus[] = {31, 101, 0};
const short SecondVertexStatus[] = {32, 101, 0};
const short CentreVertexStatus[] = {84, 101, 0};
const short AxisVertexStatus[] = {85, 101, 0};

PositionTool tool;
OffsetStatus status;
// Slots below stackIndex hold earlier states, and slots above it up to stackTop hold states that
// Redo can return to.
OffsetStatus stack[64];
int stackIndex = 0, stackTop = 0;
// Set once at opening, so moving the rotation centre does not move the point the scale works from.
double scaleCentre[3];
// -1 while nothing is chosen, 0 for Done, 1 for Cancel.
int cancelled = -1;
// While one of these is set, left clicks pick vertices for the Rotate page. EndPick clears them
// together.
int pickingCentre = 0, pickingAxis = 0, closingVertices = 0;
int betweenButton = -1;
// The window in which the move was started, so that it is also ended there.
Window *moveWindow = nullptr;
// The object's radius at opening, put back before each apply so that it does not follow the
// positions tried on the way.
double oldRadius = 0;
// The pixel range of the scale bars, set when they are drawn. The width starts at 1 so that
// PixelToScale never divides by 0.
int scaleLeft = 0, scaleWidth = 1;

// The gadgets of each page, shown only while their page is chosen.
std::vector<Gooey *> pageGadgets[3];
Gooey *offsetInputs[3], *angleInput, *scaleInputs[3];
char offsetTexts[3][32], angleText[32], scaleTexts[3][32];

Gooey *LastEntry() {
  Gooey *entry = CurrentWindow->gadgets;
  while (entry && entry->nextEntry) entry = entry->nextEntry;
  return entry;
}

// Files the gadget added last, so it must directly follow the call that adds one.
void Enter(int page) { pageGadgets[page].push_back(LastEntry()); }

// Added as a gadget's drawing function, so a change of page takes effect when the window is
// redrawn.
void SetGadgetVisibility(Gooey *) {
  for (int page = 0; page < 3; ++page)
    for (Gooey *g : pageGadgets[page]) g->active = page == status.page;
}

void RedrawGizmo() {
  if (OffsetGizmo) RedrawWindow(OffsetGizmo);
}

void SetText(Gooey *node, char *buffer, const char *text) {
  // Every buffer passed in has 32 bytes; longer text is cut to 31 characters. The buffer is
  // updated even when there is no gadget to show it.
  snprintf(buffer, 32, "%s", text);
  if (node) ChangeText(node, buffer);
}

void RewriteTexts() {
  for (int i = 0; i < 3; ++i) {
    SetText(offsetInputs[i], offsetTexts[i], PrintNoDecimals(status.offsets[i], 5));
    SetText(scaleInputs[i], scaleTexts[i], PrintNoDecimals(status.scale[i], 5));
  }
  SetText(angleInput, angleText, PrintNoDecimals(status.angle, 1));
}

void SaveOffsetStatus() { stack[stackIndex] = status; }

void RestoreOffsetStatus() {
  status = stack[stackIndex];
  RewriteTexts();
}

// Must run before status is changed, since it saves what status holds now. Setting stackTop to the
// new index also drops the states Redo could have reached.
void PushOffset() {
  if (stackIndex == 63) {
    // When full, the oldest state is dropped and the rest move down: the current state goes into
    // slot 62 and the index is 63 again.
    memmove(stack, stack + 1, sizeof(OffsetStatus) * 63);
    stackIndex = 62;
  }
  SaveOffsetStatus();
  stackTop = ++stackIndex;
}

void DoOffsetMaths(int why) {
  *ObjectRadius() = oldRadius;
  // Without scaling the matrix goes to the tool as it is.
  if (status.scale[0] == 1 && status.scale[1] == 1 && status.scale[2] == 1) {
    tool.apply(status.matrix, why);
    return;
  }
  double work[16];
  CopyMatrix(work, status.matrix);
  // These factors go in front of the matrix, so they act on a point before it, the last one first:
  // shift the centre to the origin, scale, shift back. With the centre at x = 4 and a scale of 2,
  // x = 5 becomes 1, 2 and then 6, and only then is turned and moved. The work copy keeps the
  // scale out of status.matrix.
  MultMatrix(TranslationMatrix(scaleCentre[0], scaleCentre[1], scaleCentre[2]), work, work);
  MultMatrix(ScaleMatrix(status.scale[0], status.scale[1], status.scale[2]), work, work);
  MultMatrix(TranslationMatrix(-scaleCentre[0], -scaleCentre[1], -scaleCentre[2]), work, work);
  tool.apply(work, why);
}

// Used during drags: it redraws at once, where ForceOffsetUpdate just marks the windows. `why` is
// 0 for a translation, 1 for a turn and 2 for a scale.
void DoOffsetUpdate(int why) {
  DoOffsetMaths(why);
  PushWindow();
  if (moveWindow) SetWindow(moveWindow);
  RedrawModelWindows();
  PopWindow();
}

void StartOffsetMove(int inCurrentWindow) {
  // A drag in a model view is shown in that view, one in the gizmo's own gadgets in the first
  // viewport.
  moveWindow = inCurrentWindow ? CurrentWindow : Viewport[0];
  PushWindow();
  if (moveWindow) SetWindow(moveWindow);
  MoveStatus = "Move...";
  StartMove();
  PopWindow();
}

void StopOffsetMove() {
  PushWindow();
  if (moveWindow) SetWindow(moveWindow);
  MoveStatus = nullptr;
  StopMove();
  PopWindow();
}

void ChangeOffset(int axis, double value, int redraw, int force) {
  // A locked axis keeps its value without a message, so a drag still moves the others.
  if (status.locks[axis] && !force) return;
  value = RoundToNSF(value, 4);
  // The row is changed by the difference and not set to the value, because turns about a centre
  // also leave a translation in it. Going from 1.5 to 2 adds 0.5 to whatever is there.
  status.matrix[12 + axis] += value - status.offsets[axis];
  status.offsets[axis] = value;
  SetText(offsetInputs[axis], offsetTexts[axis], PrintNoDecimals(value, 5));
  if (redraw && OffsetGizmo) {
    PushToWindow(OffsetGizmo);
    RedrawGooey(offsetInputs[axis]);
    PopWindow();
  }
}

void OffsetXReturn() { OffsetReturn(0, 1); }
void OffsetYReturn() { OffsetReturn(1, 1); }
// Passing 0 keeps the cursor in the last field, where X and Y go on to the next one.
void OffsetZReturn() { OffsetReturn(2, 0); }

// Up and down arrows commit the field and move between fields.
int OffsetFilter(int *key, int cursor, const char *text, int axis) {
  if (*key == 128 || *key == 129) {
    // The field is committed before the cursor leaves it; at the first and last field the cursor
    // stays.
    OffsetReturn(axis, 0);
    int next = *key == 128 ? axis - 1 : axis + 1;
    if (next >= 0 && next < 3) ActivateText(offsetInputs[next], 1);
    return 1;
  }
  return FPFilter(key, cursor, text);
}
int OffsetXFilter(int *k, int c, const char *t) { return OffsetFilter(k, c, t, 0); }
int OffsetYFilter(int *k, int c, const char *t) { return OffsetFilter(k, c, t, 1); }
int OffsetZFilter(int *k, int c, const char *t) { return OffsetFilter(k, c, t, 2); }

void MoveOffsetToGrid() {
  if (!tool.touch) return;
  View *view = ObjectIsolated ? ObjectView(0) : &SceneView[0];
  double plane[4], d = 0;
  GetPlaneFromTransformation(view->gridMatrix, plane);
  // Reset before the push, so that the saved state does not hold the grid mode.
  status.translateMode = 0;
  if (!tool.touch(plane, &d)) {
    RedrawGizmo();
    TellUser(160);
    return;
  }
  PushOffset();
  // Moves back along the plane's normal by the distance found: with normal (0, 0, 1) and d = 3 the
  // Z offset falls by 3. Locked axes do not take part.
  for (int i = 0; i < 3; ++i) ChangeOffset(i, status.offsets[i] - plane[i] * d, 0, 0);
  ForceOffsetUpdate();
  if (OffsetGizmo) DirtyWindow(OffsetGizmo);
}

void ChangeTranslateMode() {
  if (status.translateMode == 0) {
    StatusList = TranslateStatus;
    ShowVertices = 0;
  } else if (status.translateMode == 1) {
    ShowVertices = 1;
    StatusList = FirstVertexStatus;
  }
  *VertexSelectionChanged() = 1;
  // The grid mode is carried out at once, while mode 1 waits for two vertex clicks.
  if (status.translateMode == 2) MoveOffsetToGrid();
  status.centreChoice = 0;
  if (OffsetGizmo) DirtyWindow(OffsetGizmo);
  DirtyModelWindows();
}

// The common end of every vertex pick, finished or broken off with Escape. It enables the window
// again, which the picks of the Rotate page disable.
void EndPick() {
  if (status.page == 0) {
    if (status.translateMode) {
      status.translateMode = 0;
      OffsetVertexIndex = 0;
      ShowVertices = 0;
      StatusList = TranslateStatus;
    }
  } else if (pickingCentre || pickingAxis || closingVertices) {
    pickingCentre = pickingAxis = closingVertices = 0;
    betweenButton = -1;
    ShowVertices = 0;
    OffsetVertexIndex = 0;
    StatusList = RotateStatus;
  }
  if (OffsetGizmo) {
    EnableWindow(OffsetGizmo);
    DirtyWindow(OffsetGizmo);
  }
  DirtyModelWindows();
}

bool GridModelPoint(View *view, double out[3]) {
  double eye[3];
  if (!IntersectGrid(view, eye)) return false;
  TransformCoordinate(eye, MatrixInverse(ViewMat(view)), out);
  return true;
}

void OffsetTranslateClick(View *view) {
  if (status.translateMode == 0) {
    double start[3];
    // A press off the grid leaves before an undo step is made.
    if (!GridModelPoint(view, start)) return;
    double offsets[3], row[3];
    memcpy(offsets, status.offsets, sizeof offsets);
    memcpy(row, status.matrix + 12, sizeof row);
    PushOffset();
    StartOffsetMove(1);
    while (!ButtonReleased(LEFTMOUSE)) {
      if (!getbutton(LEFTMOUSE) && !qtest()) break;
      ReadMousePos();
      double p[3];
      if (!GridModelPoint(view, p)) continue;
      // Each step starts again from the values at the press and adds the whole distance dragged,
      // so the rounding in ChangeOffset does not build up. With offset 1, a press at 2 and the
      // pointer at 5, the offset becomes 4.
      memcpy(status.offsets, offsets, sizeof offsets);
      memcpy(status.matrix + 12, row, sizeof row);
      for (int i = 0; i < 3; ++i) ChangeOffset(i, offsets[i] + p[i] - start[i], 1, 0);
      DoOffsetUpdate(0);
    }
    DirtyModelWindows();
    StopOffsetMove();
    return;
  }
  Vertex *v = SelectSingleVertex(view);
  if (!v) {
    TellUser(43);
    return;
  }
  if (!OffsetVertexIndex) {
    // The position is copied, as the second click needs where the first vertex was and not the
    // vertex itself.
    memcpy(OffsetVertex, v->Coordinate, sizeof OffsetVertex);
    OffsetVertexIndex = 1;
    StatusList = SecondVertexStatus;
    DirtyModelWindows();
    return;
  }
  int mode = status.translateMode;
  // The saved state gets mode 0, so Undo does not bring the pick back. The mode is then restored
  // because EndPick tidies up only when it is not 0.
  status.translateMode = 0;
  PushOffset();
  status.translateMode = mode;
  // The shift carries the first vertex onto the second: picked at x = 1 and x = 4, it adds 3.
  for (int i = 0; i < 3; ++i)
    ChangeOffset(i, status.offsets[i] + v->Coordinate[i] - OffsetVertex[i], 0, 0);
  ForceOffsetUpdate();
  EndPick();
}

void OffsetRotateClick(View *view) {
  if (!pickingCentre && !pickingAxis && !closingVertices) {
    double p[3];
    if (!GridModelPoint(view, p)) return;
    PushOffset();
    StartOffsetMove(1);
    // The two axes the view shows; the centre's third coordinate stays as it was. A 3D view uses X
    // and Y.
    int a = view->threeDee ? 0 : AxisList[view->axis < 0 ? 4 : view->axis][0];
    int b = view->threeDee ? 1 : AxisList[view->axis < 0 ? 4 : view->axis][1];
    while (!ButtonReleased(LEFTMOUSE)) {
      if (!getbutton(LEFTMOUSE) && !qtest()) break;
      ReadMousePos();
      if (!GridModelPoint(view, p)) continue;
      status.rotationCentre[a] = p[a];
      status.rotationCentre[b] = p[b];
      RedrawModelWindows();
    }
    StopOffsetMove();
    DirtyModelWindows();
    return;
  }
  Vertex *v = SelectSingleVertex(view);
  if (!v) {
    RingBell();
    return;
  }
  double *c = status.rotationCentre;
  if (pickingCentre) {
    memcpy(c, v->Coordinate, sizeof status.rotationCentre);
    EndPick();
  } else if (pickingAxis) {
    double axis[3] = {v->Coordinate[0] - c[0], v->Coordinate[1] - c[1], v->Coordinate[2] - c[2]};
    // A vertex at the centre gives no direction; it is refused and the pick goes on.
    if (!Normalise(axis)) {
      RingBell();
      return;
    }
    memcpy(status.axis, axis, sizeof axis);
    EndPick();
  } else if (!OffsetVertexIndex) {
    double a[3] = {v->Coordinate[0] - c[0], v->Coordinate[1] - c[1], v->Coordinate[2] - c[2]};
    // The first vertex must lie off the centre, or there would be no angle to measure from it.
    if (LengthOfVector(a) == 0) {
      RingBell();
      return;
    }
    memcpy(OffsetVertex, v->Coordinate, sizeof OffsetVertex);
    OffsetVertexIndex = 1;
    StatusList = SecondVertexStatus;
    DirtyModelWindows();
  } else {
    PushOffset();
    double a[3], b[3], scratch[3], axis[3];
    for (int i = 0; i < 3; ++i) {
      a[i] = OffsetVertex[i] - c[i];
      b[i] = v->Coordinate[i] - c[i];
    }
    memcpy(axis, status.axis, sizeof axis);
    // The angle is measured round the axis, so both directions are first made square to it. This
    // fails when a vertex lies on the axis, and the pick then stays open.
    bool ok = DoubleCross(axis, a, scratch);
    memcpy(axis, status.axis, sizeof axis);
    ok = ok && DoubleCross(axis, b, scratch);
    if (!ok) {
      RingBell();
      return;
    }
    // Rounding can push the product just past 1, where acos gives no number, so it is clamped. The
    // angle has no sign yet; it turns negative when the cross product points against the axis.
    double turn = std::acos(std::fmax(-1.0, std::fmin(1.0, Dot(a, b)))) * 180 / M_PI;
    double cross[3];
    Cross(a, b, cross);
    if (Dot(cross, status.axis) < 0) turn = -turn;
    RotateOffset(turn);
    // The shown angle counts the other way from RotateOffset: a turn of 30 from 0 shows as -30,
    // just as typing -30 gives RotateOffset 30.
    status.angle -= turn;
    ShowOffsetAngle();
    OffsetVertexIndex = 0;
    ForceOffsetUpdate();
    EndPick();
  }
}

int OffsetGizmoLeft(View *view) {
  // Shift on the Rotate page drags the rotation centre. Without it a left drag translates on all
  // three pages.
  if (pickingCentre || pickingAxis || closingVertices ||
      (status.page == 1 && (LeftShift || RightShift))) {
    OffsetRotateClick(view);
  } else {
    OffsetTranslateClick(view);
  }
  return 1;
}

void CloseGizmo(int how) {
  // Stored before closing, because FreeOffsetGizmo reads it to choose between finish and cancel.
  cancelled = how;
  if (OffsetGizmo) CloseWindow(OffsetGizmo);
}

int OffsetGizmoKey(View *view, int key) {
  switch (key) {
    // Escape breaks off a pick but leaves the gizmo open.
    case 27: EndPick(); break;
    case 32: CloseGizmo(0); break;
    case 63: OpenManual("R_PositionController"); break;
    default:
      if (key >= 'A' && key <= 'Z') key = key - 'A' + 'a';
      ToolDispatch.CheckSafeKeys(view, key);
  }
  return 1;
}

MenuEntry PositionMenu[] = {
    {"Position", MenuTitle, 0, 0, nullptr, nullptr},
    {"Done", MenuItem, 1, ' ', nullptr, nullptr},
    {"Cancel", MenuItemThenLine, 2, 0, nullptr, nullptr},
    {"Grid control", MenuItem, 103, 'G', nullptr, nullptr},
    {"View", MenuItem, 0, 0, nullptr, nullptr},
    {"Settings", MenuLast, 0, 0, nullptr, nullptr},
};

int OffsetGizmoRight(View *view) {
  // 4 and 5 are the View and Settings rows of PositionMenu and must follow any change in its
  // order.
  PositionMenu[4].submenu = ToolDispatch.ViewMenu();
  PositionMenu[5].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(PositionMenu);
  if (id == 1) {
    OffsetGizmoKey(view, 32);
  } else if (id == 2) {
    CloseGizmo(1);
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

void OffsetToolBarText() { AddText(8, -23, msg(tool.titleMessage), 1); }

void OffsetToolBarButton() {
  if (ButtonChoice == 0 || ButtonChoice == 1) {
    // The first two buttons are numbered as CloseGizmo expects: 0 for Done and 1 for Cancel.
    CloseGizmo(ButtonChoice);
  } else if (ButtonChoice == 2) {
    OpenManual("R_PositionController");
  }
}

void CheckOffsetGizmo(int device, short value) {
  if ((device == RIGHTMOUSE && value) || (device == KEYBD && value == 63))
    OpenManual("R_PositionController");
}

void FreeOffsetGizmo() {
  OffsetGizmoOpened = 1;
  int32_t x = 0, y = 0;
  getorigin(&x, &y);
  OffsetX = x;
  OffsetY = y;
  // Cleared with the gadget pointers before the tool's function runs, so nothing called from there
  // draws into the closed window.
  OffsetGizmo = nullptr;
  for (auto &page : pageGadgets) page.clear();
  for (int i = 0; i < 3; ++i) offsetInputs[i] = scaleInputs[i] = nullptr;
  angleInput = nullptr;
  // When the program is quitting, the tool is neither finished nor cancelled.
  if (!Quitting) {
    // -1 counts as a cancel too, so closing the window without choosing Done gives up the placing.
    if (cancelled) {
      tool.cancel();
    } else {
      tool.finish();
    }
    ShowVertices = 0;
    OffsetVertexIndex = 0;
    ToolDispatch.ClearControl();
  }
}

void DrawDividers(Gooey *) {
  int W = CurrentWindow->width, H = CurrentWindow->height;
  SetColour(0xffffff);
  DrawLine(4, H - 46, W - 4, H - 46, 15);
  DrawLine(4, 54, W - 4, 54, 15);
  DrawLine(W / 2, 54, W / 2, 4, 15);
}

// ---- Rotate page

void DrawRotatePage(Gooey *) {
  int H = CurrentWindow->height;
  SmallCentre(4, H - 74, 170, "Centre");
  SmallCentre(174, H - 74, 160, "Axis");
  SmallCentre(334, H - 74, 98, "Angle");
  // CheckRotateGadget tests the same circle, centred at (383, H - 135) with radius 49; the two
  // must change together.
  DrawRotateGadget(383, float(H - 135), 49, float(status.angle));
}

int CheckRotateGadget(Gooey *) {
  float cx = 383, cy = float(CurrentWindow->height - 135);
  // Outside the dial the press is not taken and no undo step is made.
  if (std::hypot(MouseX - cx, MouseY - cy) > 49) return 0;
  PushOffset();
  // The angle and matrix at the press are the start of each step, so the turn is applied whole and
  // never added to the last one.
  double angle = status.angle, matrix[16];
  CopyMatrix(matrix, status.matrix);
  StartOffsetMove(0);
  Window *gizmo = CurrentWindow;
  while (!ButtonReleased(LEFTMOUSE)) {
    if (!getbutton(LEFTMOUSE) && !qtest()) break;
    SetWindow(gizmo);
    ReadMousePos();
    float dx = MouseX - cx, dy = MouseY - cy;
    if (dx == 0 || dy == 0) continue;
    // Counted clockwise from straight up: a pointer at (10, 10) from the middle gives 45, one at
    // (-10, 10) gives -45.
    status.angle = 90 - std::atan2(dy, dx) * 180 / M_PI;
    ShowOffsetAngle();
    RedrawWindow(gizmo);
    CopyMatrix(status.matrix, matrix);
    RotateOffset(angle - status.angle);
    DoOffsetUpdate(1);
  }
  SetWindow(gizmo);
  StopOffsetMove();
  return 1;
}

void ChangeRotationCentre() {
  ShowVertices = 0;
  pickingCentre = 0;
  StatusList = RotateStatus;
  if (status.centreChoice == 0) {
    tool.centre(status.rotationCentre);
  } else if (status.centreChoice == 1) {
    status.rotationCentre[0] = status.rotationCentre[1] = status.rotationCentre[2] = 0;
  } else {
    ShowVertices = 1;
    pickingCentre = 1;
    StatusList = CentreVertexStatus;
    // Disabled so that the next click goes to a model view; EndPick enables it again.
    if (OffsetGizmo) DisableWindow(OffsetGizmo);
  }
  // The angle counts from the present centre and starts again at 0. Turns already made stay in the
  // matrix.
  status.angle = 0;
  ShowOffsetAngle();
  if (OffsetGizmo) DirtyWindow(OffsetGizmo);
  DirtyModelWindows();
}

void ChangeRotationAxis() {
  if (status.axisChoice == 3) {
    ShowVertices = 1;
    pickingAxis = 1;
    StatusList = AxisVertexStatus;
    if (OffsetGizmo) DisableWindow(OffsetGizmo);
  } else {
    // Gives the unit vector of the chosen axis: choice 1 makes (0, 1, 0).
    for (int i = 0; i < 3; ++i) status.axis[i] = i == status.axisChoice;
    ShowVertices = 0;
    pickingCentre = 0;
    StatusList = RotateStatus;
  }
  // As with a new centre, the count restarts and the matrix keeps its turns.
  status.angle = 0;
  ShowOffsetAngle();
  if (OffsetGizmo) DirtyWindow(OffsetGizmo);
  DirtyModelWindows();
}

void StartAngleBetweenVertices() {
  ShowVertices = 1;
  // Sends the next two vertex clicks to OffsetRotateClick, which turns by the angle between them.
  closingVertices = 1;
  StatusList = FirstVertexStatus;
  if (OffsetGizmo) DisableWindow(OffsetGizmo);
  DirtyModelWindows();
}

int AngleFilter(int *key, int cursor, const char *text) { return FPFilter(key, cursor, text); }

// ---- Scale page

void DotScale(double s, int size) {
  int p;
  // Marks that fall outside the bar are left out.
  if (!ScaleToPixel(s, &p)) return;
  int top = CurrentWindow->height - 86;
  DrawLine(p, top, p, top + size, 15);
}

void MarkScale(double s) {
  DotScale(s, 4);
  int p;
  if (!ScaleToPixel(s, &p)) return;
  char text[16];
  snprintf(text, sizeof text, "%.1f", s);
  SmallText(p - SmallWidth(text) / 2, CurrentWindow->height - 86 + 8, text, 0xffffff);
}

void DrawScales(Gooey *) {
  int w = StringWidth("X:");
  // Depends on the width of the label, so it is set at each drawing. The range runs from w + 20 to
  // 430, four pixels inside the box at either end.
  scaleLeft = w + 20;
  scaleWidth = 410 - w;
  SetColour(0xffffff);
  static const char *labels[3] = {"X:", "Y:", "Z:"};
  for (int i = 0; i < 3; ++i) {
    int row = CurrentWindow->height - 119 - 41 * i;
    DrawText(12, row + 4, labels[i], 0xffffff);
    DrawLoweredBox(w + 16, row, 418 - w, 33);
    int p;
    if (ScaleToPixel(status.scale[i], &p)) DrawLine(p, row + 4, p, row + 28, 15);
  }
  for (double s : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0}) MarkScale(s);
  for (double s : {0.3, 0.4, 0.6, 0.7, 0.8, 0.9, 3.0, 4.0, 6.0, 7.0, 8.0, 9.0}) DotScale(s, 2);
}

int CheckScales(Gooey *) {
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // The rows must match those of DrawScales, 41 pixels apart from the top row down.
    int row = CurrentWindow->height - 119 - 41 * i;
    if (MouseX >= scaleLeft && MouseX < scaleLeft + scaleWidth && MouseY >= row + 4 &&
        MouseY < row + 29)
      axis = i;
  }
  if (axis < 0) return 0;
  PushOffset();
  StartOffsetMove(0);
  Window *gizmo = CurrentWindow;
  // The body runs at least once, so a single click sets the scale.
  do {
    SetWindow(gizmo);
    ReadMousePos();
    // The pointer may leave the bar during the drag, so the value is held between 0.1 and 10.
    double s = std::fmax(0.1, std::fmin(10.0, PixelToScale(MouseX)));
    for (int i = 0; i < 3; ++i)
      if (status.keepOrthogonal || i == axis) {
        status.scale[i] = s;
        SetText(scaleInputs[i], scaleTexts[i], PrintNoDecimals(s, 5));
      }
    RedrawWindow(gizmo);
    DoOffsetUpdate(2);
  } while (!ButtonReleased(LEFTMOUSE) && (getbutton(LEFTMOUSE) || qtest()));
  SetWindow(gizmo);
  StopOffsetMove();
  return 1;
}

void ScaleXReturn() { ScaleReturn(0, 1); }
void ScaleYReturn() { ScaleReturn(1, 1); }
void ScaleZReturn() { ScaleReturn(2, 1); }

int ScaleFilter(int *key, int cursor, const char *text, int axis) {
  // A minus sign is swallowed here, which keeps negative scales from being typed.
  if (*key == '-') return 1;
  if (*key == 128 || *key == 129) {
    ScaleReturn(axis, 0);
    int next = *key == 128 ? axis - 1 : axis + 1;
    if (next >= 0 && next < 3) ActivateText(scaleInputs[next], 1);
    return 1;
  }
  return FPFilter(key, cursor, text);
}
int ScaleXFilter(int *k, int c, const char *t) { return ScaleFilter(k, c, t, 0); }
int ScaleYFilter(int *k, int c, const char *t) { return ScaleFilter(k, c, t, 1); }
int ScaleZFilter(int *k, int c, const char *t) { return ScaleFilter(k, c, t, 2); }

void ChangeScaleCheck(int) {
  if (!status.keepOrthogonal) return;
  // Switching the box on makes X the common scale; switching it off leaves the values alone.
  status.scale[1] = status.scale[2] = status.scale[0];
  RewriteTexts();
  RedrawGizmo();
  ForceOffsetUpdate();
}

void AddPageGadgets() {
  static const char *const modes[] = {"Drag with mouse", "Difference between vertices",
                                      "Move to touch grid"};
  static const int column[] = {-37};
  // The grid button appears only when the tool gave a touch function.
  AddButtons(0, -121, 240, ButtonsStacked | ButtonsSmall, tool.touch ? 3 : 2, modes,
             ChangeTranslateMode, &status.translateMode, column);
  Enter(0);
  static const char *const axes[] = {"X:", "Y:", "Z:"};
  static const char *const lockLabels[] = {"Lock X", "Lock Y", "Lock Z"};
  static CharacterFilter filters[] = {OffsetXFilter, OffsetYFilter, OffsetZFilter};
  static void (*returns[])() = {OffsetXReturn, OffsetYReturn, OffsetZReturn};
  for (int i = 0; i < 3; ++i) {
    int row = -125 - 37 * i;
    strcpy(offsetTexts[i], "0");
    offsetInputs[i] = AddTextInput(240, row, 165, 1, axes[i], "0", 32, filters[i], offsetTexts[i],
                                   returns[i]);
    Enter(0);
    AddCheckBox(405, row + 8, 0, 1, i, lockLabels[i], nullptr, &status.locks[i]);
    Enter(0);
  }

  AddGadget(DrawRotatePage, CheckRotateGadget, 0);
  Enter(1);
  static const char *const centres[] = {"Centre of selection", "Centre at origin",
                                        "Centre at vertex"};
  AddButtons(4, -111, 170, ButtonsStacked | ButtonsSmall, 3, centres, ChangeRotationCentre,
             &status.centreChoice, column);
  Enter(1);
  static const char *const around[] = {"Around X", "Around Y", "Around Z", "Through vertex"};
  AddButtons(174, -111, 160, ButtonsStacked | ButtonsSmall, 4, around, ChangeRotationAxis,
             &status.axisChoice, column);
  Enter(1);
  strcpy(angleText, "0");
  angleInput = AddTextInput(446, -184, 71, 1, nullptr, "0", 32, AngleFilter, angleText, AngleReturn);
  Enter(1);
  static const char *const between[] = {"Between two vertices"};
  AddButtons(338, -222, 0, ButtonsSmall, 1, between, StartAngleBetweenVertices, &betweenButton,
             nullptr);
  Enter(1);

  AddGadget(DrawScales, CheckScales, 0);
  Enter(2);
  static CharacterFilter scaleFilters[] = {ScaleXFilter, ScaleYFilter, ScaleZFilter};
  static void (*scaleReturns[])() = {ScaleXReturn, ScaleYReturn, ScaleZReturn};
  int y = -86 - InputHeight(1);
  for (int i = 0; i < 3; ++i, y -= 41) {
    strcpy(scaleTexts[i], "1");
    scaleInputs[i] = AddTextInput(446, y, 71, 1, "", "1", 32, scaleFilters[i], scaleTexts[i],
                                  scaleReturns[i]);
    Enter(2);
  }
  // After the loop y is one row too low, so 41 is added back to place the box relative to the last
  // field.
  AddCheckBox(505 * 2 / 3, y + 41 - 25, 0, 1, 0, "Keep orthogonal", ChangeScaleCheck,
              &status.keepOrthogonal);
  Enter(2);
}

}  // namespace


void OpenOffsetGizmo(const PositionTool &given) {
  // An open gizmo is just brought to the front and keeps its present tool; `given` is ignored.
  if (OffsetGizmo) {
    PushToWindow(OffsetGizmo);
    winpop();
    PopWindow();
    return;
  }
  tool = given;
  StatusList = TranslateStatus;
  LeftClickFunc = OffsetGizmoLeft;
  RightClickFunc = OffsetGizmoRight;
  KeyCheckFunc = OffsetGizmoKey;
  DisableBadStuff();
  GenerateToolBar(OffsetToolBarText, OffsetToolBarButton);
  if (OffsetGizmoOpened) {
    prefposition(OffsetX, OffsetX + 505, OffsetY, OffsetY + 300);
  } else {
    prefsize(505, 300);
  }
  // Reset before the gadgets are made, as several of them hold pointers into status.
  status = OffsetStatus{};
  OffsetGizmo = OpenWindow(" Position gizmo", WindowDoubleBuffer, 0, nullptr, nullptr,
                           CheckOffsetGizmo, FreeOffsetGizmo, 0, MainWindow);
  AddBackdrop();
  static const char *const pages[] = {"Translate", "Rotate", "Scale"};
  AddButtons(0, -38, 505, 0, 3, pages, ChangeOffsetPage, &status.page, nullptr);
  AddGadget(SetGadgetVisibility, nullptr, 0);
  AddPageGadgets();
  static const int undoRedo[] = {7, 8}, doneCancel[] = {6, 5};
  static int undoChoice = 0;
  AddIntButtons(0, 12, 252, 0, 2, undoRedo, UndoRedoOffset, &undoChoice, nullptr);
  AddIntButtons(252, 12, 252, 0, 2, doneCancel, CloseCurrentWindow, &cancelled, nullptr);
  AddGadget(DrawDividers, nullptr, 0);

  // Until Done is chosen, any closing counts as a cancel.
  cancelled = -1;
  oldRadius = *ObjectRadius();
  stackIndex = stackTop = 0;
  CopyMatrix(status.matrix, IdentityMatrix);
  status.page = 1;
  DirtyModelWindows();
  status.axis[0] = 1;
  betweenButton = -1;
  // Both centres start at the middle of the selection, but later changes reach only the rotation
  // centre.
  tool.centre(status.rotationCentre);
  pickingCentre = pickingAxis = closingVertices = 0;
  tool.centre(scaleCentre);
  status.scale[0] = status.scale[1] = status.scale[2] = 1;
  StatusList = RotateStatus;
}

// For single changes such as typed values and undo: it applies with `why` 3 and leaves the drawing
// to the next redraw.
void ForceOffsetUpdate() {
  DoOffsetMaths(3);
  DirtyModelWindows();
}

// Gives the live status; a change made through it reaches the model at the next apply.
OffsetStatus &CurrentOffset() { return status; }
char *OffsetText(int axis) { return offsetTexts[axis]; }
char *AngleText() { return angleText; }
char *ScaleText(int axis) { return scaleTexts[axis]; }
int OffsetPageGadgets(int page) { return int(pageGadgets[page].size()); }

int OffsetPageShown(int page) {
  for (Gooey *g : pageGadgets[page])
    if (!g->active) return 0;
  // A page without gadgets counts as not shown.
  return !pageGadgets[page].empty();
}

void OffsetReturn(int axis, int advance) {
  double value;
  // Not a number: the old value stays, without an undo step.
  if (sscanf(offsetTexts[axis], "%lf", &value) != 1) {
    SetText(offsetInputs[axis], offsetTexts[axis], PrintNoDecimals(status.offsets[axis], 5));
  } else if (value != status.offsets[axis]) {
    // A typed value is taken exactly, without the rounding and the lock test of ChangeOffset. An
    // unchanged value makes no undo step.
    PushOffset();
    status.matrix[12 + axis] += value - status.offsets[axis];
    status.offsets[axis] = value;
    ForceOffsetUpdate();
  }
  if (offsetInputs[axis]) ActivateText(offsetInputs[advance ? (axis + 1) % 3 : axis], 1);
}

void AngleReturn() {
  double value;
  if (sscanf(angleText, "%lf", &value) == 1 && value != status.angle) {
    PushOffset();
    // Turns by the old angle minus the new one, as the matrix already holds the old turn: going
    // from 30 to 50 passes -20.
    RotateOffset(status.angle - value);
    status.angle = value;
    RedrawGizmo();
    ForceOffsetUpdate();
  }
  if (angleInput) ActivateText(angleInput, 1);
}

void ScaleReturn(int axis, int advance) {
  double value;
  if (sscanf(scaleTexts[axis], "%lf", &value) == 1 && value != status.scale[axis]) {
    // A scale of 0 would flatten everything on that axis, so it is refused before the undo step.
    // Values beyond the bar's 0.1 to 10 are accepted.
    if (value == 0) {
      RingBell();
      if (scaleInputs[axis]) ActivateText(scaleInputs[axis], 1);
      return;
    }
    PushOffset();
    for (int i = 0; i < 3; ++i)
      if (status.keepOrthogonal || i == axis) status.scale[i] = value;
    RewriteTexts();
    RedrawGizmo();
    ForceOffsetUpdate();
  }
  if (advance && scaleInputs[axis])
    ActivateText(scaleInputs[status.keepOrthogonal ? axis : (axis + 1) % 3], 1);
}

void UndoRedoOffset() {
  if (ButtonChoice == 0) {
    // The current state is put in its own slot before stepping back, or Redo could not return to
    // it. After one change the index is 1: Undo saves slot 1 and restores slot 0, and Redo
    // restores slot 1.
    SaveOffsetStatus();
    if (stackIndex == 0) return;
    --stackIndex;
  } else {
    // At the newest state there is nothing to redo.
    if (stackIndex == stackTop) return;
    ++stackIndex;
  }
  RestoreOffsetStatus();
  RedrawGizmo();
  ForceOffsetUpdate();
}

// Adds a turn about the rotation centre after everything already in the matrix. The translation
// row changes with it while the shown offsets stay.
void RotateOffset(double degrees) {
  double *m = status.matrix, *c = status.rotationCentre;
  MultMatrix(m, TranslationMatrix(-c[0], -c[1], -c[2]), m);
  switch (status.axisChoice) {
    case 0: MultMatrix(m, PitchMatrix(degrees), m); break;
    case 1: MultMatrix(m, RollMatrix(degrees), m); break;
    case 2: MultMatrix(m, YawMatrix(degrees), m); break;
    default: {
      double R[16], Ri[16];
      // A free axis is turned onto X, the pitch is done there, and the inverse turns it back.
      RotateToXAxis(status.axis, R);
      CopyMatrix(Ri, MatrixInverse(R));
      MultMatrix(m, R, m);
      MultMatrix(m, PitchMatrix(degrees), m);
      MultMatrix(m, Ri, m);
    }
  }
  MultMatrix(m, TranslationMatrix(c[0], c[1], c[2]), m);
}

void ShowOffsetAngle() {
  // Above a half turn one full turn is taken off, so 225 shows as -135.
  if (status.angle > 180) status.angle -= 360;
  if (status.angle < -179.9) status.angle = -status.angle;
  SetText(angleInput, angleText, PrintNoDecimals(status.angle, 1));
}

void ChangeOffsetPage() {
  if (status.page == 1) {
    StatusList = RotateStatus;
    // A pick left open on the Rotate page would otherwise catch the next click.
    pickingCentre = pickingAxis = 0;
  } else {
    status.translateMode = 0;
    StatusList = TranslateStatus;
  }
  ShowVertices = 0;
  if (OffsetGizmo) DirtyWindow(OffsetGizmo);
  DirtyModelWindows();
}

double PixelToScale(int pixel) {
  // The bar is logarithmic: its left end gives 0.1, the middle 1 and the right end 10. The result
  // is cut to two decimals, so 2.349 becomes 2.34.
  double s = std::pow(10.0, double(pixel - scaleLeft) / (scaleWidth / 2.0)) / 10;
  return std::trunc(s * 100) / 100;
}

// The inverse of PixelToScale: scale 1 gives log10(10) = 1, half the width from the left. The
// pixel is written even when it lies outside the bar and the result is 0.
int ScaleToPixel(double scale, int *pixel) {
  *pixel = int(scaleLeft + (scaleWidth / 2.0) * std::log10(10 * scale));
  return *pixel >= scaleLeft && *pixel <= scaleLeft + scaleWidth;
}

void ShowRotationAxis(View *view) {
  if (!OffsetGizmo || status.page != 1) return;
  cpack(0x00ffff);
  double *c = status.rotationCentre, reach = view->viewRadius;
  const double *axis = status.axis;
  double unit[3] = {0, 0, 0};
  if (status.axisChoice == 3) {
    // No axis has been settled while its vertex is being picked, so nothing is drawn.
    if (pickingAxis) return;
  } else {
    unit[status.axisChoice] = 1;
    axis = unit;
    if (!view->threeDee && view->axis >= 0) {
      const int *pair = AxisList[view->axis];
      // A flat view that shows neither direction of the axis looks straight along it; a line would
      // shrink to nothing, so the centre is drawn as a point.
      if (pair[0] != status.axisChoice && pair[1] != status.axisChoice) {
        zbuffer(FALSE);
        bgnpoint();
        v3d(c);
        endpoint();
        return;
      }
    }
  }
  zbuffer(TRUE);
  linewidth(2);
  double a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    // The line reaches one view radius to either side of the centre, so its length follows the
    // size of the view.
    a[i] = c[i] - axis[i] * reach;
    b[i] = c[i] + axis[i] * reach;
  }
  bgnline();
  v3d(a);
  v3d(b);
  endline();
  linewidth(1);
}
