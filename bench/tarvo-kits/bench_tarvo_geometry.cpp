// Polygon reduction of a 100,000-triangle sphere to 10 %, beside
// meshoptimizer's simplifier (edge collapse, in-process) on the same
// triangles; and tessellating a 20 x 20 Catmull-Rom net at 8 steps, whole
// and for one dragged point. Both reducers report their triangle count and
// their largest distance from the true sphere.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqnFacesVertexArr.h"
#include "YqnSplineSurfCatRomKit.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

namespace {

const int kSlices = 250, kStacks = 201;  // 2 x 250 x 200 = 100,000 triangles
const int kTarget = 10000;

struct Sphere {
  std::vector<SbVec3f> points;
  std::vector<int32_t> triangles;  // a, b, c per triangle
};

Sphere makeSphere() {
  Sphere s;
  s.points = {SbVec3f(0, 1, 0), SbVec3f(0, -1, 0)};
  for (int i = 1; i < kStacks; i++)
    for (int l = 0; l < kSlices; l++) {
      float a = M_PI * i / kStacks, b = 2 * M_PI * l / kSlices;
      s.points.push_back(SbVec3f(sinf(a) * cosf(b), cosf(a), sinf(a) * sinf(b)));
    }
  auto at = [](int i, int l) { return 2 + (i - 1) * kSlices + (l % kSlices); };
  for (int l = 0; l < kSlices; l++) {
    s.triangles.insert(s.triangles.end(), {0, at(1, l + 1), at(1, l)});
    s.triangles.insert(s.triangles.end(), {1, at(kStacks - 1, l), at(kStacks - 1, l + 1)});
    for (int i = 1; i + 1 < kStacks; i++)
      s.triangles.insert(s.triangles.end(), {at(i, l), at(i, l + 1), at(i + 1, l), at(i, l + 1),
                                             at(i + 1, l + 1), at(i + 1, l)});
  }
  return s;
}

// The largest distance of a triangle's centre from the unit sphere.
double sphereError(const std::vector<SbVec3f>& points, const std::vector<int32_t>& triangles) {
  double worst = 0;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    SbVec3f centre = (points[triangles[t]] + points[triangles[t + 1]] + points[triangles[t + 2]]) / 3;
    worst = std::max(worst, 1.0 - centre.length());
  }
  return worst;
}

int goal;
int stopAtGoal(YqnFacesVertexArr*, int count) { return count > goal ? 1 : 0; }

void BM_ReduceFaces(benchmark::State& state) {
  Sphere sphere = makeSphere();
  std::vector<int32_t> unpacked;
  for (size_t t = 0; t < sphere.triangles.size(); t += 3)
    unpacked.insert(unpacked.end(), {sphere.triangles[t], sphere.triangles[t + 1],
                                     sphere.triangles[t + 2], -1});
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  kit->ref();
  SoMFInt32& index = ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex;
  SoMFVec3f& coords = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  goal = kTarget;
  int faces = 0, passes = 0;
  std::vector<int32_t> left;
  for (auto _ : state) {
    state.PauseTiming();
    coords.setValues(0, (int)sphere.points.size(), sphere.points.data());
    coords.setNum((int)sphere.points.size());
    index.setValues(0, (int)unpacked.size(), unpacked.data());
    index.setNum((int)unpacked.size());
    state.ResumeTiming();
    // Passes with a growing threshold on one classified array, which keeps
    // its classification between passes. The first threshold (thousandths
    // of a per cent of the object's size) trades time for error: a smaller
    // one needs more passes but strays less.
    faces = YqnFacesUtil::getNumFaces(index);
    passes = 0;
    YqnFacesVertexArr array(kit);
    array.classify(0.5f, nullptr, 0);
    for (float threshold = state.range(0) * 0.001f; faces > kTarget && threshold < 100; threshold *= 2, passes++)
      faces = array.reduce(threshold, 0, nullptr, 0, nullptr, stopAtGoal, 0);
  }
  left.clear();
  for (int i = 0; i + 2 < index.getNum(); i++)
    if (index[i] >= 0 && (i == 0 || index[i - 1] < 0))
      left.insert(left.end(), {index[i], index[i + 1], index[i + 2]});
  std::vector<SbVec3f> points(coords.getValues(0), coords.getValues(0) + coords.getNum());
  state.counters["triangles"] = (double)left.size() / 3;
  state.counters["error"] = sphereError(points, left);
  state.counters["passes"] = passes;
  kit->unref();
}

void BM_MeshoptSimplify(benchmark::State& state) {
  Sphere sphere = makeSphere();
  std::vector<unsigned int> indices(sphere.triangles.begin(), sphere.triangles.end());
  std::vector<unsigned int> out(indices.size());
  size_t count = 0;
  for (auto _ : state) {
    count = meshopt_simplify(out.data(), indices.data(), indices.size(),
                             (const float*)sphere.points.data(), sphere.points.size(),
                             sizeof(SbVec3f), kTarget * 3, 1.0f, 0, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  std::vector<int32_t> left(out.begin(), out.begin() + count);
  state.counters["triangles"] = (double)count / 3;
  state.counters["error"] = sphereError(sphere.points, left);
}

YqnSplineSurfSetKit* catRomNet() {
  const int n = 20;
  YqnSplineSurfSetKit* set = new YqnSplineSurfSetKit;
  set->ref();
  set->type = YqnTarvoKit::SPLINE;
  SoMFVec3f& ctrl = set->getCtrl();
  ctrl.setNum(n * n);
  for (int v = 0; v < n; v++)
    for (int u = 0; u < n; u++) ctrl.set1Value(v * n + u, SbVec3f(u, v, sinf(u * 0.7f) * cosf(v * 0.5f)));
  YqnSplineSurfCatRomKit* patch = new YqnSplineSurfCatRomKit;
  patch->numCtrlPtsRow = n;
  patch->numCtrlPtsU = n;
  patch->numCtrlPtsV = n;
  patch->numTessStepsU = 8;
  patch->numTessStepsV = 8;
  set->addSplineSurf(patch);
  set->numSurfU = 1;
  set->numSurfV = 1;
  set->numCtrlPtsRow = n;
  set->partTopCap = 0;
  set->partBotCap = 0;
  set->tessellate(nullptr);
  return set;
}

void BM_TessellateCatRomNet(benchmark::State& state) {
  YqnSplineSurfSetKit* set = catRomNet();
  for (auto _ : state) set->tessellate(nullptr);
  state.counters["points"] = ((SoCoordinate3*)set->getPart("coordinate3", TRUE))->point.getNum();
  set->unref();
}

void BM_DragCatRomNetPoint(benchmark::State& state) {
  YqnSplineSurfSetKit* set = catRomNet();
  SoMFInt32 region;
  region.setValue(210);
  float z = 0;
  for (auto _ : state) {
    set->getCtrl().set1Value(210, SbVec3f(10, 10, z += 0.01f));
    set->tessellate(&region);
  }
  set->unref();
}

}  // namespace

BENCHMARK(BM_ReduceFaces)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(50)->Arg(10);
BENCHMARK(BM_MeshoptSimplify)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TessellateCatRomNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragCatRomNetPoint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  benchmark::Initialize(&argc, argv);
  printf("peer: meshopt_simplify reducing the same 100,000-triangle sphere to 10,000 triangles in this "
         "process; both report the triangles left and their largest distance from the sphere (error)\n");
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
