// The vertical slider (knob over a track with press, drag and release
// notices, a value-dependent fill and a printed value) and the
// increment/decrement box that steps while held.
#include <sys/times.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

namespace {

// How far above the knob's centre the pointer was at the press, in pixels. A press on the bare
// track leaves it 0, and the knob's centre then goes to the pointer.
int grab = 0;

clock_t Now() {
  struct tms t;
  return times(&t);
}

uint32_t Background() {
  return CurrentWindow && CurrentWindow->background ? CurrentWindow->background
                                                    : DefaultWindowBackground;
}

int DoubleBuffered() { return CurrentWindow && (CurrentWindow->flags & WindowDoubleBuffer); }

// The value is the knob's height in pixels above the bottom of the track, from 0 to length - 16.
// With colourOf set, the part below the knob gets a shade that grows with the value: length 116
// and value 50 give 50 * 15 / 100 = 7. A length of 16 would divide by zero, hence the test.
void DrawSliderBody(Slider *s) {
  SetColour(s->colour);
  DrawRaisedBox(s->x, s->y + s->value, s->width, 16);
  DrawBox(s->x, s->y + s->value + 16, s->width, s->length - 16 - s->value, 6);
  if (s->colourOf) {
    SetColour(s->colourOf(s->user));
    DrawBox(s->x, s->y, s->width, s->value, s->length > 16 ? s->value * 15 / (s->length - 16) : 0);
  } else {
    DrawBox(s->x, s->y, s->width, s->value, 6);
  }
}

void PrintSliderValue(Slider *s, int v, uint32_t colour) {
  if (s->print)
    s->print(s->x - 4, s->y - ((s->flags & 1) ? 14 : 22) - 4, s->width + 8, v, colour);
}

void DrawSlider(Gooey *node) {
  Slider *s = static_cast<Slider *>(node->data);
  if (s->label) {
    cpack(0xffffff);
    if (s->flags & 1) {
      SmallCentre(s->x, s->y + s->length + 7, s->width, s->label);
    } else {
      PrintCentre(s->x, s->y + s->length + 8, s->width, s->label);
    }
  }
  SetColour(s->colour);
  DrawLoweredBorder(s->x - 4, s->y - 4, s->width + 8, s->length + 8);
  DrawSliderBody(s);
  PrintSliderValue(s, s->value, 0xffffff);
}

// Turns the pointer back into a value: with y = 100 and value = 30, a press at MouseY 142 sets
// grab to 4, and 142 - 4 - 100 - 8 gives 30 again, so nothing moves until the pointer does.
void DragSlider(void *argument) {
  Gooey *node = static_cast<Gooey *>(argument);
  Slider *s = static_cast<Slider *>(node->data);
  int v = MouseY - grab - s->y - 8;
  if (v < 0) v = 0;
  if (v > s->length - 16) v = s->length - 16;
  if (v == s->value) return;
  int old = s->value;
  s->value = v;
  if (s->drag) s->drag(s->user, old, v);
  // A double-buffered window is redrawn whole. Otherwise the body is painted over, and the old
  // number is wiped by printing it again in the background colour.
  if (DoubleBuffered()) {
    RedrawCurrentWindow();
  } else {
    DrawSliderBody(s);
    PrintSliderValue(s, old, Background());
    PrintSliderValue(s, v, 0xffffff);
  }
}

// Reports the press with the value before any movement, and the release with the value the drag
// left. grab has to be set before ButtonRepeat, as DragSlider reads it.
int CheckSliderClick(Gooey *node) {
  Slider *s = static_cast<Slider *>(node->data);
  if (!MouseInBox(s->x, s->y, s->width, s->length)) return 0;
  if (s->press) s->press(s->user, s->value);
  grab = MouseInBox(s->x, s->y + s->value, s->width, 16) ? MouseY - (s->y + s->value) - 8 : 0;
  ButtonRepeat(DragSlider, node);
  if (s->release) s->release(s->user, s->value);
  return 1;
}

// ---- Increment/decrement box ------------------------------------------------------

int BoxY(const IncDec *b) { return b->y <= 0 && CurrentWindow ? b->y + CurrentWindow->height - b->height : b->y; }

void DrawIncDecBox(IncDec *b, int plus, int pressed) {
  int x = plus ? b->x + b->width - 26 : b->x, y = BoxY(b);
  SetColour(b->colour);
  if (pressed) {
    SetColour(Colour[12]);
    DrawRaisedBox(x, y, 26, 26);
    if (!(CurrentWindow && CurrentWindow->crazyColours)) {
      DrawFrame(x, y, 26, 26, 4);
      DrawFrame(x + 1, y + 1, 24, 24, 0);
    }
  } else {
    DrawRaisedBox(x, y, 26, 26);
  }
  const char *text = plus ? "+" : "-";
  DrawText(x + (26 - StringWidth(text)) / 2, y + (26 - 18) / 2 + 4, text, 0);
}

void RedrawIncDecValue(IncDec *b) {
  int y = BoxY(b);
  SetColour(b->colour);
  DrawBox(b->x + 26, y, b->width - 52, 26, 5);
  char number[16];
  const char *text = b->format ? b->format(b->user) : (snprintf(number, sizeof number, "%d", *b->value), number);
  cpack(0xffffff);
  PrintCentre(b->x + 26, y + 6, b->width - 52, text);
}

void DrawIncDec(Gooey *node) {
  IncDec *b = static_cast<IncDec *>(node->data);
  SetColour(b->colour);
  if (!(CurrentWindow && CurrentWindow->crazyColours))
    DrawFrame(b->x - 1, BoxY(b) - 1, b->width + 2, 28, 0);
  DrawIncDecBox(b, 0, 0);
  DrawIncDecBox(b, 1, 0);
  RedrawIncDecValue(b);
}

int CheckIncDecClick(Gooey *node) {
  IncDec *b = static_cast<IncDec *>(node->data);
  int y = BoxY(b);
  int plus;
  if (MouseInBox(b->x, y, 26, 26)) {
    plus = 0;
  } else if (MouseInBox(b->x + b->width - 26, y, 26, 26)) {
    plus = 1;
  } else {
    return 0;
  }
  FrontBuffer(1);
  DrawIncDecBox(b, plus, 1);
  TrackIncDec(node, plus ? 1 : -1);
  DrawIncDecBox(b, plus, 0);
  FrontBuffer(0);
  return 0;
}

}  // namespace

// Steps at least once, because next starts one tick in the past. The second step waits until more
// than 50 ticks have passed, later ones more than 10. The value isn't limited here; change runs
// after the step and before the redraw, so a limit it applies to the value is what gets shown.
void TrackIncDec(Gooey *node, int step) {
  IncDec *b = static_cast<IncDec *>(node->data);
  int first = 1;
  clock_t next = Now() - 1;
  do {
    if (next < Now()) {
      next = Now() + (first ? 50 : 10);
      first = 0;
      *b->value += step;
      if (b->change) b->change(b->user, step);
      RedrawIncDecValue(b);
    }
    gsync();
    ReadMousePos();
  } while (getbutton(LEFTMOUSE));
}

// travel is the highest value a drag can reach; the stored length adds the knob's 16 pixels. The
// starting value isn't clamped here, and label is kept as a pointer, so its text has to outlive
// the gadget.
Gooey *AddSlider(int x, int y, int width, int travel, int flags, int value,
                 void (*press)(int, int), void (*drag)(int, int, int), void (*release)(int, int),
                 uint32_t (*colourOf)(int), void (*print)(int, int, int, int, uint32_t), int user,
                 const char *label) {
  Gooey *node = CreateEntry(sizeof(Slider));
  Slider *s = static_cast<Slider *>(node->data);
  memset(s, 0, sizeof *s);
  node->drawFunction = DrawSlider;
  node->clickFunction = CheckSliderClick;
  *s = Slider{x, y, width, travel + 16, flags, value, press, drag, release, colourOf, print, user,
              label, CrazyColours ? RandomColour() : 0xffffff};
  return node;
}

// Clamps like a drag but calls none of press, drag and release. A redraw needs the slider's own
// window to be current.
void ConfigureSlider(Gooey *node, int value, int redraw) {
  Slider *s = static_cast<Slider *>(node->data);
  if (value < 0) value = 0;
  if (value > s->length - 16) value = s->length - 16;
  int old = s->value;
  s->value = value;
  if (!redraw || !CurrentWindow) return;
  FrontBuffer(1);
  // The old number goes first: wiping it after DrawSlider would cut into the new one printed in
  // the same place.
  PrintSliderValue(s, old, Background());
  DrawSlider(node);
  FrontBuffer(0);
}

void PrintSlide(int x, int y, int width, int value, uint32_t colour) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  cpack(colour);
  PrintCentre(x, y, width, text);
}

void PrintSlideSmall(int x, int y, int width, int value, uint32_t colour) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  cpack(colour);
  SmallCentre(x, y, width, text);
}

// A y of 0 or less counts from the top of the window: y = -10 in a window 400 high puts the
// 26-pixel box at 364. value stays the caller's variable and is changed in place.
Gooey *AddIncDec(int x, int y, int width, int user, const char *(*format)(int),
                 void (*change)(int, int), int *value) {
  if (width < 53) {
    fprintf(stderr, "Error in AddIncDec - Width too small\n");
    exit(666);
  }
  Gooey *node = CreateEntry(sizeof(IncDec));
  IncDec *b = static_cast<IncDec *>(node->data);
  *b = IncDec{x, y, width, 26, user, change, format, value,
              CrazyColours ? RandomColour() : 0xffffff};
  node->drawFunction = DrawIncDec;
  node->clickFunction = CheckIncDecClick;
  GooeyRight = x + width + 8;
  return node;
}
