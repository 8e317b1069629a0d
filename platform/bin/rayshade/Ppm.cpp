/*
 * Converts between image files and RgbImage, whose 8-bit RGB rows run from the top. PNM data is
 * checked and scaled from memory, with the file reader only loading the bytes and passing them on;
 * SGI files go through the image library row by row and channel by channel, turned upside down on
 * the way. The functions share no state and report failure by returning false. The readers fill
 * the image as they go, so its contents count only after a true result.
 */
#include "Ppm.h"

#include <ctype.h>
#include <stdio.h>

#include <fstream>
#include <sstream>

#include "sgiimage.h"

namespace rayshade {
namespace {

// The next header number, skipping blanks and comments.
bool headerNumber(const std::string& bytes, size_t& at, long& value) {
  for (;;) {
    while (at < bytes.size() && isspace((unsigned char)bytes[at])) at++;
    if (at < bytes.size() && bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n') at++;
      continue;
    }
    break;
  }
  if (at >= bytes.size() || !isdigit((unsigned char)bytes[at])) return false;
  value = 0;
  while (at < bytes.size() && isdigit((unsigned char)bytes[at])) {
    value = value * 10 + (bytes[at++] - '0');
    // Stopping at a million keeps the value far from overflow however many digits follow.
    if (value > 1000000) return false;
  }
  return true;
}

}  // namespace

bool readPnm(const std::string& bytes, RgbImage& image) {
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return false;
  int channels = bytes[1] == '6' ? 3 : 1;
  size_t at = 2;
  long width, height, maxval;
  if (!headerNumber(bytes, at, width) || !headerNumber(bytes, at, height) ||
      !headerNumber(bytes, at, maxval))
    return false;
  if (width <= 0 || height <= 0 || maxval <= 0 || maxval > 65535) return false;
  // Exactly one byte is skipped, since a first sample of 10 or 32 would otherwise pass for a
  // blank.
  at++;  // the single blank after the header
  int sampleBytes = maxval > 255 ? 2 : 1;
  size_t need = (size_t)width * height * channels * sampleBytes;
  // Checked before the pixels are allocated, so a header that promises more data than there is
  // fails early.
  if (bytes.size() < at + need) return false;
  image.width = (int)width;
  image.height = (int)height;
  image.pixels.resize((size_t)width * height * 3);
  const unsigned char* in = (const unsigned char*)bytes.data() + at;
  for (size_t i = 0; i < (size_t)width * height; i++)
    for (int c = 0; c < 3; c++) {
      // Grey images have one sample per pixel, which is read three times.
      size_t k = (i * channels + (channels == 3 ? c : 0)) * sampleBytes;
      // Two-byte samples have the high byte first.
      long v = sampleBytes == 2 ? (in[k] << 8 | in[k + 1]) : in[k];
      // Scales to 0..255, rounding down: with a maximum of 15, a sample of 7 becomes 119.
      image.pixels[i * 3 + c] = (unsigned char)(v * 255 / maxval);
    }
  return true;
}

bool readPnmFile(const std::string& path, RgbImage& image) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream bytes;
  bytes << file.rdbuf();
  return readPnm(bytes.str(), image);
}

bool writeSgi(const RgbImage& image, const std::string& path) {
  IMAGE* out = iopen(path.c_str(), "w", RLE(1), 3, image.width, image.height, 3);
  if (!out) return false;
  std::vector<unsigned short> row(image.width);
  bool ok = true;
  for (int y = 0; y < image.height && ok; y++) {
    // SGI rows count from the bottom.
    const unsigned char* source = &image.pixels[(size_t)(image.height - 1 - y) * image.width * 3];
    for (int z = 0; z < 3 && ok; z++) {
      for (int x = 0; x < image.width; x++) row[x] = source[x * 3 + z];
      ok = putrow(out, row.data(), y, z) == image.width;
    }
  }
  // The file is closed first, even after a failed row, and a failing close makes the result false.
  return iclose(out) == 0 && ok;
}

bool readSgi(const std::string& path, RgbImage& image) {
  IMAGE* in = iopen(path.c_str(), "r");
  if (!in) return false;
  image.width = in->xsize;
  image.height = in->ysize;
  int channels = in->zsize;
  image.pixels.assign((size_t)image.width * image.height * 3, 0);
  std::vector<unsigned short> row(image.width);
  bool ok = image.width > 0 && image.height > 0;
  for (int y = 0; y < image.height && ok; y++) {
    unsigned char* target = &image.pixels[(size_t)(image.height - 1 - y) * image.width * 3];
    for (int c = 0; c < 3 && ok; c++) {
      // With fewer than three channels, the first one serves as red, green and blue.
      int z = channels >= 3 ? c : 0;
      ok = getrow(in, row.data(), y, z) == image.width;
      // Two-byte samples keep their high byte: 0x1234 becomes 0x12.
      int shift = (in->type & BPPMASK) == 2 ? 8 : 0;
      for (int x = 0; x < image.width && ok; x++) target[x * 3 + c] = (unsigned char)(row[x] >> shift);
    }
  }
  iclose(in);
  return ok;
}

bool writePpm(const RgbImage& image, const std::string& path) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
  bool ok = fwrite(image.pixels.data(), 1, image.pixels.size(), file) == image.pixels.size();
  return fclose(file) == 0 && ok;
}

}  // namespace rayshade
