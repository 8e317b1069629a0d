/*
 * Decodes the fixed Targa header into plain integers and answers questions about the colour map's
 * size and the image type. The answers depend only on fields filled by read().
 */
#include "TargaHeader.h"

bool TargaHeader::read(FILE* in) {
  unsigned char h[18];
  if (fread(h, 1, 18, in) != 18) return false;
  idLength = h[0];
  imageType = h[2];
  // Two-byte fields have the low byte first.
  mapLength = h[5] | h[6] << 8;
  mapEntrySize = h[7];
  width = h[12] | h[13] << 8;
  height = h[14] | h[15] << 8;
  depth = h[16];
  descriptor = h[17];
  return true;
}

long TargaHeader::mapBytes() const {
  // Without a map the entry size doesn't matter, so it isn't checked.
  if (mapLength == 0) return 0;
  switch (mapEntrySize) {
    case 15:
    case 16: return 2L * mapLength;
    case 24: return 3L * mapLength;
    case 32: return 4L * mapLength;
    default: return -1;
  }
}

bool TargaHeader::typeKnown() const { return (imageType >= 1 && imageType <= 3) || (imageType >= 9 && imageType <= 11); }

bool TargaHeader::typeSupported() const {
  return imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11;
}
