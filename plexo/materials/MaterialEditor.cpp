/*
 * Runs the material editor window: sliders, name field, spectrum bar and mixing triangle, all
 * working on the current material. A slider press saves the undo copy, moves change the material
 * and redefine it on the board, and the release refreshes the model and the other previews. The
 * spectrum colour feeds the mixer, whose mixed colour feeds the Generate buttons, so a change of
 * spectrum redraws the mixer too. The control handles are valid only while the window is open.
 */
#include "materials/MaterialEditor.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "irisgl/gl.h"
#include "materials/BoardDefinitions.h"
#include "materials/MaterialEditing.h"
#include "materials/MaterialPalette.h"
#include "materials/TextureGizmo.h"
#include "toolkit/Allocator.h"
#include "toolkit/Settings.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "solids/Spheres.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "toolkit/Numbers.h"

Window *MaterialEditor = nullptr;
// Where the window last stood and whether it has been opened before; FreeMatEdit fills these in
// for the next opening.
int MateditX = 0, MateditY = 0, MaterialEditorOpened = 0;

namespace {

// The editor's undo copy, the reset copy it shares with the palette and
// the palette's copy buffer.
Material undoCopy, resetCopy, copyBuffer;
// Indexed by group and channel, matching slider ids of group * 10 + channel. Groups 0 to 3 are the
// RGB groups; shine (40) and alpha (50) fill just channel 0 of theirs.
Gooey *sliders[6][3];
Gooey *nameField = nullptr;
char nameBuffer[129];
// The colour group as it was when the slider was pressed, from which joined channels are worked
// out.
float gangBase[3];
unsigned spectrumColour = 0, mixedColour = 0;
int mixerCrossX = 0, mixerCrossY = 0;

const int GroupX[5] = {40, 175, 175, 310, 310}, GroupY[5] = {40, 40, 245, 40, 245};
const char *const GroupCaption[5] = {"Ambient", "Diffuse", "Specular", "Emissive", "Others"};

uint32_t Background() {
  return CurrentWindow && CurrentWindow->background ? CurrentWindow->background
                                                    : DefaultWindowBackground;
}

float *GroupOf(Material *m, int group) {
  switch (group) {
    case 0: return m->Ambient;
    case 1: return m->Diffuse;
    case 2: return m->Specular;
    default: return m->Emissive;
  }
}

// Colours have red in the lowest byte. Shine and alpha have ids ending in 0, so they take red as
// well.
uint32_t RGBSliderColour(int id) {
  switch (id % 10) {
    case 0: return 0x0000ff;
    case 1: return 0x00ff00;
    case 2: return 0xff0000;
    default: return 0xffffff;
  }
}

// Shows the material's own scale instead of the slider's: position 50 prints as 64.
void PrintShine(int x, int y, int width, int value, uint32_t colour) {
  PrintSlideSmall(x, y, width, value * 128 / 100, colour);
}

void GetRGBProps(Gooey *const handles[3], const float colour[3]) {
  for (int i = 0; i < 3; ++i) ConfigureSlider(handles[i], ColourToSlider(colour[i]), 0);
}

void Swap(Material *a, Material *b) {
  Material temporary;
  // Cleared so that the temporary starts with no name; the one it gains from the copy is freed at
  // the end.
  memset(&temporary, 0, sizeof temporary);
  CopyMaterial(&temporary, a);
  CopyMaterial(a, b);
  CopyMaterial(b, &temporary);
  if (temporary.Name) Free(temporary.Name);
}

void DrawBigSweetie() {
  SetLighting();
  BindMaterial(*CurrentMaterial());
  Sweetie(78, 302, 68, 10);
  // Unbinding the material turns lighting off again, so the flat drawing that follows keeps its
  // plain colours.
  lmbind(MATERIAL, 0);
}

void DrawBigSweetieGadget(Gooey *) { DrawBigSweetie(); }

void ConnectToSweetie(int x1, int y1, int x2, int y2) {
  cpack(0xffffffff);  // opaque: the smooth line is blended by its alpha
  LineAntialiasing(1);
  move2i(x1, y1);
  draw2i(x2, y2);
  LineAntialiasing(0);
  circfi(x2, y2, 3);
}

void DrawSweetieConnections() {
  static const int to[3][2] = {{38, 265}, {69, 295}, {101, 325}};
  for (int g = 0; g < 3; ++g) ConnectToSweetie(GroupX[g] - 16, GroupY[g] + 145, to[g][0], to[g][1]);
}

void OutlineRGB(int x, int y, const char *caption) {
  int w = SmallWidth(caption), left = x - 16, right = x + 96, top = y + 145;
  // The frame runs from one side of the caption round to the other, leaving a gap in the top edge.
  // For x = 40 and a caption 40 wide the gap is 52 to 108, with 8 pixels free on both sides of the
  // text.
  int gapLeft = x + 40 - w / 2 - 8, gapRight = gapLeft + w + 16;
  cpack(0xffffff);
  move2i(gapLeft, top);
  draw2i(left, top);
  draw2i(left, y - 29);
  draw2i(right, y - 29);
  draw2i(right, top);
  draw2i(gapRight, top);
  SmallText(gapLeft + 8, y + 142, caption, 0xffffff);
}

void OutlineRGBSliders(Gooey *) {
  for (int g = 0; g < 5; ++g) OutlineRGB(GroupX[g], GroupY[g], GroupCaption[g]);
  DrawSweetieConnections();
}

// ---- Spectrum and mixer ------------------------------------------------------
void DrawSpectrum() {
  static const unsigned bands[7] = {0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00,
                                    0x00FFFF, 0x0000FF, 0xFF00FF};
  cpack(0xffffff);
  recti(425, 11, 425 + 21, 11 + 427);
  shademodel(GOURAUD);
  // Each band is a rectangle shaded between two neighbouring colours, so six of them form the
  // seven-colour run that SpectrumColourAt computes.
  for (int k = 0; k < 6; ++k) {
    int y0 = 12 + 71 * k, y1 = y0 + 71;
    bgnpolygon();
    cpack(bands[k]);
    int32_t a[2] = {426, y0}, b[2] = {446, y0}, c[2] = {446, y1}, d[2] = {426, y1};
    v2i(a);
    v2i(b);
    cpack(bands[k + 1]);
    v2i(c);
    v2i(d);
    endpolygon();
  }
  // Also clamps SpectrumY and sets the colour DrawMixer uses, so a new height must be drawn here
  // before the mixer is.
  spectrumColour = SpectrumColourAt(&SpectrumY);
  // The inverted colour keeps the marker visible on any pure hue of the bar.
  cpack(~spectrumColour & 0xffffff);
  move2i(426, SpectrumY);
  draw2i(445, SpectrumY);
}

// The arms stop one pixel short of the middle, leaving the picked colour visible there.
void DrawMixerCross(uint32_t colour) {
  int x = mixerCrossX, y = mixerCrossY;
  cpack(colour);
  move2i(x - 10, y), draw2i(x - 1, y);
  move2i(x + 1, y), draw2i(x + 10, y);
  move2i(x, y - 10), draw2i(x, y - 1);
  move2i(x, y + 1), draw2i(x, y + 10);
}

void DrawMixer() {
  shademodel(GOURAUD);
  bgnpolygon();
  int32_t apex[2] = {466, 322}, white[2] = {574, 262}, black[2] = {574, 382};
  cpack(spectrumColour);
  v2i(apex);
  cpack(0xffffff);
  v2i(white);
  cpack(0x000000);
  v2i(black);
  endpolygon();
  // The triangle's corners match the clamping in MixerColourAt, which brings MixerX and MixerY
  // inside and gives the colour for the swatch below.
  mixedColour = MixerColourAt(spectrumColour, &MixerX, &MixerY);
  cpack(0xffffff);
  recti(466, 398, 466 + 107, 398 + 39);
  cpack(mixedColour);
  rectfi(467, 399, 467 + 105, 399 + 37);
  // Remembers where the cross was really drawn, so that MoveMixerCross can erase it there.
  mixerCrossX = MixerX;
  mixerCrossY = MixerY;
  // The lower half runs towards white and gets a black cross; the dark upper half gets a white
  // one.
  DrawMixerCross(MixerY < 322 ? 0x000000 : 0xffffff);
}

// The old cross is wiped with the background colour before the new position is set. Near an edge
// its arms reach outside the triangle, where repainting the triangle would not cover them.
void MoveMixerCross(int x, int y) {
  FrontBuffer(1);
  DrawMixerCross(Background());
  MixerX = x;
  MixerY = y;
  DrawMixer();
  FrontBuffer(0);
}

void DrawSpectrumGadget(Gooey *) { DrawSpectrum(); }
void DrawMixerGadget(Gooey *) { DrawMixer(); }

// The chosen height, and the bar and mixer showing it (the colours the
// Generate buttons take are worked out as they are drawn).
void ChooseSpectrumHeight(int y) {
  SpectrumY = y;
  FrontBuffer(1);
  DrawSpectrum();
  FrontBuffer(0);
  // The cross stays put, but the triangle and mixed colour have to follow the new spectrum colour.
  MoveMixerCross(MixerX, MixerY);
}

// A left press inside the bar chooses the height at once and drags it while
// the button is held.
void DragSpectrum(void *) {
  ReadMousePos();
  // Skips the redraw while the pointer rests at the chosen height.
  if (MouseY != SpectrumY) ChooseSpectrumHeight(MouseY);
}

int ClickSpectrum(Gooey *) {
  if (!MouseInBox(426, 12, 20, 426)) return 0;
  ChooseSpectrumHeight(MouseY);
  ButtonRepeat(DragSpectrum, nullptr);
  return 1;
}

// The pointer is clamped before the comparison, so the cross slides along the edge when the drag
// leaves the triangle. Only the first press has to be inside.
void DragMixer(void *) {
  ReadMousePos();
  int x = MouseX, y = MouseY;
  MixerColourAt(spectrumColour, &x, &y);
  if (x != MixerX || y != MixerY) MoveMixerCross(x, y);
}

int ClickMixer(Gooey *) {
  if (!InsideMixer(MouseX, MouseY) || MouseX < 466) return 0;
  MoveMixerCross(MouseX, MouseY);
  ButtonRepeat(DragMixer, nullptr);
  return 1;
}

// ---- Window -------------------------------------------------------------------
const MenuEntry EditorMenu[] = {{"Material", MenuTitle, 0, 0, nullptr, nullptr},
                                {"Undo", MenuItem, 1, int16_t(-'Z'), nullptr, nullptr},
                                {"Reset to start", MenuItem, 2, 0, nullptr, nullptr},
                                {"Help", MenuLast, 3, '?', nullptr, nullptr}};

// Acts on presses alone, as releases come with value 0. The cases match the numbers in EditorMenu.
void CheckMatEdit(int device, short value) {
  if (device == RIGHTMOUSE && value) {
    switch (DoPopupMenu(EditorMenu, RIGHTMOUSE)) {
      case 1: UndoMat(); break;
      case 2: ResetMat(); break;
      case 3: OpenManual("R_MaterialEditor"); break;
      default: break;
    }
  } else if (device == KEYBD && value) {
    if (value == '?') OpenManual("R_MaterialEditor");
    if (value == 179) UndoMat();  // Alt+Z
  }
}

// Expects the closing window to be current, as its origin is read from there. Clearing the handles
// matters because other functions test them for null and would otherwise use controls that are
// gone.
void FreeMatEdit() {
  MateditX = CurrentWindow->originX;
  MateditY = CurrentWindow->originY;
  MaterialEditorOpened = 1;
  MaterialEditor = nullptr;
  nameField = nullptr;
  memset(sliders, 0, sizeof sliders);
}

// `first` is the group number times ten: the diffuse sliders get 10, 11 and 12, which the
// callbacks split again by division and remainder.
void AddRGB(int x, int y, int first, Gooey *handles[3]) {
  static const char *const rgb[3] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i)
    handles[i] = AddSlider(x + 32 * i, y, 16, 100, 1, 50, MaterialSliderPressed, MaterialSliderMoved,
                           MaterialSliderReleased, RGBSliderColour, PrintSlideSmall, first + i, rgb[i]);
}

}  // namespace

// Hides the back of the sphere while drawing it, then restores the user's Backface setting rather
// than simply switching off.
void Sweetie(float x, float y, float radius, int depth) {
  backface(TRUE);
  DrawSphere(x, y, 0, radius, SpherePartial | SphereTwoD, depth);
  backface(Backface ? TRUE : FALSE);
}

Material *MaterialResetCopy() { return &resetCopy; }
Material *MaterialCopyBuffer() { return &copyBuffer; }

// Gives a copy an empty name only if it has none, so reopening the editor does not disturb what
// the copy buffer holds.
void InitMaterials() {
  for (Material *m : {&undoCopy, &resetCopy, &copyBuffer})
    if (!m->Name) RenameMaterial(m, "");
}

void FreeMaterials() {
  for (Material *m : {&undoCopy, &resetCopy, &copyBuffer})
    if (m->Name) {
      Free(m->Name);
      // Cleared so that a second call frees nothing twice and InitMaterials can name the copy
      // again.
      m->Name = nullptr;
    }
}

void GetMaterialProps() {
  Material *m = *CurrentMaterial();
  if (!MaterialEditor || !m) return;
  for (int g = 0; g < 4; ++g) GetRGBProps(sliders[g], GroupOf(m, g));
  ConfigureSlider(sliders[4][0], ShineToSlider(m->Shine), 0);
  ConfigureSlider(sliders[5][0], ColourToSlider(m->Alpha), 0);
  // The text field is changed with the editor as the current window, and the caller's window is
  // restored afterwards.
  PushToWindow(MaterialEditor);
  ChangeText(nameField, m->Name ? m->Name : "");
  PopWindow();
}

void StoreMaterialForUndo() {
  if (*CurrentMaterial()) CopyMaterial(&undoCopy, *CurrentMaterial());
}

void StoreMaterialForReset() {
  if (*CurrentMaterial()) CopyMaterial(&resetCopy, *CurrentMaterial());
}

void UndoMat() {
  if (!*CurrentMaterial()) return;
  // Exchanging rather than copying makes a second undo bring the change back.
  Swap(*CurrentMaterial(), &undoCopy);
  MatUndo();
}

void ResetMat() {
  if (!*CurrentMaterial()) return;
  // The present state is saved before it is overwritten, so a reset can itself be undone. The
  // reset copy is left alone and can be used again.
  CopyMaterial(&undoCopy, *CurrentMaterial());
  CopyMaterial(*CurrentMaterial(), &resetCopy);
  MatUndo();
}

// Brings the board, the controls and the other windows into line after the material was replaced
// as a whole. The callers have already checked that there is a current material.
void MatUndo() {
  DefineMaterial(*CurrentMaterial());
  BindMaterial(*CurrentMaterial());
  GetMaterialProps();
  if (MaterialEditor) DirtyWindow(MaterialEditor);
  MaterialChanged();
}

void MaterialChanged() {
  DirtyModelWindows();
  DirtyOtherLightThings();
  RedrawCurrentSweetie();
  RedrawTextureSweeties();
}

void RedefineCurrentMaterial() {
  if (!*CurrentMaterial()) return;
  DefineMaterial(*CurrentMaterial());
  // Live feedback during a drag: the sphere is drawn straight into the visible buffer. The
  // connecting lines end on top of the sphere, so they have to be drawn again after it.
  if (MaterialEditor && !LoadsOfColours) {
    PushToWindow(MaterialEditor);
    FrontBuffer(1);
    DrawBigSweetie();
    DrawSweetieConnections();
    FrontBuffer(0);
    PopWindow();
  }
}

void GenerateMaterial() {
  Material *m = *CurrentMaterial();
  if (!m || ButtonChoice < 0 || ButtonChoice > 4) return;
  // Uses the colour last worked out by DrawMixer or at opening. ButtonChoice follows the order of
  // the captions in OpenMaterialEditor.
  GenerateFromColour(m, mixedColour, ButtonChoice);
  // The user's edit: quitting must ask about it, as after a slider move.
  WorkSaved = 0;
  GetMaterialProps();
  RedefineCurrentMaterial();
  if (MaterialEditor) DirtyWindow(MaterialEditor);
  MaterialChanged();
}

void MaterialSliderPressed(int id, int) {
  Material *m = *CurrentMaterial();
  if (!m) return;
  // Only the RGB groups have ids below 40; shine and alpha have no partners to move.
  if (MatEditGang && id < 40) memcpy(gangBase, GroupOf(m, id / 10), sizeof gangBase);
  if (nameField) DeactivateText(nameField);
  // Saved at the press and not at each move, so one undo takes back the whole drag.
  StoreMaterialForUndo();
}

void MaterialSliderMoved(int id, int, int value) {
  Material *m = *CurrentMaterial();
  if (!m) return;
  WorkSaved = 0;
  if (id == 40) {
    m->Shine = SliderToShine(value);
  } else if (id == 50) {
    m->Alpha = float(value) / 100.0f;
  } else {
    // Id 21, for example, is group 2, channel 1: the specular green. Position 35 stores 0.35.
    float *group = GroupOf(m, id / 10);
    int channel = id % 10;
    group[channel] = float(value) / 100.0f;
    if (MatEditGang) {
      // Works from the values at the press, not the last move. A channel pushed to 0 or 1 on the
      // way therefore returns to its proportion when the slider comes back.
      MoveJoinedChannels(gangBase, channel, group[channel], group);
      for (int i = 0; i < 3; ++i)
        if (i != channel && sliders[id / 10][i])
          ConfigureSlider(sliders[id / 10][i], ColourToSlider(group[i]),
                          CurrentWindow == MaterialEditor && !LoadsOfColours);
    }
  }
  RedefineCurrentMaterial();
}

// The model and the other previews wait for the release; during the drag only the editor's own
// sphere follows.
void MaterialSliderReleased(int, int) { MaterialChanged(); }

// Ids outside the table give null, and so do unused slots such as 41 or any slider while the
// editor is closed.
Gooey *MaterialSlider(int id) {
  int group = id / 10, channel = id % 10;
  if (group < 0 || group > 5 || channel < 0 || channel > 2) return nullptr;
  return sliders[group][channel];
}

const char *MaterialEditorName() { return nameBuffer; }

// Called by the name field, which edits nameBuffer in place; the material takes the new text from
// there.
void MaterialNameChanged() {
  Material *m = *CurrentMaterial();
  if (!m) return;
  RenameMaterial(m, nameBuffer);
  WorkSaved = 0;
  RedrawCurrentSweetie();
}

// There is one editor at most: if it is already open, it is just raised.
void OpenMaterialEditor() {
  if (MaterialEditor) {
    PushToWindow(MaterialEditor);
    winpop();
    PopWindow();
    return;
  }
  if (MaterialEditorOpened) {
    // The position takes inclusive corners, so adding 585 and 449 gives the same 586 by 450 window
    // as the first opening.
    prefposition(MateditX, MateditX + 585, MateditY, MateditY + 449);
  } else {
    prefsize(586, 450);
  }
  InitMaterials();
  PushWindow();
  MaterialEditor = OpenWindow(" Material editor ", LoadsOfColours ? WindowDoubleBuffer : 0, 0,
                              nullptr, nullptr, CheckMatEdit, FreeMatEdit, 0,
                              MaterialPalette ? MaterialPalette : MainWindow);
  AddBackdrop();
  AddGadget(DrawBigSweetieGadget, nullptr, 0);
  for (int g = 0; g < 4; ++g) AddRGB(GroupX[g], GroupY[g], 10 * g, sliders[g]);
  sliders[4][0] = AddSlider(320, 245, 16, 100, 1, 50, MaterialSliderPressed, MaterialSliderMoved,
                            MaterialSliderReleased, RGBSliderColour, PrintShine, 40, "Shine");
  sliders[5][0] = AddSlider(364, 245, 16, 100, 1, 50, MaterialSliderPressed, MaterialSliderMoved,
                            MaterialSliderReleased, RGBSliderColour, PrintSlideSmall, 50, "Alpha");
  AddGadget(OutlineRGBSliders, nullptr, 0);
  AddGadget(DrawSpectrumGadget, ClickSpectrum, 0);
  AddGadget(DrawMixerGadget, ClickMixer, 0);
  AddText(466, 191, msg(182), 1);
  static const char *const generate[5] = {"Material", "Emissive", "Specular", "Diffuse", "Ambient"};
  int step[1] = {35};
  AddButtons(466, 12, 108, ButtonsStacked | ButtonsSmall, 5, generate, GenerateMaterial, nullptr, step);
  Material *m = *CurrentMaterial();
  CopyBounded(nameBuffer, m && m->Name ? m->Name : "", sizeof nameBuffer - 1);
  nameField = AddTextInput(10, 405, 250, InputDoneEachEdit, msg(181), nameBuffer, 129, AsciiFilter,
                           nameBuffer, MaterialNameChanged);
  AddCheckBox(266, 413, 0, 0, 0, msg(62), nullptr, &MatEditGang);
  // Sets both colours before anything is drawn, clamping the remembered positions as well, so the
  // Generate buttons have a valid colour from the start.
  spectrumColour = SpectrumColourAt(&SpectrumY);
  mixedColour = MixerColourAt(spectrumColour, &MixerX, &MixerY);
  // Loads the material into the finished controls, then takes both copies, so "Reset to start"
  // returns to the state at opening unless the copies are taken again later.
  GetMaterialProps();
  StoreMaterialForUndo();
  StoreMaterialForReset();
  PopWindow();
}
