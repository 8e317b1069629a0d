// Cursors from text pictures, the busy cursor, and showing them.
#include "irisgl/gl.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

namespace {

// Builds the outline plane of a cursor. Each mask row merges the shape's own row and its
// neighbours, widened by one pixel to both sides, fills the span between the outermost bits and
// then removes the shape. A lone pixel 0x0100 gives 0x0280 in its own row and 0x0380 in the rows
// above and below.
template <typename Row>
void MakeMask(const Row *shape, Row *mask, int rows, int bits) {
  // Shifting a 32-bit 1 by 32 is undefined, so the full word has its own case.
  Row full = bits == 32 ? Row(~Row(0)) : Row((1u << bits) - 1);
  auto widen = [&](Row v) { return Row((v | Row(v << 1) | Row(v >> 1)) & full); };
  for (int r = 0; r < rows; ++r) {
    Row d = widen(shape[r]);
    if (r > 0) d |= widen(shape[r - 1]);
    if (r + 1 < rows) d |= widen(shape[r + 1]);
    Row span = 0;
    // The searches below stop only at a set bit, so an empty row must skip them.
    if (d) {
      int low = 0, high = bits - 1;
      while (!((d >> low) & 1)) ++low;
      while (!((d >> high) & 1)) --high;
      for (int b = low; b <= high; ++b) span |= Row(Row(1) << b);
    }
    mask[r] = Row(span & ~shape[r]);
  }
}

// Rows of text (top row first) to row words (bottom row first, leftmost
// character in the top bit).
template <typename Row>
void Picture(const char *const *text, Row *rows, int size) {
  for (int r = 0; r < size; ++r) {
    Row word = 0;
    // A string shorter than size leaves the rest of its row clear.
    for (int c = 0; c < size && text[r][c]; ++c)
      if (text[r][c] != ' ' && text[r][c] != '.') word |= Row(Row(1) << (size - 1 - c));
    rows[size - 1 - r] = word;
  }
}

const char *const BusyPicture32[32] = {
    "................................", "................................",
    "........****************........", ".......******************.......",
    "......***..............***......", ".....***................***.....",
    "....***..................***....", "...***....................***...",
    "..***......................***..", ".***........................***.",
    ".**..........................**.", ".**..........................**.",
    ".**...***.*****..***...***...**.", ".**..*......*...*...*..*..*..**.",
    ".**..*......*...*...*..*..*..**.", ".**...**....*...*...*..***...**.",
    ".**.....*...*...*...*..*.....**.", ".**.....*...*...*...*..*.....**.",
    ".**..***....*....***...*.....**.", ".**..........................**.",
    ".**..........................**.", ".***........................***.",
    "..***......................***..", "...***....................***...",
    "....***..................***....", ".....***................***.....",
    "......***..............***......", ".......******************.......",
    "........****************........", "................................",
    "................................", "................................"};

const char *const BusyPicture16[16] = {
    "....#...........", "....#.....####..", ".........##...#.", ".....##.##....#.",
    "##...##.#....#..", "...##..##.#.#.#.", "...##.##.#.#.#..", ".....##.###.....",
    "...###.#.#.##...", "..##..########..", ".##....#.##.....", ".#....#.##.####.",
    ".#...#..##.##...", ".#..#.#..#.#.##.", "..##.#.....#.##.", "................"};

}  // namespace

void MakeMask16(const uint16_t shape[16], uint16_t mask[16]) { MakeMask(shape, mask, 16, 16); }

void MakeMask32(const uint32_t shape[32], uint32_t mask[32]) { MakeMask(shape, mask, 32, 32); }

void DefineCursor16(const char *const rows[16], int number, int hotX, int hotY, int outline) {
  // The shape fills the first 16 words and its outline the second 16; with a single plane only the
  // first half is used.
  static uint16_t planes[32];
  Picture(rows, planes, 16);
  bool twoPlanes = outline && getgdesc(GD_BITS_CURSOR) >= 2;
  if (twoPlanes) MakeMask16(planes, planes + 16);
  // The type has to be set before defcursor, which reads the array according to it.
  curstype(twoPlanes ? C16X2 : C16X1);
  defcursor(short(number), planes);
  // The hot spot is given from the top of the picture but GL counts from the bottom: hotY 8
  // becomes 7.
  curorigin(short(number), short(hotX), short(15 - hotY));
}

void DefineCursor32(const char *const rows[32], int number, int hotX, int hotY, int outline) {
  static uint32_t planes[64];
  static uint16_t words[128];
  Picture(rows, planes, 32);
  bool twoPlanes = outline && getgdesc(GD_BITS_CURSOR) >= 2;
  if (twoPlanes) MakeMask32(planes, planes + 32);
  // GL takes cursor rows as 16-bit words, left half first: 0x12345678 becomes 0x1234, 0x5678. The
  // plane order is kept, so the outline starts at word 64.
  for (int i = 0; i < 64; ++i) {
    words[i * 2] = uint16_t(planes[i] >> 16);
    words[i * 2 + 1] = uint16_t(planes[i] & 0xffff);
  }
  curstype(twoPlanes ? C32X2 : C32X1);
  defcursor(short(number), words);
  curorigin(short(number), short(hotX), short(31 - hotY));
}

void DefineBusyCursor() {
  if (DeveloperMachine) {
    DefineCursor16(BusyPicture16, BusyCursor, 8, 8, 1);
  } else {
    DefineCursor32(BusyPicture32, BusyCursor, 16, 16, 1);
  }
}

// The number is remembered in the window, which is where Busy finds the cursor to save.
void SetCursor(int number) {
  if (!CurrentWindow) return;
  CurrentWindow->cursor = (unsigned short)number;
  setcursor(short(number), 0, 0);
}

// Saves a single level, so calls do not nest: a second Busy would save the busy cursor itself.
// Pair each call with Unbusy while the same window is current.
void Busy() {
  if (!CurrentWindow) return;
  CurrentWindow->savedCursor = CurrentWindow->cursor;
  CurrentWindow->cursor = BusyCursor;
  setcursor(BusyCursor, 0, 0);
}

void Unbusy() {
  if (!CurrentWindow) return;
  CurrentWindow->cursor = CurrentWindow->savedCursor;
  setcursor(short(CurrentWindow->cursor), 0, 0);
}
