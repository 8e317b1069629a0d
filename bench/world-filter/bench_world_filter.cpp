// A connected mesh of 200,000 triangles (a wavy sheet of 400 x 250 quads)
// in [-1, 1], and the same mesh scaled by 1000, smoothed and split with
// kaz_filter; the unit mesh as Wavefront OBJ given smooth normals, and its
// vertices joined, by assimp's command-line tool writing its binary form, in
// the same run. The two scales should cost about the same.
#include <benchmark/benchmark.h>

#include "tvbench/Command.h"
#include "tvbench/Compare.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace {

const int ROWS = 250, COLUMNS = 400;

std::string scratch;

struct Vertex {
  double x, y, z;
};

Vertex vertex(int i, int j, double scale) {
  double x = -1 + 2.0 * j / COLUMNS, y = -1 + 2.0 * i / ROWS;
  double z = 0.3 * std::sin(3 * x) * std::cos(2 * y);
  return Vertex{x * scale, y * scale, z * scale};
}

FILE* create(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return f;
}

void writeWorld(const std::string& path, double scale) {
  FILE* f = create(path);
  std::fputs("TriangleList mesh {\n", f);
  for (int i = 0; i < ROWS; i++)
    for (int j = 0; j < COLUMNS; j++) {
      Vertex a = vertex(i, j, scale), b = vertex(i, j + 1, scale), c = vertex(i + 1, j + 1, scale),
             d = vertex(i + 1, j, scale);
      const Vertex* triangles[2][3] = {{&a, &b, &c}, {&a, &c, &d}};
      for (auto& t : triangles)
        std::fprintf(f, "  Triangle p %f %f %f  %f %f %f  %f %f %f\n", t[0]->x, t[0]->y, t[0]->z, t[1]->x, t[1]->y,
                     t[1]->z, t[2]->x, t[2]->y, t[2]->z);
    }
  std::fputs("}\nNode sheet {\n  Geometry mesh\n}\n", f);
  std::fclose(f);
}

void writeObj(const std::string& path) {
  FILE* f = create(path);
  for (int i = 0; i <= ROWS; i++)
    for (int j = 0; j <= COLUMNS; j++) {
      Vertex v = vertex(i, j, 1);
      std::fprintf(f, "v %f %f %f\n", v.x, v.y, v.z);
    }
  for (int i = 0; i < ROWS; i++)
    for (int j = 0; j < COLUMNS; j++) {
      int a = i * (COLUMNS + 1) + j + 1, b = a + 1, c = a + COLUMNS + 2, d = a + COLUMNS + 1;
      std::fprintf(f, "f %d %d %d\nf %d %d %d\n", a, b, c, a, c, d);
    }
  std::fclose(f);
}

void kazFilter(benchmark::State& state, const char* operation, const char* input) {
  tvbench::runEach(state, {tvbench::stagePath("bin/kaz_filter"), operation, scratch + input, scratch + "/out.3d"});
}

void BM_kaz_filter_smooth_unit(benchmark::State& state) { kazFilter(state, "smooth", "/unit.3d"); }
void BM_kaz_filter_smooth_x1000(benchmark::State& state) { kazFilter(state, "smooth", "/x1000.3d"); }
void BM_kaz_filter_split_unit(benchmark::State& state) { kazFilter(state, "split", "/unit.3d"); }
void BM_kaz_filter_split_x1000(benchmark::State& state) { kazFilter(state, "split", "/x1000.3d"); }

// The peer of smooth: smooth normals made while reading, written in assimp's
// binary form.
void BM_assimp_export_smooth_normals(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "export", scratch + "/unit.obj", scratch + "/smooth.assbin", "-gsn"});
}

// No installed program splits a mesh into its connected pieces; the nearest
// work is assimp joining the vertices at one position while reading the mesh.
void BM_assimp_export_join_vertices(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "export", scratch + "/unit.obj", scratch + "/joined.assbin", "-jiv"});
}

BENCHMARK(BM_kaz_filter_smooth_unit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_kaz_filter_smooth_x1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_assimp_export_smooth_normals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_kaz_filter_split_unit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_kaz_filter_split_x1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_assimp_export_join_vertices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/bench_world_filter.XXXXXX";
  if (!mkdtemp(folder)) {
    std::perror("mkdtemp");
    return 1;
  }
  scratch = folder;
  writeWorld(scratch + "/unit.3d", 1);
  writeWorld(scratch + "/x1000.3d", 1000);
  writeObj(scratch + "/unit.obj");
  tvbench::describePeer(
      "smooth: assimp export IN OUT.assbin -gsn (read the OBJ, make smooth normals, write assimp's binary form); "
      "split: there is no peer that splits a mesh into connected pieces, the nearest is assimp export -jiv "
      "(join the vertices at one position while reading)");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The last run of ours was a split.
  tvbench::checkCounts("triangles", tvbench::countLines(scratch + "/out.3d", "triangle "),
                       tvbench::assimpFaces(scratch + "/joined.assbin"));
  for (const char* name : {"/unit.3d", "/x1000.3d", "/unit.obj", "/out.3d", "/smooth.assbin", "/joined.assbin"})
    std::remove((scratch + name).c_str());
  rmdir(folder);
  return tvbench::comparisonStatus();
}
