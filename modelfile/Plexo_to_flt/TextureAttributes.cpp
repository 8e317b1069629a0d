/*
 * Describes a texture image in a small file beside it, holding its size and the texture's filter
 * and clamp settings as big-endian integers. CreateAttributeFile leaves an existing attribute file
 * alone; otherwise it reads the size from the image header, turns the two filter settings into
 * codes and writes one fixed record. Problems are printed and not returned, so the conversion goes
 * on.
 */
#include "TextureAttributes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Width, height and channel count from an SGI image header (either byte order).
bool GetImageInfo(const char* path, int* width, int* height, int* channels) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  unsigned char h[12];
  bool read = fread(h, 1, sizeof h, f) == sizeof h;
  fclose(f);
  if (!read) return false;
  auto big = [&](int at) { return h[at] << 8 | h[at + 1]; };
  auto little = [&](int at) { return h[at + 1] << 8 | h[at]; };
  // The first two bytes must be 474, which is 01 DA in hexadecimal. Stored as DA 01 they read
  // 55809 the big-endian way and 474 the other way, so the remaining fields are read in that order
  // too.
  bool swapped = big(0) != 474;
  if (swapped && little(0) != 474) return false;
  auto field = [&](int at) { return swapped ? little(at) : big(at); };
  *width = field(6);
  *height = field(8);
  *channels = field(10);
  return true;
}

// Each filter value gives a code for either use, and the caller throws away the one it doesn't
// need. Values not listed fall to the default, so both results are set in every case.
void FilterCodes(real filter, int* minification, int* magnification) {
  switch (int(filter)) {
    case 0x110: *minification = 0, *magnification = 0; break;
    case 0x120: *minification = 2, *magnification = 2; break;
    case 0x121: *minification = 3, *magnification = 2; break;
    case 0x122: *minification = 4, *magnification = 2; break;
    case 0x123: *minification = 5, *magnification = 2; break;
    case 0x124: *minification = 6, *magnification = 2; break;
    case 0x220: *minification = 1, *magnification = 1; break;
    case 0x230: *minification = 8, *magnification = 3; break;
    default: *minification = 7, *magnification = 2;
  }
}

void PutInt(unsigned char* at, int32_t value) {
  uint32_t w = uint32_t(value);
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(w >> (24 - 8 * i));
}

}  // namespace

void CreateAttributeFile(MTexturePtr texture, const char* imagePath) {
  std::string name = std::string(imagePath) + ".attr";
  if (FILE* existing = fopen(name.c_str(), "rb")) {
    fclose(existing);
    return;
  }
  printf("Creating texture attribute file for: %s\n", imagePath);
  FILE* f = fopen(name.c_str(), "wb");
  int width, height, channels;
  if (!f || !GetImageInfo(imagePath, &width, &height, &channels)) {
    printf("Error, could not create file - %s\n", strerror(errno));
    printf("Multigen may be incapable of reading this file!\a\n\n");
    if (f) fclose(f);
    return;
  }
  // The twelve values below fill the first 48 of 128 bytes, and the rest stays zero.
  unsigned char record[128] = {};
  int minification, unused, magnification;
  FilterCodes(texture->MinFilter, &minification, &unused);
  FilterCodes(texture->MagFilter, &unused, &magnification);
  const int32_t values[] = {width, height, 10000, 10000, 64, 0, channels + 1, minification, magnification,
                            0, texture->ClampX, texture->ClampY};
  for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) PutInt(record + 4 * i, values[i]);
  fwrite(record, 1, sizeof record, f);
  fclose(f);
}
