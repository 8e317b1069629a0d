// An SGI image into raw PPM.
#include <stdio.h>

#include <vector>

#include "ImageRows.h"
#include "YquImageConverters.h"

// Returns 1 only when all rows were read and written and the file closed without error; a failure
// can leave a partial output behind.
int toppm(const char* input, const char* output, YquImageRec*) {
  IMAGE* image = input ? iopen(input, "r") : nullptr;
  if (!image) {
    fprintf(stderr, "toppm: can't open input file %s\n", input ? input : "(null)");
    return 0;
  }
  FILE* out = output ? fopen(output, "wb") : nullptr;
  if (!out) {
    fprintf(stderr, "toppm: can't open output file %s\n", output ? output : "(null)");
    iclose(image);
    return 0;
  }
  unsigned width = image->xsize, height = image->ysize;
  fprintf(out, "P6\n# IRIS image file 24 bit rgb\n%d %d\n255\n", width, height);
  RgbRow row(width);
  std::vector<unsigned char> bytes(size_t(width) * 3);
  bool ok = true;
  // PPM starts with the top row, SGI with the bottom one, so rows are read from the last down.
  // Testing before the decrement lets the unsigned counter end at row 0 and skips an image of
  // height 0.
  for (unsigned y = height; y-- > 0 && ok;) {
    ok = readRgbRow(image, y, row);
    for (unsigned x = 0; x < width; x++) {
      bytes[3 * x] = (unsigned char)row.red[x];
      bytes[3 * x + 1] = (unsigned char)row.green[x];
      bytes[3 * x + 2] = (unsigned char)row.blue[x];
    }
    ok = ok && fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  }
  iclose(image);
  // Buffered data may be written only now, so a full disk can first show here.
  if (fclose(out) != 0) ok = false;
  if (!ok) fputs("toppm: error converting the image\n", stderr);
  return ok;
}
