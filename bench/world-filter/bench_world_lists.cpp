// kaz_filter smooth and split on worlds of many triangle lists (see
// ManyListsWorld.h) at 1x, 2x and 4x 250 lists, taking turns with assimp's
// command-line tool on the same triangles as OBJ: smooth beside
// `assimp export IN OUT.assbin -gsn`, split beside `-jiv`. After one
// warm-up run of each, five rounds run each program once in turn; the lines
// give medians, the ratio to the peer, the growth from the size before and
// the peak resident memory.
//   bench_world_lists [--inputs FOLDER LISTS]
// With --inputs, only writes FOLDER/world.3d and FOLDER/world.obj.
#include "JobRows.h"
#include "ManyListsWorld.h"

#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int ROUNDS = 5;

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--inputs") == 0) {
    std::string folder = argv[2];
    worldbench::writeManyListsWorld(folder + "/world.3d", folder + "/world.obj", std::atoi(argv[3]));
    return 0;
  }
  const std::string& scratch = tvbench::scratchFolder("bench_world_lists");
  tvbench::describePeer(
      "smooth: assimp export IN.obj OUT.assbin -gsn (reads the same triangles as OBJ, makes smooth normals, writes "
      "its binary form); split: no program splits meshes into connected pieces, the nearest work is assimp export "
      "-jiv (joins the vertices at one position while reading); whole processes taking turns, medians of five");
  std::string kaz = tvbench::stagePath("bin/kaz_filter");
  double before[4] = {0, 0, 0, 0};
  int status = 0;
  std::printf("\n%-6s %-28s %10s %10s %9s %8s %8s\n", "lists", "program", "wall ms", "cpu ms", "peak MiB",
              "ratio", "growth");
  for (int scale : {1, 2, 4}) {
    int lists = 250 * scale;
    std::string world = scratch + "/world" + std::to_string(scale) + ".3d";
    std::string obj = scratch + "/world" + std::to_string(scale) + ".obj";
    worldbench::writeManyListsWorld(world, obj, lists);
    std::string out = scratch + "/out.3d", smoothed = scratch + "/smooth.assbin", joined = scratch + "/joined.assbin";
    std::vector<tvbench::TurnJob> jobs = {
        {"kaz_filter smooth", {kaz, "smooth", world, out}},
        {"assimp export -gsn", {"assimp", "export", obj, smoothed, "-gsn"}},
        {"kaz_filter split", {kaz, "split", world, out}},
        {"assimp export -jiv", {"assimp", "export", obj, joined, "-jiv"}},
    };
    double startLoad = tvbench::loadAverageNow();
    if (!tvbench::runTurns(jobs, ROUNDS)) return 1;
    worldbench::printJobRows(6, lists, jobs, {1, 1, 3, 3}, before);
    std::printf("       (load average %.1f before, %.1f after; peak memory ours/peer: smooth %.2fx, split %.2fx)\n",
                startLoad, tvbench::loadAverageNow(), jobs[0].peakMiB / jobs[1].peakMiB, jobs[2].peakMiB / jobs[3].peakMiB);
    // The last run of ours was a split: one piece a torus.
    if (!tvbench::checkCounts("triangles", tvbench::countLines(out, "triangle "), tvbench::assimpFaces(joined)))
      status = 1;
    for (const std::string& path : {world, obj, out, smoothed, joined}) std::remove(path.c_str());
    std::fflush(stdout);
  }
  std::remove((scratch + "/tori.mtl").c_str());
  rmdir(scratch.c_str());
  return status;
}
