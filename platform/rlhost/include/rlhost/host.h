// The host's own controls, for the host program and for tests: the screen the
// memory DirectDraw and GDI stand for, windows, the accelerator's register
// window with its log of writes, the display driver's escape, and what the
// host was told (raised errors, message boxes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rlhost/ddraw.h"
#include "rlhost/win32.h"

namespace rlhost {

struct Display {
  int width = 640, height = 480, bitsPerPixel = 8;
};
// The screen: its size and depth (8: palette; 16: 5-6-5; 32: 8-8-8 RGB).
void configureDisplay(const Display& display);
const Display& display();
void pixelMasks(int bitsPerPixel, uint32_t* red, uint32_t* green, uint32_t* blue);

// A window: a client area of width x height at a screen position.
HWND createWindow(int width, int height, int screenX = 0, int screenY = 0);
void destroyWindow(HWND window);

// The 256 entries of the screen's system palette (the 20 static colours at
// 0-9 and 246-255, black elsewhere) and the palette currently realized.
const PALETTEENTRY* systemPalette();
int realizeCount();

// ---- the accelerator's register window ----
// 1024 32-bit words: word 8 reads the free entries of the input queue, the
// register with tag T is word 512 + T. While logging is on, every store into
// the window is recorded as (tag, value) in order.
struct RegisterWrite {
  uint32_t tag, value;
  bool operator==(const RegisterWrite& o) const { return tag == o.tag && value == o.value; }
};
const std::vector<RegisterWrite>& registerLog();
void clearRegisterLog();
void setRegisterLogging(bool on);
void setInputSpace(uint32_t entries);
volatile uint32_t* registerWindow();
// "tag value" lines in hexadecimal, one per write.
std::string formatRegisterLog(const std::vector<RegisterWrite>& log);

// ---- the display driver's escape ----
struct EscapeControl {
  bool failAllocate = false;  // sub-function 1 answers 0
  bool failSwitch = false;    // sub-function 8 answers 0
  bool noWindow = false;      // MapSLFix answers null
};
EscapeControl& escapeControl();
int contextsAllocated();
int contextSwitches();
int openDeviceContexts();

// ---- what the host was told ----
std::vector<int>& raisedErrors();
std::vector<std::string>& messageBoxes();  // "caption: text"

// Makes the next `count` locks of the surface answer DDERR_WASSTILLDRAWING.
void setStillDrawing(IDirectDrawSurface* surface, int count);
// Locks that answered "still drawing" so far, over all surfaces.
int stillDrawingAnswers();
// The memory and pitch of a surface, for looking at its pixels.
void* surfaceMemory(IDirectDrawSurface* surface, int* pitch = nullptr);
int flipCount();
int bltCount();
// Size and depth of every surface created since the last reset, in order.
struct SurfaceFacts {
  int width, height, bitsPerPixel;
  DWORD caps;
};
const std::vector<SurfaceFacts>& createdSurfaces();
// The entries of the GDI palette created last (null when none).
const std::vector<PALETTEENTRY>* lastCreatedPalette();

// Allocation hooks count their live blocks; a test can make the next
// allocations fail.
int liveBlocks();
void failAllocationsAfter(int count);  // -1: never fail

// Puts every control above back to its start.
void reset();

}  // namespace rlhost
