// An SGI image into an uncompressed Targa of type 2.
#include <stdio.h>

#include <vector>

#include "ImageRows.h"
#include "YquImageConverters.h"

namespace {

// The writer also knows 24 bits; the export table uses 32.
int writeTarga(const char* input, const char* output, int bits) {
  // Only these two depths give the blue, green, red layout built below, so others are refused
  // before a file is opened.
  if (bits != 24 && bits != 32) {
    fputs("totarga: bits can only be 24 or 32\n", stderr);
    return 0;
  }
  IMAGE* image = input ? iopen(input, "r") : nullptr;
  if (!image) {
    fprintf(stderr, "totarga: can't open input file %s\n", input ? input : "(null)");
    return 0;
  }
  FILE* out = output ? fopen(output, "wb") : nullptr;
  if (!out) {
    fprintf(stderr, "totarga: can't open output file %s\n", output ? output : "(null)");
    iclose(image);
    return 0;
  }
  unsigned width = image->xsize, height = image->ysize;
  // Size fields are little-endian pairs at bytes 12 to 15: a width of 300 is stored as 44, 1 (44 +
  // 256). The final descriptor byte of 0 declares rows bottom first and pixels left to right,
  // which must match the order of the row loop.
  unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              (unsigned char)width, (unsigned char)(width >> 8),
                              (unsigned char)height, (unsigned char)(height >> 8),
                              (unsigned char)bits, 0};
  bool ok = fwrite(header, 1, 18, out) == 18;
  size_t bytesPerPixel = size_t(bits) / 8;
  RgbRow row(width);
  // The loop sets only three bytes of a pixel, so with 32 bits the fourth byte keeps the 0 it gets
  // here in every row.
  std::vector<unsigned char> bytes(width * bytesPerPixel, 0);
  for (unsigned y = 0; y < height && ok; y++) {   // bottom row first
    ok = readRgbRow(image, y, row);
    for (unsigned x = 0; x < width; x++) {
      unsigned char* p = &bytes[x * bytesPerPixel];
      p[0] = (unsigned char)row.blue[x];
      p[1] = (unsigned char)row.green[x];
      p[2] = (unsigned char)row.red[x];
    }
    ok = ok && fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  }
  iclose(image);
  // Buffered bytes may reach the disk only at the close, so a failed fclose counts as a failed
  // conversion.
  if (fclose(out) != 0) ok = false;
  if (!ok) fputs("totarga: error converting the image\n", stderr);
  return ok;
}

}  // namespace

int totarga(const char* input, const char* output, YquImageRec*) {
  return writeTarga(input, output, 32);
}
