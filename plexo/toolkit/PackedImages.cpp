/*
 * Draws the built-in pictures, unpacking each on its first draw and keeping the pixels for later
 * ones. Every public draw function passes its own cache pointer and packed data to one shared
 * routine. Plain and dimmed eyes need separate caches, because dimming changes the unpacked pixels
 * in place.
 */
#include "toolkit/PackedImages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "irisgl/gl.h"
#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "toolkit/GraphicsBoard.h"

extern const unsigned char logoData[], eyeData[], closedData[];

namespace {

unsigned char *logo = nullptr, *openEye = nullptr, *dimOpenEye = nullptr, *closedEye = nullptr,
              *dimClosedEye = nullptr;

void DrawPackedImage(unsigned char *&cache, const unsigned char *packed, int x, int y, int width,
                     int height, int dim) {
  unsigned size = DecompressedSize(packed);
  if (!cache) {
    cache = static_cast<unsigned char *>(Allocate(size ? size : 1));
    if (!DecompressData(packed, cache)) {
      ErrorMessage("Image decompression failed");
      exit(666);
    }
    if (dim) {
      uint32_t *words = reinterpret_cast<uint32_t *>(cache);
      // Halves each colour byte and keeps the top byte. Clearing the low bits first stops the
      // shift from spilling into the next byte: 0xFF becomes 0x7F.
      for (unsigned i = 0; i < size / 4; ++i)
        words[i] = (words[i] & 0xff000000u) | ((words[i] & 0xFEFEFEu) >> 1);
    }
    fprintf(debug, "decompressed %d bytes\n", int(size));
  }
  Blending(1);
  // The corners are inclusive, hence the -1.
  lrectwrite(Screencoord(x), Screencoord(y), Screencoord(x + width - 1),
             Screencoord(y + height - 1), reinterpret_cast<const uint32_t *>(cache));
  Blending(0);
}

}  // namespace

unsigned DecompressedSize(const unsigned char *packed) {
  return unsigned(packed[0]) << 24 | unsigned(packed[1]) << 16 | unsigned(packed[2]) << 8 |
         unsigned(packed[3]);
}

int DecompressData(const unsigned char *packed, unsigned char *out) {
  long size = long(DecompressedSize(packed));
  if (size < 1) return 1;
  const unsigned char *in = packed + 4;
  long write = 0;
  while (write < size) {
    int c = *in++;
    if (c < 128) {
      // A code c below 128 is followed by c + 1 plain bytes.
      if (write + c >= size) return 0;
      for (int i = 0; i <= c; ++i) out[write++] = *in++;
    } else {
      int d = *in++;
      // Other codes repeat 3 to 130 earlier output bytes from d + 1 back: c 130 with d 0 writes
      // the last byte 5 more times. The copy must run forward byte by byte, since source and
      // target may overlap.
      long length = c - 125, source = write - d - 1;
      if (write + length > size || source < 0 || source + length > size) return 0;
      for (long i = 0; i < length; ++i) out[write++] = out[source + i];
    }
  }
  return 1;
}

void DrawLogo(int x, int y) { DrawPackedImage(logo, logoData, x, y, 355, 84, 0); }
void DrawOpenEye(int x, int y) { DrawPackedImage(openEye, eyeData, x, y, 22, 22, 0); }
void DrawDimOpenEye(int x, int y) { DrawPackedImage(dimOpenEye, eyeData, x, y, 22, 22, 1); }
void DrawClosedEye(int x, int y) { DrawPackedImage(closedEye, closedData, x, y, 22, 22, 0); }
void DrawDimClosedEye(int x, int y) { DrawPackedImage(dimClosedEye, closedData, x, y, 22, 22, 1); }
