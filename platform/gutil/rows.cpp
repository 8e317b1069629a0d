/*
 * Converts rows of samples between packed bits, grey, RGB and CMYK, and moves them to and from an
 * SGI image. The readers fetch channels with getrow and cut them to bytes, so the weighted grey
 * sum then stays within 0 to 255. Failures come back as -1, and the caller supplies buffers of at
 * least xsize samples.
 */
#include "gutil.h"

#include <algorithm>
#include <vector>

extern "C" {

void bitstorow(const unsigned char* bits, unsigned short* row, int n) {
  // The top bit of a byte is its leftmost pixel, and a set bit gives 0: 0xA0 starts 0, 255, 0,
  // 255.
  for (int i = 0; i < n; i++) row[i] = (bits[i >> 3] & (0x80 >> (i & 7))) ? 0 : 255;
}

void rgbrowtobw(const unsigned short* red, const unsigned short* green,
                const unsigned short* blue, unsigned short* grey, int n) {
  for (int i = 0; i < n; i++)
    grey[i] = (unsigned short)((77u * red[i] + 150u * green[i] + 29u * blue[i]) >> 8);
}

void rgbrowtocmyk(const unsigned short* red, const unsigned short* green,
                  const unsigned short* blue, unsigned short* cyan, unsigned short* magenta,
                  unsigned short* yellow, unsigned short* black, int n) {
  for (int i = 0; i < n; i++) {
    // Without the clamp a sample above 255 would give a negative ink, which wraps when stored as
    // unsigned short.
    int c = 255 - std::min<int>(red[i], 255);
    int m = 255 - std::min<int>(green[i], 255);
    int y = 255 - std::min<int>(blue[i], 255);
    int k = std::min(c, std::min(m, y));
    cyan[i] = (unsigned short)(c - k);
    magenta[i] = (unsigned short)(m - k);
    yellow[i] = (unsigned short)(y - k);
    black[i] = (unsigned short)k;
  }
}

int putfliprow(IMAGE* image, const unsigned short* row, int y, int z) {
  if (!image || y < 0 || y >= image->ysize) return -1;
  // Turns a row counted from the top into one counted from the bottom: y 0 goes to ysize - 1.
  return putrow(image, row, unsigned(image->ysize - 1 - y), unsigned(z));
}

}  // extern "C"

namespace {

// Two-byte samples keep their high byte, so 0x1234 becomes 0x12; others keep the low byte.
void toBytes(unsigned short* row, int n, unsigned bytesPerSample) {
  for (int i = 0; i < n; i++)
    row[i] = bytesPerSample == 2 ? (unsigned short)(row[i] >> 8) : (unsigned short)(row[i] & 0xff);
}

}  // namespace

extern "C" {

int getrgbrow(IMAGE* image, unsigned short* red, unsigned short* green, unsigned short* blue,
              int y) {
  if (!image || y < 0) return -1;
  int n = image->xsize;
  unsigned bpp = BPP(image->type);
  if (getrow(image, red, unsigned(y), 0) < 0) return -1;
  toBytes(red, n, bpp);
  if (image->zsize >= 3) {
    if (getrow(image, green, unsigned(y), 1) < 0 || getrow(image, blue, unsigned(y), 2) < 0)
      return -1;
    toBytes(green, n, bpp);
    toBytes(blue, n, bpp);
  } else {
    // Red is already cut to bytes here, so the copies need no toBytes.
    std::copy(red, red + n, green);
    std::copy(red, red + n, blue);
  }
  return 0;
}

int getgreyrow(IMAGE* image, unsigned short* grey, int y) {
  if (!image) return -1;
  if (image->zsize < 3) {
    if (y < 0 || getrow(image, grey, unsigned(y), 0) < 0) return -1;
    toBytes(grey, image->xsize, BPP(image->type));
    return 0;
  }
  int n = image->xsize;
  const size_t count = static_cast<size_t>(n);
  std::vector<unsigned short> red(count), green(count), blue(count);
  if (getrgbrow(image, red.data(), green.data(), blue.data(), y) < 0) return -1;
  rgbrowtobw(red.data(), green.data(), blue.data(), grey, n);
  return 0;
}

}  // extern "C"
