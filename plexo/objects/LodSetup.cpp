/*
 * Runs a window in which the current object's switch distances are ticks on a scale and a slider
 * moves the main view's eye. The first draw after opening, or after the current object changes,
 * goes through LodResetter, which frames the object and derives the near and vanish distances that
 * the ticks and slider then rely on. Slider moves and tick drags both end by selecting a level for
 * the preview distance and redrawing the model windows. Closing puts the eye and the normal
 * controls back.
 */
#include "objects/LodSetup.h"

#include <cstdio>

#include "irisgl/gl.h"
#include "objects/LevelsOfDetail.h"
#include "objects/LodScale.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/Storage.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "views/Projection.h"
#include "views/ViewMoves.h"

namespace {

Object *setUpFor = nullptr;
Gooey *slider = nullptr;
const short LodStatus[] = {159, 0};

View *MainViewportView() { return ViewportView(0); }

void SetEyeDistance(double distance) { MainViewportView()->viewMatrix[13] = distance; }

// Makes the main viewport the current window while the function runs, then restores the previous
// one. With no viewport the function is not called.
void DoInLodWindow(void (*function)()) {
  if (!Viewport[0]) return;
  PushToWindow(Viewport[0]);
  function();
  PopWindow();
}

void DoLodRedraw() { DoInLodWindow(RedrawModelWindows); }

void LodResetter(Gooey *) {
  // DoLodSetup clears setUpFor, so the first call after opening gets past this test and sets the
  // scale up.
  if (*CurrentObject() == setUpFor) return;
  ResetLodScale();
  if (slider) ConfigureSlider(slider, 0, 0);
}

void DrawLodLabels(uint32_t colour) {
  for (Lod *lod = *FirstLod(); lod; lod = lod->Next) {
    double d = lod->SwitchOut;
    // Only the tick is held within the scale; the label still prints the stored distance.
    if (d < LodScaling.nearest) d = LodScaling.nearest;
    if (d > LodScaling.vanish) d = LodScaling.vanish;
    int y = LodYpos(d) + 8;
    cpack(colour);
    move2i(28, y);
    draw2i(33, y);
    char label[200];
    snprintf(label, sizeof label, "%.100s   (%.1f)", lod->Name ? lod->Name : "", lod->SwitchOut);
    SmallText(36, y - 5, label, colour);
  }
}

void DrawLodSettings(Gooey *) {
  if (SortLods() && StructureEditor) RedrawWindow(StructureEditor);
  DrawLodLabels(0xffffff);
}

int CheckLodSettings(Gooey *) {
  if (!MouseInBox(28, 16, 32, vres - 86)) return 0;
  Lod *picked = nullptr;
  // A press picks the nearest level less than 20 pixels away; on a tie the earlier one in the list
  // wins.
  int best = 20;
  for (Lod *lod = *FirstLod(); lod; lod = lod->Next) {
    int gap = LodYpos(lod->SwitchOut) - MouseY;
    if (gap < 0) gap = -gap;
    if (gap < best) {
      best = gap;
      picked = lod;
    }
  }
  if (!picked) return 0;
  DoInLodWindow(StartMove);
  int lastY = -1;
  while (getbutton(LEFTMOUSE)) {
    ReadMousePos();
    if (MouseY != lastY) {
      lastY = MouseY;
      // Ticks are drawn 8 pixels above their scale position, so 8 comes off before converting
      // back.
      int y = MouseY - 8;
      if (y < 16) y = 16;
      // vres - 86 is the top of the scale, height + 16: with vres 1024 the height is 922 and the
      // top 938.
      if (y > vres - 86) y = vres - 86;
      picked->SwitchOut = LodDistance(y);
      RedrawCurrentWindow();
      SelectLodByDistance(LodScaling.preview);
      DoLodRedraw();
    }
  }
  DoInLodWindow(StopMove);
  return 1;
}

void SlidePress(int, int) { DoInLodWindow(StartMove); }
void SlideDrag(int, int, int value) { LodSlideChange(value); }
void SlideRelease(int, int) { DoInLodWindow(StopMove); }

void FreeLodWindow() {
  LodSetup = nullptr;
  slider = nullptr;
  // On quitting only the pointers are cleared; the views are left alone.
  if (Quitting) return;
  ToolDispatch.ClearControl();
  // Undoes the division by 1.5 in ResetLodScale, giving the eye distance that BoxView chose.
  SetEyeDistance(LodScaling.nearest * 1.5);
  *SelectedLod() = *FirstLod();
  ZoomPanAllowed = 1;
  DirtyAllWindows();
}

int LodKeyPress(View *, int key) {
  if (key == ' ' && LodSetup) CloseWindow(LodSetup);
  return 1;
}

MenuEntry LodPopup[] = {{"Lod setup", MenuTitle, 0, 0, nullptr, nullptr},
                        {"Done", MenuLast, 1, ' ', nullptr, nullptr}};

int LodRightClick(View *) {
  if (DoPopupMenu(LodPopup, RIGHTMOUSE) == 1) LodKeyPress(nullptr, ' ');
  return 1;
}

void CheckLodSetup(int device, short value) {
  if (device == RIGHTMOUSE && value) {
    LodRightClick(nullptr);
  } else if (device == KEYBD && value) {
    LodKeyPress(nullptr, value);
  }
}


}  // namespace

double DefaultVanish(View *view) {
  double distance = LodScaling.halfWidth * view->projectMatrix[0] * *ObjectRadius();
  return distance > LargestSwitchDistance ? LargestSwitchDistance : distance;
}

// The order matters: DefaultVanish reads halfWidth, and LodSlideChange(0) turns position 16 into
// the near distance, so both must be set before those calls.
void ResetLodScale() {
  setUpFor = *CurrentObject();
  ObjectIsolated = 1;
  LodScaling.halfWidth = Viewport[0] ? Viewport[0]->width / 2 : 1;
  LodScaling.height = vres - 102;
  View *view = MainViewportView();
  SetDefaultObjectView(view, 61);
  BoxView(view, *ObjectRadius());
  DirtyModelWindows();
  LodScaling.nearest = view->viewMatrix[13] / 1.5;
  LodScaling.vanish = DefaultVanish(view);
  LodSlideChange(0);
  if (StructureEditor) DirtyWindow(StructureEditor);
}

void LodSlideChange(int value) {
  LodScaling.preview = LodDistance(value + 16);
  SetEyeDistance(LodScaling.preview);
  SelectLodByDistance(LodScaling.preview);
  DoLodRedraw();
}

void DoLodSetup() {
  if (LodSetup) {
    // A second request raises the open window.
    PushToWindow(LodSetup);
    winpop();
    PopWindow();
    return;
  }
  StatusList = LodStatus;
  LeftClickFunc = DummyClickFunc;
  RightClickFunc = LodRightClick;
  KeyCheckFunc = LodKeyPress;
  if (MainWindow) DirtyWindow(MainWindow);
  prefposition(hres - 251, hres - 1, 0, vres - 40);
  PushWindow();
  LodSetup = OpenWindow(" Lod Setup ", WindowDoubleBuffer, 0, nullptr, nullptr, CheckLodSetup,
                        FreeLodWindow, 0, StructureEditor ? StructureEditor : MainWindow);
  AddBackdrop();
  setUpFor = nullptr;
  AddGadget(LodResetter, nullptr, 0);
  // The slider is created with this height before LodResetter has had a chance to set it.
  LodScaling.height = vres - 102;
  slider = AddSlider(8, 16, 16, LodScaling.height, 0, 0, SlidePress, SlideDrag, SlideRelease,
                     nullptr, nullptr, 0, "Y");
  AddGadget(DrawLodSettings, CheckLodSettings, 0);
  ZoomPanAllowed = 0;
  PopWindow();
}
