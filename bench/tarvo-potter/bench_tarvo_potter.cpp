// Potter and mold benchmarks of the modeller, all in this process,
// wall-clock; the lathe takes turns with its peer after one untimed run of each.
// - Lathe: a lathe object of a closed 32-point Catmull-Rom section and an
//   open profile of 4, 8 and 16 points, both at 8 steps, is rebuilt from its
//   curves (control net, patches, points, faces and caps). The peer is
//   Inventor's SoNurbsSurface of a cubic net of as many control points,
//   whose triangles an SoCallbackAction generates, its complexity chosen to
//   give the nearest triangle count; both counts are printed. (A 32-point
//   profile at 8 steps would pass the kits' 32,767-point limit.)
// - Profile drag: one point of the profile of a 16 by 16 lathe at 8 steps
//   moves, the profile is re-tessellated for it and the lathe rebuilt, as the
//   Potter does on each motion with automatic update (no peer; goal 16 ms).
// - Mold step: a sphere tool moves into a square of 50,000, 100,000 and
//   200,000 vertices, 5 % of which lie in the tool's box (no peer; goal
//   16 ms at 200,000).
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoNurbsSurface.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "YqnPotterKit.h"
#include "YqnSplineCatRomKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsMoldTool.h"
#include "YqtUtil.h"
#include "tvbench/Benchmarks.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"

namespace {

YqnSplineSetKit* curve(const std::vector<SbVec3f>& points, int closed) {
  SoCoordinate3* ctrl = new SoCoordinate3;
  ctrl->point.setValues(0, (int)points.size(), points.data());
  YqnSplineSetKit* set = new YqnSplineSetKit(ctrl, 0, 0);
  YqnSplineCatRomKit* spline = new YqnSplineCatRomKit;
  spline->startCtrlPts = 0;
  spline->numCtrlPts = (int)points.size();
  spline->numTessSteps = 8;
  set->addSpline(spline);
  set->isJoinEnds = closed;
  return set;
}

YqnPotterKit* lathe(int sectionPoints, int profilePoints) {
  std::vector<SbVec3f> section, profile;
  for (int i = 0; i < sectionPoints; i++) {
    float a = 2 * (float)M_PI * i / sectionPoints;
    section.push_back(SbVec3f(std::cos(a), std::sin(a), 0));
  }
  section.push_back(section[0]);
  for (int j = 0; j < profilePoints; j++) {
    float t = (float)j / (profilePoints - 1);
    profile.push_back(SbVec3f(1 + 0.3f * std::sin(6 * t), 1 - 2 * t, 0));
  }
  YqnPotterKit* kit = new YqnPotterKit;
  kit->ref();
  kit->type = YqnTarvoKit::POTTER;
  kit->setProfile(curve(profile, 0), -1);
  kit->setSection(curve(section, 1), -1);
  kit->tessellate(nullptr);
  return kit;
}

void countTriangle(void* count, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                   const SoPrimitiveVertex*) {
  ++*(long*)count;
}

long nurbsTriangles(SoSeparator* root) {
  long count = 0;
  SoCallbackAction action;
  action.addTriangleCallback(SoNurbsSurface::getClassTypeId(), countTriangle, &count);
  action.apply(root);
  return count;
}

// A cubic NURBS net of u by v points on a tube, with the complexity that
// gives the triangle count nearest to `wanted`.
SoSeparator* nurbs(int u, int v, long wanted) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoComplexity* complexity = new SoComplexity;
  complexity->type = SoComplexity::OBJECT_SPACE;
  root->addChild(complexity);
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setNum(u * v);
  for (int j = 0; j < v; j++)
    for (int i = 0; i < u; i++) {
      float a = 2 * (float)M_PI * i / (u - 1), t = (float)j / (v - 1);
      coords->point.set1Value(j * u + i, SbVec3f(std::cos(a), 1 - 2 * t, std::sin(a)));
    }
  root->addChild(coords);
  SoNurbsSurface* surface = new SoNurbsSurface;
  surface->numUControlPoints = u;
  surface->numVControlPoints = v;
  auto knots = [](SoMFFloat& field, int n) {
    field.setNum(n + 4);
    for (int k = 0; k < n + 4; k++) field.set1Value(k, (float)std::min(std::max(k - 3, 0), n - 3));
  };
  knots(surface->uKnotVector, u);
  knots(surface->vKnotVector, v);
  root->addChild(surface);
  float best = 0.5f;
  long bestDiff = -1;
  for (float value = 0.0f; value <= 1.0001f; value += 0.01f) {
    complexity->value = value;
    long diff = std::labs(nurbsTriangles(root) - wanted);
    if (bestDiff < 0 || diff < bestDiff) bestDiff = diff, best = value;
  }
  complexity->value = best;
  return root;
}

// The lathe at profiles of 4, 8 and 16 points, taking turns with the NURBS
// surface of as many control points.
void compareLathes() {
  tvbench::TurnsResult before;
  for (int profile : {4, 8, 16}) {
    YqnPotterKit* kit = lathe(32, profile);
    long ours = YqnUtil::getNumTriangles(kit), peer = 0;
    SoSeparator* root = nurbs(33, profile, ours);
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now =
        tvbench::takeTurns([&] { return tvbench::millisecondsOf([&] { kit->tessellate(nullptr); }); },
                           [&] { return tvbench::millisecondsOf([&] { peer = nurbsTriangles(root); }); }, 9);
    tvbench::printTurnsLine("32 x " + std::to_string(profile) + " points", now, profile == 4 ? nullptr : &before, "ms");
    printf("  triangles: ours %ld, NURBS %ld; load average %.1f before, %.1f after\n", long(YqnUtil::getNumTriangles(kit)),
           peer, startLoad, tvbench::loadAverageNow());
    before = now;
    kit->unref();
    root->unref();
  }
}

void BM_ProfileDrag(benchmark::State& state) {
  YqnPotterKit* kit = lathe(16, 16);
  YqnSplineSetKit* profile = kit->getProfile(0);
  SoMFInt32 moved;
  moved.setValue(8);
  float x = 1;
  for (auto _ : state) {
    x += 0.001f;
    profile->getCtrl().set1Value(8, x, 0, 0);
    profile->tessellate(&moved);
    kit->sectionChanged(0);
    kit->tessellate(nullptr);
  }
  state.counters["points"] = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point.getNum();
  kit->unref();
}

// A square of n by n vertices at x = 1 in y, z from -1 to 1 and a sphere
// tool whose box holds 5 % of them.
void BM_MoldStep(benchmark::State& state) {
  int n = (int)state.range(0);
  SoSelection* root = new SoSelection;
  root->ref();
  YqnTarvoKit* target = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)target->getPart("coordinate3", TRUE))->point;
  points.setNum(n * n);
  SbVec3f* p = points.startEditing();
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) p[j * n + i].setValue(1, -1 + 2.0f * i / (n - 1), -1 + 2.0f * j / (n - 1));
  points.finishEditing();
  target->setPart("shape", new SoIndexedTriangleStripSet);
  root->addChild(target);
  YqnTarvoKit* tool = YqnTarvoKit::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  tool->setPart("shape", new SoSphere);
  float r = std::sqrt(0.05f * 4 / 4);  // a box of side 2r covers 5 % of the square's area 4
  SoTransform* place = (SoTransform*)tool->getPart("transform", TRUE);
  place->scaleFactor.setValue(r, r, r);
  place->translation.setValue(1 + r, 0, 0);
  root->addChild(tool);
  YqsMoldTool* mold = new YqsMoldTool(root, target, tool, 1, 0, nullptr, nullptr);
  YqsMoldTool::startCB(mold, nullptr);
  float x = 1 + r;
  for (auto _ : state) {
    x -= 0.0005f;
    place->translation.setValue(x, 0, 0);
    mold->compute();
  }
  long inBox = 0;
  for (int i = 0; i < points.getNum(); i++)
    if (std::fabs(points[i][1]) <= r && std::fabs(points[i][2]) <= r) inBox++;
  state.counters["vertices"] = points.getNum();
  state.counters["inBoxPercent"] = 100.0 * inBox / points.getNum();
  delete mold;
  root->unref();
}

}  // namespace

int main(int argc, char** argv) {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqtUtil::init();
  tvbench::describePeer("Inventor's SoNurbsSurface of a cubic net of as many control points, its triangles "
                        "generated by an SoCallbackAction at the complexity giving the nearest count, in this "
                        "process, taking turns (a warm-up of each, nine rounds, medians); the profile drag and the "
                        "mold step have no peer");
  compareLathes();
  benchmark::RegisterBenchmark("ProfileDrag/16x16", BM_ProfileDrag)
      ->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("MoldStep", BM_MoldStep)
      ->Arg(224)->Arg(317)->Arg(448)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
  tvbench::runBenchmarks(&argc, argv);
  return tvbench::comparisonStatus();
}
