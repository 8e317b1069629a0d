// Converts one generated drawing of 200,000 3D faces (a terrain of 400 x 500
// quadrilaterals) and 100,000 lines with quarn into Inventor, and with
// assimp's command-line tool into Wavefront OBJ, in the same run.
#include <benchmark/benchmark.h>

#include "tvbench/Command.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace {

std::string scratch;

std::string drawingPath() { return scratch + "/drawing.dxf"; }

void writeDrawing(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fputs("0\nSECTION\n2\nENTITIES\n", f);
  const int rows = 400, columns = 500;
  auto height = [](int i, int j) { return 5 * std::sin(i * 0.05) * std::cos(j * 0.04); };
  for (int i = 0; i < rows; i++)
    for (int j = 0; j < columns; j++) {
      const double corners[4][3] = {{(double)j, (double)i, height(i, j)},
                                    {j + 1.0, (double)i, height(i, j + 1)},
                                    {j + 1.0, i + 1.0, height(i + 1, j + 1)},
                                    {(double)j, i + 1.0, height(i + 1, j)}};
      std::fputs("0\n3DFACE\n8\nTERRAIN\n", f);
      for (int k = 0; k < 4; k++)
        std::fprintf(f, "%d\n%.6f\n%d\n%.6f\n%d\n%.6f\n", 10 + k, corners[k][0], 20 + k, corners[k][1], 30 + k,
                     corners[k][2]);
    }
  for (int n = 0; n < 100000; n++) {
    int i = n / 1000, j = n % 1000;
    double x = j * 0.5, y = i * 4.0;
    std::fprintf(f, "0\nLINE\n8\nROADS\n10\n%.6f\n20\n%.6f\n30\n0\n11\n%.6f\n21\n%.6f\n31\n0\n", x, y, x + 0.5,
                 y + 0.3 * std::sin(j));
  }
  std::fputs("0\nENDSEC\n0\nEOF\n", f);
  std::fclose(f);
}

void BM_quarn(benchmark::State& state) {
  tvbench::runEach(state, {tvbench::stagePath("bin/quarn"), "-q", drawingPath(), scratch + "/drawing.iv"});
}

void BM_assimp_export_obj(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "export", drawingPath(), scratch + "/drawing.obj"});
}

BENCHMARK(BM_quarn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_assimp_export_obj)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/bench_quarn.XXXXXX";
  if (!mkdtemp(folder)) {
    std::perror("mkdtemp");
    return 1;
  }
  scratch = folder;
  writeDrawing(drawingPath());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* name : {"/drawing.dxf", "/drawing.iv", "/drawing.obj", "/drawing.mtl"})
    std::remove((scratch + name).c_str());
  rmdir(folder);
  return 0;
}
