// Reads one model file the way the modeller opens it and prints the polygons
// and vertices it holds and the peak resident memory: the whole-process
// reader the benchmarks time beside `cat` and count converters' outputs with.
// Usage: plexo_read [--count] FILE (without --count only the peak memory is
// printed, so that a timed run does the read alone)
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/ModelReader.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tvbench/ReaderArgs.h"

namespace {

// The peak resident memory of this program's own memory, in KiB: the
// VmHWM of /proc/self/status. getrusage's ru_maxrss is no measure of it
// here: it keeps the peak of the memory the starting process had when it
// ran this program, so a large benchmark process would be counted.
long PeakResidentKiB() {
  long kib = -1;
  if (FILE *status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof(line), status))
      if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
  }
  if (kib >= 0) return kib;
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv) {
  bool count = false;
  const char* file = tvbench::readerFile(argc, argv, "plexo_read", &count);
  if (!file) return 2;
  InitialiseStorage();
  if (!ReadPlexo(file)) return 1;
  long polygons = 0, vertices = 0;
  for (Object *object = count ? *FirstObject() : nullptr; object; object = object->Next) {
    for (Polygon *p = object->FirstPolygon; p; p = p->Next) polygons++;
    for (Vertex *v = object->FirstVertex; v; v = v->Next) vertices++;
  }
  // After the reader's own "Object:" lines.
  if (count) std::printf("polygons %ld\nvertices %ld\n", polygons, vertices);
  std::printf("peak_rss_kib %ld\n", PeakResidentKiB());
  return 0;
}
