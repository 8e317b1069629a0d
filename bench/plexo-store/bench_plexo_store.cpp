// A generated model of 1,000,000 quads (a 1000 x 1000 grid sharing its
// vertices) is written and read as a model file; `cat` of the same file to
// /dev/null is the peer the read is measured against. Then one duplicate-vertex
// clean-up of a 200,000-polygon object whose polygons each have their own
// corners, as a file with per-corner coordinates gives them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/ProgramState.h"
#include "store/Accessors.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tools/CleanUp.h"

extern char **environ;

namespace {

const int GridSide = 1000;       // 1,000,000 quads
const int CleanUpPolygons = 200000;

std::string ScratchFile() {
  static std::string path = [] {
    const char *folder = getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/plexo_benchXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd >= 0) close(fd);
    return std::string(name.data());
  }();
  return path;
}

void BuildGrid(int side) {
  ResetStorage();
  AddObject("Grid", 0, 0);
  std::vector<Vertex *> vertices;
  vertices.reserve(static_cast<size_t>(side + 1) * (side + 1));
  for (int y = 0; y <= side; y++)
    for (int x = 0; x <= side; x++) vertices.push_back(AddVertex(x, y, (x * y) % 7));
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      PolygonBead *beads = nullptr;
      int a = y * (side + 1) + x;
      for (int corner : {a, a + 1, a + side + 2, a + side + 1}) AddPolygonBead(&beads, vertices[corner]);
      AddPolygon(beads, nullptr);
    }
}

// Each quad with its own four corners: every inner grid point four times.
void BuildSeparateQuads(int count) {
  ResetStorage();
  AddObject("Loose", 0, 0);
  int side = 1;
  while (side * side < count) side++;
  for (int i = 0; i < count; i++) {
    int x = i % side, y = i / side;
    PolygonBead *beads = nullptr;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto &c : corners) AddPolygonBead(&beads, AddVertex(x + c[0], y + c[1], 0));
    AddPolygon(beads, nullptr);
  }
}

long FileSize(const std::string &path) {
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return 0;
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fclose(f);
  return size;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  InitialiseStorage();
  BuildGrid(GridSide);
  WritePlexo(ScratchFile().c_str());
}

void BM_WritePlexo(benchmark::State &state) {
  Setup();
  for (auto _ : state) {
    state.PauseTiming();
    BuildGrid(GridSide);
    state.ResumeTiming();
    if (!WritePlexo(ScratchFile().c_str())) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * FileSize(ScratchFile()));
}

void BM_ReadPlexo(benchmark::State &state) {
  Setup();
  for (auto _ : state)
    if (!ReadPlexo(ScratchFile().c_str())) state.SkipWithError("read failed");
  state.SetBytesProcessed(state.iterations() * FileSize(ScratchFile()));
  int polygons = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) polygons++;
  state.counters["polygons"] = polygons;
}

// The peer: cat of the same file to /dev/null.
void BM_CatToDevNull(benchmark::State &state) {
  Setup();
  std::string path = ScratchFile();
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char cat[] = "cat";
    std::vector<char> file(path.begin(), path.end());
    file.push_back('\0');
    char *argv[] = {cat, file.data(), nullptr};
    pid_t pid;
    int status = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
        status != 0)
      state.SkipWithError("cat failed");
    posix_spawn_file_actions_destroy(&actions);
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void BM_DeleteDuplicateVertices(benchmark::State &state) {
  InitialiseStorage();
  int vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BuildSeparateQuads(CleanUpPolygons);
    state.ResumeTiming();
    DeleteDuplicateVertices();
    state.PauseTiming();
    vertices = 0;
    for (Vertex *v = *FirstVertex(); v; v = v->Next) vertices++;
    state.ResumeTiming();
  }
  state.counters["vertices_after"] = vertices;
  state.SetItemsProcessed(state.iterations() * CleanUpPolygons);
}

}  // namespace

BENCHMARK(BM_WritePlexo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadPlexo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CatToDevNull)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteDuplicateVertices)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  unlink(ScratchFile().c_str());
  return 0;
}
