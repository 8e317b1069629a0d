// Polygon reduction of spheres of 100,000, 200,000 and 400,000 triangles to
// 10 %, taking turns with meshoptimizer's simplifier (edge collapse,
// in-process) on the same triangles; and tessellating a 20 x 20 Catmull-Rom net at 8 steps, whole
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
#include "tvbench/Benchmarks.h"
#include "tvbench/Turns.h"

namespace {

const int kStacks = 201;  // 2 x slices x 200 triangles: 100,000 at 250 slices

struct Sphere {
  std::vector<SbVec3f> points;
  std::vector<int32_t> triangles;  // a, b, c per triangle
};

Sphere makeSphere(int kSlices) {
  Sphere s;
  s.points = {SbVec3f(0, 1, 0), SbVec3f(0, -1, 0)};
  for (int i = 1; i < kStacks; i++)
    for (int l = 0; l < kSlices; l++) {
      float a = M_PI * i / kStacks, b = 2 * M_PI * l / kSlices;
      s.points.push_back(SbVec3f(sinf(a) * cosf(b), cosf(a), sinf(a) * sinf(b)));
    }
  auto at = [kSlices](int i, int l) { return 2 + (i - 1) * kSlices + (l % kSlices); };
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

// The sphere's triangles left in a strip index, a, b, c each.
std::vector<int32_t> trianglesLeft(const SoMFInt32& index) {
  std::vector<int32_t> left;
  for (int i = 0; i + 2 < index.getNum(); i++)
    if (index[i] >= 0 && (i == 0 || index[i - 1] < 0)) left.insert(left.end(), {index[i], index[i + 1], index[i + 2]});
  return left;
}

// Spheres of 100,000, 200,000 and 400,000 triangles reduced to a tenth,
// taking turns with meshopt_simplify at the same target; each run on a fresh
// copy of the sphere (the copy untimed).
void compareReductions() {
  tvbench::TurnsResult before;
  for (int slices : {250, 500, 1000}) {
    Sphere sphere = makeSphere(slices);
    const int target = int(sphere.triangles.size() / 3 / 10);
    std::vector<int32_t> unpacked;
    for (size_t t = 0; t < sphere.triangles.size(); t += 3)
      unpacked.insert(unpacked.end(), {sphere.triangles[t], sphere.triangles[t + 1], sphere.triangles[t + 2], -1});
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    kit->ref();
    SoMFInt32& index = ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex;
    SoMFVec3f& coords = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
    goal = target;
    int passes = 0;
    auto ours = [&] {
      coords.setValues(0, (int)sphere.points.size(), sphere.points.data());
      coords.setNum((int)sphere.points.size());
      index.setValues(0, (int)unpacked.size(), unpacked.data());
      index.setNum((int)unpacked.size());
      return tvbench::millisecondsOf([&] {
        // Passes with a growing threshold on one classified array, which
        // keeps its classification between passes. The first threshold
        // (thousandths of a per cent of the object's size) trades time for
        // error: a smaller one needs more passes but strays less.
        int faces = YqnFacesUtil::getNumFaces(index);
        passes = 0;
        YqnFacesVertexArr array(kit);
        array.classify(0.5f, nullptr, 0);
        for (float threshold = 10 * 0.001f; faces > target && threshold < 100; threshold *= 2, passes++)
          faces = array.reduce(threshold, 0, nullptr, 0, nullptr, stopAtGoal, 0);
      });
    };
    std::vector<unsigned int> indices(sphere.triangles.begin(), sphere.triangles.end()), out(indices.size());
    size_t count = 0;
    auto peer = [&] {
      return tvbench::millisecondsOf([&] {
        count = meshopt_simplify(out.data(), indices.data(), indices.size(), (const float*)sphere.points.data(),
                                 sphere.points.size(), sizeof(SbVec3f), size_t(target) * 3, 1.0f, 0, nullptr);
      });
    };
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(ours, peer, 3);
    tvbench::printTurnsLine("reduce " + std::to_string(sphere.triangles.size() / 3) + " triangles", now,
                            slices == 250 ? nullptr : &before, "ms");
    std::vector<int32_t> left = trianglesLeft(index), peerLeft(out.begin(), out.begin() + long(count));
    std::vector<SbVec3f> points(coords.getValues(0), coords.getValues(0) + coords.getNum());
    printf("  to %d: ours %zu triangles, error %.5f, %d passes; meshopt %zu triangles, error %.5f; load average %.1f "
           "before, %.1f after\n",
           target, left.size() / 3, sphereError(points, left), passes, count / 3, sphereError(sphere.points, peerLeft),
           startLoad, tvbench::loadAverageNow());
    before = now;
    kit->unref();
  }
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

BENCHMARK(BM_TessellateCatRomNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragCatRomNetPoint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  printf("peer: meshopt_simplify reducing the same sphere to a tenth of its triangles in this process, taking "
         "turns (a warm-up of each, three rounds, medians); both report the triangles left and their largest "
         "distance from the sphere (error)\n");
  compareReductions();
  return tvbench::runBenchmarks(&argc, argv);
}
