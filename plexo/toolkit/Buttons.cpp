// Button rows (automatic, fixed-width, explicit and right-anchored layouts,
// radio selection, auto-repeat, owner-drawn faces) and check boxes with the
// tick that menus share.
#include <sys/times.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "irisgl/gl.h"
#include "irisgl/irix.h"
#include "toolkit/Allocator.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

// Index of the button an action is called for. A negative value asks the action to draw the
// button's face instead: ~2 is -3, and applying ~ again gives back 2.
int ButtonChoice = 0;
// The resolved rectangle of the face to draw, set just before such a drawing call.
int ButtonX = 0, ButtonY = 0, ButtonW = 0, ButtonH = 0;

namespace {

clock_t Now() {
  struct tms t;
  return times(&t);
}

// A negative position counts from the right edge: -100 in a window 300 wide becomes 200. Without a
// current window it is left as it is.
int ResolveX(int x) { return x < 0 && CurrentWindow ? x + CurrentWindow->width : x; }
int ResolveY(int y) { return y < 0 && CurrentWindow ? y + CurrentWindow->height : y; }
int Crazy() { return CurrentWindow && CurrentWindow->crazyColours; }

// A button's rectangle with negative positions resolved.
void Resolved(const Button *b, int *x, int *y, int *labelX, int *labelY) {
  *x = ResolveX(b->x);
  *y = ResolveY(b->y);
  *labelX = b->labelX + (*x - b->x);
  *labelY = b->labelY + (*y - b->y);
}

// Draws one button up or down. An explicit-layout button without a label has its face drawn by the
// row's action, which gets the rectangle and label colour through globals and the current GL
// colour.
void DrawButton(Button *b, int pressed) {
  int x, y, lx, ly;
  Resolved(b, &x, &y, &lx, &ly);
  uint32_t base = b->selected ? 0xff : b->colour;
  uint32_t labelColour;
  if (pressed) {
    SetColour(base);
    // Makes a darker ramp from the one just built: a white base has 0xcccccc as shade 12, which
    // then becomes the full shade of the pressed face.
    SetColour(Colour[12]);
    DrawRaisedBox(x, y, b->width, b->height);
    if (!Crazy()) {
      DrawFrame(x + 1, y + 1, b->width - 2, b->height - 2, 0);
      DrawFrame(x, y, b->width, b->height, 4);
    }
    labelColour = b->selected ? 0xc0c0c0 : (CrazyColours ? 0xffffff : 0);
  } else {
    SetColour(base);
    DrawRaisedBox(x, y, b->width, b->height);
    labelColour = b->selected ? 0xffffff : 0;
  }
  if (b->label) {
    if (b->flags & ButtonsSmall) {
      SmallText(lx, ly, b->label, labelColour);
    } else {
      DrawText(lx, ly, b->label, labelColour);
    }
  } else if ((b->flags & 3) == ButtonsExplicit && b->row->action) {
    ButtonChoice = ~b->index;
    ButtonX = x;
    ButtonY = y;
    ButtonW = b->width;
    ButtonH = b->height;
    cpack(labelColour);
    b->row->action();
  }
}

// Draws nothing itself: it moves anchored buttons and refreshes their selected flags, so it has to
// run before the buttons behind it in the chain are drawn. Every node after the row must hold a
// Button.
void DrawButtonRow(Gooey *node) {
  ButtonRow *row = static_cast<ButtonRow *>(node->data);
  int anchor = 0;
  if (row->anchorOffset) {
    // With offset -200 a window 500 wide puts the anchor at 300; in a narrow window minimumX stops
    // the row from sliding further left.
    anchor = row->anchorOffset + (CurrentWindow ? CurrentWindow->width : 0);
    if (anchor < row->minimumX) anchor = row->minimumX;
  }
  for (Gooey *n = node->nextNode; n; n = n->nextNode) {
    Button *b = static_cast<Button *>(n->data);
    if (row->anchorOffset) {
      b->x = b->baseX + anchor;
      b->labelX = b->baseLabelX + anchor;
    }
    b->selected = row->selection && *row->selection == b->index;
  }
}

void DrawButtonGadget(Gooey *node) {
  Button *b = static_cast<Button *>(node->data);
  if (!Crazy()) {
    SetColour(0xffffff);
    DrawFrame(ResolveX(b->x) - 1, ResolveY(b->y) - 1, b->width + 2, b->height + 2, 0);
  }
  DrawButton(b, 0);
}

// Takes an event off the queue, and an event from another device is consumed as well. The value is
// not looked at, so a press and a release count alike.
int LeftButtonEventRead() {
  int device;
  short value;
  return KeepQueueHappy(&device, &value) > 0 && device == LEFTMOUSE;
}

// Returns 1 once a button of this row was under the pointer, even if the press was then abandoned,
// and 0 to let other gadgets try.
int CheckButtonsClick(Gooey *node) {
  ButtonRow *row = static_cast<ButtonRow *>(node->data);
  if (row->count < 1) return 0;
  // Brings anchored positions up to date before the hit test, which uses the same coordinates as
  // the drawing.
  DrawButtonRow(node);
  for (Gooey *n = node->nextNode; n; n = n->nextNode) {
    Button *b = static_cast<Button *>(n->data);
    if (!MouseInBox(ResolveX(b->x), ResolveY(b->y), b->width, b->height)) continue;
    if (!TrackButton(b)) return 1;
    // Stored before the action runs, so the action already sees the new choice.
    if (row->selection) *row->selection = b->index;
    // Repeating buttons have fired inside TrackButton and must not fire once more on release.
    if (!(row->flags & ButtonsRepeat) && row->action) {
      ButtonChoice = b->index;
      row->action();
    }
    // The action may have closed the window, and the row with it; then node must not be touched.
    if (!CurrentWindow) return 1;
    FrontBuffer(1);
    RedrawGooey(node);
    FrontBuffer(0);
    return 1;
  }
  return 0;
}

// Owner-drawn buttons have no label, and Free reports a null pointer as an error.
void FreeButton(Gooey *node) {
  if (char *label = static_cast<Button *>(node->data)->label) Free(label);
}

[[noreturn]] void ButtonsTooWide(int count, const char *const labels[]) {
  fprintf(stderr, "Buttons too wide: (Text=");
  for (int i = 0; i < count; ++i) fprintf(stderr, "%s ", labels[i] ? labels[i] : "");
  fprintf(stderr, ")\a\n");
  exit(666);
}

}  // namespace

// Follows the mouse until the left button is released and returns whether the pointer was over the
// button at that point. A repeating button also calls its action from here while held.
int TrackButton(Button *b) {
  Window *window = CurrentWindow;
  FrontBuffer(1);
  // A quick click: the release is already waiting. Where it happened
  // decides, as for a slow one.
  if (LeftButtonEventRead()) {
    DrawButton(b, 0);
    FrontBuffer(0);
    return MouseInBox(ResolveX(b->x), ResolveY(b->y), b->width, b->height);
  }
  int pressed = 0, firstFire = 1;
  // One tick in the past, so a repeating button fires on the first pass with the pointer inside.
  clock_t next = Now() - 1;
  for (;;) {
    sginap(1);
    // The window is made current on each pass, since the hit test, the drawing and the action all
    // work on the current window.
    PushToWindow(window);
    ReadMousePos();
    int inside = MouseInBox(ResolveX(b->x), ResolveY(b->y), b->width, b->height);
    // Redraws only when the pointer crosses the edge, not on every tick.
    if (inside != pressed) {
      pressed = inside;
      DrawButton(b, pressed);
    }
    if ((b->flags & ButtonsRepeat) && pressed && next < Now()) {
      // The first repeat waits for more than 33 ticks, later ones for more than 5, so a short
      // press fires once.
      next = Now() + (firstFire ? 33 : 5);
      firstFire = 0;
      if (b->row->action) {
        ButtonChoice = b->index;
        b->row->action();
      }
    }
    PopWindow();
    if (LeftButtonEventRead() || !getbutton(LEFTMOUSE)) break;
  }
  DrawButton(b, 0);
  FrontBuffer(0);
  return pressed;
}

// Creates a row node followed by one node per button. In an automatic layout width is the space to
// fill, or 0 to pack the buttons 8 pixels apart; in a fixed-width layout it is the width of each
// button. An explicit layout takes x, y, width and height for each button from layout.
Gooey *AddButtons(int x, int y, int width, int flags, int count, const char *const labels[],
                  void (*action)(), int *selection, const int *layout) {
  int small = flags & ButtonsSmall;
  int (*labelWidth)(const char *) = small ? SmallWidth : StringWidth;
  int h = small ? 25 : 30, pad = (flags & ButtonsNarrow) ? NarrowButtonPadding : ButtonPadding;
  int vstep = layout ? layout[0] : (small ? 50 : 60);
  int kind = flags & 3, stacked = flags & ButtonsStacked;
  int bw = 0, xstep = 0, ystep = 0;
  if (kind == ButtonsAutomatic) {
    for (int i = 0; i < count; ++i) {
      int w = labels[i] ? labelWidth(labels[i]) : 0;
      if (w > bw) bw = w;
    }
    // All buttons of an automatic row are as wide as the widest label needs.
    bw += pad;
    if (stacked) {
      x += (width - bw) / 2;
      ystep = vstep;
    } else if (width > 0) {
      // Shares the leftover space evenly, half a gap at each end: two buttons of 80 in 300 give a
      // gap of 70, so they start at 35 and 185. Needs a count of at least 1.
      int gap = (width - count * bw) / count;
      if (gap < 0) ButtonsTooWide(count, labels);
      x += gap / 2;
      xstep = bw + gap;
    } else {
      xstep = bw + 8;
    }
  } else if (kind == ButtonsFixedWidth) {
    bw = width;
    if (stacked) {
      ystep = vstep;
    } else {
      xstep = width + pad;
    }
  }
  Gooey *rowNode = CreateEntry(sizeof(ButtonRow));
  ButtonRow *row = static_cast<ButtonRow *>(rowNode->data);
  memset(row, 0, sizeof *row);
  row->flags = flags;
  row->count = count;
  row->selection = selection;
  row->action = action;
  rowNode->drawFunction = DrawButtonRow;
  rowNode->clickFunction = CheckButtonsClick;
  int anchored = 0;
  // An anchored row is laid out from 0, and DrawButtonRow adds the anchor at drawing time, so it
  // follows the window's width. Here layout[0] is the smallest anchor position.
  if (x < 0 && layout && kind == ButtonsAutomatic) {
    row->anchorOffset = x;
    row->minimumX = layout[0];
    anchored = 1;
    x = 0;
  }
  if (kind == ButtonsNoLayout) x = y = 0;
  Gooey *last = rowNode;
  for (int i = 0; i < count; ++i) {
    Gooey *node = NewGooey(sizeof(Button));
    Button *b = static_cast<Button *>(node->data);
    memset(b, 0, sizeof *b);
    node->drawFunction = DrawButtonGadget;
    node->freeFunction = FreeButton;
    b->colour = CrazyColours ? RandomColour() : 0xffffff;
    b->label = labels[i] ? CopyOfString(labels[i]) : nullptr;
    b->flags = flags;
    b->index = i;
    b->row = row;
    int lw = b->label ? labelWidth(b->label) : 0;
    if (kind == ButtonsExplicit) {
      b->x = layout[4 * i];
      b->y = layout[4 * i + 1];
      b->width = layout[4 * i + 2];
      b->height = layout[4 * i + 3];
      b->labelX = b->x + (b->width - lw) / 2;
      // Centres the text and lifts it by 2: a normal button 30 high gets 8, the same offset the
      // computed layouts use.
      b->labelY = b->y + (b->height - (small ? 14 : 18)) / 2 + 2;
    } else if (kind == ButtonsNoLayout) {
      b->width = bw;
      b->height = h;
    } else {
      b->x = x;
      b->y = y;
      b->width = bw;
      b->height = h;
      // Automatic labels are centred; fixed-width ones start pad pixels from the left edge.
      b->labelX = kind == ButtonsAutomatic ? x + (bw - lw) / 2 : x + pad;
      b->labelY = y + 8;
      x += xstep;
      y += ystep;
    }
    // Kept unshifted, because DrawButtonRow recomputes x from them each time; adding to x itself
    // would make the row drift.
    b->baseX = b->x;
    b->baseLabelX = b->labelX;
    last->nextNode = node;
    last = node;
  }
  GooeyRight = (kind == ButtonsExplicit || kind == ButtonsNoLayout) ? 0 : x;
  (void)anchored;
  return rowNode;
}

// ---- Check boxes ----------------------------------------------------------------

void DrawTick(int x, int y, double s) {
  // Two four-cornered strokes in fractions of s. The long one reaches 1.4 * s, so the tick sticks
  // out beyond the top right of its box.
  static const double shapes[2][4][2] = {
      {{0.25, 0.45}, {0.5, 0.1}, {0.6, 0.2}, {0.4, 0.6}},
      {{0.6, 0.2}, {1.4, 1.0}, {1.3, 1.05}, {0.4, 0.27}}};
  for (const auto &shape : shapes) {
    bgnpolygon();
    for (const auto &corner : shape) {
      double v[2] = {x + corner[0] * s, y + corner[1] * s};
      v2d(v);
    }
    endpolygon();
  }
}

void DrawTickInColour(int x, int y, double s, uint32_t colour) {
  cpack(colour);
  DrawTick(x, y, s);
}

namespace {

void DrawCheckBox(Gooey *node) {
  CheckBox *c = static_cast<CheckBox *>(node->data);
  int x = ResolveX(c->x), y = ResolveY(c->y);
  uint32_t text = (c->flags & 2) ? 0 : 0xffffff;
  // Drawn over a fresh backdrop only (a click redraws the window): an
  // unticked box draws no tick, not even one in the window's colour, which
  // a tool bar of another colour would show.
  const int offsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  SetColour(text);
  DrawFrame(x, y, c->size, c->size, 15);
  if (c->flags & 1) {
    SmallText(x + c->labelOffset, y, c->label, text);
  } else {
    DrawText(x + c->labelOffset, y, c->label, text);
  }
  if (!*c->value) {
    // The next tick's colour is picked while the box is unticked, so a ticked box keeps its colour
    // from one redraw to the next.
    c->tickColour = c->crazy ? RandomColour() : 0xff;
    return;
  }
  // Black copies shifted by one pixel each way form an outline around the coloured tick drawn
  // last.
  for (int i = 0; i < 4; ++i) DrawTickInColour(x + offsets[i][0], y + offsets[i][1], c->size, 0);
  DrawTickInColour(x, y, c->size, c->tickColour);
}

// Flips the value on the press, calls toggle and redraws, then waits for the release so that it is
// not taken for another click.
int CheckCheckBoxClick(Gooey *node) {
  CheckBox *c = static_cast<CheckBox *>(node->data);
  if (!MouseInBox(ResolveX(c->x), ResolveY(c->y), c->size, c->size)) return 0;
  *c->value = !*c->value;
  if (c->toggle) c->toggle(c->user);
  // The toggle function may have closed the window.
  if (CurrentWindow) RedrawCurrentWindow();
  int device;
  short value;
  // The limit on rounds keeps a missed release from hanging the program; it sleeps only when the
  // queue is empty.
  for (int rounds = 0; rounds < 1000; ++rounds) {
    int result = KeepQueueHappy(&device, &value);
    if (result > 0 && device == LEFTMOUSE) break;
    if (result < 0 || (result == 0 && !getbutton(LEFTMOUSE))) break;
    if (result == 0) sginap(1);
  }
  return 1;
}

void FreeCheckBox(Gooey *node) { Free(static_cast<CheckBox *>(node->data)->label); }

}  // namespace

void AddCheckBox(int x, int y, int width, int flags, int user, const char *label,
                 void (*toggle)(int user), int *value) {
  Gooey *node = CreateEntry(sizeof(CheckBox));
  CheckBox *c = static_cast<CheckBox *>(node->data);
  memset(c, 0, sizeof *c);
  node->drawFunction = DrawCheckBox;
  node->clickFunction = CheckCheckBoxClick;
  node->freeFunction = FreeCheckBox;
  c->x = x;
  c->y = y;
  c->flags = flags;
  c->user = user;
  // A null label becomes an empty copy, so drawing, measuring and FreeCheckBox need no null test.
  c->label = CopyOfString(label ? label : "");
  c->toggle = toggle;
  c->value = value;
  c->size = (flags & 1) ? 17 : 22;
  // The label starts a third of the box size beyond its right edge: 22 pixels from x for the small
  // box of 17, 29 for the box of 22.
  c->labelOffset = c->size * 4 / 3;
  c->crazy = CrazyColours;
  c->tickColour = CrazyColours ? RandomColour() : 0xff;
  int labelWidth = (flags & 1) ? SmallWidth(c->label) : StringWidth(c->label);
  GooeyRight = x + c->labelOffset + labelWidth + 8;
  // Centres box and label together within width; a width of 0 leaves x alone.
  if (width) c->x += (width - (c->labelOffset + labelWidth)) / 2;
}
