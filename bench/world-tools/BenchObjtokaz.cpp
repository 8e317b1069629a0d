// objtokaz on a generated OBJ of 1,000,000 triangles with normals (a 500 by
// 1000 grid closed into a torus), beside assimp reading the same file and
// writing its binary form, and beside assimp's import alone; all whole
// processes, the same number of runs.
#include <benchmark/benchmark.h>

#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/TorusObj.h"

#include <unistd.h>

#include <string>

namespace {

constexpr int kRings = 500;
constexpr int kSegments = 1000;

std::string Folder() { return tvbench::scratchFolder("bench_objtokaz"); }
std::string Input() { return Folder() + "/torus.obj"; }
std::string Output() { return Folder() + "/torus.3d"; }
std::string PeerOutput() { return Folder() + "/torus.assbin"; }

void BM_objtokaz(benchmark::State& state) {
  tvbench::runEach(state, {tvbench::stagePath("bin/objtokaz"), Input(), Output()});
  tvbench::reportInputRate(state, Input());
}

void BM_assimp_export_assbin(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "export", Input(), PeerOutput()});
}

void BM_assimp_info_import_only(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "info", Input(), "-r", "-s"});
  tvbench::reportInputRate(state, Input());
}

// Memory speed: counting the lines of the same file.
void BM_wc_lines(benchmark::State& state) {
  tvbench::runEach(state, {"wc", "-l", Input()});
  tvbench::reportInputRate(state, Input());
}

BENCHMARK(BM_objtokaz)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_assimp_export_assbin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_assimp_info_import_only)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_wc_lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  tvbench::writeTorusObj(Input(), kRings, kSegments, true);
  tvbench::describePeer("assimp export IN OUT.assbin (read the OBJ, write assimp's binary form); "
                        "assimp info IN -r -s (the import alone); wc -l IN (memory speed)");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tvbench::checkCounts("triangles", tvbench::countLines(Output(), "triangle "), tvbench::assimpFaces(PeerOutput()));
  for (const std::string& f : {Input(), Output(), PeerOutput()}) unlink(f.c_str());
  rmdir(Folder().c_str());
  return tvbench::comparisonStatus();
}
