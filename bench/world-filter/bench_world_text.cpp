// The world text reader's rate: kaz_filter reading a world of 500,000
// triangles with normals (about 98 MB), beside assimp's import alone of the
// same mesh as OBJ and beside `wc -l` on the world text; all whole
// processes, a warm-up and the same number of runs on each side.
//
// kaz_filter always runs a pass and saves what it loaded, so the timed world
// holds the triangle list without a node placing it: the program reads every
// statement and builds the whole list in memory, then the box pass finds no
// shape and the save writes the summary of an empty world. That, with
// starting `cat` to read the file through a pipe, is all it does beside
// reading. The triangles are counted once, untimed, in what kaz_filter
// writes for the same mesh placed by a node.
#include <benchmark/benchmark.h>

#include "tvbench/Benchmarks.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Summary.h"
#include "tvbench/TorusObj.h"
#include "tvbench/TorusWorld.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr int kRings = 250;
constexpr int kSegments = 1000;

std::string Folder() { return tvbench::scratchFolder("bench_world_text"); }
std::string World() { return Folder() + "/unplaced.3d"; }
std::string PlacedWorld() { return Folder() + "/placed.3d"; }
std::string Saved() { return Folder() + "/saved.3d"; }
std::string Obj() { return Folder() + "/torus.obj"; }

std::vector<tvbench::SummaryRow> rows;

void record(const char* label, const std::string& input) {
  rows.push_back({label, input, tvbench::lastRunSummary()});
}

void BM_kaz_filter_read(benchmark::State& state) {
  tvbench::runEach(state, {tvbench::stagePath("bin/kaz_filter"), "boxlod", World(), Saved()});
  tvbench::reportInputRate(state, World());
  record("kaz_filter reading", World());
}

void BM_assimp_info_import_only(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "info", Obj(), "-r", "-s"});
  tvbench::reportInputRate(state, Obj());
  record("assimp info -r -s (OBJ)", Obj());
}

// Memory speed: counting the lines of the same world text.
void BM_wc_lines(benchmark::State& state) {
  tvbench::runEach(state, {"wc", "-l", World()});
  tvbench::reportInputRate(state, World());
  record("wc -l", World());
}

BENCHMARK(BM_kaz_filter_read)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_assimp_info_import_only)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_wc_lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  tvbench::writeTorusWorld(World(), kRings, kSegments, false);
  tvbench::writeTorusWorld(PlacedWorld(), kRings, kSegments, true);
  tvbench::writeTorusObj(Obj(), kRings, kSegments, true);
  tvbench::describePeer("assimp info IN.obj -r -s (assimp's import alone of the same mesh as OBJ); "
                        "wc -l IN (memory speed, on the world text)");
  tvbench::runBenchmarks(&argc, argv);
  tvbench::printSummary(rows);
  bool saved = tvbench::run({tvbench::stagePath("bin/kaz_filter"), "split", PlacedWorld(), Saved()});
  tvbench::checkCounts("triangles", saved ? tvbench::countLines(Saved(), "triangle ") : -1,
                       tvbench::assimpFaces(Obj()));
  for (const std::string& f : {World(), PlacedWorld(), Saved(), Obj()}) unlink(f.c_str());
  rmdir(Folder().c_str());
  return tvbench::comparisonStatus();
}
