// The material palette, the material editor and the texture gizmo through
// their real windows on the test display.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <set>
#include <string>

#include "ImageFiles.h"
#include "ViewTesting.h"
#include "materials/MaterialEditing.h"
#include "materials/MaterialEditor.h"
#include "materials/MaterialPalette.h"
#include "materials/TextureAdjust.h"
#include "materials/TextureCommands.h"
#include "materials/TextureGizmo.h"
#include "materials/TextureMapping.h"
#include "materials/TextureModes.h"
#include "materials/ThreePointProjection.h"
#include "solids/SphereTool.h"
#include "tools/PositionController.h"
#include "views/GridServices.h"
#include "toolkit/Maths.h"
#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "shell/LastSession.h"
#include "toolkit/ProgramState.h"
#include "shell/Quit.h"
#include "toolkit/Toolkit.h"
#include "store/Accessors.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "store/Selection.h"
#include "tvtest/ScratchDir.h"

namespace {

Window *Named(const char *title) {
  // A window being closed may still be in the list, so it is passed over, as are windows without a
  // title.
  for (Window *w = WindowList; w; w = w->next)
    if (w->title && strcmp(w->title, title) == 0 && !w->closing) return w;
  return nullptr;
}

std::string Notice() {
  // The text of an open message window (its data begins with the text).
  if (!MessageWindow || !MessageWindow->data) return "";
  const char *text = *static_cast<char **>(MessageWindow->data);
  return text ? text : "";
}

void CloseMessages() {
  // Closing takes effect through events, so up to 20 rounds are given to each window. The outer
  // loop goes on while another message is open.
  while (MessageWindow) {
    CloseWindow(MessageWindow);
    for (int i = 0; i < 20 && MessageWindow; ++i) CheckEvents();
  }
}

// Opens the model window with the four default materials and resets the globals that would carry
// over into the next test.
class MaterialWindows : public viewtest::ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    *CurrentTexture() = nullptr;  // the slot outlives the storage of an earlier test
    MakeDefaultMaterials();
    // Starting from saved work lets a test see an edit by WorkSaved turning 0.
    WorkSaved = 1;
  }
  void TearDown() override {
    CloseMessages();
    ModelWindow::TearDown();
    // The windows are gone after the base class has finished, so the pointers to them are cleared
    // only then.
    MaterialPalette = MaterialEditor = TextureGizmo = nullptr;
    MaterialPaletteOpened = MaterialEditorOpened = TextureGizmoOpened = 0;
    MatEditGang = 0;
  }
  // Sends the key as if it were typed over the first viewport, then lets the resulting events run
  // out.
  static void Key(int key) {
    SetWindow(Viewport[0]);
    CheckModelKey(ObjectView(0), key);
    Settle();
  }
  // An empty model with the four default materials.
  static void Fresh() {
    // Storage is emptied first; the level of detail and the defaults are then built in the new,
    // empty model.
    InitialiseStorage();
    FirstLod();
    MakeDefaultMaterials();
    Refresh();
  }
  // Counts from 0 and returns null past the end of the list.
  static Material *MaterialAt(int index) {
    Material *m = *FirstMaterial();
    while (m && index--) m = m->Next;
    return m;
  }
  // Button actions take no argument and read the pressed choice from ButtonChoice, so it is set
  // first.
  static void Button(void (*action)(), int choice) {
    ButtonChoice = choice;
    action();
  }
  // Setting the flag is not enough, because commands walk the chain of selected polygons, which is
  // rebuilt here. Squares selected earlier stay selected, so two calls give a selection of two.
  static Polygon *SelectedSquare(double x) {
    Polygon *p = MakeSquareAt(x, 0);
    p->Selected = 1;
    ConnectSelectedPolygons();
    return p;
  }
  // Plays a whole drag: press, one move, release. The slider is first put at the starting value,
  // and the editor is made the current window because the handlers run outside its events. Ids are
  // ten times the group plus the channel, so 12 is diffuse blue and 22 specular blue, while 40 is
  // shine.
  static void Drag(int id, int from, int to) {
    Gooey *slider = MaterialSlider(id);
    ASSERT_NE(slider, nullptr);
    ConfigureSlider(slider, from, 0);
    PushToWindow(MaterialEditor);
    MaterialSliderPressed(id, from);
    MaterialSliderMoved(id, from, to);
    MaterialSliderReleased(id, to);
    PopWindow();
  }
};

// The distinct colours within a disc of a window as its gadgets draw it.
size_t ShadesInDisc(Window *w, int cx, int cy, int radius) {
  PushToWindow(w);
  VanillaView();
  GooeyDraw(w->gadgets);
  // The gadgets were just drawn and no swap has followed, so a double-buffered window has to be
  // read from its back buffer.
  readsource((w->flags & WindowDoubleBuffer) ? SRC_BACK : SRC_FRONT);
  int side = 2 * radius + 1;
  std::vector<uint32_t> pixels(size_t(side) * side);
  lrectread(short(cx - radius), short(cy - radius), short(cx + radius), short(cy + radius), pixels.data());
  PopWindow();
  std::set<uint32_t> shades;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int dx = x - radius, dy = y - radius;
      // Pixels within two of the rim are left out, so the edge and the background do not add
      // colours. With radius 30 the disc that counts is 28 wide from its centre. The mask drops
      // the top byte, leaving only colour.
      if (dx * dx + dy * dy < (radius - 2) * (radius - 2)) shades.insert(pixels[size_t(y) * side + x] & 0xffffff);
    }
  return shades.size();
}

TEST_F(MaterialWindows, TheEditorsBallAndThePalettesSwatchesAreLit) {
  OpenMaterialPalette();
  OpenMaterialEditor();
  Settle();
  // A ball filled with one flat colour would give a single shade, so the count tells whether
  // lighting was on when it was drawn.
  EXPECT_GT(ShadesInDisc(MaterialEditor, 78, 302, 68), 30u) << "the editor's ball is shaded";
  PaletteGrid *g = MaterialGrid();
  int x, y;
  g->Current = 0;
  PushToWindow(MaterialPalette);
  // The cell position is worked out in the palette's own window, which is why it is pushed first.
  ASSERT_TRUE(PaletteXYCalc(g, &x, &y));
  PopWindow();
  EXPECT_GT(ShadesInDisc(MaterialPalette, x + 37, y + 54, 30), 15u) << "the first swatch is shaded";
  // The lighting choices: faceted (at 464, 52) shows its facets, smooth (at
  // 556, 52) a shaded ball.
  EXPECT_GT(ShadesInDisc(MaterialPalette, 464, 52, 30), 5u) << "the faceted swatch";
  EXPECT_GT(ShadesInDisc(MaterialPalette, 556, 52, 30), 15u) << "the smooth swatch";
}

TEST_F(MaterialWindows, APlainClickOnTheColourBarChoosesTheColourGenerated) {
  OpenMaterialPalette();
  OpenMaterialEditor();
  Settle();
  MixerX = 466, MixerY = 322;  // the mixer's apex: the bar's own colour
  // A negative height means that no point of the bar has been chosen yet, so the click has to set
  // it.
  SpectrumY = -1;
  RedrawWindow(MaterialEditor);
  // A press near the bar's magenta end, released before any drag.
  int height = 20;
  // The function may clamp the height it is given. Here 20 lies inside its range and stays, so the
  // same number serves as mouse position and as expected SpectrumY.
  unsigned chosen = SpectrumColourAt(&height);
  PushToWindow(MaterialEditor);
  MouseX = 436, MouseY = height;
  EXPECT_EQ(CheckGooeyClick(MaterialEditor->gadgets), 1);
  // The click handler is expected to have drawn the colour box at once, so the front buffer is
  // read without waiting for a redraw.
  readsource(SRC_FRONT);
  uint32_t box = 0;
  lrectread(500, 420, 500, 420, &box);
  PopWindow();
  EXPECT_EQ(SpectrumY, height);
  EXPECT_EQ(box & 0xffffff, chosen) << "the colour box shows the clicked colour";
  ButtonChoice = 0;
  GenerateMaterial();
  Material *m = *CurrentMaterial();
  // Red is in the lowest byte, so channel i is shifted down by 8 * i. Diffuse gets three quarters
  // of it: a byte of 255 gives 0.75.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(m->Diffuse[i], 0.75 * ((chosen >> (8 * i)) & 0xff) / 255.0, 1e-4) << "channel " << i;
}

TEST_F(MaterialWindows, KeysAndMenusOpenThePaletteEditorAndGizmo) {
  Key('m');
  ASSERT_NE(Named(" Material palette "), nullptr);
  EXPECT_EQ(MaterialPalette, Named(" Material palette "));
  // Edit > Edit material opens the editor at its size, the palette's child.
  SetWindow(MaterialPalette);
  // The entry is sent as a key code, the same path that the menu uses in the other tests here.
  MaterialPaletteKey(262);
  Settle();
  ASSERT_NE(MaterialEditor, nullptr);
  EXPECT_STREQ(MaterialEditor->title, " Material editor ");
  EXPECT_EQ(MaterialEditor->width, 586);
  EXPECT_EQ(MaterialEditor->height, 450);
  EXPECT_EQ(MaterialEditor->parent, MaterialPalette);
  EXPECT_STREQ(MaterialEditorName(), "Grey");
  Key('e');
  ASSERT_NE(TextureGizmo, nullptr);
  EXPECT_STREQ(TextureGizmo->title, " Texture gizmo");
  // Closing the palette clears its selection mask.
  MaskPolygonSelections = 1;
  // The Gizmos menu's entries open them again, with no message.
  CloseWindow(MaterialPalette);
  CloseWindow(TextureGizmo);
  Settle();
  DealWithPulldown(105);
  DealWithPulldown(104);
  Settle();
  EXPECT_EQ(MessageWindow, nullptr) << Notice();
  // The mask set before the close must be cleared by the palette's closing, and opening the
  // palette again must not bring it back.
  EXPECT_EQ(MaskPolygonSelections, 0);
  EXPECT_NE(MaterialPalette, nullptr);
  EXPECT_NE(TextureGizmo, nullptr);
}

TEST_F(MaterialWindows, StartUpReopensThePaletteAndGizmoAndLoadPaletteAsksForAFile) {
  PaletteOpen = TextureGizmoOpen = 1;
  OpenUserWindows();
  // The flags are read while the windows are opened, and are put back so that later tests do not
  // open them.
  PaletteOpen = TextureGizmoOpen = 0;
  Settle();
  ASSERT_NE(MaterialPalette, nullptr);
  ASSERT_NE(TextureGizmo, nullptr);
  MaterialPaletteKey(257);
  Settle();
  ASSERT_NE(FileSelector, nullptr);
  CloseWindow(FileSelector);
  Settle();
}

TEST_F(MaterialWindows, ASliderDragRecoloursTheViews) {
  Polygon *square = MakeSquareAt(0, 0);
  View *top = TopView();
  std::vector<uint32_t> before = Picture(top);
  OpenMaterialPalette();
  OpenMaterialEditor();
  Settle();
  // The square must use the material being edited, or the drags could not change its picture.
  ASSERT_EQ(*CurrentMaterial(), square->NormalMaterial);
  Drag(10, 50, 100);  // diffuse red right up
  Drag(12, 50, 0);    // diffuse blue off
  std::vector<uint32_t> after = Picture(top);
  size_t changed = 0;
  // Counts differing pixels. The test asks for a clear change of area, not for an exact colour.
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  EXPECT_GT(changed, 500u);
}

TEST_F(MaterialWindows, SlidersEditTheCurrentMaterialLiveAndMarkTheModel) {
  OpenMaterialPalette();
  OpenMaterialEditor();
  Settle();
  Material *m = *CurrentMaterial();
  Drag(1, 50, 80);  // ambient green
  EXPECT_FLOAT_EQ(m->Ambient[1], 0.8f);
  EXPECT_EQ(WorkSaved, 0);
  Drag(40, 50, 100);
  // The shine slider runs from 0 to 100 over a range of 128, so its top gives 128.
  EXPECT_FLOAT_EQ(m->Shine, 128.0f);
  // Joined: diffuse 0.5, 0.25, 0 pressed at green 25 and moved to 50.
  MatEditGang = 1;
  m->Diffuse[0] = 0.5f, m->Diffuse[1] = 0.25f, m->Diffuse[2] = 0.0f;
  // The channels were written straight into the material, so the editor has to take them up before
  // the drag starts from them.
  GetMaterialProps();
  // Green goes from 0.25 to 0.5, a factor of 2, which takes red from 0.5 to 1 and leaves blue at
  // 0.
  Drag(11, 25, 50);
  EXPECT_FLOAT_EQ(m->Diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(m->Diffuse[1], 0.5f);
  EXPECT_FLOAT_EQ(m->Diffuse[2], 0.0f);
  // The other sliders of the group must follow the joined move, not just the material's values.
  EXPECT_EQ(static_cast<Slider *>(MaterialSlider(10)->data)->value, 100);
}

TEST_F(MaterialWindows, UndoTwiceAndResetThenUndoGiveBackTheEdit) {
  OpenMaterialPalette();
  OpenMaterialEditor();
  Settle();
  Material *m = *CurrentMaterial();
  float start = m->Specular[2];
  Drag(22, ColourToSlider(start), 10);
  // Undo swaps the present values with the kept ones, so a second call redoes the edit. Here blue
  // goes from the start value to 0.1, back, and to 0.1 again. Reset also keeps what it replaces,
  // which is why undo after it returns 0.1.
  UndoMat();
  EXPECT_FLOAT_EQ(m->Specular[2], start);
  UndoMat();
  EXPECT_FLOAT_EQ(m->Specular[2], 0.1f);
  ResetMat();
  EXPECT_FLOAT_EQ(m->Specular[2], start);
  UndoMat();
  EXPECT_FLOAT_EQ(m->Specular[2], 0.1f);
  EXPECT_EQ(static_cast<Slider *>(MaterialSlider(22)->data)->value, 10);
}

TEST_F(MaterialWindows, GenerateRecoloursAndMarksTheModelChanged) {
  OpenMaterialPalette();
  OpenMaterialEditor();
  Settle();
  Material *m = *CurrentMaterial();
  SpectrumY = 12;  // magenta at the bottom of the bar, the mixer at its apex
  MixerX = MixerY = 0;
  DirtyWindow(MaterialEditor);
  Settle();
  PushToWindow(MaterialEditor);
  // Generating draws in the editor, so the window is pushed around the call. Magenta has full red
  // and blue and no green, hence ambient 0.5, 0, 0.5 and diffuse 0.75, 0, 0.75.
  Button(GenerateMaterial, 0);
  PopWindow();
  EXPECT_FLOAT_EQ(m->Ambient[0], 0.5f);
  EXPECT_FLOAT_EQ(m->Ambient[1], 0.0f);
  EXPECT_FLOAT_EQ(m->Diffuse[2], 0.75f);
  EXPECT_FLOAT_EQ(m->Specular[0], 1.0f);
  EXPECT_EQ(WorkSaved, 0);  // quitting now asks to save
  // The sliders must show the generated values too: 0.75 stands at 75.
  EXPECT_EQ(static_cast<Slider *>(MaterialSlider(10)->data)->value, 75);
}

TEST_F(MaterialWindows, ArrowsReorderByCellsAndClicksSelect) {
  OpenMaterialPalette();
  Settle();
  // Twelve more materials make sixteen, enough for a second row in the palette.
  for (int i = 0; i < 12; ++i) MaterialPaletteKey(144);  // Insert: "New"
  Settle();
  PaletteGrid *grid = MaterialGrid();
  int columns = grid->Columns;
  ASSERT_GT(columns, 1);
  // Index columns + 1 is the second cell of the second row. Up takes off a whole row and leaves 1,
  // Down adds it again, and Left moves back by one cell to index columns.
  Material *m = MaterialAt(columns + 1);
  SelectMaterial(m);
  MaterialPaletteKey(128);  // Up
  EXPECT_EQ(MaterialPosition(m), 1);
  MaterialPaletteKey(129);  // Down
  EXPECT_EQ(MaterialPosition(m), columns + 1);
  MaterialPaletteKey(130);  // Left
  EXPECT_EQ(MaterialPosition(m), columns);
  SelectMaterial(*FirstMaterial());
  Material *first = *FirstMaterial();
  MaterialPaletteKey(128);  // Up on the first row: as far as the list allows
  EXPECT_EQ(*FirstMaterial(), first);
  // The head of the list must have no predecessor, which a faulty relink on the first row would
  // break.
  EXPECT_EQ(first->Prev, nullptr);
  // A click on the third cell makes its material current.
  Settle();
  grid->Current = 2;
  // The grid's Current is set to the wanted cell only to get its corner. The press then lands
  // inside that cell.
  int x = 0, y = 0;
  ASSERT_TRUE(PaletteXYCalc(grid, &x, &y));
  SetWindow(MaterialPalette);
  MouseX = x + 37;
  MouseY = y + 54;
  MaterialPalette->eventFunction(LEFTMOUSE, 1);
  EXPECT_EQ(*CurrentMaterial(), MaterialAt(2));
}

TEST_F(MaterialWindows, PasteThenUndoRestoresAndASecondUndoKeepsIt) {
  OpenMaterialPalette();
  Settle();
  // Pasting before anything has been copied gives a message and changes nothing.
  MaterialPaletteKey(175);
  EXPECT_NE(Notice().find("You must copy a material"), std::string::npos) << Notice();
  CloseMessages();
  Material *red = MaterialAt(1), *blue = MaterialAt(3);
  SelectMaterial(red);
  MaterialPaletteKey(156);  // copy Red
  SelectMaterial(blue);
  float blueDiffuse = blue->Diffuse[2];
  MaterialPaletteKey(175);
  EXPECT_STREQ(blue->Name, "Red");
  EXPECT_FLOAT_EQ(blue->Diffuse[0], red->Diffuse[0]);
  MaterialPaletteKey(179);
  EXPECT_STREQ(blue->Name, "Blue");
  EXPECT_FLOAT_EQ(blue->Diffuse[2], blueDiffuse);
  // Unlike undo in the editor, a second undo here does not bring the paste back. The material
  // stays Blue and current.
  MaterialPaletteKey(179);
  EXPECT_STREQ(blue->Name, "Blue");
  EXPECT_EQ(*CurrentMaterial(), blue);
}

TEST_F(MaterialWindows, DeletingRefusesUsedAndLastMaterialsAndUnusedKeepsACurrentOne) {
  OpenMaterialPalette();
  Settle();
  Polygon *p = MakeSquareAt(0, 0);
  SelectMaterial(p->NormalMaterial);
  MaterialPaletteKey(260);
  // A material that a polygon uses cannot be deleted, since the polygon points straight at it.
  EXPECT_NE(Notice().find("in use in the database"), std::string::npos) << Notice();
  CloseMessages();
  Material *green = MaterialAt(2);
  SelectMaterial(green);
  MaterialPaletteKey(260);
  // A position of -1 means that the material is no longer in the list. The deleted one was
  // current, so another must have taken its place.
  EXPECT_EQ(MaterialPosition(green), -1);
  EXPECT_NE(*CurrentMaterial(), nullptr);
  // Unused ones go; the used one stays and is current.
  MaterialPaletteKey(261);
  ASSERT_NE(*FirstMaterial(), nullptr);
  EXPECT_EQ((*FirstMaterial())->Next, nullptr);
  EXPECT_EQ(*FirstMaterial(), p->NormalMaterial);
  EXPECT_EQ(*CurrentMaterial(), p->NormalMaterial);
  MaterialPaletteKey(260);
  // The one remaining material is used and is also the last, so it is refused on either ground;
  // the text is left open.
  EXPECT_NE(Notice(), "");
  CloseMessages();
  EXPECT_EQ(*FirstMaterial(), p->NormalMaterial);
  // Without polygons every material goes: the model starts again from
  // the four defaults, one of them current.
  Fresh();
  SelectMaterial(MaterialAt(2));
  MaterialPaletteKey(261);
  ASSERT_NE(*CurrentMaterial(), nullptr);
  EXPECT_EQ(MaterialPosition(*CurrentMaterial()), 0);
  EXPECT_STREQ((*CurrentMaterial())->Name, "Grey");
  EXPECT_EQ(MaterialPosition(MaterialAt(3)), 3);
}

TEST_F(MaterialWindows, ButtonsRecolourRelightAndGroupTheSelectedPolygons) {
  OpenMaterialPalette();
  Settle();
  Polygon *a = SelectedSquare(0), *b = SelectedSquare(2);
  SelectMaterial(MaterialAt(1));
  CurrentLighting = 0;
  // Choice 0 recolours and must leave the lighting alone, although CurrentLighting is 0 at this
  // point. Choice 1 then sets the lighting.
  Button(ApplyToSelectedPolygons, 0);
  EXPECT_EQ(a->NormalMaterial, MaterialAt(1));
  EXPECT_NE(a->Lighting, 0);
  Button(ApplyToSelectedPolygons, 1);
  EXPECT_EQ(b->Lighting, 0);
  // Light groups: {0, 1, 3} gives 2, {1, 2} gives 0, {0} gives 1.
  struct Case {
    int groups[3];
    int count, expected;
  } cases[] = {{{0, 1, 3}, 3, 2}, {{1, 2}, 2, 0}, {{0}, 1, 1}};
  for (const Case &c : cases) {
    Fresh();
    for (int i = 0; i < c.count; ++i) MakeSquareAt(3.0 * i, 0)->LightGroup = c.groups[i];
    // The result is the lowest number that no polygon uses, so a gap is filled before the range is
    // extended.
    EXPECT_EQ(GenerateLightGroup(), c.expected) << c.count;
  }
  Fresh();
  Polygon *alone = SelectedSquare(0);
  Button(SetLightGroupButton, 0);  // "Light separately"
  // The polygon itself still holds group 0 when the new number is sought, so it gets 1.
  EXPECT_EQ(alone->LightGroup, 1);
  Button(SetLightGroupButton, 1);  // "Light normally"
  EXPECT_EQ(alone->LightGroup, 0);
  // Lighting is a global that the base class does not reset, so the test puts it back.
  CurrentLighting = 2;
}

TEST_F(MaterialWindows, TheLightingSwatchesSetTheLightingOfNewPolygons) {
  OpenMaterialPalette();
  Settle();
  SetWindow(MaterialPalette);
  MouseX = 372;
  MouseY = 52;
  EXPECT_EQ(CheckLighting(), 1);
  EXPECT_EQ(CurrentLighting, 0);
  MouseX = 556;
  EXPECT_EQ(CheckLighting(), 1);
  EXPECT_EQ(CurrentLighting, 2);
  // A press left of the swatches returns 0, which leaves the click to others.
  MouseX = 300;
  EXPECT_EQ(CheckLighting(), 0);
}

// A solid's preview shows the current material, texture and lighting: the
// tool asks for redraws on their changes while it runs, and ending it takes
// that back.
TEST_F(MaterialWindows, ChangesOfMaterialTextureOrLightingRedrawTheViewsOnlyWhileASolidIsCreated) {
  OpenMaterialPalette();
  // Static, so that the lambdas below can reach it without a capture; a capturing lambda would not
  // convert to the plain function pointer in Change.
  static Texture *textures[2];
  textures[0] = NewTexture();
  textures[1] = NewTexture();
  SelectMaterial(MaterialAt(0));
  ChangeTextureSelection(textures[0]);
  CurrentLighting = 0;
  Settle();
  // Each change must be a real one on both turns, since selecting what is already current might
  // not ask for a redraw. The material goes to 1 and then 2, the texture swaps between the two,
  // and the lighting goes to 2 and then back to 0.
  struct Change {
    const char *what;
    void (*change)(int turn);
  } changes[] = {
      {"material", [](int turn) { SelectMaterial(MaterialAt(1 + turn)); }},
      {"texture", [](int) {
         ChangeTextureSelection(textures[*CurrentTexture() == textures[0] ? 1 : 0]);
       }},
      {"lighting", [](int turn) {
         SetWindow(MaterialPalette);
         MouseX = turn ? 372 : 556;
         MouseY = 52;
         CheckLighting();
       }},
  };
  SetWindow(Viewport[0]);
  DoModelAction(287);  // Polygon > Solids > Sphere
  ASSERT_EQ(KeyCheckFunc, SolidCreateKey);
  for (int turn = 0; turn < 2; ++turn) {
    if (turn == 1) {
      // Escape ends the tool after the first turn, so the same three changes are then made without
      // it.
      KeyCheckFunc(ObjectView(0), 27);
      ASSERT_EQ(KeyCheckFunc, nullptr);
    }
    for (int flag : {DirtyOnTextureChange, DirtyOnLightingChange, DirtyOnMaterialChange})
      EXPECT_EQ(flag, turn == 0);
    for (const Change &c : changes) {
      SCOPED_TRACE(std::string(c.what) + (turn ? " after the tool" : " while creating"));
      // Redraws still waiting are run off first, so a dirty flag afterwards belongs to this change
      // alone.
      Settle();
      ASSERT_EQ(Viewport[0]->dirty, 0);
      c.change(turn);
      EXPECT_EQ(Viewport[0]->dirty != 0, turn == 0);
    }
  }
}

class TextureGizmoWindow : public MaterialWindows {
 protected:
  // Writes a square run-length image and loads it through the file selector's callback, which
  // takes folder and name apart. The new texture becomes the current one and is returned.
  Texture *Load(const tvtest::ScratchDir &scratch, const char *name, int size) {
    ImageSpec spec;
    spec.Width = spec.Height = size;
    spec.RunLength = true;
    std::string path = WriteImage(scratch, name, spec);
    std::string folder = path.substr(0, path.rfind('/'));
    TextureImageChosen(0, folder.c_str(), name);
    return *CurrentTexture();
  }
};

TEST_F(TextureGizmoWindow, LoadingAnImageTitlesTheGizmoAndEditButtonsTexture) {
  tvtest::ScratchDir scratch;
  OpenTextureGizmo();
  Settle();
  Texture *first = Load(scratch, "first.rgb", 16);
  ASSERT_NE(first, nullptr);
  Settle();
  // The title gives the file's path and then width, height and channels.
  EXPECT_EQ(std::string(TextureGizmo->title), first->File + std::string("  (16 x 16 x 3)"));
  Texture *second = Load(scratch, "second.rgb", 8);
  ASSERT_NE(second, first);
  Polygon *plain = SelectedSquare(0), *textured = SelectedSquare(2);
  textured->Texture = first;
  SelectMaterial(MaterialAt(2));
  // The second texture is current by now, so the textured polygon changes to it while the plain
  // one stays without.
  Button(EditSelectedPolygons, 1);  // Retexture: only polygons that have one
  EXPECT_EQ(plain->Texture, nullptr);
  EXPECT_EQ(textured->Texture, second);
  Button(EditSelectedPolygons, 0);  // Recolour: the texture material only
  EXPECT_EQ(textured->TextureMaterial, MaterialAt(2));
  // Recolouring a textured polygon must not touch the material it shows without a texture.
  EXPECT_NE(textured->NormalMaterial, MaterialAt(2));
  Button(TextureEditButtons, 1);  // Remove texture
  EXPECT_EQ(textured->Texture, nullptr);
  // A disabled gizmo's buttons do nothing.
  textured->Texture = second;
  DisableTextureGizmo();
  // The texture is given back first, so that a button that still worked would be seen to remove
  // it.
  Button(TextureEditButtons, 1);
  EXPECT_EQ(textured->Texture, second);
  HandleTextureMenu(335);  // greyed while disabled: not even its message
  EXPECT_EQ(MessageWindow, nullptr) << Notice();
  EXPECT_EQ(ApplyingTexture, 0);
  EnableTextureGizmo();
  // The arrows reorder; left on the first changes nothing.
  ChangeTextureSelection(first);
  TextureGizmoKey(130);
  EXPECT_EQ(*FirstTexture(), first);
  // Moving the first texture right puts the second at the head of the list.
  TextureGizmoKey(131);
  EXPECT_EQ(*FirstTexture(), second);
}

TEST_F(TextureGizmoWindow, AnImageThatCannotBeReadIsNamedWithWhatIsWrong) {
  tvtest::ScratchDir scratch;
  // A good 5 x 3 RGB file has 512 + 45 = 557 bytes. Cutting 10 leaves the header whole but the
  // pixels short.
  std::string image = ImageBytes(ImageSpec()).Make(Pattern);
  scratch.write("words.rgb", "no picture here");
  scratch.write("cut.rgb", image.substr(0, image.size() - 10));
  mkdir(scratch.file("folder.rgb").c_str(), 0700);
  struct Case {
    const char *name, *fault;
  } cases[] = {{"missing.rgb", "No such file or directory"},
               {"words.rgb", "not an SGI image file"},
               {"cut.rgb", "shorter than its header says"},
               {"folder.rgb", "Is a directory"}};
  for (const Case &c : cases) {
    TextureImageChosen(0, scratch.path().c_str(), c.name);
    ASSERT_NE(MessageWindow, nullptr) << c.name;
    EXPECT_STREQ(MessageWindow->title, "Error");
    EXPECT_EQ(Notice(), std::string("Error while reading texture...\n\n") + c.name + ": " + c.fault);
    CloseMessages();
  }
  // A failed load must not leave a texture record behind.
  EXPECT_EQ(*FirstTexture(), nullptr);
}

TEST_F(TextureGizmoWindow, BrickOfTheSampleDataTitlesTheGizmoAndPlanarShowsIt) {
  const char *folder = "/usr/share/inventor/data/textures";
  if (!tvtest::fileExists(std::string(folder) + "/brick.rgb")) GTEST_SKIP() << "inventor-data is not installed";
  OpenTextureGizmo();
  TextureImageChosen(0, folder, "brick.rgb");
  Settle();
  ASSERT_NE(*CurrentTexture(), nullptr);
  std::string title = TextureGizmo->title;
  EXPECT_EQ(title, std::string(folder) + "/brick.rgb  (128 x 128 x 3)");
  Polygon *square = MakeSquareAt(0, 0);
  View *top = TopView();
  // An identity grid makes the projection run straight down the Z axis onto the square, whatever
  // the earlier grid was.
  CopyMatrix(ObjectView(0)->gridMatrix, IdentityMatrix);
  std::vector<uint32_t> plain = Picture(top);
  square->Selected = 1;
  ConnectSelectedPolygons();
  HandleTextureMenu(336);
  ASSERT_NE(OffsetGizmo, nullptr);
  KeyCheckFunc(nullptr, 32);  // the controller's Done
  Settle();
  EXPECT_EQ(OffsetGizmo, nullptr);
  EXPECT_EQ(ApplyingTexture, 0);
  EXPECT_EQ(square, *FirstPolygon());
  EXPECT_EQ(square->Texture, *CurrentTexture());
  DeselectAllPolygons();  // selections are drawn as outlines
  std::vector<uint32_t> textured = Picture(top);
  // The untextured square has few colours, so the brick must add more than 20 to count as visible.
  EXPECT_GT(std::set<uint32_t>(textured.begin(), textured.end()).size(),
            std::set<uint32_t>(plain.begin(), plain.end()).size() + 20);
}

TEST_F(TextureGizmoWindow, ReplaceFindAndDeleteAll) {
  tvtest::ScratchDir scratch;
  OpenTextureGizmo();
  Texture *t = Load(scratch, "old.rgb", 8);
  ASSERT_NE(t, nullptr);
  std::string newer = WriteImage(scratch, "new.rgb", ImageSpec());
  std::string folder = newer.substr(0, newer.rfind('/'));
  scratch.write("plain.txt", "no image");
  ReplacementImageChosen(0, folder.c_str(), "plain.txt");  // not an image: nothing
  EXPECT_NE(std::string(t->File).find("old.rgb"), std::string::npos);
  // The record t stays the same and polygons keep pointing at it. Only its file name and its
  // definition index may change.
  int index = t->GLIndex;
  ReplacementImageChosen(0, folder.c_str(), "new.rgb");
  EXPECT_EQ(std::string(t->File), newer);
  EXPECT_NE(t->GLIndex, index);
  // Find gives the selected polygon's texture and material.
  Texture *other = Load(scratch, "other.rgb", 4);
  Polygon *p = SelectedSquare(0);
  p->Texture = t;
  p->TextureMaterial = MaterialAt(3);
  HandleTextureMenu(343);
  EXPECT_EQ(*CurrentTexture(), t);
  OpenMaterialPalette();
  // With textures on, Find takes the polygon's texture material instead of its normal one.
  TextureOn = 1;
  MaterialPaletteKey(263);
  EXPECT_EQ(*CurrentMaterial(), MaterialAt(3));
  // Delete all asks first, then takes every texture off.
  HandleTextureMenu(334);
  ASSERT_NE(MessageWindow, nullptr);
  // The question alone must not delete anything; the textures go only after the answer.
  EXPECT_NE(*FirstTexture(), nullptr);
  SetWindow(MessageWindow);
  MessageWindow->eventFunction(KEYBD, 13);  // Enter: OK
  Settle();
  EXPECT_EQ(*FirstTexture(), nullptr);
  EXPECT_EQ(*CurrentTexture(), nullptr);
  EXPECT_EQ(p->Texture, nullptr);
  (void)other;
}

TEST_F(TextureGizmoWindow, AttributesRedefineOnlyOnChange) {
  tvtest::ScratchDir scratch;
  OpenTextureGizmo();
  Texture *t = Load(scratch, "attributes.rgb", 8);
  ASSERT_NE(t, nullptr);
  int index = t->GLIndex;
  WorkSaved = 1;
  HandleTextureMenu(346);  // Bilinear minification
  EXPECT_FLOAT_EQ(t->MinFilter, 544.0f);
  EXPECT_EQ(WorkSaved, 0);
  WorkSaved = 1;
  // WorkSaved was put back to 1, so it shows whether choosing the same filter again counts as an
  // edit.
  HandleTextureMenu(346);  // again: nothing to do
  EXPECT_EQ(WorkSaved, 1);
  int bilinear = t->GLIndex;
  EXPECT_NE(bilinear, index);
  HandleTextureMenu(358);
  EXPECT_EQ(t->ClampX, 1);
  HandleTextureMenu(358);  // back: the earlier definition is found again
  EXPECT_EQ(t->ClampX, 0);
  // Definitions are kept by their settings, so switching the clamp on and off ends at the earlier
  // index instead of a new one.
  EXPECT_EQ(t->GLIndex, bilinear);
  // Closing clears the mask.
  MaskTextureSelections = 1;
  CloseWindow(TextureGizmo);
  Settle();
  EXPECT_EQ(MaskTextureSelections, 0);
}

TEST_F(TextureGizmoWindow, DeletingTexturesDetexturesAfterAsking) {
  tvtest::ScratchDir scratch;
  OpenTextureGizmo();
  Texture *a = Load(scratch, "a.rgb", 8);
  Texture *b = Load(scratch, "b.rgb", 4);
  Polygon *p = MakeSquareAt(0, 0);
  p->Texture = b;
  // Only b is on a polygon, so removing unused textures takes a and leaves b at the head.
  HandleTextureMenu(333);  // unused: a goes
  EXPECT_EQ(TexturePosition(a), -1);
  EXPECT_EQ(*FirstTexture(), b);
  ChangeTextureSelection(b);
  HandleTextureMenu(332);  // in use: asks first
  ASSERT_NE(MessageWindow, nullptr);
  EXPECT_EQ(*FirstTexture(), b);
  CloseMessages();
  // Closing the message does not confirm it. The second half of the deletion is called directly,
  // and it also takes the texture off the polygon.
  FinishTextureDelete();
  EXPECT_EQ(p->Texture, nullptr);
  EXPECT_EQ(*FirstTexture(), nullptr);
  EXPECT_EQ(*CurrentTexture(), nullptr);
}

// The texture coordinates of the polygon's beads in ring order.
std::vector<std::vector<float>> Coordinates(Polygon *p) {
  std::vector<std::vector<float>> out;
  for (PolygonBead *b = p->FirstBead; b; b = b->Next) out.push_back({b->TextureCoord[0], b->TextureCoord[1]});
  return out;
}

// Starts each test with the gizmo open, an 8 x 8 texture loaded as current and the first view's
// grid at identity, so expected coordinates follow from plain x and y.
class TextureModes : public TextureGizmoWindow {
 protected:
  void SetUp() override {
    TextureGizmoWindow::SetUp();
    OpenTextureGizmo();
    texture = Load(scratch, "modes.rgb", 8);
    ASSERT_NE(texture, nullptr);
    CopyMatrix(ObjectView(0)->gridMatrix, IdentityMatrix);
  }
  void TearDown() override {
    // A test that stopped early may have left a mode running. The controller is closed first, then
    // any key handler still hooked gets Done, before the windows and storage are taken down.
    if (OffsetGizmo) CloseWindow(OffsetGizmo);
    if (KeyCheckFunc) KeyCheckFunc(nullptr, 32);
    Settle();
    TextureGizmoWindow::TearDown();
    OffsetGizmo = nullptr;
  }
  tvtest::ScratchDir scratch;
  Texture *texture = nullptr;
};

TEST_F(TextureModes, PaintingRotatesFollowsTheTextureAndCancelRestores) {
  Polygon *square = SelectedSquare(0);
  square->Flags |= 1;  // environment mapped: painting keeps it
  HandleTextureMenu(335);
  EXPECT_EQ(ApplyingTexture, 1);
  EXPECT_EQ(square->Texture, texture);
  using C = std::vector<std::vector<float>>;
  EXPECT_EQ(Coordinates(square), (C{{0, 0}, {0.99f, 0}, {0.99f, 0.99f}, {0, 0.99f}}));
  // One rotation hands each corner the pair of the next one, so the list starts with (0.99, 0).
  // Three rotations bring the last pair, (0, 0.99), to the front.
  for (int i = 0; i < 3; ++i) RotatePaintSquare();
  EXPECT_EQ(Coordinates(square), (C{{0, 0.99f}, {0, 0}, {0.99f, 0}, {0.99f, 0.99f}}));
  EXPECT_EQ(square->Flags & 1, 1);
  // A new current texture is painted on at once.
  Texture *other = Load(scratch, "other.rgb", 4);
  EXPECT_EQ(square->Texture, other);
  // Cancel gives back the object as it was.
  KeyCheckFunc(nullptr, 149);
  EXPECT_EQ(ApplyingTexture, 0);
  // The polygon is looked up again, since cancelling puts back the copy made when painting began.
  ASSERT_NE(*FirstPolygon(), nullptr);
  EXPECT_EQ((*FirstPolygon())->Texture, nullptr);
  // Painting needs one four-sided polygon.
  SelectedSquare(3);
  SelectedSquare(5);
  HandleTextureMenu(335);
  EXPECT_NE(Notice().find("single square polygon"), std::string::npos) << Notice();
  EXPECT_EQ(ApplyingTexture, 0);
}

TEST_F(TextureModes, PlanarAndCubicProjectThroughThePositionController) {
  double s = OneGridSquare();
  // The height of 5 must have no effect. The first corner at (2s, 3s) gets u = 2, and v = 3 times
  // the texture's aspect.
  Polygon *p = MakePolygon({{2 * s, 3 * s, 5}, {3 * s, 3 * s, 5}, {3 * s, 4 * s, 5}});
  p->Selected = 1;
  ConnectSelectedPolygons();
  HandleTextureMenu(336);
  ASSERT_NE(OffsetGizmo, nullptr);
  EXPECT_EQ(p->Texture, texture);
  EXPECT_NEAR(p->FirstBead->TextureCoord[0], 2.0, 1e-5);
  EXPECT_NEAR(p->FirstBead->TextureCoord[1], 3.0 * texture->Aspect, 1e-5);
  // The controller's moves apply again: a shift by s in x takes 1 off u.
  ApplyPlanarTexture(TranslationMatrix(s, 0, 0), 0);
  EXPECT_NEAR(p->FirstBead->TextureCoord[0], 1.0, 1e-5);
  // Closing the controller cancels: the undo copy comes back.
  CloseWindow(OffsetGizmo);
  // The close is handled through events, so the mode is over only after they have run.
  Settle();
  EXPECT_EQ(ApplyingTexture, 0);
  EXPECT_EQ(MappingPolygons, nullptr);
  EXPECT_EQ((*FirstPolygon())->Texture, nullptr);
  // Nothing selected: the message, no mode.
  DeselectAllPolygons();
  HandleTextureMenu(337);
  EXPECT_NE(Notice().find("select some polygons"), std::string::npos) << Notice();
  EXPECT_EQ(ApplyingTexture, 0);
}

TEST_F(TextureModes, CylindricalTakesTypedRepeatsAndEscapeCancels) {
  double s = OneGridSquare();
  // A quad across the seam at 180 degrees, centred on the axis by a
  // second polygon on the other side.
  auto at = [&](double degrees, double z) {
    // Converts degrees to a point on a circle of one grid square around the Z axis.
    double a = degrees * 3.14159265358979 / 180;
    return std::vector<double>{s * cos(a), s * sin(a), z};
  };
  Polygon *seam = MakePolygon({at(170, 0), at(-170, 0), at(-170, s), at(170, s)});
  Polygon *far = MakePolygon({at(-10, 0), at(10, 0), at(10, s), at(-10, s)});
  seam->Selected = far->Selected = 1;
  ConnectSelectedPolygons();
  CylinderRepeat = 8;
  HandleTextureMenu(338);
  EXPECT_EQ(ApplyingTexture, 1);
  std::vector<std::vector<float>> uv = Coordinates(seam);
  // The corner at -170 must count as 190 degrees: with 8 repeats u goes from about 3.78 to 4.22. A
  // jump to a negative angle would squeeze the texture backwards across the quad.
  EXPECT_NEAR(uv[0][0], 170.0 / 360 * 8, 1e-3);
  EXPECT_NEAR(uv[1][0], 190.0 / 360 * 8, 1e-3);
  strcpy(CylinderRepeatText(), "x");
  CylinderRepeatEntered();
  // Text that is not a number leaves the repeat as it was.
  EXPECT_EQ(CylinderRepeat, 8);
  strcpy(CylinderRepeatText(), "4");
  CylinderRepeatEntered();
  EXPECT_EQ(CylinderRepeat, 4);
  EXPECT_NEAR(Coordinates(seam)[0][0], 170.0 / 360 * 4, 1e-3);
  KeyCheckFunc(nullptr, 27);
  EXPECT_EQ(ApplyingTexture, 0);
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) EXPECT_EQ(p->Texture, nullptr);
  // The repeat count is a global, so it goes back to the value the test began with.
  CylinderRepeat = 8;
}

TEST_F(TextureModes, EnvironmentMapMarksTheSelectedPolygons) {
  Polygon *p = SelectedSquare(0);
  HandleTextureMenu(340);
  EXPECT_EQ(p->Flags & 1, 1);
  EXPECT_EQ(p->Texture, texture);
  // Environment mapping needs no handles or controller: it is applied at once and no mode is left
  // running.
  EXPECT_EQ(ApplyingTexture, 0);
}

TEST_F(TextureModes, ThreePointHandlesPlaceTheTextureAndDrawTheirLattice) {
  double s = OneGridSquare();
  Polygon *p = MakePolygon({{s, 2 * s, 7}, {3 * s, 2 * s, 7}, {0, s, 7}});
  p->Selected = 1;
  ConnectSelectedPolygons();
  View *top = TopView();
  size_t before = 0;
  // Pure red pixels are counted before the mode starts, so that red already in the view is not
  // taken for the lattice.
  for (uint32_t c : Picture(top)) before += c == 0x0000ff;
  HandleTextureMenu(339);
  ASSERT_EQ(ApplyingTexture, 1);
  PolygonBead *first = p->FirstBead, *third = first->Next->Next;
  EXPECT_EQ(p->Texture, texture);
  EXPECT_NEAR(first->TextureCoord[0], 1, 1e-5);  // u = x / s, v = y / s
  EXPECT_NEAR(first->TextureCoord[1], 2, 1e-5);
  EXPECT_NEAR(third->TextureCoord[0], 0, 1e-5);   // at P2: (0, 1)
  EXPECT_NEAR(third->TextureCoord[1], 1, 1e-5);
  size_t after = 0;
  for (uint32_t c : Picture(top)) after += c == 0x0000ff;
  EXPECT_GT(after, before + 100) << "the red lattice";
  // P1 at (2s, 0) halves the rate along x.
  double p1[3] = {2 * s, 0, 0};
  MoveThreePointHandle(1, p1);
  Solve3PointTexture();
  // The first vertex has x = s, and the unit along u is now 2s, so u is s / 2s = 0.5.
  EXPECT_NEAR(first->TextureCoord[0], 0.5, 1e-5);
  p1[0] = s;
  MoveThreePointHandle(1, p1);
  // P0 moved by (s, s) carries the others: u - 1, v - 1.
  double p0[3] = {s, s, 0};
  MoveThreePointHandle(0, p0);
  // P2 started at (0, s), so the shift by (s, s) leaves it at (s, 2s).
  EXPECT_NEAR(ThreePointHandle(2)[1], 2 * s, 1e-9);
  Solve3PointTexture();
  // The vertex at (s, 2s) is measured from the new P0 at (s, s), which gives u = 0 and v = 1.
  EXPECT_NEAR(first->TextureCoord[0], 0, 1e-5);
  EXPECT_NEAR(first->TextureCoord[1], 1, 1e-5);
  // P2 on the line through P0 and P1: nothing changes.
  double p2[3] = {3 * s, s, 0};
  // Both edges now run along x from (s, s), so the determinant is 0 and the solve returns before
  // writing.
  MoveThreePointHandle(2, p2);
  Solve3PointTexture();
  EXPECT_NEAR(first->TextureCoord[1], 1, 1e-5);
  KeyCheckFunc(nullptr, 32);
  EXPECT_EQ(ApplyingTexture, 0);
  size_t done = 0;
  for (uint32_t c : Picture(top)) done += c == 0x0000ff;
  // With the mode over, the lattice must be gone from the view.
  EXPECT_LT(done, after);
}

TEST_F(TextureModes, AQstripGetsTheRangeAcrossAndLengthAlong) {
  std::vector<Vertex *> bottom, top;
  // The vertices are shared between neighbouring quads, which is what lets the selection walk from
  // the first to the last as one strip.
  for (int i = 0; i <= 3; ++i) bottom.push_back(AddVertex(i, 0, 0)), top.push_back(AddVertex(i, 1, 0));
  std::vector<Polygon *> quads;
  for (int i = 0; i < 3; ++i) quads.push_back(MakePolygonOf({bottom[i], bottom[i + 1], top[i + 1], top[i]}));
  Refresh();
  HandleTextureMenu(341);
  EXPECT_NE(Notice().find("You must select a Qstrip"), std::string::npos) << Notice();
  CloseMessages();
  CleanUpObject();
  quads[0]->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  // Selecting from quad 0 to quad 2 must also take the one between them, and the strip command
  // depends on the flag checked next.
  SelectQstripTo(quads[2]);
  ASSERT_EQ(LastSelectionWasQstrip, 1);
  HandleTextureMenu(341);
  ASSERT_NE(ManualTexture, nullptr);
  EXPECT_STREQ(ManualTexture->title, "Apply to Qstrip");
  EXPECT_EQ(TextureGizmoDisabled(), 1);
  // Across the strip one edge gets 0 and the other 0.99, whichever way
  // round the strip was walked.
  auto check = [&](int along, int across) {
    PolygonBead *first = quads[0]->FirstBead;
    bool flipped = fabs(first->TextureCoord[across] - 0.99 * first->Vertex->Coordinate[1]) > 1e-4;
    for (Polygon *q : quads)
      for (PolygonBead *b = q->FirstBead; b; b = b->Next) {
        double y = b->Vertex->Coordinate[1];
        EXPECT_NEAR(b->TextureCoord[along], 0.99 * b->Vertex->Coordinate[0], 1e-4);
        EXPECT_NEAR(b->TextureCoord[across], 0.99 * (flipped ? 1 - y : y), 1e-4);
      }
  };
  EXPECT_EQ(quads[2]->Texture, texture);
  check(1, 0);  // v 0, 0.99, 1.98 along, u 0 and 0.99 across
  // The handler acts on the state that the gadget has already changed, so the test sets it first.
  // Afterwards u and v have changed places.
  TextureAdjustState().sideways = 1;
  ToggleSideways();
  check(0, 1);
  TextureAdjustState().sideways = 0;
  strcpy(AdjustFieldText(4), "0.001");  // Stretch
  AdjustFieldEntered(4);
  // A stretch below the limit is raised to 0.01 instead of being refused.
  EXPECT_FLOAT_EQ(TextureAdjustState().stretch, 0.01f);
  strcpy(AdjustFieldText(1), "0");      // uR equal to uL: refused
  AdjustFieldEntered(1);
  // Equal left and right edges would leave a range of zero width, so the earlier 0.99 is kept.
  EXPECT_FLOAT_EQ(TextureAdjustState().uR, 0.99f);
  RedrawWindow(ManualTexture);
  AdjustKeyCheck(nullptr, 32);
  Settle();
  EXPECT_EQ(ManualTexture, nullptr);
  EXPECT_EQ(ApplyingTexture, 0);
  EXPECT_EQ(TextureGizmoDisabled(), 0);
}

TEST_F(TextureModes, TheAdjustWindowFitsTypesAndResetsOnePolygon) {
  Polygon *p = MakePolygon({{0, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 0, 1}});
  // The polygon lies in the plane x = 0, and its normal is set by hand so that the spread over 0
  // to 1 uses y and z.
  p->Normal[0] = 1, p->Normal[1] = p->Normal[2] = 0;
  p->Selected = 1;
  ConnectSelectedPolygons();
  Button(TextureEditButtons, 0);  // Adjust texture: not textured yet
  EXPECT_NE(Notice().find("not textured"), std::string::npos) << Notice();
  CloseMessages();
  p->Selected = 1;
  ConnectSelectedPolygons();
  HandleTextureMenu(342);  // Apply manually: spread over 0..1 first
  ASSERT_NE(ManualTexture, nullptr);
  EXPECT_STREQ(ManualTexture->title, " Adjust texture ");
  EXPECT_EQ(p->Texture, texture);
  // A set is compared because the test does not fix which bead gets which corner, only that all
  // four occur.
  std::set<std::pair<float, float>> corners;
  for (PolygonBead *b = p->FirstBead; b; b = b->Next) corners.insert({b->TextureCoord[0], b->TextureCoord[1]});
  EXPECT_EQ(corners, (std::set<std::pair<float, float>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  AdjustState &a = TextureAdjustState();
  // The window shows a margin of 0.3 on each side of the texture range 0 to 1.
  EXPECT_NEAR(a.uL, -0.3, 1e-6);
  EXPECT_NEAR(a.uR, 1.3, 1e-6);
  EXPECT_NEAR(a.vT, 1.3, 1e-6);
  EXPECT_NEAR(a.vB, -0.3, 1e-6);
  RedrawWindow(ManualTexture);
  strcpy(AdjustFieldText(4), "0.5 , 0.25");
  // In this window field 4 holds the chosen bead's two coordinates, so it needs a pair of numbers.
  AdjustFieldEntered(4);
  EXPECT_FLOAT_EQ(a.bead->TextureCoord[0], 0.5f);
  EXPECT_FLOAT_EQ(a.bead->TextureCoord[1], 0.25f);
  strcpy(AdjustFieldText(4), "0.75");  // one number: the bell, no change
  AdjustFieldEntered(4);
  EXPECT_FLOAT_EQ(a.bead->TextureCoord[0], 0.5f);
  strcpy(AdjustFieldText(2), "-0.3");  // vT equal to vB: refused
  AdjustFieldEntered(2);
  EXPECT_NEAR(a.vT, 1.3, 1e-6);
  ResetTextureToStart();
  // The reset also moves the chosen bead back to the first one of the polygon.
  EXPECT_FLOAT_EQ(a.bead->TextureCoord[0], p->FirstBead->TextureCoord[0]);
  corners.clear();
  for (PolygonBead *b = p->FirstBead; b; b = b->Next) corners.insert({b->TextureCoord[0], b->TextureCoord[1]});
  EXPECT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners.count({0.5f, 0.25f}), 0u);
  // Equal values fit to a range of 1 around them.
  for (PolygonBead *b = p->FirstBead; b; b = b->Next) b->TextureCoord[0] = 0.5f;
  FitTextureToWindow();
  // All u values are 0.5, which alone would give an empty range, so the window runs from 0.5 - 0.5
  // to 0.5 + 0.5.
  EXPECT_NEAR(a.uL, 0.0, 1e-6);
  EXPECT_NEAR(a.uR, 1.0, 1e-6);
  RedrawWindow(ManualTexture);
  // Cancel gives back the untextured polygon.
  AdjustKeyCheck(nullptr, 149);
  Settle();
  EXPECT_EQ(ManualTexture, nullptr);
  EXPECT_EQ((*FirstPolygon())->Texture, nullptr);
}

// The window manager's close works as Cancel: the polygon is untextured
// again, and the tool is over.
TEST_F(TextureModes, TheAdjustWindowClosedByTheWindowManagerCancels) {
  Polygon *p = MakePolygon({{0, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 0, 1}});
  p->Normal[0] = 1, p->Normal[1] = p->Normal[2] = 0;
  for (int twice = 0; twice < 2; ++twice) {
    p->Selected = 1;
    ConnectSelectedPolygons();
  }
  HandleTextureMenu(342);  // Apply manually
  ASSERT_NE(ManualTexture, nullptr);
  ASSERT_EQ(p->Texture, texture);
  ASSERT_TRUE(shelltest::CloseThroughTheWindowManager(" Adjust texture "));
  // The close request comes back from the window manager at a time of its own, so the test waits
  // for its effect instead of a fixed number of events.
  shelltest::SettleUntil([] { return ManualTexture == nullptr; });
  EXPECT_EQ(ManualTexture, nullptr);
  EXPECT_EQ(ApplyingTexture, 0);
  // No hook of the tool may remain, or later clicks and keys would reach a mode that is over.
  EXPECT_EQ(KeyCheckFunc, nullptr);
  EXPECT_EQ(TextureGizmoDisabled(), 0);
  EXPECT_EQ((*FirstPolygon())->Texture, nullptr);
}

TEST_F(TextureModes, HelpOpensEachWindowsPageAndTheMappingModesToo) {
  tvtest::ScratchDir scratch;
  std::string record = scratch.file("record");
  std::string viewer =
      scratch.write("viewer", "#!/bin/sh\necho \"$2\" >> '" + record + "'\n");
  // The script appends its second argument, the page, to the record file. It must be executable to
  // be started as the viewer.
  chmod(viewer.c_str(), 0755);
  const char *savedViewer = ManualViewer;
  int savedFound = ManualFound;
  ManualViewer = viewer.c_str();
  CopyBounded(PlexoDir, "/p", PathBufferSize);
  ManualFound = 1;
  OpenMaterialPalette();
  MaterialPaletteKey(63);
  OpenMaterialEditor();
  SetWindow(MaterialEditor);
  MaterialEditor->eventFunction(KEYBD, '?');
  TextureGizmoKey('?');
  // Painting, cylindrical and three-point mapping: the mapping page.
  SelectedSquare(0);
  HandleTextureMenu(335);
  KeyCheckFunc(nullptr, '?');
  KeyCheckFunc(nullptr, 32);
  SelectedSquare(0);
  HandleTextureMenu(338);
  // The mode must take the help key itself here, and Done on the next line ends it before the
  // following one starts.
  KeyCheckFunc(nullptr, '?');
  KeyCheckFunc(nullptr, 32);
  SelectedSquare(0);
  HandleTextureMenu(339);
  KeyCheckFunc(nullptr, '?');
  EXPECT_EQ(ApplyingTexture, 1);  // help leaves the mode running
  KeyCheckFunc(nullptr, 32);
  // The viewer pointer refers to a string local to this test, so it has to be restored before that
  // string is destroyed.
  ManualViewer = savedViewer;
  ManualFound = savedFound;
  // Six presses give six lines in order: palette, editor and gizmo, then the gizmo page once for
  // each of the three modes.
  EXPECT_EQ(tvtest::readFile(record),
            "/p/manual/R_MaterialPalette\n/p/manual/R_MaterialEditor\n/p/manual/R_TextureGizmo\n"
            "/p/manual/R_TextureGizmo\n/p/manual/R_TextureGizmo\n/p/manual/R_TextureGizmo\n");
}

}  // namespace
