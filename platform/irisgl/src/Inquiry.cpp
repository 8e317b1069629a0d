// The fixed capability profile of the board (see gl.h), the bell and the
// wait for the vertical retrace.
#include "State.h"

#include <cstring>
#include <ctime>

using namespace irisgl;

int32_t getgdesc(int32_t inquiry) {
  State& s = state();
  // The screen size is filled in when the display opens, so an inquiry may be what makes the
  // connection. In no-display mode none is tried.
  if (!s.noDisplay) haveDisplay();
  switch (inquiry) {
    case GD_XPMAX: return s.screenWidth;
    case GD_YPMAX: return s.screenHeight;
    // Without a connection a fixed size in millimetres is reported.
    case GD_XMMAX: return s.display ? DisplayWidthMM(s.display, s.screen) : 376;
    case GD_YMMAX: return s.display ? DisplayHeightMM(s.display, s.screen) : 301;
    case GD_ZMIN: return 0;
    // The same full scale that lsetdepth maps to the far end of the depth range.
    case GD_ZMAX: return 0x7fffff;
    case GD_BITS_NORM_SNG_RED: case GD_BITS_NORM_SNG_GREEN: case GD_BITS_NORM_SNG_BLUE:
    case GD_BITS_NORM_DBL_RED: case GD_BITS_NORM_DBL_GREEN: case GD_BITS_NORM_DBL_BLUE:
    case GD_BITS_NORM_SNG_ALPHA: case GD_BITS_NORM_DBL_ALPHA: case GD_BITS_STENCIL:
      return 8;
    case GD_BITS_NORM_ZBUFFER: return 24;
    case GD_BITS_OVER_SNG_CMODE: case GD_BITS_PUP_SNG_CMODE: case GD_BITS_CURSOR: return 2;
    case GD_BLEND: case GD_DITHER: case GD_LINESMOOTH_RGB: case GD_PNTSMOOTH_RGB:
    case GD_READSOURCE_ZBUFFER: case GD_SUBPIXEL_LINE: case GD_SUBPIXEL_POLY:
    case GD_AFUNCTION: case GD_LIGHTING_TWOSIDE: case GD_POLYMODE: case GD_TEXTURE:
    case GD_TEXTURE_PERSP:
      return 1;
    case GD_NVERTEX_POLY: return 255;
    case GD_TIMERHZ: return 100;
    case GD_CLIPPLANES: return 6;
    case GD_MULTISAMPLE: return 0;
    default: return 0;
  }
}

int32_t getgconfig(int32_t inquiry) {
  switch (inquiry) {
    case GC_BITS_RED: case GC_BITS_GREEN: case GC_BITS_BLUE: case GC_BITS_ALPHA:
    case GC_BITS_STENCIL:
      return 8;
    case GC_BITS_ZBUFFER: return 24;
    case GC_ZMIN: return 0;
    case GC_ZMAX: return 0x7fffff;
    // The one answer here that depends on the current window; with no window it is 0.
    case GC_DOUBLE: {
      WindowRec* w = currentWindow();
      return w && w->doubleBuffered ? 1 : 0;
    }
    default: return 0;  // no colour map, accumulation, multisample or stereo buffers
  }
}

int32_t gversion(char version[12]) {
  if (version) std::strcpy(version, "GL4DMESA-2.0");
  return 0;
}

int32_t getplanes() { return 24; }

void ringbell() {
  State& s = state();
  // Counted even when the bell is silenced or there is no display, so bellsrung reports requests
  // and not sounds.
  ++s.bellsRung;
  if (s.display && s.bellMode != 0) {
    // XBell takes a percentage relative to the user's base volume: mode 2 asks for the full 100,
    // other modes except 0 for 50.
    XBell(s.display, s.bellMode == 2 ? 100 : 50);
    // Without the flush the request could wait in Xlib's buffer and sound late.
    XFlush(s.display);
  }
}

void setbell(char mode) { state().bellMode = mode; }

int32_t bellsrung() { return state().bellsRung; }

// Shows what was drawn and waits for the start of the next 60th of a second.
void gsync() {
  presentPending();
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long frame = 1000000000L / 60;
  // Reducing the seconds modulo 60 keeps the product below 60,000,000,000 nanoseconds.
  long into = (now.tv_sec % 60) * 1000000000L + now.tv_nsec;
  // A frame is 16,666,666 ns. At 20,000,000 ns the remainder is 3,333,334, so the wait is
  // 13,333,332. It is at least 1 ns and at most one frame.
  timespec wait{0, frame - into % frame};
  // A signal may end the sleep early; the rest is not waited for.
  nanosleep(&wait, nullptr);
}
