// The world text reader: the input loaded as a world file. The world tools
// allocate from the collector, so what a load leaves is collected, not leaked.
#include "FuzzSupport.h"
#include "wdb_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "world.3d");
  wdb_load(path.c_str(), nullptr);
  return 0;
}
