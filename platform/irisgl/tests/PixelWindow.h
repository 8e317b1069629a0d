// A window of the layer whose coordinates are its pixels, for tests that
// read back what they drew.
#pragma once

#include "irisgl/gl.h"

inline void openPixelWindow(const char* name, int x, int y, int w, int h) {
  prefposition(x, x + w - 1, y, y + h - 1);
  winopen(name);
  RGBmode();
  gconfig();
  mmode(MVIEWING);
  viewport(0, w - 1, 0, h - 1);
  ortho2(-0.5f, w - 0.5f, -0.5f, h - 0.5f);
}
