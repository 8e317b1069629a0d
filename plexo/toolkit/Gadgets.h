// The toolkit's gadget kinds: button rows and check boxes, the backdrop, text
// labels and custom gadgets, text inputs with their character filters,
// sliders, increment/decrement boxes and scroll windows. Every one is an
// entry of the current window's gadget list (Toolkit.h).
#pragma once

#include <cstdint>

struct Gooey;

// ---- Buttons and check boxes -------------------------------------------------
const int ButtonsAutomatic = 0, ButtonsFixedWidth = 1, ButtonsExplicit = 2, ButtonsNoLayout = 3;
const int ButtonsStacked = 4, ButtonsNarrow = 8, ButtonsSmall = 16, ButtonsRepeat = 32;
// What a button adds to the width of its label, and a narrow one.
const int ButtonPadding = 24, NarrowButtonPadding = 8;

struct ButtonRow {
  int32_t flags, count;
  int *selection;
  void (*action)();
  int32_t anchorOffset, minimumX;
};

struct Button {
  int32_t selected, x, y, width, height, labelX, labelY, flags, index, baseX, baseLabelX;
  uint32_t colour;
  char *label;
  ButtonRow *row;
};

// ButtonChoice holds the index of the button that fired, or the
// complement of the index whose face an owner-drawn row must draw now.
extern int ButtonChoice;
extern int ButtonX, ButtonY, ButtonW, ButtonH;

Gooey *AddButtons(int x, int y, int width, int flags, int count, const char *const labels[],
                  void (*action)(), int *selection, const int *layout);
void AddCheckBox(int x, int y, int width, int flags, int user, const char *label,
                 void (*toggle)(int user), int *value);
void DrawTick(int x, int y, double size);
void DrawTickInColour(int x, int y, double size, uint32_t colour);
// Presses a button until the left button is released: 1 when released inside.
int TrackButton(Button *button);

struct CheckBox {
  int32_t x, y, flags, user;
  char *label;
  void (*toggle)(int user);
  int *value;
  int32_t size, labelOffset, crazy;
  uint32_t tickColour;
};

// ---- Backdrop, labels and custom gadgets -------------------------------------
Gooey *AddBackdrop();
Gooey *AddText(int x, int y, const char *text, int normalFont);
Gooey *AddDimText(int x, int y, const char *text, int normalFont);
Gooey *AddGadget(void (*draw)(Gooey *), int (*click)(Gooey *), int dataSize);
Gooey *Plexo_AddGadget(void (*draw)(Gooey *), int (*click)(Gooey *));

struct TextLabel {
  int32_t x, y;
  char *label;
  int32_t normalFont;
};

// ---- Text inputs ---------------------------------------------------------------
const int InputSmall = 1, InputLabelAbove = 2, InputRedrawWindow = 4, InputDoneEachEdit = 8,
          InputDoneOnDeactivate = 16;
typedef int (*CharacterFilter)(int *key, int cursor, const char *text);

struct TextInput {
  int32_t labelX, labelY, fieldX, fieldY, fieldWidth;
  uint32_t colour;
  int32_t flags, cursor, scroll, size;
  char *label;
  char *buffer;
  CharacterFilter filter;
  void (*done)();
};

extern int TextReturnReal;

Gooey *AddTextInput(int x, int y, int width, int flags, const char *label, const char *initial,
                    int size, CharacterFilter filter, char *buffer, void (*done)());
int InputHeight(int flags);
void ActivateText(Gooey *node, int redraw);
void DeactivateText(Gooey *node);
void ChangeText(Gooey *node, const char *text);
int TextInputKey(Gooey *node, int key);
int FPFilter(int *key, int cursor, const char *text);
int PositiveFPFilter(int *key, int cursor, const char *text);
int AsciiFilter(int *key, int cursor, const char *text);

// ---- Sliders and increment/decrement boxes -------------------------------------
struct Slider {
  int32_t x, y, width, length, flags, value;
  void (*press)(int user, int value);
  void (*drag)(int user, int oldValue, int newValue);
  void (*release)(int user, int value);
  uint32_t (*colourOf)(int user);
  void (*print)(int x, int y, int width, int value, uint32_t colour);
  int32_t user;
  const char *label;
  uint32_t colour;
};

struct IncDec {
  int32_t x, y, width, height, user;
  void (*change)(int user, int step);
  const char *(*format)(int user);
  int *value;
  uint32_t colour;
};

Gooey *AddSlider(int x, int y, int width, int travel, int flags, int value,
                 void (*press)(int, int), void (*drag)(int, int, int), void (*release)(int, int),
                 uint32_t (*colourOf)(int), void (*print)(int, int, int, int, uint32_t), int user,
                 const char *label);
void ConfigureSlider(Gooey *node, int value, int redraw);
void PrintSlide(int x, int y, int width, int value, uint32_t colour);
void PrintSlideSmall(int x, int y, int width, int value, uint32_t colour);
Gooey *AddIncDec(int x, int y, int width, int user, const char *(*format)(int),
                 void (*change)(int, int), int *value);
// Steps the box's value while the left button is held (first step at once,
// the second 50 ticks later, then every 10).
void TrackIncDec(Gooey *node, int step);

// ---- Scroll windows ---------------------------------------------------------------
const int ScrollXBar = 1, ScrollYBar = 2, ScrollBordered = 4, ScrollStepOnce = 8;

struct ScrollWindow {
  int32_t x, y, width, height;
  int32_t viewX, viewY, viewWidth, viewHeight;
  int32_t contentWidth, contentHeight;
  uint32_t colour;
  int32_t hasXBar, hasYBar, bordered;
  int32_t xActive, xBarX, xBarY, xOffset, xThumb, xThumbPos, xStep;
  int32_t yActive, yBarX, yBarY, yOffset, yThumb, yThumbPos, yStep;
  int32_t leftDown, rightDown, topDown, bottomDown, arrowRepeat;
  void (*drawContents)(int x, int y, int width, int height, int xOffset, int yOffset);
  void (*preDraw)(Gooey *node);
};

Gooey *AddScrollWindow(int x, int y, int width, int height, int flags, int contentWidth,
                       int contentHeight, int xStep, int yStep, void (*preDraw)(Gooey *),
                       void (*draw)(int, int, int, int, int, int));
void ConfigureScroll(Gooey *node, int x, int y, int width, int height, int contentWidth,
                     int contentHeight);
int ScrollSizeCalc(int view, int content, int *thumb);
void ScrollXLeft(Gooey *node);
void ScrollXRight(Gooey *node);
void ScrollYDown(Gooey *node);
void ScrollYUp(Gooey *node);
void DrawScrollWindowContents(ScrollWindow *s);
