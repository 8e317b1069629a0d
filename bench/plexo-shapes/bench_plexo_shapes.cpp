// The shape generators at three sizes each (one, two and four times):
// - rebuilding a sweep of a closed path of smooth beads and a closed profile
//   of half as many at "High" under smooth lighting, as each step of a drag
//   does (no peer: the goal is one frame, 16 ms, at 200 and 100 beads);
// - adding a geodesic sphere (depth 16, 23, 32) and a sweep of 62,500 to
//   250,000 quads to an object, vertex merge included, beside
//   meshopt_generateVertexRemap welding the same corners.
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "solids/Spheres.h"
#include "solids/SweepMesh.h"
#include "solids/SweepModel.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tvbench/Compare.h"
#include "views/DisplaySettings.h"

namespace {

const int Runs = 5;
// Vertices after merging or welding, by benchmark and size.
std::map<std::pair<int, long>, long> ourVertices, peerVertices;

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

void BM_AddSphere(benchmark::State &state) {
  int depth = int(state.range(0));
  double centre[3] = {0, 0, 0};
  FreshObject();
  AddSphereToObject(centre, 1, depth, 0);  // warm-up
  for (auto _ : state) {
    state.PauseTiming();
    FreshObject();
    state.ResumeTiming();
    AddSphereToObject(centre, 1, depth, 0);
  }
  ourVertices[{0, depth}] = CountVertices();
  state.counters["triangles"] = 20.0 * depth * depth;
}

void BM_meshopt_sphere(benchmark::State &state) {
  std::vector<float> xyz = SphereCorners(int(state.range(0)));
  Weld(xyz);
  for (auto _ : state) peerVertices[{0, state.range(0)}] = Weld(xyz);
  state.counters["triangles"] = double(xyz.size() / 9);
}

template <class Work>
double Seconds(Work work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The sphere's add and the peer's weld taking turns, one of each per round,
// so that the shared machine's load falls on both alike: the medians and
// their ratio.
void BM_SphereTakingTurns(benchmark::State &state) {
  int depth = int(state.range(0));
  double centre[3] = {0, 0, 0};
  std::vector<float> xyz = SphereCorners(depth);
  FreshObject();
  AddSphereToObject(centre, 1, depth, 0);
  Weld(xyz);
  std::vector<double> ours, theirs;
  for (auto _ : state) {
    FreshObject();
    ours.push_back(Seconds([&] { AddSphereToObject(centre, 1, depth, 0); }));
    theirs.push_back(Seconds([&] { Weld(xyz); }));
  }
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["peer_ms"] = Median(theirs) * 1e3;
  state.counters["ratio"] = Median(ours) / Median(theirs);
}

// A sweep of n x n quads: closed rings of n corner beads each.
void BuildQuads(SweepRecord *sweep, int n) {
  InitialiseSweep(sweep);
  Ring(&sweep->PathList, n, 50, 0, MSpline);
  Ring(&sweep->ProfileList, n, 2, 0, MSpline);
  CurrentLighting = Lit;
  BuildSweep(sweep);
}

void BM_AddSweep(benchmark::State &state) {
  SweepRecord sweep{};
  BuildQuads(&sweep, int(state.range(0)));
  FreshObject();
  AddSweepToModel(&sweep, nullptr);  // warm-up
  for (auto _ : state) {
    state.PauseTiming();
    FreshObject();
    state.ResumeTiming();
    AddSweepToModel(&sweep, nullptr);
  }
  ourVertices[{1, state.range(0)}] = CountVertices();
  state.counters["quads"] = sweep.PolygonCount;
  ResetElist(&sweep.PathList);
  ResetElist(&sweep.ProfileList);
  FreeSweepMesh(&sweep);
}

void BM_meshopt_sweep(benchmark::State &state) {
  SweepRecord sweep{};
  BuildQuads(&sweep, int(state.range(0)));
  std::vector<float> xyz = QuadCorners(&sweep);
  Weld(xyz);
  for (auto _ : state) peerVertices[{1, state.range(0)}] = Weld(xyz);
  state.counters["quads"] = double(xyz.size() / 12);
  ResetElist(&sweep.PathList);
  ResetElist(&sweep.ProfileList);
  FreeSweepMesh(&sweep);
}

}  // namespace

BENCHMARK(BM_RebuildSweep)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_AddSphere)
    ->Arg(16)
    ->Arg(23)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(Runs);
BENCHMARK(BM_meshopt_sphere)
    ->Arg(16)
    ->Arg(23)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(Runs);
BENCHMARK(BM_SphereTakingTurns)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(25);
BENCHMARK(BM_AddSweep)
    ->Arg(250)
    ->Arg(354)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(Runs);
BENCHMARK(BM_meshopt_sweep)
    ->Arg(250)
    ->Arg(354)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(Runs);

int main(int argc, char **argv) {
  InitialiseStorage();
  tvbench::describePeer(
      "meshopt_generateVertexRemap welding the same triangle or quad corners in memory (our side adds the "
      "polygons and merges their vertices); the sweep rebuild has no peer, its goal is 16 ms");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const char *what[2] = {"vertices of the sphere of depth ", "vertices of the sweep of n x n quads, n = "};
  for (auto &[key, ours] : ourVertices)
    tvbench::checkCounts(what[key.first] + std::to_string(key.second), ours, peerVertices[key]);
  benchmark::Shutdown();
  return tvbench::comparisonStatus();
}
