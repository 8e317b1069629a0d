// kaz_filter smooth and split on worlds of many triangle lists (see
// ManyListsWorld.h) at 1x, 2x and 4x 250 lists, taking turns with assimp's
// command-line tool on the same triangles as OBJ: smooth beside
// `assimp export IN OUT.assbin -gsn`, split beside `-jiv`. After one
// warm-up run of each, five rounds run each program once in turn; the lines
// give medians, the ratio to the peer, the growth from the size before and
// the peak resident memory.
//   bench_world_lists [--inputs FOLDER LISTS]
// With --inputs, only writes FOLDER/world.3d and FOLDER/world.obj.
#include "ManyListsWorld.h"

#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int ROUNDS = 5;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Job {
  std::string label;
  std::vector<std::string> words;
  std::vector<double> walls, cpus;
  double peak = 0;
};

bool runOnce(Job& job, bool timed) {
  tvbench::Usage usage;
  auto start = std::chrono::steady_clock::now();
  if (!tvbench::run(job.words, "/dev/null", &usage)) {
    std::printf("could not run %s\n", job.label.c_str());
    return false;
  }
  if (!timed) return true;
  job.walls.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  job.cpus.push_back(1000 * usage.cpuSeconds);
  job.peak = std::max(job.peak, usage.peakMiB);
  return true;
}

double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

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
    std::vector<Job> jobs = {
        {"kaz_filter smooth", {kaz, "smooth", world, out}},
        {"assimp export -gsn", {"assimp", "export", obj, smoothed, "-gsn"}},
        {"kaz_filter split", {kaz, "split", world, out}},
        {"assimp export -jiv", {"assimp", "export", obj, joined, "-jiv"}},
    };
    double startLoad = loadAverage();
    bool ok = true;
    for (Job& job : jobs) ok = ok && runOnce(job, false);
    for (int round = 0; ok && round < ROUNDS; ++round)
      for (Job& job : jobs) ok = ok && runOnce(job, true);
    if (!ok) return 1;
    for (size_t j = 0; j < jobs.size(); ++j) {
      double wall = median(jobs[j].walls), cpu = median(jobs[j].cpus);
      char ratio[32] = "", growth[32] = "";
      if (j % 2 == 0) std::snprintf(ratio, sizeof ratio, "%.2fx", wall / median(jobs[j + 1].walls));
      if (before[j] > 0) std::snprintf(growth, sizeof growth, "%.2fx", wall / before[j]);
      before[j] = wall;
      std::printf("%-6d %-28s %10.1f %10.1f %9.1f %8s %8s\n", lists, jobs[j].label.c_str(), wall, cpu, jobs[j].peak,
                  ratio, growth);
    }
    std::printf("       (load average %.1f before, %.1f after; peak memory ours/peer: smooth %.2fx, split %.2fx)\n",
                startLoad, loadAverage(), jobs[0].peak / jobs[1].peak, jobs[2].peak / jobs[3].peak);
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
