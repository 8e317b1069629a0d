// The 18-byte header of a Targa file, as the image test and the importer
// read it.
#pragma once

#include <stdio.h>

struct TargaHeader {
  int idLength, imageType;
  int mapLength, entrySize;
  int width, height, depth, descriptor;
  // Bytes of the colour map that follows the identification field; -1 for a
  // map entry size other than 15, 16, 24 or 32 bits.
  long mapBytes;
  // Types 2, 3, 10 and 11: true colour and grey, plain or run-length packed.
  bool supportedType() const { return imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11; }
  bool packed() const { return imageType == 10 || imageType == 11; }
};

// Reads the header at the start of `in`; false when the file is shorter.
bool readTargaHeader(FILE* in, TargaHeader* header);
