// Reduction of a 100,000-triangle sphere to 10,000 triangles (10 %): the Face
// Builder's reduction (passes at a growing decimation threshold until the
// target is met, with its undo snapshot and clean-up) beside meshoptimizer's
// meshopt_simplify asked for the same target. Wall-clock, median of 5 runs
// after one warm-up run on each side, each run on a fresh copy of the sphere.
// Both errors are the same measure: how far the reduced surface sags inside
// the unit sphere, taken at the triangles' centres (mean and largest).
// The peer: meshopt_simplify, edge-collapse simplification with quadric
// error, target 30,000 indices, no error limit (target_error 1).
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSetup.h"
#include "SphereMesh.h"
#include "YqnTarvoKit.h"
#include "YqsFaces.h"
#include "YqtUndo.h"

namespace {

struct Sag {
  double mean = 0, most = 0;
  int triangles = 0;
};

Sag sagOf(const SbVec3f* p, const std::vector<uint32_t>& tris) {
  Sag s;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    SbVec3f c = (p[tris[t]] + p[tris[t + 1]] + p[tris[t + 2]]) / 3.0f;
    double d = 1.0 - c.length();
    s.mean += d;
    s.most = std::max(s.most, d);
    s.triangles++;
  }
  if (s.triangles) s.mean /= s.triangles;
  return s;
}

double timeIt(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  initFacesBench();
  std::vector<SbVec3f> points;
  std::vector<int32_t> index;
  makeSphereMesh(250, 201, points, index);
  const int triangles = (int)index.size() / 4, target = triangles / 10;
  const int runs = 5;

  YqsFaces faces(nullptr);
  faces.reduceType = YqsFaces::REDUCE_ALL;
  faces.reduceSetThreshold(target, 0);
  std::vector<double> ours;
  Sag ourSag;
  for (int run = 0; run <= runs; run++) {
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    kit->ref();
    SoMFVec3f& p = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
    p.setValues(0, (int)points.size(), points.data());
    SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
    strips->coordIndex.setValues(0, (int)index.size(), index.data());
    kit->setPart("shape", strips);
    faces.object = kit;
    double t = timeIt([&] { faces.reduceStart(); });
    if (run > 0) ours.push_back(t);
    std::vector<uint32_t> tris;
    const SoMFInt32& out = strips->coordIndex;
    for (int i = 0; i + 3 < out.getNum(); i += 4)
      if (out[i] >= 0) tris.insert(tris.end(), {(uint32_t)out[i], (uint32_t)out[i + 1], (uint32_t)out[i + 2]});
    ourSag = sagOf(p.getValues(0), tris);
    faces.object = nullptr;
    YqtUndo::reset(0);
    kit->unref();
  }

  std::vector<uint32_t> in;
  for (size_t i = 0; i + 3 < index.size(); i += 4)
    in.insert(in.end(), {(uint32_t)index[i], (uint32_t)index[i + 1], (uint32_t)index[i + 2]});
  std::vector<double> peer;
  Sag peerSag;
  for (int run = 0; run <= runs; run++) {
    std::vector<uint32_t> out(in.size());
    size_t count = 0;
    double t = timeIt([&] {
      float error = 0;
      count = meshopt_simplify(out.data(), in.data(), in.size(), &points[0][0], points.size(), sizeof(SbVec3f),
                               size_t(target) * 3, 1.0f, 0, &error);
    });
    if (run > 0) peer.push_back(t);
    out.resize(count);
    peerSag = sagOf(points.data(), out);
  }

  printf("reduce %d triangles toward %d (10 %%), median of %d runs after a warm-up:\n", triangles, target, runs);
  printf("  ours (Face Builder)    %8.1f ms  %6d triangles  sag mean %.5f max %.5f\n", median(ours) * 1e3,
         ourSag.triangles, ourSag.mean, ourSag.most);
  printf("  peer (meshopt_simplify)%8.1f ms  %6d triangles  sag mean %.5f max %.5f\n", median(peer) * 1e3,
         peerSag.triangles, peerSag.mean, peerSag.most);
  bool near = std::abs(ourSag.triangles - target) <= target / 4 && std::abs(peerSag.triangles - target) <= target / 4;
  printf("  counts within 25 %% of the target on both sides: %s\n", near ? "yes" : "NO");
  return near ? 0 : 1;
}
