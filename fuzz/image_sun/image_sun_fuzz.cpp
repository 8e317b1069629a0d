// The sun import converter: the input into an SGI image in the scratch folder.
#include <cstdio>

#include "FuzzSupport.h"
#include "YquImageConverters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = fuzzing::inputFile(data, size, "picture");
  std::string output = fuzzing::scratch() + "/picture.rgb";
  fromsun(input.c_str(), output.c_str(), nullptr);
  remove(output.c_str());
  return 0;
}
