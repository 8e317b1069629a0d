// objtokaz on a generated OBJ of 1,000,000 triangles with normals (a 500 by
// 1000 grid closed into a torus), beside "assimp export" of the same file to
// OBJ, in one run.
#include <benchmark/benchmark.h>

#include "tvbench/Command.h"
#include "tvbench/Scratch.h"
#include "tvbench/TorusObj.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRings = 500;
constexpr int kSegments = 1000;

std::string Folder() { return tvbench::scratchFolder("bench_objtokaz"); }

std::string Input() {
  static std::string path = [] {
    std::string p = Folder() + "/torus.obj";
    tvbench::writeTorusObj(p, kRings, kSegments, true);
    return p;
  }();
  return path;
}

void BM_objtokaz(benchmark::State& state) {
  std::string converter = tvbench::stagePath("bin/objtokaz");
  std::string input = Input(), output = Folder() + "/torus.3d";
  tvbench::runEach(state, {converter, input, output});
  unlink(output.c_str());
}

void BM_assimp_export(benchmark::State& state) {
  std::string input = Input(), output = Folder() + "/assimp.obj";
  tvbench::runEach(state, {"assimp", "export", input, output});
  unlink(output.c_str());
  unlink((Folder() + "/assimp.mtl").c_str());
}

BENCHMARK(BM_objtokaz)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_assimp_export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  unlink(Input().c_str());
  rmdir(Folder().c_str());
  return 0;
}
