/*
 * Shows the measured size of the object and takes a new size for one axis, from which the other
 * two follow. Opening measures the object first, typing goes through a filter for each field, and
 * Enter or "Done" passes the text to the shared Dimension state, which does the arithmetic. The
 * main window is disabled while this one is open and enabled again by the closing callback.
 */
#include "objects/DimensionWindow.h"

#include "irisgl/gl.h"
#include "objects/Dimensions.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/GridGizmo.h"
#include "views/MainWindow.h"

Window *DimensionBase = nullptr;
int DimensionsOpened = 0, DimensionX = 0, DimensionY = 0;

namespace {

// The text inputs are given these buffers, and DimReturn reads the typed text from them.
char fields[3][32];
Gooey *fieldGadgets[3] = {nullptr, nullptr, nullptr};

// Noting the field at each key lets "Done" pick up a number that was typed without Enter. A
// question mark opens the manual and is refused as text.
int DimFilter(int *key, int cursor, const char *text, int field) {
  Dimension.lastField = field;
  if (*key == '?') {
    OpenManual("R_ObjectDimensions");
    return 0;
  }
  return DimensionKeyAllowed(*key, cursor, text);
}
// A filter is not told which field it serves, so each axis has its own small function that adds
// the number.
int DimXFilter(int *key, int cursor, const char *text) { return DimFilter(key, cursor, text, 0); }
int DimYFilter(int *key, int cursor, const char *text) { return DimFilter(key, cursor, text, 1); }
int DimZFilter(int *key, int cursor, const char *text) { return DimFilter(key, cursor, text, 2); }
void DimXReturn() { DimReturn(0); }
void DimYReturn() { DimReturn(1); }
void DimZReturn() { DimReturn(2); }

void DrawSizes(Gooey *) {
  // These heights must agree with the rows of the labels and inputs in SetObjectDimensions.
  static const int rows[3] = {108, 66, 24};
  for (int i = 0; i < 3; ++i) DrawText(92, rows[i], Dimension.shown[i], 0xffffff);
}

void Buttons() { FinishDim(ButtonChoice == 1); }

void CheckDimensions(int device, short value) {
  if (device == KEYBD && value == '?') {
    OpenManual("R_ObjectDimensions");
  } else if (device == RIGHTMOUSE && value) {
    DoManualPage(0, " Object Dimensions ", "R_ObjectDimensions");
  }
}

// Remembers the position for the next opening and clears the pointers to the window and its
// gadgets, so that later calls see it as closed. Without the last line the main window would stay
// disabled.
void FreeDimensions() {
  DimensionsOpened = 1;
  DimensionX = CurrentWindow->originX;
  DimensionY = CurrentWindow->originY;
  DimensionBase = nullptr;
  for (Gooey *&g : fieldGadgets) g = nullptr;
  EnableWindow(MainWindow);
}

}  // namespace

char *DimensionField(int field) { return fields[field]; }

void DimReturn(int field) {
  // A refused entry leaves the other fields as they are. After a good one they show their sizes at
  // the same ratio: for 2 by 1 by 0.5, typing 4 as the width gives 2 and 1.
  if (!DimensionEntered(field, fields[field])) return;
  for (int other = 0; other < 3; ++other)
    if (other != field && fieldGadgets[other]) ChangeText(fieldGadgets[other], ScaledSizeText(other));
}

void FinishDim(int cancel) {
  if (cancel) {
    if (DimensionBase) CloseWindow(DimensionBase);
    return;
  }
  // Only an accepted size is applied. If text was typed but not entered, the first "Done" rings
  // the bell and takes it, so the user sees the other sizes, and the next one applies it. With
  // nothing typed, the window simply stays open.
  if (Dimension.entered) {
    ApplyDimensions();
    if (GridGizmo) DirtyWindow(GridGizmo);
    if (DimensionBase) CloseWindow(DimensionBase);
  } else if (Dimension.lastField >= 0) {
    RingBell();
    DimReturn(Dimension.lastField);
  }
}

void SetObjectDimensions() {
  if (!SussObjectDimensions()) {
    TellUserS("This object has no size to change: it has no vertices, or they all lie at one point.");
    return;
  }
  // A window already open is raised and redrawn with the sizes just measured, and the text typed
  // so far is kept because the reset comes after this return.
  if (DimensionBase) {
    PushToWindow(DimensionBase);
    winpop();
    DirtyCurrentWindow();
    PopWindow();
    return;
  }
  Dimension.entered = 0;
  Dimension.lastField = -1;
  Dimension.ratio = 1;
  for (auto &f : fields) f[0] = '\0';
  if (DimensionsOpened) {
    // The far corner is inclusive, so adding 507 and 179 gives the same 508 by 180 pixels as the
    // first opening.
    prefposition(DimensionX, DimensionX + 507, DimensionY, DimensionY + 179);
  } else {
    prefsize(508, 180);
  }
  DisableWindow(MainWindow);
  PushWindow();
  DimensionBase = OpenWindow(" Object Dimensions ", WindowDoubleBuffer, 0, nullptr, nullptr,
                             CheckDimensions, FreeDimensions, 0, MainWindow);
  AddBackdrop();
  AddText(8, 150, "Current object size:", 1);
  AddText(208, 150, "New size:", 1);
  static const char *const labels[3] = {"Width:", "Length:", "Height:"};
  static const int rows[3] = {108, 66, 24};
  static CharacterFilter filters[3] = {DimXFilter, DimYFilter, DimZFilter};
  static void (*returns[3])() = {DimXReturn, DimYReturn, DimZReturn};
  for (int i = 0; i < 3; ++i) {
    AddText(8, rows[i], labels[i], 1);
    fieldGadgets[i] = AddTextInput(216, rows[i] - 8, 120, 0, nullptr, "", sizeof fields[i],
                                   filters[i], fields[i], returns[i]);
  }
  AddGadget(DrawSizes, nullptr, 0);
  AddText(328, 150, "   Units:", 1);
  // Top to bottom, 32 pixels apart, the lowest at the height of the last row.
  static const char *const units[4] = {"km", "m", "cm", "mm"};
  static const int unitStep[1] = {-32};
  // The buttons work on the unit that measuring chose, so their order must match the index into
  // ScaleScales. Choosing another unit leaves the ratio alone, as the unit is only applied at the
  // end.
  AddButtons(328, 108, 80, ButtonsStacked | ButtonsSmall, 4, units, nullptr, &Dimension.unit,
             unitStep);
  static const char *const done[2] = {"Done", "Cancel"};
  AddButtons(408, 24, 100, ButtonsStacked, 2, done, Buttons, nullptr, nullptr);
  ActivateText(fieldGadgets[0], 0);
  PopWindow();
}
