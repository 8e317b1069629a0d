// A connected mesh (a wavy sheet of 400 x 250 quads, 200,000 triangles, and
// sheets of 800 and 1,600 columns: 1x, 2x and 4x) in [-1, 1], and the same
// mesh scaled by 1000, smoothed and split with kaz_filter; the unit mesh as
// Wavefront OBJ given smooth normals, and its vertices joined, by assimp's
// command-line tool writing its binary form. Whole processes taking turns: a
// warm-up of each, then five rounds of one run of each, medians. The two
// scales should cost about the same.
#include "JobRows.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace {

const int ROWS = 250, ROUNDS = 5;
int COLUMNS = 400;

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

}  // namespace

int main() {
  char folder[] = "/tmp/bench_world_filter.XXXXXX";
  if (!mkdtemp(folder)) {
    std::perror("mkdtemp");
    return 1;
  }
  scratch = folder;
  tvbench::describePeer(
      "smooth: assimp export IN OUT.assbin -gsn (read the OBJ, make smooth normals, write assimp's binary form); "
      "split: there is no peer that splits a mesh into connected pieces, the nearest is assimp export -jiv "
      "(join the vertices at one position while reading); whole processes taking turns, medians of five");
  std::string kaz = tvbench::stagePath("bin/kaz_filter");
  std::string out = scratch + "/out.3d", smoothed = scratch + "/smooth.assbin", joined = scratch + "/joined.assbin";
  std::string unit = scratch + "/unit.3d", large = scratch + "/x1000.3d", obj = scratch + "/unit.obj";
  double before[6] = {};
  int status = 0;
  std::printf("\n%-10s %-28s %10s %10s %9s %8s %8s\n", "triangles", "program", "wall ms", "cpu ms", "peak MiB",
              "ratio", "growth");
  for (int scale : {1, 2, 4}) {
    COLUMNS = 400 * scale;
    writeWorld(unit, 1);
    writeWorld(large, 1000);
    writeObj(obj);
    std::vector<tvbench::TurnJob> jobs = {
        {"kaz_filter smooth", {kaz, "smooth", unit, out}},
        {"kaz_filter smooth, x1000", {kaz, "smooth", large, out}},
        {"assimp export -gsn", {"assimp", "export", obj, smoothed, "-gsn"}},
        {"kaz_filter split", {kaz, "split", unit, out}},
        {"kaz_filter split, x1000", {kaz, "split", large, out}},
        {"assimp export -jiv", {"assimp", "export", obj, joined, "-jiv"}},
    };
    double startLoad = tvbench::loadAverageNow();
    if (!tvbench::runTurns(jobs, ROUNDS)) return 1;
    worldbench::printJobRows(10, 2 * ROWS * COLUMNS, jobs, {2, 2, 2, 5, 5, 5}, before);
    std::printf("           (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    // The last run of ours was a split.
    if (!tvbench::checkCounts("triangles", tvbench::countLines(out, "triangle "), tvbench::assimpFaces(joined)))
      status = 1;
    std::fflush(stdout);
  }
  for (const std::string& path : {unit, large, obj, out, smoothed, joined}) std::remove(path.c_str());
  rmdir(folder);
  return status ? status : tvbench::comparisonStatus();
}
