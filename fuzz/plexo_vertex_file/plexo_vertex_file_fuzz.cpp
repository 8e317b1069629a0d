// The polygon modeller's vertex text file reader: the input read once as
// 2D and once as 3D coordinates into a fresh store. Every vertex it adds is
// finite.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "tools/VertexFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "vertices.txt");
  static bool started = (InitialiseStorage(), true);
  (void)started;
  for (int threeD = 0; threeD < 2; threeD++) {
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return 0;
    ReadVertexFile(f, threeD);
    fclose(f);
    for (Vertex* v = *FirstVertex(); v; v = v->Next)
      for (double c : v->Coordinate)
        if (!std::isfinite(c)) abort();
  }
  ResetStorage();
  return 0;
}
