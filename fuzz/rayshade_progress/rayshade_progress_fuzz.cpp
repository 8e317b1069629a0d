// The ray tracer stand-in's readers of what POV-Ray writes: the render state
// file it keeps while it traces (read as it grows: first a part of the
// input, then all of it), and the PPM/PGM and SGI images. The first byte
// picks the reader; the render size comes from the next two.
#include <string>

#include "FuzzSupport.h"
#include "Ppm.h"
#include "TracedBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  rayshade::RgbImage image;
  switch (data[0] % 3) {
    case 0: {
      rayshade::TracedBlocks blocks(1 + data[1] % 64, 1 + data[2] % 64);
      blocks.paint(bytes.substr(0, bytes.size() / 2));
      blocks.paint(bytes);
      blocks.paintFile(fuzzing::inputFile(data + 3, size - 3, "render.state"));
      break;
    }
    case 1:
      rayshade::readPnm(bytes, image);
      break;
    default:
      rayshade::readSgi(fuzzing::inputFile(data + 3, size - 3, "image.rgb"), image);
      break;
  }
  return 0;
}
