// The work-area window (the area seen from the top or the front, panned and
// zoomed with the middle button) and the "Set work area" mode, which sets
// the area from a circle drawn round a point of the model.
#include <cmath>
#include <cstring>

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/Settings.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"
#include "views/ViewMoves.h"
#include "store/ViewRecord.h"
#include "views/WorkArea.h"

namespace {

// What the two check boxes show. They are kept opposite, and are copies: the block's topView is
// what counts.
int topFlag = 1, frontFlag = 0;
// One shared view, overwritten by each WorkAreaView call.
View pictureView;
Manipulator workAreaManipulator = {0, 0, 0, WorkAreaReset, WorkAreaDragStart, WorkAreaDragStart};
int startX = 0, startY = 0, lastX = -1, lastY = -1;
double unitsPerPixel = 0, startHalfSize = 0, startMagnification = 1;
Gooey *keptControls = nullptr;
int controlsReplaced = 0;
const short *keptStatus = nullptr;
const short SetWorkAreaStatus[] = {203, 98, 101, 0};

double ModeRadius() { return ObjectIsolated ? *ObjectRadius() : SceneRadius(); }
View *ModeView(int i) { return ObjectIsolated ? ObjectView(i) : &SceneView[i]; }
uint32_t Background(Window *w) { return w && w->background ? w->background : DefaultWindowBackground; }

// Makes the 3D views rotate about what the area shows; 2D views have no use for a rotation centre
// here.
void TurnThreeDeeViewsAboutArea() {
  const double *c = CurrentWorkArea()->areaCentre;
  for (int i = 0; i < NoViewports; ++i) {
    View *v = ModeView(i);
    if (!v->threeDee) continue;
    v->hasCOG = 1;
    memcpy(v->cog, c, sizeof v->cog);
  }
}

void DrawWorkAreaBackdrop(Gooey *) {
  Window *w = CurrentWindow;
  int W = w->width, H = w->height;
  // Leaves 4 pixels inside the border on each side. A window of 250 by 310 gives a square picture
  // of 242 by 242.
  SetViewPos(WorkAreaWindow, 4, 29, W - 8, H - 68);
  SetColour(Background(w));
  DrawBox(0, H - 35, W, 35, 15);
  SetColour(0xffffff);
  DrawLoweredBorder(0, 25, W, H - 60);
  DrawStatus(msg(26), nullptr);
  // The scene and each object can have different blocks, so the flags are read again at every
  // drawing.
  topFlag = CurrentWorkArea()->topView;
  frontFlag = !topFlag;
}

void DrawWorkAreaWindow() {
  View *view = WorkAreaView();
  if (!DoingSelect) {
    SetLighting();
    cls(Background(CurrentWindow));
    SpecialDraw = !ClipPlanesAvailable;
    if (!Moving) BusyStatus();
  } else {
    SpecialDraw = 1;
  }
  SetUpView(view, 0);
  if (!ObjectIsolated) {
    DrawScene(view);
  } else {
    DrawSingleObject(view, !SolidView || (MoveWire && Moving) ? 1 : 0, nullptr);
  }
  // A selection pass leaves the shown picture alone, so it ends before the buffers are swapped.
  if (DoingSelect) return;
  swapbuffers();
  // The first viewport follows the drag live unless fast updates are asked for.
  if (Moving && !FastUpdates && Viewport[0]) {
    PushToWindow(Viewport[0]);
    RedrawCurrentWindow();
    PopWindow();
  }
}

// The starting values must be taken before the first step. SetManipulator also clears button
// states left from an earlier drag.
void WorkAreaMove() {
  WorkAreaDragStart();
  SetManipulator(&workAreaManipulator, WorkAreaReset, WorkAreaDragStart, WorkAreaDragStart);
  UpdateWindow(nullptr, MIDDLEMOUSE, WorkAreaDrag, WorkAreaButtons);
  TurnThreeDeeViewsAboutArea();
}

const MenuEntry PictureMenu[] = {{"Work area", MenuTitle, 0, 0, nullptr, nullptr},
                                 {"Read manual", MenuLast, 1, '?', nullptr, nullptr}};

void WorkAreaEvent(int device, short value) {
  if (device == RIGHTMOUSE && value) {
    if (DoPopupMenu(PictureMenu, RIGHTMOUSE) == 1) OpenManual("R_WorkArea");
  } else if (device == MIDDLEMOUSE && value) {
    WorkAreaMove();
  } else if (device == LEFTMOUSE && value) {
    SelectWorkArea(WorkAreaView());
  } else if (device == KEYBD && value == '?') {
    OpenManual("R_WorkArea");
  }
}

// The picture closes before its window: nothing may reach it afterwards.
void ForgetPicture() { WorkAreaWindow = nullptr; }

void WorkAreaClosed() {
  int32_t x = 0, y = 0, w = 0, h = 0;
  // Reads the closing window's place while it is still current, for the next opening. The block
  // keeps its values; they just stop applying.
  getorigin(&x, &y);
  getsize(&w, &h);
  WorkAreaX = x, WorkAreaY = y, WorkAreaW = w, WorkAreaH = h;
  WorkAreaOpened = 1;
  WorkAreaApplies(nullptr, nullptr);
  DirtyModelWindows();
}

// The circle of the selection in the overlay planes, in window pixels.
void Circle(int colour, int x, int y, double r) {
  // Colour 0 rubs a circle out and colour 1 draws it; the flush shows it at once.
  color(Colorindex(colour));
  circ(float(x), float(y), float(r));
  gflush();
}

}  // namespace

void WorkAreaButtons(void *context, int device, short value) {
  if (device == LEFTMOUSE || device == RIGHTMOUSE)
    UpdateManipulator(context, device, value, &workAreaManipulator);
}

// Id 0 is the top view. The choice is stored in the block, and both windows are redrawn to match.
void WorkAreaViewChanged(int id) {
  topFlag = id == 0;
  frontFlag = !topFlag;
  CurrentWorkArea()->topView = topFlag;
  if (WorkAreaGizmo) DirtyWindow(WorkAreaGizmo);
  if (WorkAreaWindow) DirtyWindow(WorkAreaWindow);
}

View *WorkAreaView() {
  const WorkAreaBlock *area = CurrentWorkArea();
  View &v = pictureView;
  v.defined = 1;
  v.newProjection = 0;
  v.threeDee = 0;
  v.hasCOG = 0;
  // The product of half size and magnification is unchanged by a zoom drag: 50 * 1 and 25 * 2 both
  // give 0.02. The zoom is carried by the view's magnification instead.
  double k = 1 / (area->halfSize * area->areaMagnification);
  float a = CurrentWindow && CurrentWindow->width ? float(CurrentWindow->height) / float(CurrentWindow->width) : 1.0f;
  CopyMatrix(v.projectMatrix, IdentityMatrix);
  // Corrects for a picture that is not square: 400 wide and 200 high halves x.
  v.projectMatrix[0] = k * a;
  v.projectMatrix[5] = k;
  v.projectMatrix[10] = -k;
  CopyMatrix(v.viewMatrix, TranslationMatrix(-area->areaCentre[0], -area->areaCentre[1],
                                             -area->areaCentre[2]));
  if (area->topView) {
    v.axis = 0;
    // Tips the model by 90 degrees so that its y axis, not z, runs up the picture.
    MultMatrix(v.viewMatrix, PitchMatrix(90), v.viewMatrix);
  } else {
    v.axis = 4;
  }
  v.magnification = area->areaMagnification;
  return &v;
}

void OpenWorkAreaGizmo() {
  // A second call just raises the open window.
  if (WorkAreaGizmo) {
    PushToWindow(WorkAreaGizmo);
    winpop();
    PopWindow();
    return;
  }
  if (WorkAreaOpened) {
    // The edges are inclusive, hence the 1: x 100 and width 250 give 100 to 349.
    prefposition(WorkAreaX, WorkAreaX + WorkAreaW - 1, WorkAreaY, WorkAreaY + WorkAreaH - 1);
  } else {
    prefsize(250, 275);
  }
  PushWindow();
  Window *gizmo = OpenWindow(" Working area", WindowDoubleBuffer, 0, nullptr, nullptr, nullptr,
                             WorkAreaClosed, 0, MainWindow);
  AddGadget(DrawWorkAreaBackdrop, nullptr, 0);
  AddCheckBox(8, -27, 0, 1, 0, "Top view", WorkAreaViewChanged, &topFlag);
  AddCheckBox(GooeyRight, -27, 0, 1, 1, "Front view", WorkAreaViewChanged, &frontFlag);
  keepaspect(1, 1);
  // Leaves 60 pixels of height out of the square aspect, for the bars above and below the picture.
  fudge(0, 60);
  minsize(200, 200);
  winconstraints();
  Window *picture = OpenWindow("Work area subwindow",
                               WindowSubwindow | (SingleWhenStill ? 0 : WindowDoubleBuffer), 0,
                               nullptr, DrawWorkAreaWindow, WorkAreaEvent, ForgetPicture,
                               5 * sizeof(int), gizmo);
  // The five ints asked for in OpenWindow above; the two counts must agree.
  int *data = static_cast<int *>(picture->data);
  data[0] = 3;
  data[1] = data[2] = data[3] = data[4] = -1;
  PopWindow();
  // From here the model views are cut and magnified, so they need redrawing.
  WorkAreaApplies(gizmo, picture);
  DirtyModelWindows();
}

// Also runs at a press or release during the drag, so a change between panning and zooming goes on
// from the present area. The pixel size is fixed here for the whole gesture.
void WorkAreaDragStart(void *) {
  startX = MouseX;
  startY = MouseY;
  lastX = lastY = -1;
  PixelToEye(WorkAreaView(), 0, &unitsPerPixel);
  WorkAreaBlock *area = CurrentWorkArea();
  startHalfSize = area->halfSize;
  startMagnification = area->areaMagnification;
  memcpy(WaCentre, area->areaCentre, sizeof WaCentre);
}

void WorkAreaReset(void *) {
  WorkAreaBlock *area = CurrentWorkArea();
  // Must come before the magnification is reset: a half size of 25 at magnification 4 goes back to
  // 100.
  area->halfSize *= area->areaMagnification;
  area->areaMagnification = 1.0;
  area->areaCentre[0] = area->areaCentre[1] = area->areaCentre[2] = 0;
}

void WorkAreaDrag(void *) {
  // Nothing happens while both buttons are held, or when the pointer has not moved since the last
  // step.
  if (workAreaManipulator.engaged || (MouseX == lastX && MouseY == lastY)) return;
  WorkAreaBlock *area = CurrentWorkArea();
  int dy = MouseY - startY;
  if (!workAreaManipulator.rightButton) {
    // The centre moves against the mouse so that the model follows it. Vertical movement changes y
    // in the top view and z in the front view.
    area->areaCentre[0] = WaCentre[0] - (MouseX - startX) * unitsPerPixel;
    if (area->topView) {
      area->areaCentre[1] = WaCentre[1] - dy * unitsPerPixel;
    } else {
      area->areaCentre[2] = WaCentre[2] - dy * unitsPerPixel;
    }
  } else {
    // Each pixel is about 1%: 70 up gives about 2, so a half size of 50 becomes about 25 and the
    // magnification doubles, while their product stays the same.
    double f = dy == 0 ? 1 : dy > 0 ? std::pow(1.01, dy) : std::pow(0.99, -dy);
    area->halfSize = startHalfSize / f;
    area->areaMagnification = startMagnification * f;
  }
  lastX = MouseX;
  lastY = MouseY;
  if (!FastUpdates && Viewport[0]) {
    PushToWindow(Viewport[0]);
    RedrawCurrentWindow();
    PopWindow();
  }
}

// Sends clicks and keys in the views to this mode until Escape or a finished circle ends it. A
// second call is ignored, or the kept controls and status would be overwritten by the mode's own.
void DoWorkArea() {
  if (SettingWorkArea) return;
  SettingWorkArea = 1;
  WorkAreaLeftFunc = SelectWorkArea;
  WorkAreaRightFunc = WorkAreaMenu;
  WorkAreaKeyFunc = WorkAreaKey;
  for (int i = 0; i < NoViewports; ++i)
    if (Viewport[i]) Viewport[i]->disabled = -1;
  DisableWindow(MainWindow);
  keptControls = ShowMainText("Use left button to select work area:");
  controlsReplaced = MainWindow != nullptr;
  keptStatus = StatusList;
  StatusList = SetWorkAreaStatus;
  DirtyModelWindows();
}

int WorkAreaKey(View *view, int key) {
  if (key == 27) {
    // SetWorkAreaFromCircle also ends here when the circle was drawn without entering the mode;
    // then there are no controls to put back.
    if (controlsReplaced) {
      WorkAreaLeftFunc = WorkAreaRightFunc = nullptr;
      WorkAreaKeyFunc = nullptr;
      StatusList = keptStatus;
      EnableWindow(MainWindow);
      RestoreMainControls(keptControls);
      keptControls = nullptr;
      controlsReplaced = 0;
      DirtyModelWindows();
    }
    SettingWorkArea = 0;
  } else if (key == '?') {
    OpenManual("R_WorkArea");
  } else {
    ToolDispatch.CheckSafeKeys(view, key);
  }
  return 1;
}

int WorkAreaMenu(View *view) {
  static const MenuEntry menu[] = {{"Set work area", MenuTitle, 0, 0, nullptr, nullptr},
                                   {"Cancel", MenuItem, 1, 27, nullptr, nullptr},
                                   {"Read manual", MenuLast, 2, '?', nullptr, nullptr}};
  int id = ToolDispatch.DoPopup(menu);
  if (id == 1) WorkAreaKey(view, 27);
  if (id == 2) WorkAreaKey(view, '?');
  return 1;
}

// The click gives the centre and the drag from it the radius. The circle is drawn in the overlay
// planes, so the model need not be redrawn under it.
int SelectWorkArea(View *view) {
  double eye[3], model[3];
  if (!ClickSomewhere(view, eye, model, 0)) {
    TellUser(202);
    return 1;
  }
  int cx = MouseX, cy = MouseY;
  double r = 0;
  VanillaView();
  drawmode(OVERDRAW);
  mapcolor(1, 255, 0, 0);
  Window *w = CurrentWindow;
  auto follow = [&]() {
    ReadMousePos();
    double now = std::hypot(double(MouseX - cx), double(MouseY - cy));
    if (now == r) return;
    // The old circle is rubbed out before the new one is drawn. The test on r is the same both
    // times, so just what was drawn is erased.
    if (r > 1) Circle(0, cx, cy, r);
    r = now;
    if (r > 1) Circle(1, cx, cy, r);
  };
  while (!ButtonReleased(LEFTMOUSE)) {
    // Also stops when the button is up and no events are waiting, so a missed release cannot hang
    // the loop.
    if (!getbutton(LEFTMOUSE) && !qtest()) break;
    SetWindow(w);
    WaitTicks(1);
    follow();
  }
  SetWindow(w);
  // Takes in the last movement before the radius is used.
  follow();
  if (r > 1) Circle(0, cx, cy, r);
  drawmode(NORMALDRAW);
  // Up to 4 pixels counts as a plain click and changes nothing.
  if (r <= 4) return 1;
  if (!SetWorkAreaFromCircle(view, eye, model, r)) TellUser(202);
  return 1;
}

int SetWorkAreaFromCircle(View *view, const double eye[3], const double model[3], double radius) {
  bool inPicture = CurrentWindow && CurrentWindow == WorkAreaWindow;
  double m = inPicture ? 1.0 : WorkAreaMagnification();
  double R = ModeRadius(), pixel = 0;
  PixelToEye(view, -eye[2], &pixel);
  // The old magnification is divided out, and the new one spreads the cube to the model's radius.
  // A pixel of 0.1, radius 100, m of 2 and R of 50 give a half size of 5 and magnification 10.
  double halfSize = pixel * radius / m, magnification = R / halfSize;
  // A degenerate circle or model (a radius of 0) makes no area.
  if (!(halfSize > 0 && std::isfinite(halfSize) && magnification > 0 && std::isfinite(magnification)))
    return 0;
  WorkAreaBlock *area = CurrentWorkArea();
  // The picture is flat, so the coordinate along its line of sight keeps its value.
  if (inPicture) {
    area->areaCentre[0] = model[0];
    if (area->topView) {
      area->areaCentre[1] = model[1];
    } else {
      area->areaCentre[2] = model[2];
    }
  } else {
    memcpy(area->areaCentre, model, sizeof area->areaCentre);
  }
  area->halfSize = halfSize;
  area->areaMagnification = magnification;
  // The block is filled in before opening, which takes the bounds from it. CurrentWorkArea has
  // already marked it as set, so the defaults don't come back.
  if (!WorkAreaGizmo) {
    area->topView = 1;
    OpenWorkAreaGizmo();
  }
  area->areaSet = 1;
  SetWorkAreaBounds(area);
  for (int i = 0; i < NoViewports; ++i) {
    View *v = ModeView(i);
    if (Viewport[i]) {
      // BoxView runs with the view's own window current where there is one.
      PushToWindow(Viewport[i]);
      BoxView(v, R);
      PopWindow();
    } else {
      BoxView(v, R);
    }
    if (v->threeDee) {
      v->hasCOG = 1;
      memcpy(v->cog, area->areaCentre, sizeof v->cog);
    }
  }
  DirtyModelWindows();
  WorkAreaKey(nullptr, 27);
  return 1;
}
