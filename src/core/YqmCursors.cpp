/*
 * Draws the cursor and icon pictures pixel by pixel into a Bitmap in memory, then hands the
 * finished bits to the X server. A cursor goes from an empty 32 by 32 Bitmap through drawing code
 * to toCursor, while the icon skips that last step and stays a Pixmap. No state is kept between
 * calls, so the caller owns what comes back and has to free it.
 */
#include "YqmCursors.h"

#include <cmath>
#include <cstring>

namespace {

// A one-bit picture in X bitmap order (rows padded to whole bytes, LSB first).
struct Bitmap {
  int width, height;
  // Room for 52 rows of 8 bytes, 416 in all; the 48 by 52 icon uses 6 * 52 = 312. A larger picture
  // needs a larger array, because set checks against width and height, not against this size.
  unsigned char bits[52 * 8];
  Bitmap(int w, int h) : width(w), height(h) { memset(bits, 0, sizeof bits); }
  void set(int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    bits[y * ((width + 7) / 8) + x / 8] |= (unsigned char)(1 << (x % 8));
  }
  void line(double x0, double y0, double x1, double y1) {
    // The + 1 keeps steps above zero for a line of no length, where i / steps would divide by
    // zero.
    int steps = (int)(std::fabs(x1 - x0) + std::fabs(y1 - y0)) * 2 + 1;
    for (int i = 0; i <= steps; i++) {
      double t = (double)i / steps;
      int x = (int)std::lround(x0 + (x1 - x0) * t), y = (int)std::lround(y0 + (y1 - y0) * t);
      set(x, y);
      set(x + 1, y);
    }
  }
  void circle(double cx, double cy, double r) {
    for (int a = 0; a < 360; a += 2) {
      double rad = a * M_PI / 180.0;
      set((int)std::lround(cx + r * std::cos(rad)), (int)std::lround(cy + r * std::sin(rad)));
    }
  }
};

Cursor toCursor(Display* display, const Bitmap& picture) {
  Window root = DefaultRootWindow(display);
  Pixmap bits = XCreateBitmapFromData(display, root, (const char*)picture.bits, picture.width,
                                      picture.height);
  XColor red;
  red.red = 65535;
  red.green = 0;
  red.blue = 0;
  red.flags = DoRed | DoGreen | DoBlue;
  // The same bits serve as source and mask, so the unset pixels stay transparent.
  Cursor cursor = XCreatePixmapCursor(display, bits, bits, &red, &red, 16, 16);
  XFreePixmap(display, bits);
  return cursor;
}

void drawHourglass(Bitmap& b) {
  b.line(6, 2, 26, 2);
  b.line(6, 29, 26, 29);
  b.line(7, 3, 16, 16);
  b.line(25, 3, 16, 16);
  b.line(16, 16, 7, 28);
  b.line(16, 16, 25, 28);
  for (int y = 22; y < 29; y++) b.line(16 - (y - 16) * 0.7, y, 16 + (y - 16) * 0.7, y);
}

void drawQuestion(Bitmap& b) {
  // y grows downwards, so 180 to 450 degrees runs from the left over the top and the right to the
  // bottom, leaving the lower left open.
  for (int a = 180; a <= 450; a += 3) {
    double rad = a * M_PI / 180.0;
    for (double r = 6; r <= 8; r += 1)
      b.set((int)std::lround(16 + r * std::cos(rad)), (int)std::lround(10 + r * std::sin(rad)));
  }
  b.line(16, 17, 16, 22);
  b.line(15, 17, 15, 22);
  for (int y = 25; y < 29; y++) b.line(14, y, 17, y);
}

void drawStop(Bitmap& b) {
  const double r = 14;
  for (int i = 0; i < 8; i++) {
    double a0 = (22.5 + 45 * i) * M_PI / 180.0, a1 = (22.5 + 45 * (i + 1)) * M_PI / 180.0;
    b.line(16 + r * std::cos(a0), 16 + r * std::sin(a0), 16 + r * std::cos(a1),
           16 + r * std::sin(a1));
  }
  b.line(9, 16, 23, 16);
  b.line(9, 15, 23, 15);
}

}  // namespace

namespace YqmCursors {

Cursor make(Display* display, Shape shape) {
  Bitmap picture(32, 32);
  if (shape == BUSY) drawHourglass(picture);
  if (shape == HELP) drawQuestion(picture);
  if (shape == STOP) drawStop(picture);
  return toCursor(display, picture);
}

Cursor makeProgress(Display* display, int step) {
  Bitmap picture(32, 32);
  picture.circle(16, 16, 13);
  picture.circle(16, 16, 12);
  double angle = step * M_PI / 4.0;  // clockwise from twelve o'clock
  // Step 2 is a quarter turn: sin 1 and cos 0 put the end of the hand at (26, 16).
  picture.line(16, 16, 16 + 10 * std::sin(angle), 16 - 10 * std::cos(angle));
  return toCursor(display, picture);
}

Pixmap makeIcon(Display* display, Window root) {
  Bitmap picture(48, 52);
  picture.line(2, 2, 45, 2);
  picture.line(2, 49, 45, 49);
  picture.line(2, 2, 2, 49);
  picture.line(45, 2, 45, 49);
  for (int y = 10; y < 15; y++) picture.line(10, y, 37, y);
  for (int x = 21; x < 27; x++) picture.line(x, 10, x, 42);
  return XCreateBitmapFromData(display, root, (const char*)picture.bits, 48, 52);
}

}  // namespace YqmCursors
