// The 18-byte header that starts every Targa file, and what follows it
// before the pixels: the identification field and the colour map.
#pragma once

#include <stdio.h>

struct TargaHeader {
  int idLength = 0;      // bytes of the identification field
  int imageType = 0;     // 2 true colour, 3 grey, 10 and 11 the same run-length packed
  int mapLength = 0;     // colour map entries
  int mapEntrySize = 0;  // bits per colour map entry
  int width = 0, height = 0;
  int depth = 0;         // bits per pixel
  int descriptor = 0;    // 0x10: right to left, 0x20: top row first

  // Reads the header from the current position; false when the file is shorter.
  bool read(FILE* in);
  // The bytes of the colour map; -1 for an entry size that has no layout.
  long mapBytes() const;
  // One of the types we convert: 2, 3, 10 and 11.
  bool typeSupported() const;
  // A type of the format at all (1 to 3, 9 to 11: colour-mapped, true
  // colour, grey, plain or run-length), so that a file of a type we do not
  // convert is said to be one.
  bool typeKnown() const;
};
