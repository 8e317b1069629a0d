/*
 * Runs the modes that texture the selected polygons, leaving the coordinate arithmetic to the
 * mapping functions. Painting and cylindrical mapping install click, key and tool bar handlers,
 * take an undo copy, apply once, and apply again whenever a setting changes. Positioned mapping
 * gathers the polygons into a list and hands its callbacks to the position controller, which
 * supplies the transform. Environment mapping is a single step without a mode. The state below is
 * shared between the handlers, so each mode must set it before its first apply and clear it on
 * leaving.
 */
#include "materials/TextureModes.h"

#include <cstdio>
#include <cstring>

#include "materials/TextureCommands.h"
#include "materials/TextureMapping.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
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
#include "tools/PositionController.h"
#include "store/Selection.h"
#include "tools/VertexRange.h"
#include "store/DisplaySettings.h"
#include "views/GridGizmo.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "store/ViewRecord.h"
#include "views/Projection.h"
#include "materials/BoardDefinitions.h"

double CylinderRepeat = 8.0, CylinderStretch = 1.0;

namespace {

const int CancelCode = 149;  // the tool bar's Cancel
// Quarter turns of the painted square, 0 to 3.
int rotation = 0;
// Set only while painting; when null, ApplyPaintSquare does nothing.
Polygon *painted = nullptr;
// Both are taken once when their mode starts, so later applies in that mode keep the same frame.
double baseFrame[16], cylinderFrame[16];
char repeatText[129], stretchText[129];

const short ModeStatus[] = {90, 98, 0};

const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine;
MenuEntry PaintMenu[] = {{"Paint polygon", T, 0, 0, nullptr, nullptr},
                         {"Done", S, 1, 32, nullptr, nullptr},
                         {"Materials", I, 104, 'M', nullptr, nullptr},
                         {"Textures", S, 105, 'E', nullptr, nullptr},
                         {"Settings", L, 0, 0, nullptr, nullptr}};

int ModeMenu(View *view) {
  // Index 4 must remain the Settings entry; inserting an entry above it means changing this index.
  PaintMenu[4].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(PaintMenu);
  // Done is passed on as the Space key to whichever key handler is installed, so this one menu
  // serves both painting and cylindrical mapping.
  if (id == 1) {
    if (KeyCheckFunc) KeyCheckFunc(view, 32);
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

// The common way out of painting and cylindrical mapping, whether kept or cancelled. Dropping the
// callback and the painted pointer stops a later change of texture or material from reaching the
// polygons.
void EndMode() {
  ToolDispatch.ClearControl();
  DeselectEverything();
  ApplyingTexture = 0;
  AppChangeCallback = nullptr;
  painted = nullptr;
  DirtyModelWindows();
}

void ModeButtons() { BasicButtonChoice(KeyCheckFunc); }

void PaintControls() {
  AddText(8, -23, msg(129), 1);
  static const int rotate[] = {130};
  AddIntButtons(GooeyRight, -31, 0, ButtonsSmall, 1, rotate, RotatePaintSquare, nullptr, nullptr);
}

void PositionedApply(const double *transform, int cubic) {
  double m[16];
  // The controller moves the projection, not the polygons, so points go through its inverse first
  // and then into the grid. A controller shifted by +2 in X makes a bead at 5 read as 3.
  MultMatrix(MatrixInverse(transform), baseFrame, m);
  ApplyPositionedMapping(MappingPolygons, MappingPolygonCount, m, OneGridSquare(), cubic != 0,
                         *CurrentTexture(), *CurrentMaterial());
  DirtyModelWindows();
}

// A typed repeat or stretch: one number, not 0, else the bell.
void TakeNumber(const char *text, double *value) {
  double v = 0;
  // A rejected entry leaves the old value in force. Zero is refused because the stretch is a
  // divisor in the mapping.
  if (sscanf(text, "%lf", &v) != 1 || v == 0) {
    RingBell();
    return;
  }
  *value = v;
  ApplyCylindricalTexture();
  DirtyModelWindows();
}

void CylinderControls() {
  // The input fields edit these buffers and the entered handlers parse them, so they are refilled
  // from the current values each time the tool bar is built.
  snprintf(repeatText, sizeof repeatText, "%.2f", CylinderRepeat);
  snprintf(stretchText, sizeof stretchText, "%.2f", CylinderStretch);
  AddTextInput(16, -34, 250, 0, "Repeat (around cylinder)", repeatText, 129, PositiveFPFilter,
               repeatText, CylinderRepeatEntered);
  AddTextInput(GooeyRight, -34, 250, 0, "Stretch (upwards)", stretchText, 129, PositiveFPFilter,
               stretchText, CylinderStretchEntered);
}

}  // namespace

// ---- Painting ---------------------------------------------------------------------
void PaintPolygon() {
  Polygon *p = FirstSelectedPolygon();
  int beads = 0;
  if (p)
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) ++beads;
  // Exactly one polygon with four beads is required, one bead for each corner of the square. The
  // test comes before any handler is replaced, so a refusal changes no mode state.
  if (!p || p->NextSelected || beads != 4) {
    TellUser(128);
    return;
  }
  LeftClickFunc = DummyClickFunc;
  RightClickFunc = ModeMenu;
  KeyCheckFunc = PaintKeyCheck;
  StatusList = ModeStatus;
  GenerateToolBar(PaintControls, ModeButtons);
  TextureOn = 1;
  ApplyingTexture = 1;
  AppChangeCallback = ApplyPaintSquare;
  DisableBadStuff();
  DirtyModelWindows();
  // Must come before the first apply, so that Undo on Cancel has the old coordinates to return to.
  CopyCurrentObject();
  // The undo copy keeps the object; the selected polygon stays ours.
  painted = FirstSelectedPolygon();
  rotation = 0;
  ApplyPaintSquare();
}

void ApplyPaintSquare() {
  if (painted) PaintSquare(painted, rotation, *CurrentTexture(), *CurrentMaterial());
}

void RotatePaintSquare() {
  // Steps 0, 1, 2, 3 and back to 0. The coordinates are written afresh from the corners, so
  // turning repeatedly loses no precision.
  rotation = (rotation + 1) % 4;
  ApplyPaintSquare();
  DirtyModelWindows();
}

int PaintKeyCheck(View *, int key) {
  if (key == '?') {
    OpenManual("R_TextureGizmo");
  } else if (key == 32) {
    EndMode();
  } else if (key == CancelCode) {
    // Cancel differs from Space only in this Undo, which runs before the mode's state is torn
    // down.
    Undo();
    EndMode();
  }
  return 1;
}

// ---- Planar and cubic ---------------------------------------------------------------
void StartPositionedMapping(int cubic) {
  if (!SomePolygonsSelected()) return;
  TextureOn = 1;
  ApplyingTexture = 1;
  CopyCurrentObject();
  int count = 0;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) ++count;
  // Counted first and filled in a second pass, so the array fits exactly. FinishPositionedMapping
  // frees it, also after a cancel.
  MappingPolygons = static_cast<Polygon **>(Allocate(sizeof(Polygon *) * size_t(count)));
  MappingPolygonCount = count;
  int i = 0;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) MappingPolygons[i++] = p;
  // Must be set before the first apply below, which multiplies by it.
  CopyMatrix(baseFrame, MatrixInverse(ObjectView(0)->gridMatrix));
  // Applying with the identity shows the projection at once, before the controller is moved. Both
  // apply functions ignore the second argument.
  if (cubic) {
    ApplyCubicTexture(IdentityMatrix, 3);
  } else {
    ApplyPlanarTexture(IdentityMatrix, 3);
  }
  PositionTool tool = {cubic ? ApplyCubicTexture : ApplyPlanarTexture, CancelPositionedMapping,
                       FinishPositionedMapping, MappingCentre, nullptr, 109};
  OpenOffsetGizmo(tool);
  DirtyTextureGizmo();
}

void ApplyPlanarTexture(const double *transform, int) { PositionedApply(transform, 0); }
void ApplyCubicTexture(const double *transform, int) { PositionedApply(transform, 1); }

void MappingBounds(double min[3], double max[3]) {
  // Work marks vertices already measured, so one shared by several listed polygons is counted
  // once. Other steps, such as cylindrical mapping, leave marks there, hence the clearing.
  for (Vertex *v = *FirstVertex(); v; v = v->Next) v->Work = 0;
  FindVRange(nullptr, min, max);
  for (int i = 0; i < MappingPolygonCount; ++i)
    for (PolygonBead *b = MappingPolygons[i]->FirstBead; b; b = b->Next) {
      if (b->Vertex->Work) continue;
      b->Vertex->Work = 1;
      FindVRange(b->Vertex->Coordinate, min, max);
    }
}

void MappingCentre(double point[3]) {
  double min[3], max[3];
  MappingBounds(min, max);
  // The middle of the bounds, not the average of the vertices: X values 0, 0 and 10 give 5.
  for (int axis = 0; axis < 3; ++axis) point[axis] = (min[axis] + max[axis]) / 2;
}

void FinishPositionedMapping() {
  Free(MappingPolygons);
  MappingPolygons = nullptr;
  MappingPolygonCount = 0;
  ApplyingTexture = 0;
  DirtyTextureGizmo();
  DirtyModelWindows();
}

void CancelPositionedMapping() {
  // The undo copy replaces the polygons: the list must not reach them.
  MappingPolygonCount = 0;
  // With the count at 0, an apply or bounds call made during Undo visits no polygon. The array
  // itself is still released by the finish step.
  Undo();
  FinishPositionedMapping();
}

// ---- Cylindrical ------------------------------------------------------------------
void StartCylindricalMapping() {
  if (!SomePolygonsSelected()) return;
  TextureOn = 1;
  ApplyingTexture = 1;
  LeftClickFunc = DummyClickFunc;
  RightClickFunc = ModeMenu;
  KeyCheckFunc = CylinderKeyCheck;
  StatusList = ModeStatus;
  AppChangeCallback = ApplyCylindricalTexture;
  GenerateToolBar(CylinderControls, ModeButtons);
  CopyCurrentObject();
  // The frame must exist before the first apply. Changing repeat or stretch later reuses it, so
  // the axis stays put.
  SetCylinderFrame();
  ApplyCylindricalTexture();
  DisableBadStuff();
  DisableGridGizmo();
  DirtyModelWindows();
  if (CurrentWindow) DirtyCurrentWindow();
}

void SetCylinderFrame() {
  CylinderFrame(FirstSelectedPolygon(), MatrixInverse(ObjectView(0)->gridMatrix), cylinderFrame);
}

// Recomputes u and v from the vertex positions each time, so repeated calls do not pile up the
// seam shift.
void ApplyCylindricalTexture() {
  ApplyCylindricalMapping(FirstSelectedPolygon(), cylinderFrame, OneGridSquare(), CylinderRepeat,
                          CylinderStretch, *CurrentTexture(), *CurrentMaterial());
}

int CylinderKeyCheck(View *, int key) {
  // Escape counts as Cancel here.
  if (key == 27) key = CancelCode;
  if (key == '?') {
    OpenManual("R_TextureGizmo");
  } else if (key == 32) {
    EndMode();
  } else if (key == CancelCode) {
    Undo();
    EndMode();
  }
  return 1;
}

char *CylinderRepeatText() { return repeatText; }
char *CylinderStretchText() { return stretchText; }
void CylinderRepeatEntered() { TakeNumber(repeatText, &CylinderRepeat); }
void CylinderStretchEntered() { TakeNumber(stretchText, &CylinderStretch); }

// ---- Environment map ----------------------------------------------------------------
void ApplyEnvironmentMap() {
  if (!SomePolygonsSelected()) return;
  CopyCurrentObject();
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) {
    p->TextureMaterial = *CurrentMaterial();
    p->Texture = *CurrentTexture();
    // Only this bit, the texture and the material change; the beads keep their coordinates. Planar
    // and cubic mapping clear the bit again.
    p->Flags |= 1;
  }
  WorkSaved = 0;
  TextureOn = 1;
  DirtyModelWindows();
}
