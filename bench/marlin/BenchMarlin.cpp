// marlin converting a LightWave object of 500,000 quads into Inventor, beside
// assimp reading the same object and writing its binary form, and beside
// assimp's import alone. All run as programs, the same number of times, so
// start-up and output are measured alike (wall-clock time).
// marlin's reading alone (bench/marlin/marlin_read.cpp: the chunks and the
// scene marlin builds from them, no writing) is timed beside assimp's import
// alone and `cat` of the object (memory speed), with the input per second of
// processor time of each, and of marlin's whole conversion.
//
// The peer is handed the object in the LWO2 form: Debian's assimp 5.2 fails on
// every LWOB file ("Unable to build a valid node graph").
#include <benchmark/benchmark.h>

#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Summary.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Lwo2Writer.h"
#include "LwoWriter.h"


namespace {

const int kPolygons = 500000;
const int kGrid = 181;  // 181 x 181 points: every index fits a signed 16-bit number

std::string workDir;

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The same grid of quads in both forms, the quads spread over two surfaces.
void makeObjects() {
  std::vector<std::array<float, 3>> points;
  for (int y = 0; y < kGrid; y++)
    for (int x = 0; x < kGrid; x++) points.push_back({float(x), float(y), float((x * y) % 5)});
  std::vector<std::array<uint16_t, 4>> quads;
  std::vector<uint16_t> surfaces;
  std::vector<lwo::Polygon> polygons;
  int cells = (kGrid - 1) * (kGrid - 1);
  for (int k = 0; k < kPolygons; k++) {
    int c = k % cells;
    uint16_t a = uint16_t((c / (kGrid - 1)) * kGrid + c % (kGrid - 1));
    quads.push_back({a, uint16_t(a + 1), uint16_t(a + kGrid + 1), uint16_t(a + kGrid)});
    surfaces.push_back(uint16_t(k % 2));
    polygons.push_back({{quads.back().begin(), quads.back().end()}, int16_t(1 + k % 2)});
  }
  std::string colour = lwo::sub("COLR", std::string("\xcc\x80\x33\x00", 4));
  writeBytes(workDir + "/grid.lwo", lwo::form(lwo::srfs({"Front", "Back"}) + lwo::pnts(points) +
                                              lwo::pols(polygons) + lwo::surf("Front", colour) +
                                              lwo::surf("Back", colour)));
  writeBytes(workDir + "/grid2.lwo", lwo2::object(points, quads, surfaces, {"Front", "Back"}));
}

std::string lwobPath() { return workDir + "/grid.lwo"; }
std::string lwo2Path() { return workDir + "/grid2.lwo"; }

std::map<std::string, tvbench::SummaryRow> rows;  // by label

// Times the program, with its input rate, as a line for the closing tables.
void measure(benchmark::State& state, const char* label, const std::vector<std::string>& command,
             const std::string& input, const std::string& out = "/dev/null") {
  tvbench::runEach(state, command, out);
  state.counters["polygons/s"] =
      benchmark::Counter(double(kPolygons) * state.iterations(), benchmark::Counter::kIsRate);
  tvbench::reportInputRate(state, input);
  rows[label] = {label, input, tvbench::lastRunSummary()};
}

void BM_marlin_read(benchmark::State& state) {
  measure(state, "marlin reading", {TV_MARLIN_READ, lwobPath()}, lwobPath());
}

void BM_assimp_info_import_only(benchmark::State& state) {
  measure(state, "assimp info -r -s", {"assimp", "info", lwo2Path(), "-r", "-s"}, lwo2Path());
}

// Memory speed: cat copying the same object to /dev/null.
void BM_cat(benchmark::State& state) { measure(state, "cat", {"cat", lwobPath()}, lwobPath()); }

void BM_marlin(benchmark::State& state) {
  measure(state, "marlin (whole conversion)", {tvbench::stagePath("bin/marlin"), lwobPath()}, lwobPath(),
          workDir + "/grid.iv");
}

void BM_assimp_export_assbin(benchmark::State& state) {
  measure(state, "assimp export assbin", {"assimp", "export", lwo2Path(), workDir + "/grid.assbin"}, lwo2Path());
}

BENCHMARK(BM_marlin_read)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_assimp_info_import_only)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_cat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_marlin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_assimp_export_assbin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The table of the rows with these labels that ran, the first ours.
void printTable(const std::vector<const char*>& labels) {
  std::vector<tvbench::SummaryRow> table;
  for (const char* label : labels)
    if (rows.count(label)) table.push_back(rows[label]);
  if (!table.empty()) tvbench::printSummary(table);
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/bench_marlin.XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  workDir = pattern;
  makeObjects();
  tvbench::describePeer("assimp export IN OUT.assbin (read the LWO2 object, write assimp's binary form); "
                        "assimp info IN -r -s (the import alone, beside marlin's reading alone); "
                        "cat IN (memory speed)");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable({"marlin reading", "assimp info -r -s", "cat"});
  printTable({"marlin (whole conversion)", "assimp info -r -s", "assimp export assbin", "cat"});
  tvbench::checkCounts("polygons read", tvbench::reportedValue({TV_MARLIN_READ, "--count", lwobPath()}, "polygons "),
                       tvbench::assimpFaces(lwo2Path()));
  tvbench::checkCounts("faces", tvbench::reportedValue({TV_IV_PRIMITIVES, "--faces", workDir + "/grid.iv"}, "faces "),
                       tvbench::assimpFaces(workDir + "/grid.assbin"));
  for (const char* f : {"grid.lwo", "grid2.lwo", "grid.iv", "grid.assbin"}) std::remove((workDir + "/" + f).c_str());
  rmdir(workDir.c_str());
  return tvbench::comparisonStatus();
}
