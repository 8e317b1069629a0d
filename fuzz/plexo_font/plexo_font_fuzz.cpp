// The polygon modeller's outline font reader: the input is a font file.
#include <cstddef>
#include <cstdint>

#include "solids/OutlineFonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreeFontTable(ReadOutlineFontData(data, size, "fuzzed"));
  return 0;
}
