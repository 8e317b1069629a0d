// marlin converting LightWave objects of 500,000, 1,000,000 and 2,000,000
// quads over eight surfaces into Inventor, taking turns with assimp reading
// the same object and writing its binary form (`assimp export IN
// OUT.assbin`), and with assimp's import alone (`assimp info IN -r -s`). All
// whole processes: after one warm-up run of each, five rounds run each once
// in turn; the lines give medians, the ratio to the peer and the growth from
// the size before. The face counts of both outputs are checked equal.
//
// The peer is handed the object in the LWO2 form: Debian's assimp 5.2 fails on
// every LWOB file ("Unable to build a valid node graph").
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Lwo2Writer.h"
#include "LwoWriter.h"

namespace {

const int kPolygons = 500000;  // at 1x
const int kGrid = 181;         // 181 x 181 points: every index fits a signed 16-bit number
const int kSurfaces = 8;
const int kRun = 5000;  // quads of one surface in a row, as a modeller writes them

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The same grid of quads in both forms (LWOB for marlin, LWO2 for the peer),
// runs of quads on each of the surfaces in turn; a larger object covers the
// grid again (LWOB numbers its points in 16 bits).
void writeObjects(int polygons, const std::string& lwob, const std::string& lwo2) {
  std::vector<std::array<float, 3>> points;
  for (int y = 0; y < kGrid; y++)
    for (int x = 0; x < kGrid; x++) points.push_back({float(x), float(y), float((x * y) % 5)});
  std::vector<std::array<uint16_t, 4>> quads;
  std::vector<uint16_t> surfaces;
  std::vector<lwo::Polygon> lwobPolygons;
  std::vector<std::string> names;
  for (int s = 0; s < kSurfaces; s++) names.push_back("Surface" + std::to_string(s + 1));
  int cells = (kGrid - 1) * (kGrid - 1);
  for (int k = 0; k < polygons; k++) {
    int c = k % cells;
    uint16_t a = uint16_t((c / (kGrid - 1)) * kGrid + c % (kGrid - 1));
    quads.push_back({a, uint16_t(a + 1), uint16_t(a + kGrid + 1), uint16_t(a + kGrid)});
    uint16_t surface = uint16_t(k / kRun % kSurfaces);
    surfaces.push_back(surface);
    lwobPolygons.push_back({{quads.back().begin(), quads.back().end()}, int16_t(1 + surface)});
  }
  std::string surfChunks;
  for (int s = 0; s < kSurfaces; s++) {
    char colour[4] = {char(0x40 + 0x10 * s), char(0x80), char(0xc0 - 0x10 * s), 0};
    surfChunks += lwo::surf(names[size_t(s)], lwo::sub("COLR", std::string(colour, 4)));
  }
  writeBytes(lwob, lwo::form(lwo::srfs(names) + lwo::pnts(points) + lwo::pols(lwobPolygons) + surfChunks));
  writeBytes(lwo2, lwo2::object(points, quads, surfaces, names));
}

}  // namespace

int main() {
  const std::string& folder = tvbench::scratchFolder("bench_marlin");
  tvbench::describePeer("assimp export IN.lwo OUT.assbin (reads the same object as LWO2, which it reads where it "
                        "fails on LWOB, and writes its binary form); assimp info IN.lwo -r -s (its import alone); "
                        "marlin is the shipped converter writing Inventor");
  std::string marlin = tvbench::stagePath("bin/marlin");
  tvbench::ScaledTurns table("polygons");
  for (int scale : {1, 2, 4}) {
    int polygons = kPolygons * scale;
    std::string lwob = folder + "/grid.lwo", lwo2 = folder + "/grid2.lwo", iv = folder + "/grid.iv",
                assbin = folder + "/grid.assbin";
    writeObjects(polygons, lwob, lwo2);
    std::vector<tvbench::TurnJob> jobs = {
        {"marlin (LWOB to Inventor)", {marlin, lwob}},
        {"assimp export .assbin (LWO2)", {"assimp", "export", lwo2, assbin}},
        {"assimp info -r -s (LWO2)", {"assimp", "info", lwo2, "-r", "-s"}},
    };
    jobs[0].outputPath = iv;
    if (!table.measure(std::to_string(polygons), jobs, {1, -1, -1})) return 1;
    tvbench::checkCounts("faces", tvbench::reportedValue({TV_IV_PRIMITIVES, "--faces", iv}, "faces "),
                         tvbench::assimpFaces(assbin));
    for (const std::string& path : {lwob, lwo2, iv, assbin}) std::remove(path.c_str());
  }
  rmdir(folder.c_str());
  return tvbench::comparisonStatus();
}
