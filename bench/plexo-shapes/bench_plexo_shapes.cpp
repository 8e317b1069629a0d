// The shape generators at three sizes each (one, two and four times):
// - rebuilding a sweep of a closed path of smooth beads and a closed profile
//   of half as many at "High" under smooth lighting, as each step of a drag
//   does (no peer: the goal is one frame, 16 ms, at 200 and 100 beads);
// - adding a geodesic sphere (depth 16, 23, 32) and a sweep of 62,500 to
//   250,000 quads to an object, vertex merge included, beside
//   meshopt_generateVertexRemap welding the same corners, taking turns.
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "solids/Spheres.h"
#include "solids/SweepMesh.h"
#include "solids/SweepModel.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tvbench/Benchmarks.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"
#include "store/DisplaySettings.h"

namespace {

const int Runs = 5;
// Vertices after merging or welding, by benchmark and size.

void Ring(Elist *list, int beads, double radius, int smooth, int basis) {
  ResetElist(list);
  for (int i = 0; i < beads; ++i) {
    double a = 2 * M_PI * i / beads, wobble = 1 + 0.1 * std::sin(5 * a);
    double p[3] = {radius * wobble * std::cos(a), radius * wobble * std::sin(a), 0};
    AppendEbead(list, p)->CurvePoint = smooth;
  }
  list->Closed = 1;
  list->Basis = basis;
  list->Smoothness = 2;
}

void FreshObject() {
  ResetStorage();
  FirstLod();
  ObjectIsolated = 1;
}

// The corners of every quad of a built sweep, four apiece, as the peer gets them.
std::vector<float> QuadCorners(SweepRecord *s) {
  std::vector<float> xyz;
  for (int r = 1; r <= s->ProfileCount - 3; ++r)
    for (int c = 1; c <= s->PathCount - 3; ++c)
      for (const double *p :
           {s->Mesh[r][c].Pos, s->Mesh[r + 1][c].Pos, s->Mesh[r + 1][c].End, s->Mesh[r][c].End})
        for (int k = 0; k < 3; ++k) xyz.push_back(float(p[k]));
  return xyz;
}

std::vector<float> SphereCorners(int depth) {
  // The triangles' corners as the add makes them, before its merge.
  std::vector<float> xyz;
  SphereMesh *mesh = CurrentSphereMesh(SphereNoDraw, depth);
  for (SpherePatch *patch = mesh->FirstPatch; patch; patch = patch->Next)
    for (SphereStrip *s = patch->FirstStrip; s; s = s->Next) {
      const double *x = s->P1, *y = s->P2;
      for (SphereBead *b = s->FirstBead; b; b = b->Next) {
        for (const double *p : {x, y, static_cast<const double *>(b->Point)})
          for (int k : {0, 2, 1}) xyz.push_back(float(p[k]));
        x = y;
        y = b->Point;
      }
    }
  FreeSpheres();
  return xyz;
}

long Weld(const std::vector<float> &xyz) {
  std::vector<unsigned> remap(xyz.size() / 3);
  return long(meshopt_generateVertexRemap(remap.data(), nullptr, remap.size(), xyz.data(), remap.size(),
                                          3 * sizeof(float)));
}

long CountVertices() {
  long n = 0;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) ++n;
  return n;
}

void BM_RebuildSweep(benchmark::State &state) {
  SweepRecord sweep{};
  InitialiseSweep(&sweep);
  int beads = int(state.range(0));
  Ring(&sweep.PathList, beads, 50, 1, BSpline);
  Ring(&sweep.ProfileList, beads / 2, 2, 1, MSpline);
  CurrentLighting = Smooth;
  BuildSweep(&sweep);  // warm-up
  for (auto _ : state) BuildSweep(&sweep);
  state.counters["quads"] = sweep.PolygonCount;
  ResetElist(&sweep.PathList);
  ResetElist(&sweep.ProfileList);
  FreeSweepMesh(&sweep);
}

// A sweep of n x n quads: closed rings of n corner beads each.
void BuildQuads(SweepRecord *sweep, int n) {
  InitialiseSweep(sweep);
  Ring(&sweep->PathList, n, 50, 0, MSpline);
  Ring(&sweep->ProfileList, n, 2, 0, MSpline);
  CurrentLighting = Lit;
  BuildSweep(sweep);
}

// Adding spheres of depth 16, 23 and 32 (about 1x, 2x and 4x the triangles)
// and sweeps of 250, 354 and 500 squared quads, each add taking turns with
// the peer's weld of the same corners (a warm-up of each, then rounds of one
// of each; medians, ratio, growth).
void CompareAdds() {
  tvbench::TurnsResult before;
  for (int depth : {16, 23, 32}) {
    double centre[3] = {0, 0, 0};
    std::vector<float> xyz = SphereCorners(depth);
    long peer = 0;
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(
        [&] {
          FreshObject();
          return tvbench::millisecondsOf([&] { AddSphereToObject(centre, 1, depth, 0); });
        },
        [&] { return tvbench::millisecondsOf([&] { peer = Weld(xyz); }); }, 25);
    tvbench::printTurnsLine("sphere of depth " + std::to_string(depth) + ", " + std::to_string(20 * depth * depth) +
                                " triangles",
                            now, depth == 16 ? nullptr : &before, "ms");
    printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    tvbench::checkCounts("vertices of the sphere", CountVertices(), peer);
    before = now;
  }
  for (int n : {250, 354, 500}) {
    SweepRecord sweep{};
    BuildQuads(&sweep, n);
    std::vector<float> xyz = QuadCorners(&sweep);
    long peer = 0;
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(
        [&] {
          FreshObject();
          return tvbench::millisecondsOf([&] { AddSweepToModel(&sweep, nullptr); });
        },
        [&] { return tvbench::millisecondsOf([&] { peer = Weld(xyz); }); }, Runs);
    tvbench::printTurnsLine("sweep of " + std::to_string(sweep.PolygonCount) + " quads", now, n == 250 ? nullptr : &before,
                            "ms");
    printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    tvbench::checkCounts("vertices of the sweep", CountVertices(), peer);
    before = now;
    ResetElist(&sweep.PathList);
    ResetElist(&sweep.ProfileList);
    FreeSweepMesh(&sweep);
  }
}

}  // namespace

BENCHMARK(BM_RebuildSweep)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
int main(int argc, char **argv) {
  InitialiseStorage();
  tvbench::describePeer(
      "meshopt_generateVertexRemap welding the same triangle or quad corners in memory (our side adds the "
      "polygons and merges their vertices); the sweep rebuild has no peer, its goal is 16 ms");
  // A --benchmark_filter runs only the rebuilds it names.
  bool filtered = false;
  for (int i = 1; i < argc; ++i) filtered |= std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
  if (!filtered) CompareAdds();
  tvbench::runBenchmarks(&argc, argv);
  return tvbench::comparisonStatus();
}
