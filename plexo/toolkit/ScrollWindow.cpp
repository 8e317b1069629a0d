// The scroll window: an owner-drawn content area with optional horizontal and
// vertical bars, arrow boxes that step or repeat, and draggable thumbs.
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

namespace {

// grabX and grabY hold the pointer's distance from the thumb's centre during a drag. The last
// positions start at an impossible value, so the first drag step is not skipped.
int grabX = 0, grabY = 0, lastMouseX = -100000, lastMouseY = -100000;

int Crazy() { return CurrentWindow && CurrentWindow->crazyColours; }
int DoubleBuffered() { return CurrentWindow && (CurrentWindow->flags & WindowDoubleBuffer); }

// Maps the offset to pixels of thumb travel; the 40 is the two arrow boxes. With view 200, content
// 400 and thumb 80, offset 100 of 200 gives 40 of 80. Content that fits gives 0 and avoids a
// division by zero.
int CalcXScrollPos(const ScrollWindow *s) {
  int range = s->contentWidth - s->viewWidth;
  return range > 0 ? s->xOffset * (s->viewWidth - s->xThumb - 40) / range : 0;
}

int CalcYScrollPos(const ScrollWindow *s) {
  int range = s->contentHeight - s->viewHeight;
  return range > 0 ? s->yOffset * (s->viewHeight - s->yThumb - 40) / range : 0;
}

void Triangle(int ax, int ay, int bx, int by, int cx, int cy) {
  bgnpolygon();
  int32_t a[2] = {ax, ay}, b[2] = {bx, by}, c[2] = {cx, cy};
  v2i(a);
  v2i(b);
  v2i(c);
  endpolygon();
}

void DrawXScrollArrows(ScrollWindow *s, int shade) {
  cpack(Colour[shade]);
  int bx = s->xBarX, by = s->xBarY, w = s->viewWidth;
  Triangle(bx + 6, by + 10, bx + 14, by + 6, bx + 14, by + 14);
  Triangle(bx + w - 14, by + 14, bx + w - 14, by + 6, bx + w - 6, by + 10);
}

void DrawYScrollArrows(ScrollWindow *s, int shade) {
  cpack(Colour[shade]);
  int vx = s->yBarX, vy = s->yBarY, h = s->viewHeight;
  Triangle(vx + 10, vy + 6, vx + 14, vy + 14, vx + 6, vy + 14);
  Triangle(vx + 10, vy + h - 6, vx + 6, vy + h - 14, vx + 14, vy + h - 14);
}

void ArrowBox(int x, int y, int w, int h, int held) {
  DrawRaisedBox(x, y, w, h);
  if (held && !Crazy()) DrawFrame(x, y, w, h, 0);
}

// With full 0 the arrow boxes are not repainted, only the trough, thumb and arrows. The trough is
// drawn in two pieces around the thumb, which together fill w - 40.
void DrawXScroll(ScrollWindow *s, int full) {
  SetColour(s->colour);
  int bx = s->xBarX, by = s->xBarY, w = s->viewWidth;
  if (s->xActive) {
    int t = bx + 20;
    if (full) {
      ArrowBox(bx, by, 20, 19, s->leftDown);
      ArrowBox(bx + w - 20, by, 20, 19, s->rightDown);
    }
    DrawBox(t, by, s->xThumbPos, 20, 6);
    DrawRaisedBox(t + s->xThumbPos, by, s->xThumb, 20);
    DrawBox(t + s->xThumbPos + s->xThumb, by, w - 40 - s->xThumbPos - s->xThumb, 20, 6);
    DrawXScrollArrows(s, 4);
  } else {
    // An inactive bar is an empty strip with its arrows in another shade.
    DrawBox(bx, by, w, 20, 6);
    DrawLine(bx + 20, by, bx + 20, by + 19, 2);
    DrawLine(bx + w - 20, by, bx + w - 20, by + 19, 2);
    if (s->hasYBar) DrawLine(s->yBarX, by, s->yBarX, by + 19, 2);
    DrawXScrollArrows(s, 2);
  }
  DrawLine(s->viewX, s->viewY - 1, s->viewX + w - 1, s->viewY - 1, 2);
}

void DrawYScroll(ScrollWindow *s, int full) {
  SetColour(s->colour);
  int vx = s->yBarX, vy = s->yBarY, h = s->viewHeight;
  if (s->yActive) {
    if (full) {
      ArrowBox(vx + 1, vy, 19, 20, s->bottomDown);
      ArrowBox(vx + 1, vy + h - 20, 19, 20, s->topDown);
    }
    // yThumbPos counts down from the top while y grows upward, hence the subtraction. With vy 0, h
    // 200, position 40 and thumb 80, the thumb spans 60 to 140.
    int top = vy + h - 20 - s->yThumbPos, bottom = top - s->yThumb;
    DrawBox(vx + 1, top, 19, s->yThumbPos, 6);
    DrawRaisedBox(vx + 1, bottom, 19, s->yThumb);
    DrawBox(vx + 1, vy + 20, 19, bottom - (vy + 20), 6);
    DrawYScrollArrows(s, 4);
  } else {
    DrawBox(vx, vy, 20, h, 6);
    DrawLine(vx, vy + 20, vx + 19, vy + 20, 2);
    DrawLine(vx, vy + h - 20, vx + 19, vy + h - 20, 2);
    if (s->hasXBar) DrawLine(vx, vy - 1, vx + 19, vy - 1, 2);
    DrawYScrollArrows(s, 2);
  }
  DrawLine(vx, vy, vx, vy + h - 1, 2);
}

void DrawScrollWindow(Gooey *node) {
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  if (s->preDraw) s->preDraw(node);
  SetColour(s->colour);
  if (s->bordered) DrawLoweredBorder(s->x, s->y, s->width, s->height);
  // The bars follow the contents, so they cover anything drawn beyond the view.
  DrawScrollWindowContents(s);
  if (s->hasXBar && s->hasYBar) {
    // The colour is set again because the owner's drawing may have changed it.
    SetColour(s->colour);
    DrawBox(s->yBarX, s->xBarY, 20, 20, 6);
  }
  if (s->hasXBar) DrawXScroll(s, 1);
  if (s->hasYBar) DrawYScroll(s, 1);
}

// Call it after changing an offset. A double-buffered window is redrawn whole; otherwise only the
// contents and the bar that moved are painted.
void Update(ScrollWindow *s, int horizontal) {
  if (horizontal) {
    s->xThumbPos = CalcXScrollPos(s);
  } else {
    s->yThumbPos = CalcYScrollPos(s);
  }
  if (DoubleBuffered()) {
    RedrawCurrentWindow();
    return;
  }
  DrawScrollWindowContents(s);
  if (horizontal) {
    DrawXScroll(s, 0);
  } else {
    DrawYScroll(s, 0);
  }
}

// These four give the scroll functions the void pointer signature that ButtonRepeat needs.
void StepLeft(void *node) { ScrollXLeft(static_cast<Gooey *>(node)); }
void StepRight(void *node) { ScrollXRight(static_cast<Gooey *>(node)); }
void StepDown(void *node) { ScrollYDown(static_cast<Gooey *>(node)); }
void StepUp(void *node) { ScrollYUp(static_cast<Gooey *>(node)); }

void ScrollXDrag(void *argument) {
  ScrollWindow *s = static_cast<ScrollWindow *>(static_cast<Gooey *>(argument)->data);
  // ButtonRepeat calls this continually, so a still pointer must cost no redraw.
  if (MouseX == lastMouseX) return;
  lastMouseX = MouseX;
  int travel = s->viewWidth - s->xThumb - 40;
  // No travel means nothing to drag, and would divide by zero below.
  if (travel <= 0) return;
  int pos = (MouseX - grabX) - (s->xBarX + s->xThumb / 2) - 19;
  s->xThumbPos = pos < 0 ? 0 : pos > travel ? travel : pos;
  // The inverse of CalcXScrollPos: position 40 of 80 with a range of 200 gives offset 100.
  s->xOffset = s->xThumbPos * (s->contentWidth - s->viewWidth) / travel;
  if (DoubleBuffered()) {
    RedrawCurrentWindow();
  } else {
    DrawXScroll(s, 0);
    DrawScrollWindowContents(s);
  }
}

void ScrollYDrag(void *argument) {
  ScrollWindow *s = static_cast<ScrollWindow *>(static_cast<Gooey *>(argument)->data);
  if (MouseY == lastMouseY) return;
  lastMouseY = MouseY;
  int travel = s->viewHeight - s->yThumb - 40;
  if (travel <= 0) return;
  // Works down from the top of the trough, so moving the pointer up makes pos smaller.
  int pos = (s->yBarY + s->viewHeight - 20) - s->yThumb / 2 - (MouseY - grabY) + 1;
  s->yThumbPos = pos < 0 ? 0 : pos > travel ? travel : pos;
  s->yOffset = s->yThumbPos * (s->contentHeight - s->viewHeight) / travel;
  if (DoubleBuffered()) {
    RedrawCurrentWindow();
  } else {
    DrawYScroll(s, 0);
    DrawScrollWindowContents(s);
  }
}

// Draws the pressed look straight into the front buffer, so that it shows without waiting for a
// redraw. ScBStop puts the raised border back.
void ScBStart(int x, int y, int w, int h) {
  if (Crazy() || !CurrentWindow) return;
  FrontBuffer(1);
  DrawFrame(x, y, w, h, 0);
  FrontBuffer(0);
}

void ScBStop(int x, int y, int w, int h, uint32_t colour) {
  if (Crazy() || !CurrentWindow) return;
  FrontBuffer(1);
  SetColour(colour);
  DrawRaisedBorder(x, y, w, h);
  FrontBuffer(0);
}

// held stays 1 while the steps run, so that redraws in between show the box pressed through
// ArrowBox.
void Arrow(Gooey *node, int x, int y, int w, int h, int32_t *held, void (*step)(void *)) {
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  ScBStart(x, y, w, h);
  *held = 1;
  if (s->arrowRepeat) {
    ButtonRepeat(step, node);
  } else {
    step(node);
  }
  ScBStop(x, y, w, h, s->colour);
  *held = 0;
}

// Returns 1 when the click was used. An inactive bar ignores clicks.
int CheckScrollClick(Gooey *node) {
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  if (s->hasXBar && s->xActive) {
    // The arrow boxes are tested before the whole bar, because the bar's box contains them.
    if (MouseInBox(s->xBarX, s->xBarY, 20, 19)) {
      Arrow(node, s->xBarX, s->xBarY, 20, 19, &s->leftDown, StepLeft);
      return 1;
    }
    if (MouseInBox(s->xBarX + s->viewWidth - 20, s->xBarY, 20, 19)) {
      Arrow(node, s->xBarX + s->viewWidth - 20, s->xBarY, 20, 19, &s->rightDown, StepRight);
      return 1;
    }
    if (MouseInBox(s->xBarX, s->xBarY, s->viewWidth, 20)) {
      int t = s->xBarX + s->xThumbPos + 20;
      // A click on the thumb keeps its distance from the centre, so the thumb does not jump: thumb
      // from 60, 80 wide, clicked at 110 gives 10. A click in the trough gives 0 and centres the
      // thumb on the pointer.
      grabX = (t < MouseX && MouseX < t + s->xThumb) ? MouseX - (t + s->xThumb / 2) : 0;
      lastMouseX = -100000;
      ButtonRepeat(ScrollXDrag, node);
      return 1;
    }
  }
  if (s->hasYBar && s->yActive) {
    if (MouseInBox(s->yBarX + 1, s->yBarY, 19, 20)) {
      // The bottom box uses StepUp because ScrollYUp is the one that raises yOffset, which moves
      // towards the end of the contents.
      Arrow(node, s->yBarX + 1, s->yBarY, 19, 20, &s->bottomDown, StepUp);
      return 1;
    }
    if (MouseInBox(s->yBarX + 1, s->yBarY + s->viewHeight - 20, 19, 20)) {
      Arrow(node, s->yBarX + 1, s->yBarY + s->viewHeight - 20, 19, 20, &s->topDown, StepDown);
      return 1;
    }
    if (MouseInBox(s->yBarX, s->yBarY, 20, s->viewHeight)) {
      int top = s->yBarY + s->viewHeight - s->yThumbPos;
      // The same rule as grabX, with the thumb's centre at top - 20 - yThumb / 2.
      grabY = (top - 20 - s->yThumb < MouseY && MouseY < top - 20)
                  ? MouseY + s->yThumb / 2 + 20 - top
                  : 0;
      lastMouseY = -100000;
      ButtonRepeat(ScrollYDrag, node);
      return 1;
    }
  }
  return 0;
}

}  // namespace

// Returns 1 when the content exceeds the view, and sizes the thumb in proportion.
int ScrollSizeCalc(int view, int content, int *thumb) {
  if (content == 0) {
    *thumb = view;
    return 0;
  }
  *thumb = (view - 40) * view / content;
  // Keeps the thumb large enough to grab: view 200 with content 4000 would give only 8.
  if (*thumb < 10) *thumb = 10;
  return view < content;
}

// Recomputes the layout for a new size or new contents. A negative x or y keeps the old position.
void ConfigureScroll(Gooey *node, int x, int y, int width, int height, int contentWidth,
                     int contentHeight) {
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  if (x >= 0) s->x = x;
  if (y >= 0) s->y = y;
  s->width = width;
  s->height = height;
  s->contentWidth = contentWidth;
  s->contentHeight = contentHeight;
  // The border and bars come off the outer size before anything is placed. At 10, 10 with size 200
  // by 150, a border and both bars, the view starts at 14, 34 and is 172 by 122, with the
  // horizontal bar at y 14 and the vertical one at x 186.
  int inset = s->bordered ? 4 : 0;
  s->viewX = s->x + inset;
  s->viewY = s->y + inset;
  s->viewWidth = width - 2 * inset;
  s->viewHeight = height - 2 * inset;
  if (s->hasXBar) {
    s->viewY += 20;
    s->viewHeight -= 20;
  }
  if (s->hasYBar) s->viewWidth -= 20;
  s->xBarX = s->viewX;
  s->xBarY = s->viewY - 20;
  s->yBarX = s->viewX + s->viewWidth;
  s->yBarY = s->viewY;
  if (s->hasXBar) {
    s->xActive = ScrollSizeCalc(s->viewWidth, contentWidth, &s->xThumb);
    if (s->xActive) {
      // If the contents shrank or the view grew, the old offset may point past the end, so it is
      // pulled back before the thumb is placed.
      if (s->xOffset > contentWidth - s->viewWidth) s->xOffset = contentWidth - s->viewWidth;
      s->xThumbPos = CalcXScrollPos(s);
    } else {
      s->xOffset = 0;
    }
  }
  if (s->hasYBar) {
    s->yActive = ScrollSizeCalc(s->viewHeight, contentHeight, &s->yThumb);
    if (s->yActive) {
      if (s->yOffset > contentHeight - s->viewHeight) s->yOffset = contentHeight - s->viewHeight;
      s->yThumbPos = CalcYScrollPos(s);
    } else {
      s->yOffset = 0;
    }
  }
}

Gooey *AddScrollWindow(int x, int y, int width, int height, int flags, int contentWidth,
                       int contentHeight, int xStep, int yStep, void (*preDraw)(Gooey *),
                       void (*draw)(int, int, int, int, int, int)) {
  Gooey *node = CreateEntry(sizeof(ScrollWindow));
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  // Zeroing gives the offsets, held flags and position their starting values.
  memset(s, 0, sizeof *s);
  node->drawFunction = DrawScrollWindow;
  node->clickFunction = CheckScrollClick;
  s->colour = CrazyColours ? RandomColour() : 0xffffff;
  s->xStep = xStep;
  s->yStep = yStep;
  s->hasXBar = (flags & ScrollXBar) != 0;
  s->hasYBar = (flags & ScrollYBar) != 0;
  s->bordered = (flags & ScrollBordered) != 0;
  // Arrows repeat unless ScrollStepOnce is given.
  s->arrowRepeat = !(flags & ScrollStepOnce);
  s->drawContents = draw;
  s->preDraw = preDraw;
  // Must come after the flags, since the layout depends on the bars and the border.
  ConfigureScroll(node, x, y, width, height, contentWidth, contentHeight);
  return node;
}

// The owner gets the view rectangle and the offsets, and has to shift its own drawing by them.
void DrawScrollWindowContents(ScrollWindow *s) {
  if (s->drawContents)
    s->drawContents(s->viewX, s->viewY, s->viewWidth, s->viewHeight, s->xOffset, s->yOffset);
}

void ScrollXLeft(Gooey *node) {
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  s->xOffset -= s->xStep;
  if (s->xOffset < 0) s->xOffset = 0;
  Update(s, 1);
}

// Stops where the last part of the contents fills the view. This expects contents wider than the
// view, which the click path ensures by testing xActive.
void ScrollXRight(Gooey *node) {
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  s->xOffset += s->xStep;
  if (s->xOffset > s->contentWidth - s->viewWidth) s->xOffset = s->contentWidth - s->viewWidth;
  Update(s, 1);
}

// Lowers yOffset, towards the top of the contents, and stops at 0.
void ScrollYDown(Gooey *node) {
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  s->yOffset -= s->yStep;
  if (s->yOffset < 0) s->yOffset = 0;
  Update(s, 0);
}

void ScrollYUp(Gooey *node) {
  ScrollWindow *s = static_cast<ScrollWindow *>(node->data);
  s->yOffset += s->yStep;
  if (s->yOffset > s->contentHeight - s->viewHeight) s->yOffset = s->contentHeight - s->viewHeight;
  Update(s, 0);
}
