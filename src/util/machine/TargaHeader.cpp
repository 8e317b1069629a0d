#include "TargaHeader.h"

bool readTargaHeader(FILE* in, TargaHeader* header) {
  unsigned char h[18];
  if (fread(h, 1, 18, in) != 18) return false;
  header->idLength = h[0];
  header->imageType = h[2];
  header->mapLength = h[5] | h[6] << 8;
  header->entrySize = h[7];
  header->width = h[12] | h[13] << 8;
  header->height = h[14] | h[15] << 8;
  header->depth = h[16];
  header->descriptor = h[17];
  header->mapBytes = 0;
  if (header->mapLength > 0) {
    int e = header->entrySize;
    header->mapBytes = e == 15 || e == 16 ? 2L * header->mapLength
                       : e == 24          ? 3L * header->mapLength
                       : e == 32          ? 4L * header->mapLength
                                          : -1;
  }
  return true;
}
