// The Face Builder's reduction (passes at a growing decimation threshold
// until the target is met, with its undo snapshot and clean-up) beside
// meshoptimizer's meshopt_simplify asked for the same target, on a part-like
// mesh (PartMesh.h) at 1x, 2x and 4x, reduced to 10 % of its triangles.
// Both in this process, taking turns (a warm-up each, then five runs each,
// alternating), each run on a fresh copy; medians of wall-clock time.
// Both errors are one measure (SurfaceDistance.h): how far the original
// surface lies from the reduced one, as a fraction of its size.
// The peer: meshopt_simplify, edge collapse ordered by quadric error, target
// 3 x the triangles, no error limit (target_error 1), no options.
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <meshoptimizer.h>

#include <cstdio>
#include <vector>

#include "BenchSetup.h"
#include "PartMesh.h"
#include "SurfaceDistance.h"
#include "YqnTarvoKit.h"
#include "YqsFaces.h"
#include "YqtUndo.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"

namespace {

// FNV-1a over the points' bits and the triangles: the same reduced faces
// give the same figure from one version of the reduction to the next.
uint64_t checksumOf(const std::vector<SbVec3f>& points, const std::vector<uint32_t>& triangles) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&](const void* data, size_t size) {
    for (size_t i = 0; i < size; i++) h = (h ^ ((const unsigned char*)data)[i]) * 1099511628211ull;
  };
  add(points.data(), points.size() * sizeof(SbVec3f));
  add(triangles.data(), triangles.size() * sizeof(uint32_t));
  return h;
}

}  // namespace

int main() {
  initFacesBench();
  tvbench::describePeer("meshopt_simplify on the same triangles to the same target (in this process, taking turns)");
  tvbench::TurnsResult previous;
  bool near = true;
  for (int scale : {1, 2, 4}) {
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    makePartMesh(scale, points, index);
    const int triangles = (int)index.size() / 4, target = triangles / 10;
    std::vector<uint32_t> in;
    for (size_t i = 0; i + 3 < index.size(); i += 4)
      in.insert(in.end(), {(uint32_t)index[i], (uint32_t)index[i + 1], (uint32_t)index[i + 2]});

    YqsFaces faces(nullptr);
    faces.reduceType = YqsFaces::REDUCE_ALL;
    faces.reduceSetThreshold(target, 0);
    std::vector<SbVec3f> ourPoints;
    std::vector<uint32_t> ours, peer;
    auto runOurs = [&] {
      YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
      kit->ref();
      SoMFVec3f& p = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
      p.setValues(0, (int)points.size(), points.data());
      SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
      strips->coordIndex.setValues(0, (int)index.size(), index.data());
      kit->setPart("shape", strips);
      faces.object = kit;
      double ms = tvbench::millisecondsOf([&] { faces.reduceStart(); });
      ours.clear();
      const SoMFInt32& out = strips->coordIndex;
      for (int i = 0; i + 3 < out.getNum(); i += 4)
        if (out[i] >= 0) ours.insert(ours.end(), {(uint32_t)out[i], (uint32_t)out[i + 1], (uint32_t)out[i + 2]});
      ourPoints.assign(p.getValues(0), p.getValues(0) + p.getNum());
      faces.object = nullptr;
      YqtUndo::reset(0);
      kit->unref();
      return ms;
    };
    auto runPeer = [&] {
      peer.assign(in.size(), 0);
      size_t count = 0;
      double ms = tvbench::millisecondsOf([&] {
        float error = 0;
        count = meshopt_simplify(peer.data(), in.data(), in.size(), &points[0][0], points.size(), sizeof(SbVec3f),
                                 size_t(target) * 3, 1.0f, 0, &error);
      });
      peer.resize(count);
      return ms;
    };
    double load = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(runOurs, runPeer, 5);
    SurfaceDistance ourError = surfaceDistance(points, in, ourPoints, ours);
    SurfaceDistance peerError = surfaceDistance(points, in, points, peer);
    printf("%dx: %d triangles toward %d, load %.1f to %.1f\n", scale, triangles, target, load,
           tvbench::loadAverageNow());
    tvbench::printTurnsLine("  time", now, scale > 1 ? &previous : nullptr, "ms");
    printf("  triangles ours %zu, peer %zu; our result's checksum %016llx\n", ours.size() / 3, peer.size() / 3,
           (unsigned long long)checksumOf(ourPoints, ours));
    printf("  distance mean ours %.6f  peer %.6f  ratio %5.2f\n", ourError.mean, peerError.mean,
           peerError.mean > 0 ? ourError.mean / peerError.mean : 0);
    printf("  distance most ours %.6f  peer %.6f  ratio %5.2f\n", ourError.most, peerError.most,
           peerError.most > 0 ? ourError.most / peerError.most : 0);
    near = near && std::abs((int)ours.size() / 3 - target) <= target / 4 &&
           std::abs((int)peer.size() / 3 - target) <= target / 4;
    previous = now;
  }
  printf("counts within 25 %% of the target on both sides: %s\n", near ? "yes" : "NO");
  return near ? 0 : 1;
}
