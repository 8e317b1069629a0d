/*
 * Runs a window with a graduated scale on which a value is dragged or typed, and reports it to the
 * tool that opened it through four callbacks. The state is one pixel position, marker, and the
 * value is worked out from it, the window width and RulerSize whenever it is needed. Dragging,
 * typing and changing the scale all end in the change callback. Closing the window by any route
 * runs FreeRulerGizmo, which calls either the done or the cancel callback unless the program is
 * quitting.
 */
#include "tools/Ruler.h"

#include <cmath>
#include <cstdio>

#include "irisgl/gl.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Settings.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/CleanUp.h"
#include "views/MainWindow.h"

Window *RulerGizmo = nullptr;
int RulerGizmoOpened = 0, RulerX = 0, RulerY = 0;

namespace {

// Full scale in tenths of a unit: 50 ticks reach 5 and 100 reach 10.
const int ScaleScale[2] = {50, 100};
const int Width = 548;

void (*changed)(double) = nullptr;
void (*released)() = nullptr;
void (*cancelled)() = nullptr;
void (*done)() = nullptr;
Window *ownerWindow = nullptr;
// Pixels from the left end of the scale, which is drawn 24 pixels into the window. A typed value
// may put it beyond the right end.
int marker = 0;
int rulerChoice = -1;
char text[8] = "";
Gooey *textInput = nullptr;

int ScaleLength() { return (RulerGizmo ? RulerGizmo->width : Width) - 48; }
int Range() { return ScaleScale[RulerSize == 0 ? 0 : 1]; }

void ShowValue() { snprintf(text, sizeof text, "%.2f", RulerValue()); }

// The tool's functions run with the window that was current at the opening
// (when it is still open).
bool OwnerOpen() {
  // Compares pointers only, because the owner may have been closed and must not be dereferenced.
  for (Window *w = WindowList; w; w = w->next)
    if (w == ownerWindow) return true;
  return false;
}

void CallOwner(void (*function)()) {
  if (!function) return;
  // Asked once, before the call, so the push and pop stay paired even if the function closes the
  // owner.
  bool owner = OwnerOpen();
  if (owner) PushToWindow(ownerWindow);
  function();
  if (owner) PopWindow();
}

void TellChange() {
  if (!changed) return;
  bool owner = OwnerOpen();
  if (owner) PushToWindow(ownerWindow);
  changed(RulerValue());
  if (owner) PopWindow();
}

void RulerChanged() {
  if (RulerGizmo) RedrawWindow(RulerGizmo);
  TellChange();
}

void DrawRuler(Gooey *) {
  int w = ScaleLength() + 48;
  SetColour(0xffffff);
  DrawBox(8, 58, w - 16, 40, 15);
  DrawFrame(8, 58, w - 16, 40, 0);
  int n = Range();
  for (int i = 0; i <= n; i++) {
    // Multiplying before dividing puts the last tick exactly at w - 24, whatever the width.
    int x = 24 + i * (w - 48) / n;
    int length = i % 10 == 0 ? 20 : (i % 5 == 0 ? 12 : 5);
    DrawLine(x, 58, x, 58 + length, 0);
    if (i % 10 == 0) {
      char number[16];
      snprintf(number, sizeof number, "%d", i / 10);
      cpack(0);
      SmallCentre(x - 20, 81, 40, number);
    }
  }
  // A marker typed past the scale is not drawn, though its value still counts.
  if (marker <= w - 48) {
    int x = marker + 24;
    DrawLine(x, 58, x, 54, 15);
    cpack(0x0000ff);
    move2i(x, 58);
    draw2i(x, 96);
    char value[32];
    snprintf(value, sizeof value, "%.2f", RulerValue());
    cpack(0xffffff);
    SmallCentre(x - 40, 37, 80, value);
  }
}

int CheckRuler(Gooey *) {
  if (!MouseInBox(8, 58, ScaleLength() + 32, 40)) return 0;
  Window *ruler = CurrentWindow;
  CallOwner(StartMove);
  while (getbutton(LEFTMOUSE)) {
    // The mouse is read with the ruler as the current window, since RulerDragTo expects a position
    // measured from its left edge.
    SetWindow(ruler);
    ReadMousePos();
    RulerDragTo(MouseX);
  }
  CallOwner(StopMove);
  CallOwner(released);
  return 1;
}

int RulerFilter(int *key, int cursor, const char *buffer) {
  if (*key == '?') {
    OpenManual("R_RulerGizmo");
    return 0;
  }
  if (*key == '-') return 0;
  return FPFilter(key, cursor, buffer);
}

void RulerButton() {
  if (RulerGizmo) CloseWindow(RulerGizmo);
}

void CheckRulerGizmo(int device, short value) {
  if (device == RIGHTMOUSE && value) {
    DoManualPage(0, "Ruler", "R_RulerGizmo");
  } else if (device == KEYBD && value == 63) {
    OpenManual("R_RulerGizmo");
  }
}

void FreeRulerGizmo() {
  int32_t x = 0, y = 0;
  getorigin(&x, &y);
  RulerX = x;
  RulerY = y;
  RulerGizmoOpened = 1;
  // Cleared before the callback, so a tool that calls CloseRulerWindow from it finds nothing left
  // to close.
  RulerGizmo = nullptr;
  textInput = nullptr;
  // Only choice 0 means done; 1, or the -1 left when neither button was used, cancels.
  if (!Quitting) CallOwner(rulerChoice ? cancelled : done);
  EnableBadStuff();
}

}  // namespace

double RulerPixelToValue(int pixel) { return double(Range()) * pixel / (double(ScaleLength()) * 10); }

// Cuts to a whole pixel: with a 500 pixel scale up to 10, 1.25 gives 62.5, so 62, which reads back
// as 1.24.
int RulerValueToPixel(double value) {
  double pixel = value * 10 * ScaleLength() / Range();
  // A typed value far beyond the scale stays beyond it.
  if (!(pixel < 1e9)) return 1000000000;
  if (pixel < -1e9) return -1000000000;
  return int(pixel);
}

int RulerMarker() { return marker; }
double RulerValue() { return RulerPixelToValue(marker); }
char *RulerText() { return text; }

void RulerDragTo(int mouseX) {
  marker = mouseX - 24;
  if (marker < 0) marker = 0;
  if (marker > ScaleLength()) marker = ScaleLength();
  ShowValue();
  RulerChanged();
}

void RulerReturn() {
  double number = 0;
  // Text that is not a finite number leaves the marker where it was.
  if (sscanf(text, "%lf", &number) == 1 && std::isfinite(number)) marker = RulerValueToPixel(number);
  if (textInput) ActivateText(textInput, 0);
  RulerChanged();
  // The tool redraws only the window it was started from, which need not be
  // a view (a drag has its views redrawn when it ends).
  DirtyModelWindows();
}

void ChangeRulerSize() {
  TellChange();
  ShowValue();
  DirtyModelWindows();
  if (RulerGizmo) DirtyWindow(RulerGizmo);
}

void OpenRulerGizmo(const char *label, void (*onChange)(double), void (*onRelease)(), void (*onCancel)(),
                    void (*onDone)(), double initial) {
  // Cancels the ruler already open while its own callbacks and owner are still stored; both are
  // replaced below.
  if (RulerGizmo) CloseRulerWindow(0);
  ownerWindow = CurrentWindow;
  int height = 110 + InputHeight(InputSmall);
  if (RulerGizmoOpened) {
    prefposition(RulerX, RulerX + Width - 1, RulerY, RulerY + height - 1);
  } else {
    prefsize(Width, height);
  }
  PushWindow();
  RulerGizmo = OpenWindow("Ruler", WindowDoubleBuffer, 0, nullptr, nullptr, CheckRulerGizmo, FreeRulerGizmo, 0,
                          MainWindow);
  int w = RulerGizmo->width;
  AddBackdrop();
  snprintf(text, sizeof text, "%.2f", initial);
  textInput = AddTextInput(16, 106, SmallWidth(label) + 70, InputSmall, label, text, 6, RulerFilter, text,
                           RulerReturn);
  ActivateText(textInput, 0);
  if (RulerSize < 0 || RulerSize > 1) RulerSize = 1;
  static const char *const sizes[] = {"5", "  10  "};
  AddButtons(w - 158, 106, 150, ButtonsSmall, 2, sizes, ChangeRulerSize, &RulerSize, nullptr);
  AddGadget(DrawRuler, CheckRuler, 0);
  rulerChoice = -1;
  static const int doneCancel[] = {6, 5};
  AddIntButtons(w - 216, 8, 200, ButtonsSmall, 2, doneCancel, RulerButton, &rulerChoice, nullptr);
  DisableBadStuff();
  changed = onChange;
  released = onRelease;
  cancelled = onCancel;
  done = onDone;
  // Needs the window open and RulerSize in range, as both enter the conversion.
  marker = RulerValueToPixel(initial);
  PopWindow();
}

void CloseRulerWindow(int finished) {
  // Matches the button order, done then cancel, so the flag is turned round.
  rulerChoice = finished ? 0 : 1;
  if (RulerGizmo) CloseWindow(RulerGizmo);
}
