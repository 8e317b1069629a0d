// An SGI image into a one-channel SGI image.
#include <stdio.h>

#include <vector>

#include "ImageRows.h"
#include "YquImageConverters.h"

int tobw(const char* input, const char* output, YquImageRec*) {
  IMAGE* image = input ? iopen(input, "r") : nullptr;
  if (!image) {
    fprintf(stderr, "tobw: can't open input file %s\n", input ? input : "(null)");
    return 0;
  }
  unsigned width = image->xsize, height = image->ysize;
  IMAGE* out = output ? iopen(output, "w", RLE(1), 2, width, height, 1) : nullptr;
  if (!out) {
    iclose(image);
    return 0;
  }
  std::vector<unsigned short> grey(width);
  bool ok = true;
  for (unsigned y = 0; y < height && ok; y++) {
    // Channel 0 of a grey image, else the luminance; rows keep their order.
    ok = readGreyRow(image, y, grey) && putrow(out, grey.data(), y, 0) >= 0;
  }
  iclose(image);
  return iclose(out) == 0 && ok;
}
