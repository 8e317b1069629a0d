// Reading a model keeps little resident beside the records it makes: no
// pages of the file once they are read, no table of the vertex list, no
// record pages cleared ahead that no record fills.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "StoreTest.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "tvtest/ScratchDir.h"

namespace {

using ReadMemory = StoreTest;

// A field of /proc/self/status in KiB, or -1.
long StatusKiB(const char *field) {
  long kib = -1;
  std::string format = std::string(field) + " %ld kB";
  if (FILE *status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof(line), status))
      if (std::sscanf(line, format.c_str(), &kib) == 1) break;
    std::fclose(status);
  }
  return kib;
}

// Sets the peak resident memory back to what is resident now; false where
// the system cannot.
bool ResetPeak() {
  FILE *refs = std::fopen("/proc/self/clear_refs", "w");
  if (!refs) return false;
  bool written = std::fputs("5", refs) >= 0;
  return std::fclose(refs) == 0 && written;
}

// A grid of side x side quads sharing their corners, written as one vertex
// list and a run of polygons long enough to be read on several threads.
void WriteGrid(int side, const std::string &path) {
  (void)*CurrentObject();  // the default materials
  AddObject("Grid", 0, 0);
  std::vector<Vertex *> vertices;
  for (int y = 0; y <= side; y++)
    for (int x = 0; x <= side; x++) vertices.push_back(AddVertex(x, y, (x * y) % 7));
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      int a = y * (side + 1) + x;
      MakePolygonOf({vertices[a], vertices[a + 1], vertices[a + side + 2], vertices[a + side + 1]});
    }
  ASSERT_EQ(WritePlexo(path.c_str()), 1);
}

}  // namespace

TEST_F(ReadMemory, PeakIsLittleAboveTheRecords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow of the records is resident beside them";
#endif
  const int side = 500;
  tvtest::ScratchDir scratch;
  const std::string path = scratch.file("grid.plexo");
  WriteGrid(side, path);
  // The records' blocks go back to the system, so that the read takes fresh
  // memory.
  Quitting = 1;
  ResetStorage();
  Quitting = 0;
  InitialiseStorage();
  if (!ResetPeak()) GTEST_SKIP() << "the peak resident memory cannot be reset here";

  const long before = StatusKiB("VmRSS:");
  testing::internal::CaptureStdout();
  int ok = ReadPlexo(path.c_str());
  testing::internal::GetCapturedStdout();
  const long peak = StatusKiB("VmHWM:");
  ASSERT_EQ(ok, 1);
  ASSERT_EQ(CountPolygons(), side * side);

  const size_t points = static_cast<size_t>(side + 1) * (side + 1), quads = static_cast<size_t>(side) * side;
  const long records = static_cast<long>(
      (points * sizeof(Vertex) + quads * (sizeof(Polygon) + 4 * sizeof(PolygonBead))) / 1024);
  // Room for each kind's last huge page, the threads' part-used chunks, the
  // parts' pages still mapped and the system's rounding of its counts (6 to
  // 11 MiB here); the vertex list's pages and table and the populating leads
  // left unused once took 19 to 30.
  const long room = 14 << 10;
  EXPECT_LE(peak - before, records + room) << "records " << records << " KiB, peak above the start "
                                            << peak - before << " KiB";
}
