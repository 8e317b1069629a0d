// fromppm (PPM into a run-length SGI image) against netpbm's pnmtosgi -rle
// on the same 4000 x 3000 picture, both as whole processes writing a file.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "YquImageConverters.h"
#include "YquSystem.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"

namespace {

const int WIDTH = 4000, HEIGHT = 3000;

// A photograph-like picture: smooth gradients, flat areas and noise.
const std::string& picturePath() {
  static std::string path;
  if (!path.empty()) return path;
  char folder[] = "/tmp/bench_utilXXXXXX";
  if (!mkdtemp(folder)) abort();
  path = std::string(folder) + "/picture.ppm";
  FILE* out = fopen(path.c_str(), "wb");
  fprintf(out, "P6\n%d %d\n255\n", WIDTH, HEIGHT);
  std::vector<unsigned char> row(WIDTH * 3);
  unsigned seed = 1;
  for (int y = 0; y < HEIGHT; y++) {
    for (int x = 0; x < WIDTH; x++) {
      seed = seed * 1103515245u + 12345u;
      bool flat = (x / 500 + y / 500) % 3 == 0;
      int noise = flat ? 0 : int(seed >> 28);
      row[3 * x] = (unsigned char)(x * 255 / WIDTH + noise);
      row[3 * x + 1] = (unsigned char)(y * 255 / HEIGHT);
      row[3 * x + 2] = (unsigned char)(flat ? 128 : (x + y) / 40 + noise);
    }
    fwrite(row.data(), 1, row.size(), out);
  }
  fclose(out);
  return path;
}

std::string outputPath(const char* name) {
  return YquSystem::dirname(picturePath().c_str()) + std::string("/") + name;
}

// Width x height x channels from an SGI image's header, -1 for no image.
long sgiValues(const std::string& path) {
  unsigned char header[12];
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return -1;
  bool read = fread(header, 1, sizeof header, f) == sizeof header;
  fclose(f);
  if (!read || header[0] != 0x01 || header[1] != 0xda) return -1;
  auto word = [&](int at) { return long(header[at] << 8 | header[at + 1]); };
  return word(6) * word(8) * word(10);
}

void ours_fromppm(benchmark::State& state) {
  tvbench::runEach(state, {FROMPPM_RUN, picturePath(), outputPath("ours.sgi")});
}

void peer_pnmtosgi(benchmark::State& state) {
  tvbench::runEach(state, {"pnmtosgi", "-rle", picturePath()}, outputPath("peer.sgi"));
}

}  // namespace

BENCHMARK(ours_fromppm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(peer_pnmtosgi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
  tvbench::describePeer("netpbm's pnmtosgi -rle on the same picture, both whole processes");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tvbench::checkCounts("pixel values in the SGI images", sgiValues(outputPath("ours.sgi")),
                       sgiValues(outputPath("peer.sgi")));
  // The picture and both outputs go.
  std::string folder = YquSystem::dirname(picturePath().c_str());
  YquSystem::rm(folder.c_str(), 1);
  return tvbench::comparisonStatus();
}
