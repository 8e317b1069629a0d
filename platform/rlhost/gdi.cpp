// GDI and USER as the driver uses them: windows with a client area at a screen
// position, device contexts, palettes, the display driver's escape 15677 that
// hands out an accelerator context and the selector of its register window,
// and message boxes that the host records instead of showing.
#include <cstring>
#include <vector>

#include "rlhost/host.h"

// Answers the driver's window, palette and escape calls from small heap structs and a set of
// variables shared across the functions. The display set by configureDisplay decides what the
// palette queries return, while the escape controls let a caller force failures. The way to the
// registers runs through ExtEscape: allocate a context, switch to it to get a selector, then give
// that selector to MapSLFix for a pointer. Window, device context and palette handles are the
// struct pointers themselves, so whoever obtains one must hand it to the matching release
// function.
struct RLHostWindow {
  int width, height, screenX, screenY;
};
struct RLHostDC {
  HWND window;
  HPALETTE selected;
};
struct RLHostPalette {
  std::vector<PALETTEENTRY> entries;
};
struct RLHostModule {};

namespace rlhost {
namespace {

const int GlintEscape = 15677;
const uint16_t Selector = 0x0137;

Display screen;
EscapeControl escapes;
int allocated = 0, switches = 0, openDCs = 0, realized = 0;
// Not owned: DeleteObject clears it when that palette is deleted, so lastCreatedPalette does not
// follow a dead pointer.
HPALETTE lastPalette = nullptr;

PALETTEENTRY makeSystemEntry(int r, int g, int b) {
  return PALETTEENTRY{uint8_t(r), uint8_t(g), uint8_t(b), 0};
}

}  // namespace

void configureDisplay(const Display& display) { screen = display; }
const Display& display() { return screen; }

void pixelMasks(int bitsPerPixel, uint32_t* red, uint32_t* green, uint32_t* blue) {
  *red = *green = *blue = 0;
  // At 8 bits neither branch applies and the masks stay zero, as such pixels are palette indexes.
  if (bitsPerPixel == 16) {
    *red = 0xF800, *green = 0x07E0, *blue = 0x001F;
  } else if (bitsPerPixel == 32 || bitsPerPixel == 24) {
    *red = 0xFF0000, *green = 0x00FF00, *blue = 0x0000FF;
  }
}

HWND createWindow(int width, int height, int screenX, int screenY) {
  return new RLHostWindow{width, height, screenX, screenY};
}
void destroyWindow(HWND window) { delete window; }

const PALETTEENTRY* systemPalette() {
  // Built on the first call and kept for the life of the program, so the returned pointer stays
  // valid.
  static std::vector<PALETTEENTRY> entries = [] {
    std::vector<PALETTEENTRY> all(256, makeSystemEntry(0, 0, 0));
    const int low[10][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                            {0, 0, 128},   {128, 0, 128}, {0, 128, 128},   {192, 192, 192},
                            {192, 220, 192}, {166, 202, 240}};
    const int high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                             {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                             {0, 255, 255},   {255, 255, 255}};
    for (int i = 0; i < 10; ++i) {
      all[i] = makeSystemEntry(low[i][0], low[i][1], low[i][2]);
      // The bright half fills the top of the table: high[0] lands at 246 and high[9] at 255.
      all[246 + i] = makeSystemEntry(high[i][0], high[i][1], high[i][2]);
    }
    return all;
  }();
  return entries.data();
}

int realizeCount() { return realized; }
const std::vector<PALETTEENTRY>* lastCreatedPalette() { return lastPalette ? &lastPalette->entries : nullptr; }
EscapeControl& escapeControl() { return escapes; }
int contextsAllocated() { return allocated; }
int contextSwitches() { return switches; }
int openDeviceContexts() { return openDCs; }

// Context numbers start again from 1, so older handles are refused until that many have been
// allocated anew. openDCs is left alone, because a later ReleaseDC would otherwise take it below
// zero.
void resetGdi() {
  escapes = EscapeControl();
  allocated = switches = realized = 0;
}

}  // namespace rlhost

using namespace rlhost;

extern "C" {

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!window || !rect) return 0;
  *rect = RECT{0, 0, window->width, window->height};
  return 1;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (!window || !point) return 0;
  point->x += window->screenX;
  point->y += window->screenY;
  return 1;
}

HDC GetDC(HWND window) {
  ++openDCs;
  return new RLHostDC{window, nullptr};
}

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  --openDCs;
  delete dc;
  return 1;
}

int GetDeviceCaps(HDC, int index) {
  if (index == SIZEPALETTE) return screen.bitsPerPixel == 8 ? 256 : 0;
  return 0;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
  if (screen.bitsPerPixel != 8 || start >= 256) return 0;
  // Clips the request to the end of the table: start 250 with count 20 copies 6 entries. Testing
  // start first keeps the subtraction from wrapping.
  UINT n = count < 256 - start ? count : 256 - start;
  std::memcpy(entries, systemPalette() + start, n * sizeof(PALETTEENTRY));
  return n;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // Windows defines 0x300 as the version number of a LOGPALETTE.
  if (!palette || palette->palVersion != 0x300) return nullptr;
  auto* created = new RLHostPalette;
  // The entries are copied, so the caller may free its LOGPALETTE afterwards.
  created->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  lastPalette = created;
  return created;
}

BOOL DeleteObject(HPALETTE palette) {
  if (palette == lastPalette) lastPalette = nullptr;
  delete palette;
  return 1;
}

BOOL UnrealizeObject(HPALETTE palette) { return palette != nullptr; }

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  // The previous palette goes back to the caller so that it can be restored; it is null for a
  // fresh device context.
  HPALETTE old = dc->selected;
  dc->selected = palette;
  return old;
}

UINT RealizePalette(HDC dc) {
  // Counts calls, including those with no context or no palette selected.
  ++realized;
  return dc && dc->selected ? UINT(dc->selected->entries.size()) : 0;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  if (!palette || start >= palette->entries.size()) return 0;
  UINT n = 0;
  // Stops at the palette's end without growing it, and n tells how many entries were stored.
  for (; n < count && start + n < palette->entries.size(); ++n) palette->entries[start + n] = entries[n];
  return n;
}

int ExtEscape(HDC, int escape, int inputSize, const char* input, int outputSize, char* output) {
  // Six bytes hold a 16-bit sub-function and a 32-bit handle. The length is required for
  // sub-function 1 as well, although it reads just the first two bytes.
  if (escape != GlintEscape || inputSize < 6 || !input) return 0;
  uint16_t subFunction;
  std::memcpy(&subFunction, input, 2);
  if (subFunction == 1) {
    if (escapes.failAllocate || outputSize < 4 || !output) return 0;
    // Handles count up from 1, which leaves 0 free to mean none. A refused request returns before
    // this and uses up no number.
    uint32_t handle = uint32_t(++allocated);
    std::memcpy(output, &handle, 4);
    return 1;
  }
  if (subFunction == 8) {
    uint32_t handle;
    // The handle sits at offset 2, where a direct 32-bit read could be misaligned.
    std::memcpy(&handle, input + 2, 4);
    if (escapes.failSwitch || handle == 0 || handle > uint32_t(allocated)) return 0;
    ++switches;
    return Selector;
  }
  return 0;
}

void* MapSLFix(DWORD selectorOffset) {
  // The upper 16 bits carry the selector and the lower 16 a byte offset: 0x01370020 leads to word
  // 8 of the register window.
  if (escapes.noWindow || (selectorOffset >> 16) != Selector) return nullptr;
  return const_cast<uint32_t*>(registerWindow()) + (selectorOffset & 0xFFFF) / 4;
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT) {
  messageBoxes().push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
  // 1 is IDOK, as if the user had pressed OK.
  return 1;
}

BOOL FreeLibrary(HMODULE) { return 1; }

}  // extern "C"
