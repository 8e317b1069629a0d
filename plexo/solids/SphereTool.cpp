/*
 * Runs the tool that drags a new solid out on the grid, with the sphere as the solid made here.
 * CreateSolid installs the mouse and key handlers together with one callback to draw the preview
 * and one to create the result. SolidCreateLeft then sets the centre at the press and the radius
 * from the drag, DrawNewSolid shows it, and SolidCreateKey finishes or cancels. They share
 * SolidActive, SolidCentre and SolidRadius, where a radius of 0 means there is no solid yet.
 */
#include "solids/SphereTool.h"

#include <cstdio>

#include "irisgl/gl.h"
#include "irisgl/irix.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/Settings.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "solids/Spheres.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/ObjectServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "store/Selection.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/Projection.h"

int SolidActive = 0;
double SolidCentre[3] = {0, 0, 0};
double SolidRadius = 0;
int SphereTexture = 0;

namespace {

// Both callbacks stay set after the tool ends, so their users test SolidActive first.
void (*drawAction)() = nullptr;
void (*createAction)() = nullptr;
const char *manualPage = nullptr;
int countX = 0;
// The depth whose count is on the screen, needed to erase that text once NewSphereDepth has
// changed.
int shownDepth = 3;
Gooey *countGadget = nullptr;

const short SolidStatus[] = {86, 98, 0};
const int CancelCode = 149;
const int MaxSphereDepth = 32;  // the depth box's upper end

// The hit is found in eye space and taken back through the inverse of the view matrix. On a miss
// `out` is left as it was, which lets a drag keep its last radius.
bool GridPoint(View *view, double out[3]) {
  double eye[3];
  if (!IntersectGrid(view, eye)) return false;
  TransformCoordinate(eye, MatrixInverse(ViewMat(view)), out);
  return true;
}

void DrawSphereDepth(int depth, uint32_t colour) {
  char text[64];
  snprintf(text, sizeof text, "= %ld polygons", long(SpherePolygons(0, depth)));
  cpack(colour);
  SmallText(countX, CurrentWindow->height - 23, text, colour);
}

void DrawSpherePolys(Gooey *) {
  shownDepth = NewSphereDepth;
  DrawSphereDepth(NewSphereDepth, 0xffffff);
}

void DepthChanged(int, int) { ChangeSphereSides(); }

void TextureChanged(int) { DirtyModelWindows(); }

void SphereToolBar() {
  AddText(8, -23, msg(123), 1);
  // A box's negative y places its top edge below the window's top.
  AddIncDec(GooeyRight, -5, 90, 0, nullptr, DepthChanged, &NewSphereDepth);
  countX = GooeyRight;
  countGadget = AddGadget(DrawSpherePolys, nullptr, 0);
  // Room for the count of the deepest sphere the box reaches.
  char widest[64];
  snprintf(widest, sizeof widest, "= %ld polygons", long(SpherePolygons(0, MaxSphereDepth)));
  GooeyRight = countX + SmallWidth(widest) + 8;
  if (TextureAvailable) AddIntCheck(GooeyRight, -27, 0, 1, 0, 124, TextureChanged, &SphereTexture);
}

void SphereButton() { BasicButtonChoice(SolidCreateKey); }

void StartSphereTool() { GenerateToolBar(SphereToolBar, SphereButton); }

void EndSolidTool() {
  ToolDispatch.ClearControl();
  SolidActive = 0;
  // Stops ChangeSphereSides from drawing a count when the tool bar is no longer in use.
  countGadget = nullptr;
}

MenuEntry SolidMenu[] = {{"Create solid", MenuTitle, 0, 0, nullptr, nullptr},
                         {"Done", MenuItemThenLine, 1, ' ', nullptr, nullptr},
                         {"Grid control", MenuItem, 103, 'G', nullptr, nullptr},
                         {"Materials", MenuItem, 104, 'M', nullptr, nullptr},
                         {"Textures", MenuItemThenLine, 105, 'E', nullptr, nullptr},
                         {"View", MenuItem, 0, 0, nullptr, nullptr},
                         {"Settings", MenuLast, 0, 0, nullptr, nullptr}};

}  // namespace

void CreateSphere() {
  if (!PolygonCreationAllowed()) return;
  manualPage = "R_Sphere";
  CreateSolid(StartSphereTool, DrawNewSphere, CreateNewSphere);
}

// The radius is cleared so that the last solid does not reappear, and the grid is shown because
// the drag picks its points on it.
void CreateSolid(void (*start)(), void (*draw)(), void (*create)()) {
  drawAction = draw;
  createAction = create;
  LeftClickFunc = SolidCreateLeft;
  RightClickFunc = SolidCreateRight;
  KeyCheckFunc = SolidCreateKey;
  StatusList = SolidStatus;
  start();
  // The preview shows the current material, texture and lighting.
  DirtyOnTextureChange = DirtyOnLightingChange = DirtyOnMaterialChange = 1;
  SolidActive = 1;
  GridVisible = 1;
  SolidRadius = 0;
  DeselectEverything();
  ShowVertices = 0;
  DirtyModelWindows();
  DisableBadStuff();
}

int SolidCreateLeft(View *view) {
  if (!GridPoint(view, SolidCentre)) return 0;
  Window *w = CurrentWindow;
  StartMove();
  SolidRadius = 0;
  // The object's radius without the new solid; each pass of the loop starts from it again.
  double saved = *ObjectRadius();
  int pressX = MouseX, pressY = MouseY;
  for (;;) {
    SetWindow(w);
    ReadMousePos();
    int dx = MouseX - pressX, dy = MouseY - pressY;
    double at[3];
    // Movement is ignored below a squared distance of 10 pixels: (3, 0) gives 9 and still counts
    // as a click, while (3, 1) gives 10 and starts the radius.
    if (dx * dx + dy * dy < 10) {
      SolidRadius = 0;
    } else if (GridPoint(view, at)) {
      SolidRadius = DistanceBetweenCoords(SolidCentre, at);
    }
    UpdateSolidRadius(saved);
    RedrawModelWindows();
    int device = 0;
    short value = 0;
    int got = KeepQueueHappy(&device, &value);
    if (got < 0) break;
    // A release with the radius still 0 does not end the loop, so the user can drag, or click,
    // move and click again.
    if (got > 0 && device == LEFTMOUSE && SolidRadius > 0) break;
    // Gives up the processor for a tick when no event is waiting, so the loop does not spin.
    if (got == 0) sginap(1);
  }
  SetWindow(w);
  StopMove();
  DirtyModelWindows();
  return 1;
}

int SolidCreateRight(View *view) {
  // The table is static, so these submenus are filled in before each popup. The indices 5 and 6
  // are the View and Settings rows and must follow any change in the menu's order.
  SolidMenu[5].submenu = ToolDispatch.ViewMenu();
  SolidMenu[6].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(SolidMenu);
  if (id == 1) {
    SolidCreateKey(view, ' ');
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

// While the tool is active the result is 1 for every key, including those passed on to
// CheckSafeKeys.
int SolidCreateKey(View *view, int key) {
  if (!SolidActive) return 0;
  switch (key) {
    case ' ':
      // Creation comes before the tool ends, and a space with no radius ends the tool without
      // creating anything.
      if (SolidRadius != 0 && createAction) createAction();
      EndSolidTool();
      break;
    case CancelCode:
      EndSolidTool();
      break;
    case '?':
      OpenManual(manualPage);
      break;
    default:
      ToolDispatch.CheckSafeKeys(view, key);
  }
  return 1;
}

// Offers the six points of the solid farthest along the axes: centre (1, 0, 0) with radius 2 gives
// x values of 3 and -1. Going back to the saved value first drops what a larger radius earlier in
// the drag had added.
void UpdateSolidRadius(double saved) {
  *ObjectRadius() = saved;
  const double *c = SolidCentre, r = SolidRadius;
  ChangeObjectRadius(c[0], c[1], c[2] + r);
  ChangeObjectRadius(c[0], c[1], c[2] - r);
  ChangeObjectRadius(c[0], c[1] + r, c[2]);
  ChangeObjectRadius(c[0], c[1] - r, c[2]);
  ChangeObjectRadius(c[0] + r, c[1], c[2]);
  ChangeObjectRadius(c[0] - r, c[1], c[2]);
}

void DrawNewSolid() {
  if (!SolidActive || SolidRadius == 0 || !drawAction) return;
  zbuffer(TRUE);
  backface(TRUE);
  drawAction();
  // Goes back to the user's own setting, as culling was forced on for the solid.
  backface(Backface ? TRUE : FALSE);
}

void DirtySolids() {
  if (SolidActive) DirtyModelWindows();
}

void DrawNewSphere() {
  int style;
  if (Moving && MoveWire) {
    // With no material bound there is no lighting, so the wires take the plain white set next.
    lmbind(MATERIAL, 0);
    cpack(0xffffff);
    style = SphereWire;
  } else {
    BindMaterial(*CurrentMaterial());
    style = CurrentLighting == Lit ? SphereFlat : SphereSmooth;
  }
  // During a drag the texture is shown only if MoveTexture is set; with no current texture the
  // sphere is drawn plain.
  int textured = SphereTexture && (MoveTexture || !Moving) && *CurrentTexture();
  if (textured) BindTexture(*CurrentTexture());
  DrawSphere(float(SolidCentre[0]), float(SolidCentre[1]), float(SolidCentre[2]), float(SolidRadius),
             style | SpherePolesOnZ | (textured ? SphereTextured : 0), NewSphereDepth);
  if (textured) BindTexture(nullptr);
}

void CreateNewSphere() {
  if (MainWindow) DisableWindow(MainWindow);
  // Must come before the sphere is added, so that the copy is of the object without it.
  CopyCurrentObject();
  AddSphereToObject(SolidCentre, SolidRadius, NewSphereDepth, SphereTexture && *CurrentTexture());
  if (MainWindow) EnableWindow(MainWindow);
  DirtyModelWindows();
}

// The count is erased by drawing the old text again in the background colour, which works only if
// depth and position match what was drawn. The box has already altered NewSphereDepth by now,
// hence `shownDepth`. The new depth is limited to 1 to 32 before it is shown, so 40 becomes 32.
void ChangeSphereSides() {
  if (MainWindow && countGadget) {
    PushToWindow(MainWindow);
    // A window background of 0 stands for the default colour.
    uint32_t back = MainWindow->background ? MainWindow->background : DefaultWindowBackground;
    DrawSphereDepth(shownDepth, back);
    PopWindow();
  }
  if (NewSphereDepth < 1) NewSphereDepth = 1;
  if (NewSphereDepth > MaxSphereDepth) NewSphereDepth = MaxSphereDepth;
  if (MainWindow && countGadget) {
    PushToWindow(MainWindow);
    DrawSphereDepth(NewSphereDepth, 0xffffff);
    shownDepth = NewSphereDepth;
    PopWindow();
  }
  // With no solid dragged out yet, the model views do not depend on the depth.
  if (SolidRadius != 0) DirtyModelWindows();
}
