/*
 * Shows the model's materials as a scrolling grid of lit balls and carries out the palette's
 * commands on them. One shared grid record links the parts: the scroll window's configure callback
 * sets its item count and size, the draw callback its origin and offset, and single-cell repaints
 * and mouse hits then reuse those values. Menu codes and keys meet in MaterialPaletteKey.
 * SelectMaterial changes the current material and brings the highlight, lighting swatches, reset
 * copy and editor into step with it, so selecting should go through it.
 */
#include "materials/MaterialPalette.h"

#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "materials/BoardDefinitions.h"
#include "materials/ListNeighbours.h"
#include "materials/MaterialEditor.h"
#include "store/MaterialFile.h"
#include "materials/PaletteGridDrawing.h"
#include "toolkit/Allocator.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "solids/Spheres.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tools/PolygonCreation.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"

Window *MaterialPalette = nullptr;

// The position and size are stored when the window closes; MaterialPaletteOpened becomes 1 at the
// same moment and so tells that they hold real values.
int MatpalX = 0, MatpalY = 0, MatpalW = 0, MatpalH = 0, MaterialPaletteOpened = 0;

namespace {

PaletteGrid grid = {74, 91, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
// Set by the first copy and not cleared here afterwards; until then PasteMaterial shows a message
// instead of pasting from an unfilled buffer.
int copied = 0;
// Hands the cell found by MaterialPaletteClick to MaterialClickPhase, which receives nothing but a
// phase number.
Material *clicked = nullptr;
// The value that choice 3 of ApplyToSelectedPolygons writes; SetLightGroupButton must set it
// first.
int generatedLightGroup = 0;

uint32_t Background() {
  return CurrentWindow && CurrentWindow->background ? CurrentWindow->background
                                                    : DefaultWindowBackground;
}

int LoadOnNewCheck() { return ToolDispatch.SimpleMenuCheck(LoadMaterialsOnNew); }

const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine;
// The third value of each entry is the code that MaterialPaletteKey switches on, so the two must
// be changed together.
MenuEntry FileMenu[] = {{"File", T, 0, 0, nullptr, nullptr},
                        {"Create new material", S, 144, 144, nullptr, nullptr},
                        {"Load palette", I, 257, 0, nullptr, nullptr},
                        {"Save palette", S, 256, 0, nullptr, nullptr},
                        {"Save as default palette", I, 258, 0, nullptr, nullptr},
                        {"Load default palette on new", S, 259, 0, nullptr, LoadOnNewCheck},
                        {"Delete selected material", I, 260, 0, nullptr, nullptr},
                        {"Delete all unused materials", L, 261, 0, nullptr, nullptr}};
MenuEntry EditMenu[] = {{"Edit", T, 0, 0, nullptr, nullptr},
                        {"Edit material", S, 262, 150, nullptr, nullptr},
                        {"Copy material", I, 156, int16_t(-'C'), nullptr, nullptr},
                        {"Paste material", S, 175, int16_t(-'V'), nullptr, nullptr},
                        {"Undo", L, 179, int16_t(-'Z'), nullptr, nullptr}};
MenuEntry FindMenu[] = {{"Find", T, 0, 0, nullptr, nullptr},
                        {"Selected polygon's material", L, 263, 0, nullptr, nullptr}};
MenuEntry HelpMenu[] = {{"Help", T, 0, 0, nullptr, nullptr},
                        {"Read manual", L, 63, '?', nullptr, nullptr}};
MenuEntry *const PaletteBar[] = {FileMenu, EditMenu, FindMenu, HelpMenu, nullptr};

int CountMaterials() {
  int n = 0;
  for (Material *m = *FirstMaterial(); m; m = m->Next) ++n;
  return n;
}

// ---- Cells ------------------------------------------------------------------------
void DrawMaterialEntry(Material *m) {
  // The grid routines work on the cell numbered by Current, so it has to be set before the
  // position is worked out or the highlight drawn.
  grid.Current = MaterialPosition(m);
  int x, y;
  if (!PaletteXYCalc(&grid, &x, &y)) return;
  DrawPaletteHighlight(&grid, m == *CurrentMaterial());
  BindMaterial(m);
  Sweetie(float(x + 37), float(y + 54), 30, 5);
  // Binding material 0 turns lighting off, so that the plain colours set by cpack take effect for
  // the name strip.
  lmbind(MATERIAL, 0);
  cpack(Background());
  rectfi(x + 3, y + 6, x + 3 + 67, y + 6 + 16);
  const char *name = m->Name ? m->Name : "";
  int w = SmallWidth(name);
  // The strip is 68 pixels wide. A 50-pixel name starts (68 - 50) / 2 = 9 pixels in; a wider one
  // starts at the left edge and is cut off by the mask, so it can't run into the next cell.
  if (w <= 68) {
    SmallText(x + 3 + (68 - w) / 2, y + 9, name, 0xffffff);
  } else {
    PushScrmask(x + 3, y + 6, 68, 17);
    SmallText(x + 3, y + 9, name, 0xffffff);
    PopScrmask();
  }
}

void DrawMaterialPalette(int x, int y, int width, int height, int, int yOffset) {
  // The area and scroll offset are kept in the grid because RedrawCell and the mouse test run
  // later, without these arguments.
  grid.X = x;
  grid.Y = y;
  grid.Width = width;
  grid.Height = height;
  grid.ScrollOffset = yOffset;
  SetLighting();
  StartPaletteDraw(&grid);
  cpack(Background());
  rectfi(x, y, x + width - 1, y + height - 1);
  int index = 0;
  for (Material *m = *FirstMaterial(); m; m = m->Next, ++index) DrawMaterialEntry(m);
  // After the loop index equals the number of materials, which is the first cell without one, so
  // blanking starts there.
  grid.Current = index;
  BlankToEndOfPalette(&grid);
  EndPaletteDraw();
}

void ConfigureMaterialPalette(Gooey *node) {
  grid.ItemCount = CountMaterials();
  grid.Scroll = node;
  grid.Width = CurrentWindow->width;
  // The 175 pixels taken off must match the height given to AddScrollWindow in
  // OpenMaterialPalette.
  grid.Height = CurrentWindow->height - 175;
  ConfigurePalette(&grid);
}

// Repaints one cell straight into the front buffer, so the change shows without redrawing the
// whole window. It does nothing while the palette is closed.
void RedrawCell(Material *m) {
  if (!MaterialPalette || !m) return;
  PushToWindow(MaterialPalette);
  FrontBuffer(1);
  SetLighting();
  StartPaletteDraw(&grid);
  DrawMaterialEntry(m);
  EndPaletteDraw();
  FrontBuffer(0);
  PopWindow();
}

// ---- Lighting swatches ------------------------------------------------------------
const int SwatchX[3] = {372, 464, 556};

void DrawLightingSwatch(int value) {
  Material *m = *CurrentMaterial();
  if (!m) return;
  if (value == 0) {
    backface(FALSE);
    lmbind(MATERIAL, 0);
    // The mask keeps the three colour bytes and drops the top one, alpha.
    cpack(unsigned(m->Pack) & 0xffffff);
    circfi(SwatchX[0], 52, 36);
    return;
  }
  backface(TRUE);
  BindMaterial(m);
  DrawSphere(float(SwatchX[value]), 52, 0, 36, value == 1 ? 9 : 8, value == 1 ? 2 : 5);
  lmbind(MATERIAL, 0);
  // Culling was forced on for the ball, so the program's own setting is put back.
  backface(Backface ? TRUE : FALSE);
}

// Outlines the swatch of CurrentLighting: value 1 gives x from 422 to 505, around the centre at
// 464. To move the frame, erase it with the background colour before CurrentLighting changes, or
// the old frame can no longer be found.
void FrameLighting(uint32_t colour) {
  cpack(colour);
  recti(92 * CurrentLighting + 330, 10, 92 * CurrentLighting + 330 + 83, 10 + 83);
}

void DrawLightingChoices(Gooey *) {
  SetLighting();
  for (int v = 0; v < 3; ++v) DrawLightingSwatch(v);
  FrameLighting(0xffffff);
}

int CheckLightingGadget(Gooey *) { return CheckLighting(); }

void RedrawLightingChoices() {
  if (!MaterialPalette) return;
  PushToWindow(MaterialPalette);
  FrontBuffer(1);
  DrawLightingChoices(nullptr);
  FrontBuffer(0);
  PopWindow();
}

// ---- Clicking ---------------------------------------------------------------------
int MaterialClickPhase(int phase) {
  // Phase 0 paints the cell dimmed as feedback, selects the material and returns whether the
  // current material changed. Any other phase repaints the current cell in normal light and
  // returns 0.
  if (!clicked) return 0;
  if (phase == 0) {
    FrontBuffer(1);
    SetLighting();
    DimLight();
    StartPaletteDraw(&grid);
    DrawMaterialEntry(clicked);
    EndPaletteDraw();
    NormalLight();
    FrontBuffer(0);
    Material *before = *CurrentMaterial();
    SelectMaterial(clicked);
    return before != *CurrentMaterial();
  }
  RedrawCell(*CurrentMaterial());
  return 0;
}

void MaterialPaletteClick() {
  clicked = nullptr;
  int index = 0;
  for (Material *m = *FirstMaterial(); m; m = m->Next, ++index) {
    grid.Current = index;
    if (MouseOnPaletteEntry(&grid)) {
      clicked = m;
      break;
    }
  }
  // A click on an empty cell or outside the grid keeps the current material.
  if (!clicked) return;
  if (DoDoubleClick(MaterialClickPhase)) OpenMaterialEditor();
}

void CheckMaterialPalette(int device, short value) {
  if (device == LEFTMOUSE && value) {
    MaterialPaletteClick();
  } else if (device == KEYBD && value) {
    MaterialPaletteKey(value);
  }
}

void FreeMaterialPalette() {
  // Reads CurrentWindow, so the closing palette must still be the current window here.
  MatpalX = CurrentWindow->originX;
  MatpalY = CurrentWindow->originY;
  MatpalW = CurrentWindow->width;
  MatpalH = CurrentWindow->height;
  MaterialPaletteOpened = 1;
  // The redraw functions test this pointer, and ConfigurePalette tests grid.Scroll, so clearing
  // both stops them from using the closed window.
  MaterialPalette = nullptr;
  grid.Scroll = nullptr;
  MaskPolygonSelections = 0;
}

// ---- Commands ---------------------------------------------------------------------
void PaletteFileChosen(int mode, const char *folder, const char *name) {
  MaterialFileChosen(mode, folder, name);
  // Only mode 0 goes on to redefine the materials and refresh the editor and windows.
  if (mode != 0) return;
  RedefineMaterials();
  if (MaterialEditor) GetMaterialProps();
  DirtyAllWindows();
}

void LoadMaterialFile() {
  DoFileSelector(SelectorOpen, FilePath, "", MaterialExtension, PaletteFileChosen, MainWindow);
}

void SaveMaterialFile() {
  DoFileSelector(SelectorSave, FilePath, "", MaterialExtension, PaletteFileChosen, MainWindow);
}

void CreateNewMaterial() {
  Material *m = NewMaterial();
  AddMaterial(m);
  RenameMaterial(m, "New");
  // The material must already be in the list: position 5 gives index 69, while a material not
  // found would give 64 - 1 = 63.
  m->GLIndex = 64 + MaterialPosition(m);
  DefineMaterial(m);
  WorkSaved = 0;
  *CurrentMaterial() = nullptr;
  // With no current material set, SelectMaterial redefines all materials instead of just moving
  // the highlight.
  SelectMaterial(m);
  if (MaterialPalette) DirtyWindow(MaterialPalette);
}

// The scan's callback takes only a polygon, so the material sought and the result travel through
// these two variables.
Material *usedMaterial = nullptr;
int materialInUse = 0;

void FindMaterialUse(Polygon *p) {
  if (p->NormalMaterial == usedMaterial || (p->Texture && p->TextureMaterial == usedMaterial))
    materialInUse = 1;
}

void DeleteCurrentMaterial() {
  Material *m = *CurrentMaterial();
  if (!m) return;
  int used = 0;
  Object *current = *CurrentObject();
  for (Object *o = *FirstObject(); o; o = o->Next) {
    CurrentFile->CurrentObject = o;
    int here = 0;
    // One hit is enough for an object, but the outer loop goes on so that every object using the
    // material is printed.
    for (Polygon *p = o->FirstPolygon; p && !here; p = p->Next)
      here = p->NormalMaterial == m || (p->Texture && p->TextureMaterial == m);
    if (here) {
      printf("Material used in object: %s\n", o->Name ? o->Name : "");
      used = 1;
    }
  }
  // The loop moved the file's current object along, so it is put back before anything else runs.
  CurrentFile->CurrentObject = current;
  // Polygons outside the objects' lists (undo copies, the scene) count too.
  usedMaterial = m;
  materialInUse = 0;
  ScanEverySinglePolygonEver(FindMaterialUse);
  if (used || materialInUse) {
    TellUserS("That material is in use in the database and cannot be deleted!\n");
  } else if (!m->Prev && !m->Next) {
    TellUserS("You must have at least one material in a database!");
  } else {
    DeleteMaterial(m);
    WorkSaved = 0;
    // Taken again after the delete, so that a later undo doesn't write values stored before it
    // into another material.
    StoreMaterialForReset();
    if (MaterialEditor) {
      GetMaterialProps();
      StoreMaterialForUndo();
      DirtyWindow(MaterialEditor);
    }
    if (MaterialPalette) DirtyWindow(MaterialPalette);
    DirtyModelWindows();
  }
}

void PasteMaterial() {
  Material *m = *CurrentMaterial();
  if (!copied) {
    TellUser(40);
    return;
  }
  if (!m) return;
  // The old values must be saved before the paste overwrites them, since UndoPaletteChange takes
  // them from this copy. The paste changes the material in place, so polygons pointing to it take
  // on the new look.
  CopyMaterial(MaterialResetCopy(), m);
  CopyMaterial(m, MaterialCopyBuffer());
  DefineMaterial(m);
  WorkSaved = 0;
  if (MaterialEditor) GetMaterialProps();
  DirtyAllWindows();
  RedrawMaterialEntry(m);
}

void UndoPaletteChange() {
  Material *m = *CurrentMaterial();
  if (!m) return;
  Material temporary;
  // Zeroed so that CopyMaterial finds a null Name in the temporary rather than stack garbage.
  memset(&temporary, 0, sizeof temporary);
  CopyMaterial(&temporary, m);
  CopyMaterial(m, MaterialResetCopy());
  CopyMaterial(MaterialResetCopy(), &temporary);
  // The temporary's name is heap memory and would leak when the function returns.
  Free(temporary.Name);
  DefineMaterial(m);
  *CurrentMaterial() = nullptr;
  // SelectMaterial returns at once for the material that is already current; clearing the pointer
  // first makes it do its full refresh.
  SelectMaterial(m);
  RedrawMaterialEntry(m);
  DirtyAllWindows();
}

void FindSelectedPolygonsMaterial() {
  if (!APolygonIsSelected()) return;
  Polygon *p = FirstSelectedPolygon();
  if (!p) return;
  // Picks the material the polygon is being shown with: the texture one counts only if the polygon
  // has a texture and textures are switched on.
  SelectMaterial(p->Texture && TextureOn ? p->TextureMaterial : p->NormalMaterial);
}

void MoveMaterial(int n, int left) {
  Material *m = *CurrentMaterial();
  if (!m) return;
  MoveAlongList(m, n, left, FirstMaterial(), [](Material *neighbour) {
    // WorkSaved is cleared in the callback, so a move that meets no neighbour doesn't mark the
    // model as changed.
    WorkSaved = 0;
    RedrawMaterialEntry(neighbour);
  });
  RedrawMaterialEntry(m);
}

}  // namespace

PaletteGrid *MaterialGrid() { return &grid; }

int MaterialPosition(const Material *material) {
  int index = 0;
  for (Material *m = *FirstMaterial(); m; m = m->Next, ++index)
    if (m == material) return index;
  // Also the result for a null material or an empty list.
  return -1;
}

void SetMaterialPaletteConstraints(int apply) {
  // Resizing goes in whole cells: eight columns make 8 * 74 + 28 = 620 pixels, and one row makes
  // 91 + 183 = 274. With apply 0 the limits wait for the next window opened; winconstraints puts
  // them on the current one.
  stepunit(74, 91);
  fudge(28, 183);
  minsize(612, 231);
  if (apply) winconstraints();
}

void OpenMaterialPalette() {
  if (MaterialPalette) {
    PushToWindow(MaterialPalette);
    winpop();
    PopWindow();
    return;
  }
  if (MaterialPaletteOpened) {
    prefposition(MatpalX, MatpalX + MatpalW - 1, MatpalY, MatpalY + MatpalH - 1);
  } else {
    SetMaterialPaletteConstraints(0);
    prefsize(612, 274);
  }
  // Comes before StoreMaterialForReset below, which needs the reset copy to exist.
  InitMaterials();
  PushWindow();
  MaterialPalette = OpenWindow(" Material palette ", LoadsOfColours ? WindowDoubleBuffer : 0, 0,
                               nullptr, nullptr, CheckMaterialPalette, FreeMaterialPalette, 0,
                               MainWindow);
  SetMaterialPaletteConstraints(1);
  AddBackdrop();
  AddPullDownMenu(PaletteBar, MaterialPaletteKey);
  AddScrollWindow(0, 140, MaterialPalette->width, MaterialPalette->height - 175, 14, 0, 0, 1, 91,
                  ConfigureMaterialPalette, DrawMaterialPalette);
  AddText(8, 112, msg(25), 1);
  // Static, so the arrays outlive this function along with the buttons made from them.
  static const char *apply[3], *light[2];
  apply[0] = msg(172), apply[1] = msg(173), apply[2] = msg(175);
  light[0] = msg(176), light[1] = msg(177);
  AddButtons(0, 75, 326, ButtonsSmall, 3, apply, ApplyToSelectedPolygons, nullptr, nullptr);
  AddButtons(0, 42, 326, ButtonsSmall, 2, light, SetLightGroupButton, nullptr, nullptr);
  AddCheckBox(0, 12, 326, 0, 0, msg(3), nullptr, &MaskPolygonSelections);
  AddText(334, 112, msg(180), 1);
  AddGadget(DrawLightingChoices, CheckLightingGadget, 0);
  if (*CurrentMaterial()) StoreMaterialForReset();
  PopWindow();
}

// Makes a material current; null or the present one is ignored. If there was a current material,
// only two highlights and the lighting swatches are repainted; if not, all materials are redefined
// and the whole palette redrawn. The reset copy is then taken from the new material, so undo
// doesn't reach back to the one before.
void SelectMaterial(Material *material) {
  Material *old = *CurrentMaterial();
  if (!material || material == old) return;
  *CurrentMaterial() = material;
  if (old) {
    if (MaterialPalette) {
      PushToWindow(MaterialPalette);
      ChangePaletteHighlight(&grid, MaterialPosition(old), MaterialPosition(material));
      PopWindow();
      RedrawLightingChoices();
    }
  } else {
    RedefineMaterials();
    if (MaterialPalette) DirtyWindow(MaterialPalette);
  }
  StoreMaterialForReset();
  if (MaterialEditor) {
    GetMaterialProps();
    StoreMaterialForUndo();
    DirtyWindow(MaterialEditor);
  }
  if (DirtyOnMaterialChange) DirtyModelWindows();
  DirtyOtherMatThings();
}

void RedrawMaterialEntry(Material *material) {
  if (!MaterialPalette || !material) return;
  RedrawCell(material);
  if (material == *CurrentMaterial()) RedrawLightingChoices();
}

void RedrawCurrentSweetie() { RedrawMaterialEntry(*CurrentMaterial()); }

void MoveMaterialLeft(int n) { MoveMaterial(n, 1); }
void MoveMaterialRight(int n) { MoveMaterial(n, 0); }

void DeleteUnusedMaterials() {
  FlagUsedMaterials();
  int any = 0;
  for (Material *m = *FirstMaterial(); m;) {
    // Read before the delete, after which m can no longer be followed.
    Material *next = m->Next;
    if (!m->Used) {
      DeleteMaterial(m);
      any = 1;
    }
    m = next;
  }
  if (!any) return;
  WorkSaved = 0;
  // New polygons need a material: an emptied list gets the new model's four.
  if (!*FirstMaterial()) MakeDefaultMaterials();
  RedefineMaterials();
  StoreMaterialForReset();
  if (MaterialEditor) {
    GetMaterialProps();
    StoreMaterialForUndo();
  }
  DirtyAllWindows();
}

void MaterialPaletteKey(int code) {
  Material *m = *CurrentMaterial();
  switch (code) {
    case 144: CreateNewMaterial(); break;
    case 257: LoadMaterialFile(); break;
    case 256: SaveMaterialFile(); break;
    case 258: WriteMaterialFile(DefaultMaterialFileName()); break;
    case 259: LoadMaterialsOnNew = !LoadMaterialsOnNew; break;
    case 260: DeleteCurrentMaterial(); break;
    case 261: DeleteUnusedMaterials(); break;
    case 262: OpenMaterialEditor(); break;
    case 156:
      if (m) {
        CopyMaterial(MaterialCopyBuffer(), m);
        copied = 1;
      }
      break;
    case 175: PasteMaterial(); break;
    case 179: UndoPaletteChange(); break;
    case 263: FindSelectedPolygonsMaterial(); break;
    case 130: MoveMaterialLeft(1); break;
    case 131: MoveMaterialRight(1); break;
    // Moving by the column count shifts the material one row and keeps its column: with 8 columns,
    // 8 places along the list.
    case 128: MoveMaterialLeft(grid.Columns); break;
    case 129: MoveMaterialRight(grid.Columns); break;
    case 63: OpenManual("R_MaterialPalette"); break;
    default: break;
  }
}

void ApplyToSelectedPolygons() {
  int choice = ButtonChoice;
  if (!SomePolygonsSelected()) return;
  // The copy is made before the loop, while the polygons still have their old values.
  CopyCurrentObject();
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) {
    // Choice 2 passes both this test and the next, so it sets material and lighting together;
    // choice 3 touches only the light group.
    if (choice == 0 || choice == 2) p->NormalMaterial = *CurrentMaterial();
    if (choice == 1 || choice == 2) p->Lighting = static_cast<unsigned char>(CurrentLighting);
    if (choice == 3) p->LightGroup = generatedLightGroup;
  }
  WorkSaved = 0;
  *NormalsOK() = 0;
  DirtyModelWindows();
}

void SetLightGroupButton() {
  // The group is generated once, so all the selected polygons share it; the second button gives 0
  // instead.
  generatedLightGroup = ButtonChoice == 0 ? GenerateLightGroup() : 0;
  // The first button row sends 0 to 2, so 3 can't be mistaken for one of its choices.
  ButtonChoice = 3;
  ApplyToSelectedPolygons();
}

int CheckLighting() {
  int hit = -1;
  for (int v = 0; v < 3 && hit < 0; ++v)
    if (MouseInCircle(SwatchX[v], 52, 36)) hit = v;
  if (hit < 0) return 0;
  FrontBuffer(1);
  // The old frame is erased while CurrentLighting still names it.
  FrameLighting(Background());
  CurrentLighting = hit;
  FrameLighting(0xffffff);
  SetLighting();
  DimLight();
  DrawLightingSwatch(hit);
  // The swatch stays dimmed until this returns, then is drawn again in normal light.
  ButtonReleased(LEFTMOUSE);
  NormalLight();
  DrawLightingSwatch(hit);
  FrontBuffer(0);
  if (DirtyOnLightingChange) DirtyModelWindows();
  DirtyOtherLightThings();
  return 1;
}
