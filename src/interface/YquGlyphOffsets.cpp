// Text drawn by Inventor (the 2D text objects, the view's captions) takes its
// glyph pictures from FreeType. Inventor moves each glyph's outline to its
// picture's corner by the glyph's left bearing and baseline offset negated,
// computed in 32 unsigned bits: on a 64-bit system a negative offset arrives
// as a number near 2^32, the outline lands far outside the picture, and every
// glyph that stands off its origin (H, l, B, ... in Helvetica 16) comes out
// blank. The program's own definition of the call comes first for Inventor;
// it takes such offsets back as the negative numbers they were and hands
// them on to FreeType.
#include <dlfcn.h>

#include <cstdint>

namespace {

// FreeType's FT_Pos: a signed long in 26.6 fixed point.
using Position = long;
using Translate = void (*)(const void* outline, Position dx, Position dy);

// An offset Inventor wrapped into 32 unsigned bits, as the signed number it
// was; any other offset as it is (no real one comes near 2^31 / 64 pixels).
Position unwrapped(Position offset) {
  if (offset >= 0x80000000L && offset <= 0xffffffffL) return (int32_t)(uint32_t)offset;
  return offset;
}

}  // namespace

extern "C" void FT_Outline_Translate(const void* outline, Position dx, Position dy) {
  static Translate freetype = (Translate)dlsym(RTLD_NEXT, "FT_Outline_Translate");
  if (freetype) freetype(outline, unwrapped(dx), unwrapped(dy));
}
