// Reads a LightWave object the way marlin does and stops before the writing:
// the whole-process reader that bench_marlin times beside assimp's import
// alone and `cat`. It maps the object, reads every chunk into the points,
// the surfaces' materials and the face and line sets of their polygons, and
// assembles the scene from them. No output.
// Usage: marlin_read [--count] FILE (--count, untimed, then prints the
// polygons read, which assimp counts as faces)
#include <cstdio>
#include <cstring>

#include "MarlinState.h"
#include "ObjectFile.h"
#include "tvbench/ReaderArgs.h"

namespace {

// The polygons read: a -1 ends each in the surfaces' face and line sets.
long polygonsRead() {
  long polygons = 0;
  auto count = [&](const SoMFInt32& index) {
    for (int k = 0; k < index.getNum(); k++) polygons += index[k] == -1;
  };
  for (SoIndexedFaceSet* set : marlin::faces) count(set->coordIndex);
  for (SoIndexedLineSet* set : marlin::lines) count(set->coordIndex);
  return polygons;
}

}  // namespace

int main(int argc, char** argv) {
  bool count = false;
  const char* file = tvbench::readerFile(argc, argv, "marlin_read", &count);
  if (!file) return 2;
  marlin::readObjectFile(file);
  if (count) std::printf("polygons %ld\n", polygonsRead());
  marlin::assembleScene();
  marlin::resetState();
  return 0;
}
