// Decodes an SGI image as plexo loads a texture and writes its pixels as a
// binary PPM (rows from the top, red, green and blue), as sgitopnm does.
#include <cstdio>

#include "store/ImageReader.h"
#include "toolkit/Allocator.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: plexo_read_image FILE\n");
    return 2;
  }
  int w = 0, h = 0, c = 0;
  unsigned char *block = ReadImage(argv[1], &w, &h, &c);
  if (!block) {
    fprintf(stderr, "plexo_read_image: %s is no readable image\n", argv[1]);
    return 1;
  }
  printf("P6\n%d %d\n255\n", w, h);
  int stride = (w * c + 3) & ~3;
  static unsigned char row[3 * 65536];
  for (int y = h - 1; y >= 0; --y) {
    const unsigned char *in = block + size_t(y) * size_t(stride);
    for (int x = 0; x < w && x < 65536; ++x) {
      // Texels hold their channels last first: blue, green, red (alpha first).
      const unsigned char *t = in + size_t(x) * size_t(c);
      unsigned char r = c >= 3 ? t[c - 1] : t[c == 2 ? 1 : 0];
      unsigned char g = c >= 3 ? t[c - 2] : r, b = c >= 3 ? t[c - 3] : r;
      row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = b;
    }
    fwrite(row, 3, size_t(w), stdout);
  }
  Free(block);
  return fclose(stdout) == 0 ? 0 : 1;
}
