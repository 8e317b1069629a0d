// An SGI image into a 24-bit standard Sun raster.
#include <stdio.h>

#include <vector>

#include "ImageRows.h"
#include "YquImageConverters.h"

namespace {

// Sun rasters store 32-bit numbers high byte first, whatever the byte order of the machine.
void putWord(unsigned char* p, unsigned long v) {
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

}  // namespace

int tosun(const char* input, const char* output, YquImageRec*) {
  IMAGE* image = input ? iopen(input, "r") : nullptr;
  if (!image) return 0;
  FILE* out = output ? fopen(output, "wb") : nullptr;
  if (!out) {
    fputs("tosun: error opening output file\n", stderr);
    iclose(image);
    return 0;
  }
  unsigned width = image->xsize, height = image->ysize;
  // A width of 5 needs 15 bytes and gets 16.
  unsigned long rowBytes = (width * 3ul + 1) / 2 * 2;   // padded to an even count
  unsigned char header[32];
  // In order: magic number, width, height, depth, data length, type 1 for standard, and no colour
  // map. The data length must count the padding too.
  const unsigned long words[8] = {0x59a66a95ul, width, height, 24, height * rowBytes, 1, 0, 0};
  for (int i = 0; i < 8; i++) putWord(header + 4 * i, words[i]);
  bool ok = fwrite(header, 1, 32, out) == 32;
  RgbRow row(width);
  // The loop fills only three bytes per pixel, so a padding byte at the end keeps this zero in
  // each row.
  std::vector<unsigned char> bytes(rowBytes, 0);
  // Sun rasters begin with the top row, SGI images with the bottom one.
  for (unsigned y = height; y-- > 0 && ok;) {
    ok = readRgbRow(image, y, row);
    // Standard Sun order: blue, green, red.
    for (unsigned x = 0; x < width; x++) {
      bytes[3 * x] = (unsigned char)row.blue[x];
      bytes[3 * x + 1] = (unsigned char)row.green[x];
      bytes[3 * x + 2] = (unsigned char)row.red[x];
    }
    ok = ok && fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  }
  iclose(image);
  if (fclose(out) != 0) ok = false;
  if (!ok) fputs("tosun: error converting the image\n", stderr);
  return ok;
}
