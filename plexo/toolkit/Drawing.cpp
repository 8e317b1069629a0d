// Toolkit drawing: the pixel view, the shade ramp, lines, frames, boxes and
// the raised and lowered bevels, and front/back buffer control.
#include <cstdlib>
#include <ctime>

#include "irisgl/gl.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

// Ramp of the current base colour from black at 0 to the full colour at 15, with red in the low
// byte. The drawing functions below take indexes into it.
uint32_t Colour[16] = {0};
int CrazyColours = 0;

// Produces the digits backwards and then reverses them: -42 is built as "24-" and returns 3. The
// wider type lets the most negative int be negated; with 32-bit ints the buffer needs up to 12
// characters.
int itoa(int value, char *buffer) {
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  int length = 0;
  do {
    buffer[length++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) buffer[length++] = '-';
  buffer[length] = '\0';
  for (int i = 0, j = length - 1; i < j; ++i, --j) {
    char c = buffer[i];
    buffer[i] = buffer[j];
    buffer[j] = c;
  }
  return length;
}

void SetViewport(int x, int y, int width, int height) {
  viewport(Screencoord(x), Screencoord(x + width - 1), Screencoord(y),
           Screencoord(y + height - 1));
  // The half-pixel margins put whole coordinates on pixel centres: a width of 100 from 0 spans
  // -0.5 to 99.5.
  ortho2(x - 0.5f, x + width - 0.5f, y - 0.5f, y + height - 0.5f);
}

void VanillaView() {
  if (!CurrentWindow) return;
  SetViewport(0, 0, CurrentWindow->width, CurrentWindow->height);
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  loadmatrix(identity);
}

void SetColour(uint32_t base) {
  // Entry 15 doubles as the cache key, so repeating a colour costs nothing. The initial all-zero
  // ramp is already right for black.
  if (Colour[15] == base) return;
  Colour[0] = 0;
  uint32_t red = base & 0xff, green = (base >> 8) & 0xff, blue = (base >> 16) & 0xff;
  for (uint32_t i = 1; i <= 14; ++i)
    Colour[i] = (red * i / 15) | (green * i / 15) << 8 | (blue * i / 15) << 16;
  Colour[15] = base;
}

uint32_t RandomColour() {
  static int seeded = 0;
  if (!seeded) {
    srandom(unsigned(time(nullptr)));
    seeded = 1;
  }
  // The low bit set in each channel guarantees that the shifting ends, with at least one channel
  // at 128 or more; 0x010101 ends as 0x808080.
  uint32_t c = (uint32_t(random()) & 0xffffff) | 0x010101;
  while (!(c & 0x808080)) c <<= 1;
  return c;
}

void DrawLine(int x1, int y1, int x2, int y2, int shade) {
  cpack(Colour[shade & 15]);
  move2i(x1, y1);
  draw2i(x2, y2);
}

void DrawFrame(int x, int y, int width, int height, int shade) {
  // The far corner is inclusive, so an empty size would otherwise still draw a reversed rectangle.
  if (width == 0 || height == 0) return;
  cpack(Colour[shade & 15]);
  recti(x, y, x + width - 1, y + height - 1);
}

void DrawBox(int x, int y, int width, int height, int shade) {
  if (width == 0 || height == 0) return;
  cpack(Colour[shade & 15]);
  rectfi(x, y, x + width - 1, y + height - 1);
}

void DrawRaisedBorder(int x, int y, int width, int height) {
  int right = x + width - 1, top = y + height - 1;
  int llx = x, lly = y, lrx = right, lry = y, ulx = x, uly = top, urx = right, ury = top;
  if (CurrentWindow && CurrentWindow->crazyColours) {
    long r0 = random();
    // Seeding from position and size gives a box the same crooked corners at each redraw. The
    // value drawn beforehand reseeds the generator afterwards, so other users do not get a fixed
    // sequence.
    srandom(unsigned(x * y * width));
    long r = random();
    if (r & 1) { llx += 1; lly += 1; }
    if (r & 2) { lrx -= 1; lry += 1; }
    if (r & 4) { ulx += 1; uly -= 1; }
    if (r & 8) { urx -= 1; ury -= 1; }
    srandom(unsigned(r0));
  }
  // Four nested rings, with the top edge brightest and the bottom darkest, as if lit from above.
  for (int i = 0; i < 4; ++i) {
    DrawLine(llx + i, lly + i, lrx - i, lry + i, 5 + i);
    DrawLine(lrx - i, lry + i, urx - i, ury - i, 13 - i);
    DrawLine(llx + i, lly + i, ulx + i, uly - i, 7 + i);
    DrawLine(ulx + i, uly - i, urx - i, ury - i, 15 - i);
  }
}

void DrawLoweredBorder(int x, int y, int width, int height) {
  int right = x + width - 1, top = y + height - 1;
  // Three rings with the light reversed; the black frame inside makes the border 4 pixels thick,
  // which is the inset DrawLoweredBox uses.
  for (int i = 0; i < 3; ++i) {
    DrawLine(x + i, y + i, right - i, y + i, 9 + 2 * i);
    DrawLine(right - i, y + i, right - i, top - i, 6 - i);
    DrawLine(x + i, y + i, x + i, top - i, 8 + 2 * i);
    DrawLine(x + i, top - i, right - i, top - i, 5 - i);
  }
  DrawFrame(x + 3, y + 3, width - 6, height - 6, 0);
}

void DrawRaisedBox(int x, int y, int width, int height) {
  DrawBox(x + 4, y + 4, width - 8, height - 8, 11);
  DrawRaisedBorder(x, y, width, height);
}

void DrawLoweredBox(int x, int y, int width, int height) {
  DrawBox(x + 4, y + 4, width - 8, height - 8, 4);
  DrawLoweredBorder(x, y, width, height);
}

// Directs drawing to one buffer only. A single-buffered window is left alone.
void FrontBuffer(int on) {
  if (!CurrentWindow || !(CurrentWindow->flags & WindowDoubleBuffer)) return;
  frontbuffer(on ? TRUE : FALSE);
  backbuffer(on ? FALSE : TRUE);
}

int GetFrontBuffer() { return (getbuffer() & 2) != 0; }

void MakeDoubleBuffer() {
  if (!CurrentWindow || (CurrentWindow->flags & WindowDoubleBuffer)) return;
  doublebuffer();
  // The mode change takes effect only at gconfig; the flag is updated with it because FrontBuffer
  // relies on it.
  gconfig();
  CurrentWindow->flags |= WindowDoubleBuffer;
}

void MakeSingleBuffer() {
  if (!CurrentWindow || !(CurrentWindow->flags & WindowDoubleBuffer)) return;
  singlebuffer();
  gconfig();
  CurrentWindow->flags &= ~WindowDoubleBuffer;
}
