/*
 * Projects the current texture onto the selected polygons with a flat affine map solved from three
 * handles on the grid. Starting the mode saves an undo copy, fixes the grid frame, places the
 * handles and hooks the click, menu, key and change functions. A drag or a change reported through
 * the callback then solves again from the same handles and frame. The key function ends the mode,
 * with an undo first on cancel. All state is file-wide, so one such mode runs at a time.
 */
#include "materials/ThreePointProjection.h"

#include <cmath>
#include <cstdio>

#include "irisgl/gl.h"
#include "materials/TextureCommands.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/Records.h"
#include "store/Storage.h"
#include "store/CleanUp.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/GridGizmo.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "views/Overlays.h"
#include "views/Projection.h"
#include "store/ViewRecord.h"
#include "materials/BoardDefinitions.h"

namespace {

const int CancelCode = 149;
double handles[3][3];
// Inverse of the grid matrix as it was when the mode started. The solve reads this copy, so
// handles and vertices are measured in one fixed frame throughout the mode.
double frame[16];
double square = 1;
int shown = 0;
// Index of the handle under the pointer, or -1 outside a drag. It is set together with dragView
// before the repeat starts, because DragStep takes no other argument.
int dragged = -1;
View *dragView = nullptr;

const short Status[] = {170, 98, 0};

MenuEntry Popup[] = {{"3 point project", MenuTitle, 0, 0, nullptr, nullptr},
                     {"Done", MenuItem, 1, 32, nullptr, nullptr},
                     {"Settings", MenuLast, 0, 0, nullptr, nullptr}};

int ThreePointMenu(View *view) {
  Popup[2].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(Popup);
  if (id == 1) {
    ThreePointKeyCheck(view, 32);
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

void Controls() { AddText(8, -23, msg(171), 1); }
void Buttons() { BasicButtonChoice(ThreePointKeyCheck); }

void DrawHandleSquare(double size) {
  float in = float(2.5 * size), out = float(3 * size);
  cpack(0x000000);
  rectf(-in, -in, in, in);
  cpack(0xffffff);
  linewidth(2);
  rect(-out, -out, out, out);
  linewidth(1);
}

void DragStep(void *) {
  double eye[3], model[3];
  // When the pointer does not meet the grid, the handle stays at its last position.
  if (!IntersectGrid(dragView, eye)) return;
  TransformCoordinate(eye, MatrixInverse(ViewMat(dragView)), model);
  MoveThreePointHandle(dragged, model);
  Solve3PointTexture();
  for (int i = 0; i < 3; ++i)
    if (Viewport[i]) RedrawWindow(Viewport[i]);
}

}  // namespace

double *ThreePointHandle(int index) { return handles[index]; }

void MoveThreePointHandle(int index, const double point[3]) {
  if (index == 0) {
    double shift[3];
    // The shift is taken before the loop below changes handles[0]. Moving P0 from (0, 0) to (1, 1)
    // takes P1 from (1, 0) to (2, 1), so the lattice keeps its size and direction.
    for (int k = 0; k < 3; ++k) shift[k] = point[k] - handles[0][k];
    for (double *h : handles)
      for (int k = 0; k < 3; ++k) h[k] += shift[k];
  } else {
    for (int k = 0; k < 3; ++k) handles[index][k] = point[k];
  }
}

void ApplyTexture3Point() {
  square = OneGridSquare();
  View *view = ObjectView(0);
  if (!SomePolygonsSelected()) return;
  // The copy must precede the first solve, which overwrites textures and coordinates, since cancel
  // relies on Undo to bring them back.
  CopyCurrentObject();
  CopyMatrix(frame, MatrixInverse(view->gridMatrix));
  const double grid[3][3] = {{0, 0, 0}, {square, 0, 0}, {0, square, 0}};
  for (int i = 0; i < 3; ++i) TransformCoordinate(grid[i], view->gridMatrix, handles[i]);
  Solve3PointTexture();
  TextureOn = 1;
  ApplyingTexture = 1;
  shown = 1;
  LeftClickFunc = Drag3PointHandle;
  RightClickFunc = ThreePointMenu;
  KeyCheckFunc = ThreePointKeyCheck;
  StatusList = Status;
  AppChangeCallback = Solve3PointTexture;
  GenerateToolBar(Controls, Buttons);
  DisableBadStuff();
  DisableGridGizmo();
  ToolDispatch.FreezeSmallWindows();
  DirtyModelWindows();
  if (CurrentWindow) DirtyCurrentWindow();
}

void Solve3PointTexture() {
  double t[3][3];
  for (int i = 0; i < 3; ++i) TransformCoordinate(handles[i], frame, t[i]);
  double d1x = t[1][0] - t[0][0], d1y = t[1][1] - t[0][1];
  double d2x = t[2][0] - t[0][0], d2y = t[2][1] - t[0][1];
  double det = d1x * d2y - d1y * d2x;
  // Handles on one line give no area to divide by, so the polygons keep their last mapping.
  if (det == 0) return;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) {
    p->Texture = *CurrentTexture();
    p->TextureMaterial = *CurrentMaterial();
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      double q[3];
      TransformCoordinate(b->Vertex->Coordinate, frame, q);
      double x = q[0] - t[0][0], y = q[1] - t[0][1];
      // Cramer's rule for q - P0 = u * d1 + v * d2. With d1 = (2, 0), d2 = (0, 1) and an offset of
      // (1, 2), det is 2, u is 1 / 2 and v is 4 / 2 = 2.
      b->TextureCoord[0] = float((x * d2y - y * d2x) / det);
      b->TextureCoord[1] = float((d1x * y - d1y * x) / det);
    }
  }
  WorkSaved = 0;
}

int Drag3PointHandle(View *view) {
  double eye[3], model[3];
  if (!IntersectGrid(view, eye)) return 1;
  TransformCoordinate(eye, MatrixInverse(ViewMat(view)), model);
  int nearest = 0;
  double best = HUGE_VAL;
  for (int i = 0; i < 3; ++i) {
    double dx = model[0] - handles[i][0], dy = model[1] - handles[i][1], dz = model[2] - handles[i][2];
    double d = sqrt(dx * dx + dy * dy + dz * dz);
    if (d < best) best = d, nearest = i;
  }
  // A press half a grid square or more from the nearest handle is consumed without a drag.
  if (best >= square / 2) return 1;
  dragged = nearest;
  dragView = view;
  StartMove();
  ButtonRepeat(DragStep, nullptr);
  StopMove();
  dragged = -1;
  return 1;
}

int ThreePointKeyCheck(View *, int key) {
  // Help (the tool bar's button and "?") opens the page on the mapping
  // methods, as in the texture adjust window.
  if (key == '?') OpenManual("R_TextureGizmo");
  if (key == CancelCode) Undo();
  // Done and cancel share this exit; other keys leave the mode running.
  if (key == 32 || key == CancelCode) {
    shown = 0;
    ApplyingTexture = 0;
    AppChangeCallback = nullptr;
    ToolDispatch.ClearControl();
    DirtyTextureGizmo();
    DeselectEverything();
  }
  return 1;
}

void DrawTexture3Point(View *view) {
  if (!shown) return;
  double a[3], b[3], o[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = handles[1][k] - handles[0][k];
    b[k] = handles[2][k] - handles[0][k];
    // Starting two cells back on both axes makes the seven lines each way span -2 to 4 in texture
    // units.
    o[k] = handles[0][k] - 2 * (a[k] + b[k]);
  }
  lmbind(MATERIAL, 0);
  cpack(0xff0000ff);
  for (int i = 0; i <= 6; ++i) {
    double p[3], q[3];
    for (int k = 0; k < 3; ++k) p[k] = o[k] + i * a[k], q[k] = p[k] + 6 * b[k];
    bgnline(), v3d(p), v3d(q), endline();
    for (int k = 0; k < 3; ++k) p[k] = o[k] + i * b[k], q[k] = p[k] + 6 * a[k];
    bgnline(), v3d(p), v3d(q), endline();
  }
  for (double *h : handles) DrawDeRotated(view, h, DrawHandleSquare);
}
