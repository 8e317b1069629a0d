// Cursors: 16 x 16 and 32 x 32 bitmaps of one or two planes, defined by
// number and shown in a window. Cursor 0 is the system's arrow. Plane 1 shows
// in black and plane 2 (where plane 1 is clear) in white.
#include "State.h"

#include <X11/Xutil.h>

namespace irisgl {

// Turns the stored rows into an X cursor. A 16 x 16 plane takes 1 word per row and 16 words in
// all, a 32 x 32 plane 2 words per row and 64 in all, and the second plane follows the first. With
// too few rows for the type it returns with xcursor still 0, and showCursor then defines nothing.
static void buildXCursor(CursorDef& c) {
  State& s = state();
  int size = (c.type == C32X1 || c.type == C32X2) ? 32 : 16;
  bool twoPlanes = c.type == C16X2 || c.type == C32X2;
  int wordsPerRow = size / 16, planeWords = wordsPerRow * size;
  if (int(c.rows.size()) < planeWords * (twoPlanes ? 2 : 1)) return;
  int bytesPerRow = size / 8;
  std::vector<char> source(size_t(bytesPerRow) * size, 0), mask(source.size(), 0);
  auto bit = [&](int plane, int row, int column) {  // row counted from the bottom
    unsigned short word = c.rows[plane * planeWords + row * wordsPerRow + column / 16];
    // Bit 15 is a word's leftmost pixel: column 17 is bit 14 of the row's second word.
    return (word >> (15 - column % 16)) & 1;
  };
  for (int top = 0; top < size; ++top) {
    // X wants the top row first, so in a 16 x 16 cursor X row 0 reads stored row 15.
    int row = size - 1 - top;
    for (int column = 0; column < size; ++column) {
      int one = bit(0, row, column), two = twoPlanes ? bit(1, row, column) : 0;
      char b = char(1 << (column % 8));  // X bitmaps: first pixel in the low bit
      if (one) source[top * bytesPerRow + column / 8] |= b;
      // X paints a pixel only where the mask is set, in the foreground colour where the source is
      // set too and in the background colour elsewhere.
      if (one || two) mask[top * bytesPerRow + column / 8] |= b;
    }
  }
  ::Window root = RootWindow(s.display, s.screen);
  Pixmap sourceMap = XCreateBitmapFromData(s.display, root, source.data(), size, size);
  Pixmap maskMap = XCreateBitmapFromData(s.display, root, mask.data(), size, size);
  XColor black, white;
  black.red = black.green = black.blue = 0;
  white.red = white.green = white.blue = 0xffff;
  black.flags = white.flags = DoRed | DoGreen | DoBlue;
  // X rejects a hot spot outside the bitmap, so both coordinates are clamped. hotY counts from the
  // bottom: 0 becomes X row 15 at size 16.
  int hotX = std::min(std::max(c.hotX, 0), size - 1);
  int hotY = size - 1 - std::min(std::max(c.hotY, 0), size - 1);
  c.xcursor = XCreatePixmapCursor(s.display, sourceMap, maskMap, &black, &white, hotX, hotY);
  XFreePixmap(s.display, sourceMap);
  XFreePixmap(s.display, maskMap);
}

void showCursor(WindowRec* w) {
  State& s = state();
  if (!s.display || !w->xwin) return;
  auto it = s.cursors.find(w->cursor);
  if (w->cursor == 0 || it == s.cursors.end()) {
    XUndefineCursor(s.display, w->xwin);
  } else {
    // X cursors are built only when first shown, and again after forgetXCursor has dropped them.
    if (!it->second.xcursor) buildXCursor(it->second);
    if (it->second.xcursor) XDefineCursor(s.display, w->xwin, it->second.xcursor);
  }
  XFlush(s.display);
}

// Must run before a definition or its hot spot changes, as showCursor would otherwise go on using
// the old X cursor.
static void forgetXCursor(CursorDef& c) {
  if (c.xcursor && state().display) XFreeCursor(state().display, c.xcursor);
  c.xcursor = 0;
}

}  // namespace irisgl

using namespace irisgl;

void curstype(int32_t type) {
  if (type >= C16X1 && type <= C32X2) state().cursorType = type;
}

void defcursor(short n, const unsigned short* rows) {
  State& s = state();
  if (n <= 0 || !rows) return;
  CursorDef& c = s.cursors[n];
  forgetXCursor(c);
  c.type = s.cursorType;
  // A plane is 16 or 64 words, so the caller's array must hold 16, 32, 64 or 128 of them,
  // depending on the type last set with curstype.
  int words = (c.type == C32X1 || c.type == C32X2) ? 64 : 16;
  if (c.type == C16X2 || c.type == C32X2) words *= 2;
  c.rows.assign(rows, rows + words);
  for (auto& entry : s.windows)
    if (entry.second->cursor == n) showCursor(entry.second.get());
}

void curorigin(short n, short x, short y) {
  auto it = state().cursors.find(n);
  if (it == state().cursors.end()) return;
  // X fixes the hot spot when a cursor is created, so the new origin takes effect when showCursor
  // builds the cursor again.
  forgetXCursor(it->second);
  it->second.hotX = x;
  it->second.hotY = y;
}

void setcursor(short n, Colorindex, Colorindex) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->cursor = n;
  showCursor(w);
}

void getcursor(short* n, Colorindex* color, Colorindex* writemask, Boolean* visible) {
  WindowRec* w = currentWindow();
  if (n) *n = short(w ? w->cursor : 0);
  if (color) *color = 1;
  if (writemask) *writemask = 3;
  if (visible) *visible = TRUE;
}
