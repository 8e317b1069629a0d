/*
 * Runs the texture gizmo: a window with a scrolling palette of the loaded textures, two preview
 * balls, edit buttons and a menu bar. The textures form a linked list, and a texture's place in it
 * is its cell number in the shared grid. A palette click ends in ChangeTextureSelection, which
 * updates the highlight and the balls and then tells a running mapping. While the gizmo is
 * disabled, menu entries and edit buttons are refused, but palette clicks still work.
 */
#include "materials/TextureGizmo.h"

#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "materials/ListNeighbours.h"
#include "materials/MaterialEditor.h"
#include "materials/MaterialPalette.h"
#include "materials/PaletteGridDrawing.h"
#include "materials/TextureCommands.h"
#include "store/TextureDefinition.h"
#include "store/TextureFile.h"
#include "materials/TextureMapping.h"
#include "materials/TextureModes.h"
#include "materials/TextureAdjust.h"
#include "materials/ThreePointProjection.h"
#include "toolkit/Allocator.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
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
#include "store/Storage.h"
#include "tools/PolygonCreation.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "materials/BoardDefinitions.h"

Window *TextureGizmo = nullptr;

// Filled in by CloseTextureGizmo, so that the next opening returns to the same place; the flag
// tells whether they hold anything yet.
int TextureGizmoOpened = 0, TextureX = 0, TextureY = 0, TextureW = 0, TextureH = 0;

namespace {

// One grid serves drawing, clicks and moves by key. Its Current field is a scratch index, set
// before the palette functions are asked about a cell.
PaletteGrid grid = {100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
int disabled = 0;
Gooey *editGadgets[4];
char title[4200];

const int MaterialBallX = 343, TextureBallX = 461, BallY = 53;

int Dimmed() { return disabled || !*CurrentTexture() ? MenuDimmed : 0; }
// Without a texture the entry is dimmed and no tick is worked out. Callers likewise test the
// current texture before reading a flag from it.
int TickOf(int flag) {
  if (!*CurrentTexture()) return MenuDimmed | MenuHasTick;
  return (disabled ? MenuDimmed : 0) | ToolDispatch.SimpleMenuCheck(flag);
}
int LoadOnNewCheck() { return Dimmed() | ToolDispatch.SimpleMenuCheck(LoadTexturesOnNew); }
int FastCheck() { return TickOf(*CurrentTexture() && (*CurrentTexture())->Fast); }
int ClampXCheck() { return TickOf(*CurrentTexture() && (*CurrentTexture())->ClampX); }
int ClampYCheck() { return TickOf(*CurrentTexture() && (*CurrentTexture())->ClampY); }

// Menu ids index the tables: 344 to 351 are the minification choices and 352 to 356 the
// magnification ones. So 346 gives min[2] = 544 and 356 gives mag[4] = 576; ids outside 344 to 356
// would read beyond the arrays.
float FilterOf(int id) {
  static const float min[8] = {0, 272, 544, 560, 289, 290, 291, 292};
  static const float mag[5] = {0, 272, 544, 560, 576};
  return id <= 351 ? min[id - 344] : mag[id - 352];
}
int FilterCheck(int id) {
  Texture *t = *CurrentTexture();
  int ticked = t && (id <= 351 ? t->MinFilter : t->MagFilter) == FilterOf(id);
  return Dimmed() | ToolDispatch.SimpleMenuCheck(ticked);
}
// A menu check takes no argument, so each filter entry gets its own instance with the id built in.
template <int Id>
int FilterCheckOf() {
  return FilterCheck(Id);
}

const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine;
// The third column holds the ids that HandleTextureMenu switches on, so an id changed here must be
// changed there too.
MenuEntry FileMenu[] = {{"File", T, 0, 0, nullptr, nullptr},
                        {"Load texture", I, 326, 0, nullptr, nullptr},
                        {"Replace current texture", S, 327, 0, nullptr, Dimmed},
                        {"Load palette", I, 328, 0, nullptr, nullptr},
                        {"Save palette", S, 329, 0, nullptr, Dimmed},
                        {"Save as default palette", I, 330, 0, nullptr, Dimmed},
                        {"Load default palette on new", S, 331, 0, nullptr, LoadOnNewCheck},
                        {"Delete selected texture", I, 332, 0, nullptr, Dimmed},
                        {"Delete unused textures", I, 333, 0, nullptr, Dimmed},
                        {"Delete all textures", L, 334, 0, nullptr, Dimmed}};
MenuEntry ApplyMenu[] = {{"Apply", T, 0, 0, nullptr, nullptr},
                         {"Painting", I, 335, 0, nullptr, Dimmed},
                         {"Planar", I, 336, 0, nullptr, Dimmed},
                         {"3 point projection", I, 339, 0, nullptr, Dimmed},
                         {"Cubic", I, 337, 0, nullptr, Dimmed},
                         {"Cylindrical", S, 338, 0, nullptr, Dimmed},
                         {"Environment map", I, 340, 0, nullptr, Dimmed},
                         {"Apply to Qstrip", I, 341, 0, nullptr, Dimmed},
                         {"Apply manually", L, 342, 0, nullptr, Dimmed}};
MenuEntry FindMenu[] = {{"Find", T, 0, 0, nullptr, nullptr},
                        {"Selected polygon's texture", L, 343, 0, nullptr, Dimmed}};
MenuEntry MinMenu[] = {{"Minification filter", T, 0, 0, nullptr, nullptr},
                       {"Default", I, 344, 0, nullptr, FilterCheckOf<344>},
                       {"Point", I, 345, 0, nullptr, FilterCheckOf<345>},
                       {"Bilinear", I, 346, 0, nullptr, FilterCheckOf<346>},
                       {"Bicubic", I, 347, 0, nullptr, FilterCheckOf<347>},
                       {"Mipmap point", I, 348, 0, nullptr, FilterCheckOf<348>},
                       {"Mipmap linear", I, 349, 0, nullptr, FilterCheckOf<349>},
                       {"Mipmap bilinear", I, 350, 0, nullptr, FilterCheckOf<350>},
                       {"Mipmap trilinear", L, 351, 0, nullptr, FilterCheckOf<351>}};
MenuEntry MagMenu[] = {{"Magnification filter", T, 0, 0, nullptr, nullptr},
                       {"Default", I, 352, 0, nullptr, FilterCheckOf<352>},
                       {"Point", I, 353, 0, nullptr, FilterCheckOf<353>},
                       {"Bilinear", I, 354, 0, nullptr, FilterCheckOf<354>},
                       {"Bicubic", I, 355, 0, nullptr, FilterCheckOf<355>},
                       {"Sharpen", L, 356, 0, nullptr, FilterCheckOf<356>}};
MenuEntry AttributesMenu[] = {{"Attributes", T, 0, 0, nullptr, nullptr},
                              {"Minification filter", I, 0, 0, MinMenu, Dimmed},
                              {"Magnification filter", I, 0, 0, MagMenu, Dimmed},
                              {"Low colour accuracy (faster)", I, 357, 0, nullptr, FastCheck},
                              {"Clamp X", I, 358, 0, nullptr, ClampXCheck},
                              {"Clamp Y", L, 359, 0, nullptr, ClampYCheck}};
MenuEntry HelpMenu[] = {{"Help", T, 0, 0, nullptr, nullptr},
                        {"Read manual", L, 122, '?', nullptr, nullptr}};
MenuEntry *const GizmoBar[] = {FileMenu, ApplyMenu, FindMenu, AttributesMenu, HelpMenu, nullptr};

int CountTextures() {
  int n = 0;
  for (Texture *t = *FirstTexture(); t; t = t->Next) ++n;
  return n;
}

void SetTextureGizmoTitle(Texture *t) {
  if (!TextureGizmo) return;
  if (t) {
    snprintf(title, sizeof title, "%s  (%d x %d x %d)", t->File ? t->File : "", t->Width, t->Height,
             t->Components);
  } else {
    snprintf(title, sizeof title, " Texture gizmo");
  }
  // This runs on each palette draw, so an unchanged title is left alone. The window owns its title
  // string, which is freed and replaced by a copy because the buffer is reused.
  if (TextureGizmo->title && strcmp(TextureGizmo->title, title) == 0) return;
  Free(TextureGizmo->title);
  TextureGizmo->title = CopyOfString(title);
  PushToWindow(TextureGizmo);
  wintitle(title);
  PopWindow();
}

// ---- Palette ---------------------------------------------------------------------
void DrawTextureSwatch(Texture *t) {
  // The palette functions below work on grid.Current, so it must be set first. No position from
  // PaletteXYCalc means nothing to draw.
  grid.Current = TexturePosition(t);
  int x, y;
  if (!PaletteXYCalc(&grid, &x, &y)) return;
  DrawPaletteHighlight(&grid, t == *CurrentTexture());
  BindTexture(t);
  cpack(0xffffff);
  static const int corner[4][2] = {{3, 3}, {97, 3}, {97, 97}, {3, 97}};
  bgnpolygon();
  for (int k = 0; k < 4; ++k) {
    t2f(TextureSquare[k]);
    int32_t v[2] = {x + corner[k][0], y + corner[k][1]};
    v2i(v);
  }
  endpolygon();
  // Unbound so that what is drawn next, such as another cell's highlight, is not textured.
  BindTexture(nullptr);
}

void DrawTexturePalette(int x, int y, int width, int height, int, int yOffset) {
  // The scroll window hands over its area and offset. They are kept in grid because clicks and
  // single swatch redraws need them later.
  grid.X = x;
  grid.Y = y;
  grid.Width = width;
  grid.Height = height;
  grid.ScrollOffset = yOffset;
  SetTextureGizmoTitle(*CurrentTexture());
  StartPaletteDraw(&grid);
  int index = 0;
  for (Texture *t = *FirstTexture(); t; t = t->Next, ++index) DrawTextureSwatch(t);
  // After the loop, index equals the number of textures, which is the first empty cell, so
  // blanking starts there.
  grid.Current = index;
  BlankToEndOfPalette(&grid);
  EndPaletteDraw();
}

void ConfigureTexturePalette(Gooey *node) {
  grid.ItemCount = CountTextures();
  grid.Scroll = node;
  grid.Width = CurrentWindow->width;
  // Must match the height given to AddScrollWindow in OpenTextureGizmo, which is also 175 less
  // than the window's.
  grid.Height = CurrentWindow->height - 175;
  ConfigurePalette(&grid);
}

void RedrawTextureSwatch(Texture *t) {
  if (!TextureGizmo || !t) return;
  PushToWindow(TextureGizmo);
  // Draws one cell straight into the visible buffer, so the rest of the palette need not be
  // repainted.
  FrontBuffer(1);
  StartPaletteDraw(&grid);
  DrawTextureSwatch(t);
  EndPaletteDraw();
  FrontBuffer(0);
  PopWindow();
}

// ---- Swatches ----------------------------------------------------------------------
void DrawMaterialBall() {
  BindMaterial(*CurrentMaterial());
  Sweetie(MaterialBallX, BallY, 45, 5);
  lmbind(MATERIAL, 0);
}

void DrawTextureBall() {
  Texture *t = *CurrentTexture();
  if (!t) return;
  static const float sPlane[4] = {1, 0, 0, 0}, tPlane[4] = {0, 1, 0, 0};
  // Texture coordinates are generated from position: s is x and t is y. The texture matrix then
  // turns x into (x + 1) / 2, so -1, 0 and 1 become 0, 0.5 and 1, and the same holds for y.
  texgen(TX_S, TG_LINEAR, sPlane);
  texgen(TX_T, TG_LINEAR, tPlane);
  texgen(TX_S, TG_ON, nullptr);
  texgen(TX_T, TG_ON, nullptr);
  mmode(MTEXTURE);
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  loadmatrix(identity);
  scale(0.5f, 0.5f, 1);
  translate(1, 1, 0);
  mmode(MVIEWING);
  BindMaterial(*CurrentMaterial());
  BindTexture(t);
  Sweetie(TextureBallX, BallY, 45, 5);
  // Generation, binding and texture matrix are put back, otherwise later textured drawing such as
  // the palette would inherit them.
  texgen(TX_S, TG_OFF, nullptr);
  texgen(TX_T, TG_OFF, nullptr);
  BindTexture(nullptr);
  lmbind(MATERIAL, 0);
  mmode(MTEXTURE);
  loadmatrix(identity);
  mmode(MVIEWING);
}

void DrawTextureGizmoSwatches(Gooey *) {
  SetLighting();
  DrawMaterialBall();
  DrawTextureBall();
}

// 0 is the material ball and 1 the texture ball; set by the press for SwatchPhase to read.
int pressedBall = -1;

int SwatchPhase(int phase) {
  FrontBuffer(1);
  SetLighting();
  // Phase 0 draws the pressed ball under dimmed light and other phases draw it normally.
  // NormalLight restores the light in both cases.
  if (phase == 0) DimLight();
  if (pressedBall == 0) {
    DrawMaterialBall();
  } else {
    DrawTextureBall();
  }
  NormalLight();
  FrontBuffer(0);
  return 0;
}

int ClickTextureGizmoSwatch(Gooey *) {
  if (MouseInCircle(MaterialBallX, BallY, 45)) {
    pressedBall = 0;
  } else if (MouseInCircle(TextureBallX, BallY, 45)) {
    pressedBall = 1;
  } else {
    return 0;
  }
  // A double click on either ball opens the material palette.
  if (DoDoubleClick(SwatchPhase)) OpenMaterialPalette();
  return 1;
}

// Makes the four edit gadgets usable exactly while the gizmo is enabled.
void UpdateTextureEditGadgets(Gooey *) {
  // Slots without a gadget are null and skipped.
  for (Gooey *g : editGadgets)
    if (g) g->active = !disabled;
}

// ---- Events ------------------------------------------------------------------------
void TextureLeftClick() {
  int index = 0;
  for (Texture *t = *FirstTexture(); t; t = t->Next, ++index) {
    // Cells are tested in list order until one contains the mouse. A click on blank space changes
    // nothing.
    grid.Current = index;
    if (!MouseOnPaletteEntry(&grid)) continue;
    SetTextureGizmoTitle(t);
    ChangeTextureSelection(t);
    return;
  }
}

void CheckTextureGizmo(int device, short value) {
  // Releases arrive with value 0 and are ignored.
  if (device == LEFTMOUSE && value) {
    TextureLeftClick();
  } else if (device == KEYBD && value) {
    TextureGizmoKey(value);
  }
}

void CloseTextureGizmo() {
  TextureGizmoOpened = 1;
  TextureX = CurrentWindow->originX;
  TextureY = CurrentWindow->originY;
  TextureW = CurrentWindow->width;
  TextureH = CurrentWindow->height;
  // Once this is null, the redraw functions here return early. The scroll and gadget pointers
  // belonged to the closed window, so they go too.
  TextureGizmo = nullptr;
  grid.Scroll = nullptr;
  memset(editGadgets, 0, sizeof editGadgets);
  MaskTextureSelections = 0;
}

void MoveTexture(int n, int left) {
  Texture *t = *CurrentTexture();
  if (!t) return;
  // The callback redraws each neighbour it is given. The moved texture comes last, once its place
  // is settled, because DrawTextureSwatch finds the cell by walking the list.
  MoveAlongList(t, n, left, FirstTexture(), [](Texture *neighbour) {
    WorkSaved = 0;
    RedrawTextureSwatch(neighbour);
  });
  RedrawTextureSwatch(t);
}

void TextureAttributeChanged(Texture *t) {
  // The texture is defined again so that the changed filter or flag takes effect when it is drawn.
  DefineTexture(t);
  DirtyModelWindows();
  DirtyTextureGizmo();
  WorkSaved = 0;
}

void SetFilter(float *filter, float value) {
  Texture *t = *CurrentTexture();
  // Choosing the filter that is already set does not mark the work as unsaved.
  if (!t || *filter == value) return;
  *filter = value;
  TextureAttributeChanged(t);
}

void Toggle(int *flag) {
  Texture *t = *CurrentTexture();
  if (!t) return;
  *flag = !*flag;
  TextureAttributeChanged(t);
}

}  // namespace

PaletteGrid *TextureGrid() { return &grid; }

// Counts from 0 in list order; gives -1 for null or for a texture that is not in the list.
int TexturePosition(const Texture *texture) {
  int index = 0;
  for (Texture *t = *FirstTexture(); t; t = t->Next, ++index)
    if (t == texture) return index;
  return -1;
}

int TextureGizmoDisabled() { return disabled; }

void SetTextureGizmoConstraints(int apply) {
  // Sizes step by 100 from a base of 28 by 183: the default 528 by 283 is five steps across and
  // one up. Before a window is opened these are hints for it; winconstraints applies them to one
  // that is already open.
  stepunit(100, 100);
  fudge(28, 183);
  minsize(520, 240);
  if (apply) winconstraints();
}

void OpenTextureGizmo() {
  if (!TextureAvailable) return;
  // There is only one gizmo, so a second request raises the open window.
  if (TextureGizmo) {
    PushToWindow(TextureGizmo);
    winpop();
    PopWindow();
    return;
  }
  if (TextureGizmoOpened) {
    prefposition(TextureX, TextureX + TextureW - 1, TextureY, TextureY + TextureH - 1);
  } else {
    SetTextureGizmoConstraints(0);
    prefsize(528, 283);
  }
  PushWindow();
  TextureGizmo = OpenWindow(" Texture gizmo", FastTexture ? WindowDoubleBuffer : 0, 0, nullptr, nullptr,
                            CheckTextureGizmo, CloseTextureGizmo, 0, MainWindow);
  SetTextureGizmoConstraints(1);
  SetLighting();
  AddBackdrop();
  AddPullDownMenu(GizmoBar, HandleTextureMenu);
  AddScrollWindow(0, 140, TextureGizmo->width, TextureGizmo->height - 175, 14, 0, 0, 1, 100,
                  ConfigureTexturePalette, DrawTexturePalette);
  AddGadget(UpdateTextureEditGadgets, nullptr, 0);
  editGadgets[0] = AddText(8, 112, msg(25), 1);
  static const char *edit[3], *buttons[2];
  edit[0] = msg(172), edit[1] = msg(174), edit[2] = msg(175);
  buttons[0] = msg(179), buttons[1] = msg(178);
  editGadgets[1] = AddButtons(0, 75, 300, ButtonsSmall, 3, edit, EditSelectedPolygons, nullptr, nullptr);
  editGadgets[2] = AddButtons(0, 42, 300, ButtonsSmall, 2, buttons, TextureEditButtons, nullptr, nullptr);
  AddCheckBox(12, 12, 0, 0, 0, msg(3), nullptr, &MaskTextureSelections);
  AddGadget(DrawTextureGizmoSwatches, ClickTextureGizmoSwatch, 0);
  PopWindow();
}

void DisableTextureGizmo() {
  disabled = 1;
  // The repaint brings UpdateTextureEditGadgets into play, which switches the edit gadgets off.
  if (TextureGizmo) DirtyWindow(TextureGizmo);
}

void EnableTextureGizmo() {
  disabled = 0;
  if (TextureGizmo) DirtyWindow(TextureGizmo);
}

void HandleTextureMenu(int id) {
  Texture *t = *CurrentTexture();
  // Entries that need a texture are greyed without one or while disabled.
  if (id >= 327 && id <= 359 && id != 328 && (disabled || !t)) return;
  // The test above makes sure that t is not null for the ids that use it. Loading an image (326),
  // loading a palette (328) and the manual (122) work without a texture.
  switch (id) {
    case 326: LoadTexture(); break;
    case 327: ReplaceTexture(); break;
    case 328: LoadTextureFile(); break;
    case 329: SaveTextureFile(); break;
    case 330: WriteTextureFile(DefaultTextureFileName()); break;
    case 331: LoadTexturesOnNew = !LoadTexturesOnNew; break;
    case 332: DoTextureDelete(); break;
    case 333: DeleteUnusedTextures(); break;
    case 334: DeleteAllTextures(); break;
    case 335: PaintPolygon(); break;
    case 336: StartPositionedMapping(0); break;
    case 337: StartPositionedMapping(1); break;
    case 338: StartCylindricalMapping(); break;
    case 340: ApplyEnvironmentMap(); break;
    case 339: ApplyTexture3Point(); break;
    case 341: ApplyTextureToQstrip(); break;
    case 342: ApplyTextureManually(); break;
    case 343: FindPolygonsTexture(); break;
    case 357: Toggle(&t->Fast); break;
    case 358: Toggle(&t->ClampX); break;
    case 359: Toggle(&t->ClampY); break;
    case 122: OpenManual("R_TextureGizmo"); break;
    default:
      if (id >= 344 && id <= 351) SetFilter(&t->MinFilter, FilterOf(id));
      if (id >= 352 && id <= 356) SetFilter(&t->MagFilter, FilterOf(id));
      break;
  }
}

void ChangeTextureSelection(Texture *texture) {
  Texture *old = *CurrentTexture();
  if (!texture || texture == old) return;
  if (TextureGizmo) {
    PushToWindow(TextureGizmo);
    // Positions come from the list; with no old texture the first one is -1.
    ChangePaletteHighlight(&grid, TexturePosition(old), TexturePosition(texture));
    PopWindow();
  }
  *CurrentTexture() = texture;
  RedrawTextureSweeties();
  if (DirtyOnTextureChange) DirtyModelWindows();
  // Runs last, so that the hook reads the new current texture. With the adjust window open, this
  // is how the polygon being edited receives it.
  TextureAppChange();
}

void ChangeTextureMaterial() {
  RedrawTextureSweeties();
  TextureAppChange();
}

void RedrawTextureSweeties() {
  if (!TextureGizmo) return;
  PushToWindow(TextureGizmo);
  FrontBuffer(1);
  DrawTextureGizmoSwatches(nullptr);
  FrontBuffer(0);
  PopWindow();
}

void FindPolygonsTexture() {
  if (!APolygonIsSelected()) return;
  Polygon *p = FirstSelectedPolygon();
  // Going through ChangeTextureSelection moves the highlight as well; a polygon without a texture
  // leaves the choice alone.
  if (p && p->Texture) ChangeTextureSelection(p->Texture);
}

void MoveTextureLeft(int n) { MoveTexture(n, 1); }
void MoveTextureRight(int n) { MoveTexture(n, 0); }

void EditSelectedPolygons() {
  if (disabled) return;
  // Choices 0, 1 and 2 set the material, the texture or both. Choice 3 is put in by
  // TextureEditButtons and removes the texture.
  int choice = ButtonChoice;
  if (!SomePolygonsSelected()) return;
  Texture *t = *CurrentTexture();
  Material *m = *CurrentMaterial();
  // The undo copy is taken only once something is known to be selected, and before the first
  // change.
  CopyCurrentObject();
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) {
    if (choice == 0 || choice == 2) p->TextureMaterial = m;
    // A polygon without a texture is not given one here.
    if ((choice == 1 || choice == 2) && p->Texture) p->Texture = t;
    if (choice == 3) p->Texture = nullptr;
  }
  WorkSaved = 0;
  DirtyModelWindows();
}

void TextureEditButtons() {
  if (disabled) return;
  if (ButtonChoice == 1) {
    // The second button borrows EditSelectedPolygons through the extra choice 3. The first opens
    // the adjust window, and its 0 says that no undo copy has been taken yet.
    ButtonChoice = 3;
    EditSelectedPolygons();
  } else {
    AdjustSelectedTexture(0);
  }
}

void TextureGizmoKey(int key) {
  switch (key) {
    case '?': OpenManual("R_TextureGizmo"); break;
    // A row is grid.Columns places in the list, so 128 and 129 move the texture by a whole row,
    // 130 and 131 by one cell.
    case 128: MoveTextureLeft(grid.Columns); break;
    case 129: MoveTextureRight(grid.Columns); break;
    case 130: MoveTextureLeft(1); break;
    case 131: MoveTextureRight(1); break;
    default: break;
  }
}
