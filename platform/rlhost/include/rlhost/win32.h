// The few Win32 types and GDI/USER calls the accelerator driver makes, over
// our own memory-only host: windows are client rectangles at a screen origin,
// device contexts carry the screen's palette size, palettes are plain arrays.
#pragma once

#include <cstdint>

typedef int32_t BOOL;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef int32_t HRESULT;

struct RLHostWindow;
struct RLHostDC;
struct RLHostPalette;
struct RLHostModule;
typedef RLHostWindow* HWND;
typedef RLHostDC* HDC;
typedef RLHostPalette* HPALETTE;
typedef RLHostModule* HMODULE;

struct RECT {
  LONG left, top, right, bottom;
};
struct POINT {
  LONG x, y;
};
struct PALETTEENTRY {
  uint8_t peRed, peGreen, peBlue, peFlags;
};
struct LOGPALETTE {
  uint16_t palVersion;
  uint16_t palNumEntries;
  PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow
};

enum : int { SIZEPALETTE = 104 };
enum : uint8_t { PC_RESERVED = 1 };
enum : UINT { MB_OK = 0 };

extern "C" {
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
HPALETTE CreatePalette(const LOGPALETTE* palette);
BOOL DeleteObject(HPALETTE palette);
BOOL UnrealizeObject(HPALETTE palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
int ExtEscape(HDC dc, int escape, int inputSize, const char* input, int outputSize, char* output);
void* MapSLFix(DWORD selectorOffset);
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
BOOL FreeLibrary(HMODULE module);
}
