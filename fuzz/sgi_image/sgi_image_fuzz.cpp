// The SGI image reader: the header, then every row of every channel.
#include <vector>

#include "FuzzSupport.h"
#include "sgiimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "picture.rgb");
  i_seterror([](char*) {});
  IMAGE* image = iopen(path.c_str(), "r");
  if (!image) return 0;
  std::vector<unsigned short> row(image->xsize + 1u);
  bool readable = true;  // a bad row ends the reading, as it ends a program's
  for (unsigned z = 0; z < image->zsize && readable; ++z)
    for (unsigned y = 0; y < image->ysize && readable; ++y) readable = getrow(image, row.data(), y, z) >= 0;
  iclose(image);
  return 0;
}
