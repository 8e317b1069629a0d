// Reads one model file the way the modeller opens it and prints the polygons
// and vertices it holds and the peak resident memory: the whole-process reader that the
// benchmarks time beside `cat`, and count the outputs of the converters with.
// Usage: plexo_read FILE
#include <sys/resource.h>

#include <cstdio>

#include "shell/ProgramState.h"
#include "store/Accessors.h"
#include "store/ModelReader.h"
#include "store/Storage.h"
#include "store/Structure.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plexo_read FILE\n");
    return 2;
  }
  InitialiseStorage();
  if (!ReadPlexo(argv[1])) return 1;
  long polygons = 0, vertices = 0;
  for (Object *object = *FirstObject(); object; object = object->Next) {
    for (Polygon *p = object->FirstPolygon; p; p = p->Next) polygons++;
    for (Vertex *v = object->FirstVertex; v; v = v->Next) vertices++;
  }
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  // After the reader's own "Object:" lines.
  std::printf("polygons %ld\nvertices %ld\npeak_rss_kib %ld\n", polygons, vertices,
               usage.ru_maxrss);
  return 0;
}
