// The polygon modeller's SGI image reader: the input is a whole image file,
// read as a texture block.
#include "FuzzSupport.h"
#include "store/ImageReader.h"
#include "toolkit/Allocator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "image.rgb");
  int width, height, channels;
  unsigned char* pixels = ReadImage(path.c_str(), &width, &height, &channels);
  if (pixels) Free(pixels);
  return 0;
}
