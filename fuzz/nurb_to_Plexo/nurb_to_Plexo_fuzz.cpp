// nurb_to_Plexo's reader: one conversion of the input.
#include "ConverterFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzing::convertModel(data, size, "model.nurb");
}
