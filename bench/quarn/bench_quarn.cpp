// Converts generated drawings with quarn into Inventor, beside assimp reading
// the DXF and writing its binary form and beside assimp's import alone, all
// whole processes with the same number of runs:
// one drawing of 200,000 3D faces (a terrain of 400 x 500 quadrilaterals) and
// 100,000 lines on two layers; and drawings of 50,000, 100,000 and 200,000 3D
// faces whose colour changes from face to face (every change starts a new
// face set in quarn's scene), to show that the time grows linearly with the
// faces, also beside assimp reading the DXF and writing OBJ (a text format,
// as quarn writes). The coloured runs print each side's peak resident memory.
// quarn's reading alone (bench/quarn/quarn_read.cpp: the groups, the entities
// and the scene quarn builds while reading, no scene passes and no writing)
// is timed on the first drawing beside assimp's import alone and `wc -l`,
// with its input per processor-second, peak memory and the ratios.
#include <benchmark/benchmark.h>

#include "tvbench/Benchmarks.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Summary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


extern char** environ;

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

std::string colouredPath(int faces) { return scratch + "/coloured" + std::to_string(faces) + ".dxf"; }

void writeColouredDrawing(const std::string& path, int faces) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fputs("0\nSECTION\n2\nENTITIES\n", f);
  for (int n = 0; n < faces; n++) {
    double x = n % 300, y = n / 300;
    std::fprintf(f,
                 "0\n3DFACE\n8\n0\n62\n%d\n10\n%.1f\n20\n%.1f\n30\n0.0\n11\n%.1f\n21\n%.1f\n31\n0.0\n"
                 "12\n%.1f\n22\n%.1f\n32\n0.5\n13\n%.1f\n23\n%.1f\n33\n0.0\n",
                 1 + n % 7, x, y, x + 1, y, x + 1, y + 1, x, y + 1);
  }
  std::fputs("0\nENDSEC\n0\nEOF\n", f);
  std::fclose(f);
}

// The peak resident memory of one more run of the program, in KiB (-1 when
// it cannot be run).
long peakKiB(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// Times the program like runEach, then reports its peak memory in MiB.
void runMeasuringMemory(benchmark::State& state, const std::vector<std::string>& words) {
  tvbench::runEach(state, words);
  state.counters["peak_MiB"] = peakKiB(words) / 1024.0;
}

void BM_quarn_coloured(benchmark::State& state) {
  int faces = int(state.range(0));
  runMeasuringMemory(state, {tvbench::stagePath("bin/quarn"), "-q", colouredPath(faces), scratch + "/coloured.iv"});
}

void BM_assimp_export_obj_coloured(benchmark::State& state) {
  int faces = int(state.range(0));
  runMeasuringMemory(state, {"assimp", "export", colouredPath(faces), scratch + "/coloured.obj"});
}

void BM_assimp_export_assbin_coloured(benchmark::State& state) {
  int faces = int(state.range(0));
  runMeasuringMemory(state, {"assimp", "export", colouredPath(faces), scratch + "/coloured.assbin"});
}

void BM_assimp_info_import_only_coloured(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "info", colouredPath(int(state.range(0))), "-r", "-s"});
}

void BM_quarn(benchmark::State& state) {
  tvbench::runEach(state, {tvbench::stagePath("bin/quarn"), "-q", drawingPath(), scratch + "/drawing.iv"});
}

void BM_assimp_export_assbin(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "export", drawingPath(), scratch + "/drawing.assbin"});
}

std::vector<tvbench::SummaryRow> readerRows;

void record(const char* label) { readerRows.push_back({label, drawingPath(), tvbench::lastRunSummary()}); }

void BM_quarn_read(benchmark::State& state) {
  tvbench::runEach(state, {TV_QUARN_READ, drawingPath()});
  tvbench::reportInputRate(state, drawingPath());
  record("quarn reading");
}

void BM_assimp_info_import_only(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "info", drawingPath(), "-r", "-s"});
  tvbench::reportInputRate(state, drawingPath());
  record("assimp info -r -s");
}

// Memory speed: counting the lines of the same drawing.
void BM_wc_lines(benchmark::State& state) {
  tvbench::runEach(state, {"wc", "-l", drawingPath()});
  tvbench::reportInputRate(state, drawingPath());
  record("wc -l");
}

BENCHMARK(BM_quarn_read)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_assimp_info_import_only)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_wc_lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_quarn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_assimp_export_assbin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_quarn_coloured)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(5);
BENCHMARK(BM_assimp_export_obj_coloured)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(5);
BENCHMARK(BM_assimp_export_assbin_coloured)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(5);
BENCHMARK(BM_assimp_info_import_only_coloured)->Arg(50000)->Arg(100000)->Arg(200000)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The triangles and line segments of both outputs; the coloured runs last
// wrote the drawing of 200,000 faces.
void checkOutputs() {
  tvbench::checkCounts("faces and lines read",
                       tvbench::reportedValue({TV_QUARN_READ, "--count", drawingPath()}, "primitives "),
                       tvbench::assimpFaces(drawingPath()));
  auto ours = [](const char* name) { return tvbench::reportedValue({TV_IV_PRIMITIVES, scratch + name}, "primitives "); };
  tvbench::checkCounts("triangles and lines", ours("/drawing.iv"), tvbench::assimpFaces(scratch + "/drawing.assbin", true));
  tvbench::checkCounts("coloured triangles", ours("/coloured.iv"),
                       tvbench::assimpFaces(scratch + "/coloured.assbin", true));
  tvbench::checkCounts("coloured triangles (OBJ)", ours("/coloured.iv"),
                       tvbench::assimpFaces(scratch + "/coloured.obj", true));
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/bench_quarn.XXXXXX";
  if (!mkdtemp(folder)) {
    std::perror("mkdtemp");
    return 1;
  }
  scratch = folder;
  writeDrawing(drawingPath());
  for (int faces : {50000, 100000, 200000}) writeColouredDrawing(colouredPath(faces), faces);
  tvbench::describePeer("assimp export IN OUT.assbin (read the DXF, write assimp's binary form); "
                        "assimp export IN OUT.obj (read the DXF, write OBJ text); "
                        "assimp info IN -r -s (the import alone); wc -l IN (memory speed, beside quarn's reading alone)");
  tvbench::runBenchmarks(&argc, argv);
  tvbench::printSummary(readerRows);
  checkOutputs();
  for (const char* name : {"/drawing.dxf", "/drawing.iv", "/drawing.assbin", "/coloured50000.dxf",
                           "/coloured100000.dxf", "/coloured200000.dxf", "/coloured.iv", "/coloured.assbin",
                           "/coloured.obj", "/coloured.mtl"})
    std::remove((scratch + name).c_str());
  rmdir(folder);
  return tvbench::comparisonStatus();
}
