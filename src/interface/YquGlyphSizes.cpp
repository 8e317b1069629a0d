// Inventor's own glyph code overruns its stack drawing a 2D text glyph past
// some size: it flattens the glyph's outline into a stack array of some 4 KB
// that it believes holds 64 KB, so a glyph of many curves at a large size
// writes over its caller's frame ("@" in Helvetica-Narrow-Oblique at 64
// pixels, "G" in Helvetica at 144, "B" in Utopia at 200). Every printable
// character of every font the installation carries, at each size from 1 to
// 63 pixels, is drawn safely. Inventor sets the size of the faces it makes
// pictures of through FreeType's FT_Set_Char_Size (its 3D text's outlines
// always at 32 pixels); the program's own definition of the call comes
// first for Inventor and lowers a larger size to 60 pixels, so text from any
// scene, printed at any resolution, is drawn that large at most.
#include <dlfcn.h>

namespace {

// FreeType's FT_F26Dot6 and FT_UInt.
using Dots = long;
using SetCharSize = int (*)(void* face, Dots width, Dots height, unsigned xDpi, unsigned yDpi);

// The largest glyph, in pixels, that Inventor draws safely in every font
// the installation carries, with a margin.
constexpr long kLargestPixels = 60;

// A size in 26.6 points at a resolution (0: FreeType's 72) as no more
// pixels than the largest.
Dots bounded(Dots size, unsigned dpi) {
  long resolution = dpi ? dpi : 72;
  long largest = kLargestPixels * 64 * 72 / resolution;
  return size > largest ? largest : size;
}

}  // namespace

extern "C" int FT_Set_Char_Size(void* face, Dots width, Dots height, unsigned xDpi, unsigned yDpi) {
  static SetCharSize freetype = (SetCharSize)dlsym(RTLD_NEXT, "FT_Set_Char_Size");
  if (!freetype) return 1;  // FreeType's own "cannot open resource"
  // A zero side takes the other's size.
  if (width == 0) width = height;
  if (height == 0) height = width;
  return freetype(face, bounded(width, xDpi), bounded(height, yDpi), xDpi, yDpi);
}
