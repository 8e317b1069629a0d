// The world text reader: the input loaded as a world file. The fuzzing
// build takes the world tools' memory from the ordinary heap: what the
// collector would reclaim is released after each input, and what is left
// is a leak.
#include "FuzzSupport.h"
#include "Std_GC.h"
#include "wdb_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A first load makes what lives as long as the program (the messager's
  // history, the line lists' gathering list); only what each input makes
  // after it is released.
  static const char Warm[] = "LineList lines {\n  Line p 0 0 0 1 1 1\n}\n";
  static const bool warm =
      (wdb_load(fuzzing::inputFile(reinterpret_cast<const uint8_t*>(Warm), sizeof Warm - 1, "world.3d").c_str(),
                nullptr),
       true);
  size_t mark = std_gc_collected_mark();
  std::string path = fuzzing::inputFile(data, size, "world.3d");
  wdb_load(path.c_str(), nullptr);
  std_gc_release_collected(mark);
  return warm ? 0 : 0;
}
