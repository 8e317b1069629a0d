// The three raster fonts built into the polygon modeller, ready for
// defrasterfont: proportional, with digits of equal advance.
//   normal: height 22, ascent 15, descent 4; digits 10, space 4, "A" 13, "W" 19, "i" 5
//   small:  height 17, ascent 12, descent 3; digits 8, space 4, "A" 10, "W" 14, "i" 4
//   menu:   height 18, ascent 12, descent 3; digits 8, space 4, "A" 9, "W" 14, "i" 4
#pragma once

#include "irisgl/gl.h"

struct RasterFont {
  short height;                  // height given to defrasterfont
  short count;                   // glyph entries (codes 0-127)
  const Fontchar* chars;
  short rasterWords;
  const unsigned short* raster;
  int ascent, descent;
};

const RasterFont& normalRasterFont();
const RasterFont& smallRasterFont();
const RasterFont& menuRasterFont();
