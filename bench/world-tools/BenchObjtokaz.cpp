// objtokaz on a generated OBJ of 1,000,000 triangles with normals (a 500 by
// 1000 grid closed into a torus), beside "assimp export" of the same file to
// OBJ, in one run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRings = 500;
constexpr int kSegments = 1000;

std::string Folder() {
  static std::string folder = [] {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_objtokaz_XXXXXX";
    char* made = mkdtemp(pattern.data());
    if (!made) abort();
    return std::string(made);
  }();
  return folder;
}

std::string Input() {
  static std::string path = [] {
    std::string p = Folder() + "/torus.obj";
    FILE* f = fopen(p.c_str(), "w");
    if (!f) abort();
    for (int i = 0; i < kRings; ++i)
      for (int j = 0; j < kSegments; ++j) {
        double u = 2 * M_PI * i / kRings, v = 2 * M_PI * j / kSegments;
        fprintf(f, "v %.6f %.6f %.6f\n", (3 + std::cos(v)) * std::cos(u), (3 + std::cos(v)) * std::sin(u),
                std::sin(v));
        fprintf(f, "vn %.6f %.6f %.6f\n", std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v));
      }
    fprintf(f, "g torus\nusemtl surface\n");
    auto at = [](int i, int j) { return (i % kRings) * kSegments + (j % kSegments) + 1; };
    for (int i = 0; i < kRings; ++i)
      for (int j = 0; j < kSegments; ++j) {
        int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        fprintf(f, "f %d//%d %d//%d %d//%d\n", a, a, b, b, c, c);
        fprintf(f, "f %d//%d %d//%d %d//%d\n", a, a, c, c, d, d);
      }
    fclose(f);
    return p;
  }();
  return path;
}

// Runs the program without a shell, its output thrown away; false on failure.
bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int status = -1;
  bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_objtokaz(benchmark::State& state) {
  const char* stage = getenv("VADADEVIZ");
  std::string converter = std::string(stage ? stage : ".") + "/bin/objtokaz";
  std::string input = Input(), output = Folder() + "/torus.3d";
  for (auto _ : state)
    if (!Run({converter, input, output})) state.SkipWithError("objtokaz failed");
  unlink(output.c_str());
}

void BM_assimp_export(benchmark::State& state) {
  std::string input = Input(), output = Folder() + "/assimp.obj";
  for (auto _ : state)
    if (!Run({"assimp", "export", input, output})) state.SkipWithError("assimp failed");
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
