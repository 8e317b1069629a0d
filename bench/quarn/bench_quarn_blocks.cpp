// quarn converting drawings shaped like real ones (see BlocksDrawing.h) at
// scales 1, 2 and 4 into Inventor, taking turns with assimp reading the same
// DXF and writing its binary form (`assimp export IN.dxf OUT.assbin`), and
// with assimp's import alone (`assimp info IN.dxf -r -s`). After one warm-up
// run of each, five rounds run each program once in turn; the lines give
// medians, the ratio to the peer, the growth from the scale before and the
// peak resident memory.
#include "BlocksDrawing.h"

#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int ROUNDS = 5;

double megabytes(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? double(st.st_size) / 1e6 : 0;
}

}  // namespace

int main() {
  const std::string& scratch = tvbench::scratchFolder("bench_quarn_blocks");
  tvbench::describePeer(
      "assimp export IN.dxf OUT.assbin (reads the same DXF, expands the INSERTs, writes its binary form); "
      "assimp info IN.dxf -r -s (its import alone); whole processes taking turns, medians of five");
  std::string quarn = tvbench::stagePath("bin/quarn");
  double before[3] = {0, 0, 0};
  std::printf("\n%-6s %-8s %-24s %10s %10s %9s %8s %8s\n", "scale", "DXF MB", "program", "wall ms", "cpu ms",
              "peak MiB", "ratio", "growth");
  for (int scale : {1, 2, 4}) {
    std::string dxf = scratch + "/drawing" + std::to_string(scale) + ".dxf";
    std::string iv = scratch + "/drawing.iv", assbin = scratch + "/drawing.assbin";
    quarnbench::writeBlocksDrawing(dxf, scale);
    std::vector<tvbench::TurnJob> jobs = {
        {"quarn", {quarn, "-q", dxf, iv}},
        {"assimp export .assbin", {"assimp", "export", dxf, assbin}},
        {"assimp info -r -s", {"assimp", "info", dxf, "-r", "-s"}},
    };
    double startLoad = tvbench::loadAverageNow();
    if (!tvbench::runTurns(jobs, ROUNDS)) return 1;
    double ours = tvbench::medianOf(jobs[0].wallMs);
    for (size_t j = 0; j < jobs.size(); ++j) {
      double wall = tvbench::medianOf(jobs[j].wallMs), cpu = tvbench::medianOf(jobs[j].cpuMs);
      char ratio[32] = "", growth[32] = "";
      if (j > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", ours / wall);
      if (before[j] > 0) std::snprintf(growth, sizeof growth, "%.2fx", wall / before[j]);
      before[j] = wall;
      std::printf("%-6d %-8.1f %-24s %10.1f %10.1f %9.1f %8s %8s\n", scale, megabytes(dxf), jobs[j].label.c_str(),
                  wall, cpu, jobs[j].peakMiB, ratio, growth);
    }
    std::printf("       (ratio: quarn / that program; load average %.1f before, %.1f after)\n", startLoad,
                tvbench::loadAverageNow());
    for (const std::string& path : {dxf, iv, assbin}) std::remove(path.c_str());
    std::fflush(stdout);
  }
  rmdir(scratch.c_str());
  return tvbench::comparisonStatus();
}
