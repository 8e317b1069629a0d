#include "gutil.h"

#include <algorithm>

extern "C" {

void bitstorow(const unsigned char* bits, unsigned short* row, int n) {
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
  return putrow(image, row, unsigned(image->ysize - 1 - y), unsigned(z));
}

}  // extern "C"
