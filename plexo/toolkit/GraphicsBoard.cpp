/*
 * Probes the board for its abilities and wraps the drawing switches that depend on them.
 * SussGraphicsStuff must run first, since the line, blending and texture switches choose their
 * path from the flags it fills in. Blending remembers its state even on a board that has none,
 * which is how ScreenDoorsForBlending knows when patterns must show alpha instead. The clipping
 * masks form a stack, and each push needs its own pop.
 */
#include "toolkit/GraphicsBoard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "toolkit/WindowManager.h"

int LoadsOfColours = 0;
int FastTexture = 0;
int ItsAVGX = 0;
int TextureAvailable = 0;
int ClipPlanesAvailable = 0;
int TwoSideLightingAvailable = 0;

namespace {

int blendingAvailable = 0;
int smoothLinesAvailable = 0;
int alphaFunctionAvailable = 0;
int realityOrVGXT = 0;

int lineSmoothing = 0;
int blending = 0;

struct Mask {
  Screencoord left, right, bottom, top;
};
Mask masks[16];
int maskDepth = 0;

const unsigned short PatternRows[9][4] = {
    {0x0000, 0x0000, 0x0000, 0x0000},  // 3
    {0, 0, 0, 0},                      // 4 (rows set below)
    {0x8888, 0x0000, 0x2222, 0x0000},  // 5
    {0x8888, 0x2222, 0x8888, 0x2222},  // 6
    {0xAAAA, 0x1111, 0xAAAA, 0x4444},  // 7
    {0xAAAA, 0x5555, 0xAAAA, 0x5555},  // 8
    {0xAAAA, 0xDDDD, 0xAAAA, 0x7777},  // 9
    {0xAAAA, 0xFFFF, 0xAAAA, 0xFFFF},  // 10
    {0xEEEE, 0xFFFF, 0xBBBB, 0xFFFF},  // 11
};

}  // namespace

void DefineScreenDoors() {
  for (int n = 3; n <= 11; ++n) {
    unsigned short rows[16];
    for (int r = 0; r < 16; ++r) rows[r] = PatternRows[n - 3][r % 4];
    // Pattern 4 repeats over eight rows, which the four-row table cannot express, so its rows are
    // set by hand: one dot column in rows 0 and 8, another in rows 6 and 14.
    if (n == 4) {
      for (unsigned short &row : rows) row = 0;
      rows[0] = rows[8] = 0x1000;
      rows[6] = rows[14] = 0x0010;
    }
    defpattern(short(n), 16, rows);
  }
}

void SussGraphicsStuff() {
  if (getgdesc(GD_BITS_NORM_ZBUFFER) == 0) {
    fprintf(stderr, "Sorry, Plexo needs a zbuffer....\a\n");
    exit(666);
  }
  int bits = getgdesc(GD_BITS_NORM_DBL_RED);
  LoadsOfColours = bits > 4 || (bits == 4 && getgdesc(GD_DITHER) != 0);
  char version[64] = {0};
  gversion(version);
  FastTexture = !strstr(version, "GL4DXG") && !strstr(version, "GL4DLG") &&
                !strstr(version, "GL4DNP");
  ItsAVGX = strstr(version, "GL4DVGX-") != nullptr;
  smoothLinesAvailable = getgdesc(GD_LINESMOOTH_RGB);
  TextureAvailable = getgdesc(GD_TEXTURE);
  blendingAvailable = getgdesc(GD_BLEND);
  ClipPlanesAvailable = getgdesc(GD_CLIPPLANES) != 0 && !DeveloperMachine;
  TwoSideLightingAvailable = getgdesc(GD_LIGHTING_TWOSIDE);
  alphaFunctionAvailable = getgdesc(GD_AFUNCTION);
  // This flag only picks the alpha threshold in TextureBlending, so it is left alone when there is
  // no alpha function to set.
  if (alphaFunctionAvailable)
    realityOrVGXT = strstr(version, "GL4DRE") != nullptr || strstr(version, "GL4DVGXT") != nullptr;
}

void cls(unsigned colour) { czclear(colour, getgdesc(GD_ZMAX)); }

void Subpixelling(int on) { subpixel(on ? TRUE : FALSE); }

void LineAntialiasing(int on) {
  if (ItsARealityEngine && MultiSampling) return;
  if (on) {
    if (smoothLinesAvailable) {
      linesmooth(SML_ON | SML_SMOOTHER);
      blendfunction(BF_SA, BF_ONE);
    }
    lineSmoothing = 1;
  } else if (lineSmoothing) {
    linesmooth(SML_OFF);
    blendfunction(BF_ONE, BF_ZERO);
    lineSmoothing = 0;
  }
}

void Blending(int on) {
  if (on && !blending) {
    blending = 1;
    if (blendingAvailable) {
      blendfunction(BF_SA, BF_MSA);
      if (MultiSampling) msalpha(0);
    }
  } else if (!on && blending) {
    blending = 0;
    // Without blending a screen door may still be in force, so going back to opaque means
    // restoring the solid pattern 0.
    if (!blendingAvailable) {
      setpattern(0);
    } else {
      blendfunction(BF_ONE, BF_ZERO);
      if (MultiSampling) msalpha(2);
    }
  }
}

void TextureBlending(int on) {
  if (MultiSampling || !alphaFunctionAvailable) return;
  Blending(1);
  if (on) {
    // Pixels with an alpha of 64 or less are dropped here; the other boards drop only those with
    // alpha 0.
    if (realityOrVGXT) {
      afunction(64, AF_GREATER);
    } else {
      afunction(0, AF_NOTEQUAL);
    }
  } else {
    afunction(0, AF_ALWAYS);
  }
}

int ScreenDoorsForBlending() { return !blendingAvailable && blending; }

int ScreenDoorPattern(float alpha) {
  if (alpha >= 1.0f) return 0;
  if (alpha <= 0.0f) return 1;
  int pattern = int(8 * alpha + 5);
  return pattern > 11 ? 11 : pattern;  // 0.875 and above: the densest defined door
}

int PushScrmask(int x, int y, int width, int height) {
  if (maskDepth == 16) {
    ErrorMessage("Scrmask stack overflow!");
    exit(666);
  }
  // The old mask is saved before the overlap test, so a result of 0, which leaves the mask as it
  // was, still needs its PopScrmask.
  Mask &saved = masks[maskDepth++];
  getscrmask(&saved.left, &saved.right, &saved.bottom, &saved.top);
  // Edges are inclusive: x 10 with width 20 ends at 29.
  int right = x + width - 1, top = y + height - 1;
  if (saved.right < x || saved.top < y || top < saved.bottom || right < saved.left) return 0;
  scrmask(Screencoord(x > saved.left ? x : saved.left),
          Screencoord(right < saved.right ? right : saved.right),
          Screencoord(y > saved.bottom ? y : saved.bottom),
          Screencoord(top < saved.top ? top : saved.top));
  return 1;
}

void PopScrmask() {
  if (maskDepth == 0) {
    ErrorMessage("Scrmask stack underflow!");
    exit(666);
  }
  const Mask &saved = masks[--maskDepth];
  scrmask(saved.left, saved.right, saved.bottom, saved.top);
}

int BoardIsARealityEngine() { return ItsARealityEngine; }

void DefineTextureOnBoard(int index, int channels, int width, int height, const unsigned char *pixels,
                          int words, const float *properties) {
  // The definition is made with the main window current; PopWindow undoes the push, so no early
  // return may come between them.
  PushToWindow(MainWindow);
  texdef2d(index, channels, width, height, pixels, words, properties);
  PopWindow();
}
