// Lights benchmarks of the modeller, in one process on a private display:
// - Redraw: the main view of Tarvo showing Faces objects of 50,000 to
//   200,000 triangles lit by eight lights made by the lights tool (icons
//   off), beside the peer, a plain render area of the same size whose
//   SoGLRenderAction draws the same shape nodes under eight plain point
//   lights. Each frame is one render() and glFinish(), one of each side a
//   round after a warm-up of each; the goal is within 1.1 times the peer at
//   200,000 triangles.
// - Drag step: a spot light's icon moved one step on a 50,000-triangle
//   scene with the Lights and Transform windows open (the dragger's motion
//   callback, the windows' update and the redraw); no peer, the goal is
//   under 16 ms.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/draggers/SoSpotLightDragger.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcLights.h"
#include "YqlLight.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqxViewer.h"
#include "tvbench/Benchmarks.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "tvbench/Turns.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

XtAppContext app;
SoXtRenderArea* peer = nullptr;
SoSeparator* peerRoot = nullptr;
int shownTriangles = 0;

YqlLight* lights() { return YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT); }
SoXtViewer* mainViewer() { return YQM_MAIN.mainWindow->getViewer()->getToolkitViewer(); }

// A torus of 10,000 triangles as a Faces object.
YqnTarvoKit* torus(int index) {
  const int rings = 100, segments = 50;
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  SoCoordinate3* coords = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
  coords->point.setNum(rings * segments);
  SbVec3f* p = coords->point.startEditing();
  for (int i = 0; i < rings; i++)
    for (int j = 0; j < segments; j++) {
      double u = 2 * M_PI * i / rings, v = 2 * M_PI * j / segments, r = 1 + 0.3 * cos(v);
      p[i * segments + j].setValue(float(r * cos(u) + 2.5 * (index % 5)), float(r * sin(u) + 2.5 * (index / 5)),
                                   float(0.3 * sin(v)));
    }
  coords->point.finishEditing();
  std::vector<int32_t> strips;
  for (int i = 0; i < rings; i++)
    for (int j = 0; j < segments; j++) {
      int a = i * segments + j, b = ((i + 1) % rings) * segments + j;
      int c = ((i + 1) % rings) * segments + (j + 1) % segments, d = i * segments + (j + 1) % segments;
      strips.insert(strips.end(), {a, b, c, -1, a, c, d, -1});
    }
  ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))
      ->coordIndex.setValues(0, (int)strips.size(), strips.data());
  YqnTarvoKit::computeNorm(kit);
  return kit;
}

// A fresh project of `triangles` triangles, eight lights of the tool, and
// the peer's root on the same object nodes.
void makeScene(int triangles) {
  if (shownTriangles == triangles) return;
  YQM_MAIN.projectMgr->newProject(nullptr, 0);
  for (int i = 0; i < triangles / 10000; i++) {
    char name[32];
    snprintf(name, sizeof name, "torus%d", i);
    YQM_MAIN.projectMgr->addObj(torus(i), name, nullptr);
  }
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.resourceMgr->setBoolean("Light.showIcon", 0, 1);
  for (int i = 0; i < 8; i++) lights()->create(YqlLight::POINT, "");
  mainViewer()->viewAll();
  if (peerRoot) peerRoot->unref();
  peerRoot = new SoSeparator;
  peerRoot->ref();
  SoPerspectiveCamera* camera = new SoPerspectiveCamera;
  camera->copyFieldValues(mainViewer()->getCamera());
  peerRoot->addChild(camera);
  for (int i = 0; i < lights()->getNumLights(); i++) {
    SoPointLight* light = new SoPointLight;
    light->copyFieldValues(lights()->getLightEntry(i)->light);
    peerRoot->addChild(light);
  }
  peerRoot->addChild(YQM_MAIN.projectMgr->getObjectsSwitch());
  peer->setSceneGraph(peerRoot);
  shownTriangles = triangles;
  tvtest::processEvents(app, 200);
}

void frame(SoXtRenderArea* area) {
  area->render();
  glFinish();
}

// The redraws at 50,000, 100,000 and 200,000 triangles, one frame of each
// side a round (a warm-up frame of each, then 9 rounds; medians).
void compareRedraws() {
  tvbench::TurnsResult before;
  for (int triangles : {50000, 100000, 200000}) {
    makeScene(triangles);
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns([] { return tvbench::millisecondsOf([] { frame(mainViewer()); }); },
                                                  [] { return tvbench::millisecondsOf([] { frame(peer); }); }, 9);
    tvbench::printTurnsLine(std::to_string(shownTriangles) + " triangles", now, triangles == 50000 ? nullptr : &before,
                            "ms");
    printf("  (load average %.1f before, %.1f after; goal within 1.1x at 200,000)\n", startLoad,
           tvbench::loadAverageNow());
    before = now;
  }
}

// Counts the main view's redraws: a callback node at the top of its scene.
int redraws = 0;
void countRedraw(void*, SoAction* action) {
  if (action->isOfType(SoGLRenderAction::getClassTypeId())) redraws++;
}

// The drag step with its redraw (1), without it (0), or (2) as a drag of
// the pointer has it: the view redraws from its own sensor when the step
// is done, with every other sensor the step set off (the windows' updates).
void BM_SpotIconDragStep(benchmark::State& state) {
  const int redraw = (int)state.range(0);
  makeScene(50000);
  static YqlLight::Data* spot = nullptr;
  if (!spot) {
    YqcLights(nullptr, nullptr, nullptr);
    YqcTransform(nullptr, nullptr, nullptr);
    YQM_MAIN.resourceMgr->setBoolean("Light.showIcon", 1, 1);
    lights()->create(YqlLight::SPOT, "");
    spot = lights()->getSelected();
  }
  SoSpotLightDragger* dragger = (SoSpotLightDragger*)lights()->getDragger(spot);
  if (!dragger) {
    state.SkipWithError("the spot light has no icon");
    return;
  }
  static SoCallback* counter = nullptr;
  if (!counter) {
    counter = new SoCallback;
    counter->setCallback(countRedraw);
    SoNode* shown = mainViewer()->getSceneGraph();
    if (shown && shown->isOfType(SoGroup::getClassTypeId())) ((SoGroup*)shown)->insertChild(counter, 0);
  }
  tvtest::processEvents(app, 200);
  YqlLight::manipStartCB(lights(), dragger);
  float step = 0;
  redraws = 0;
  for (auto _ : state) {
    step += 0.01f;
    dragger->translation = SbVec3f(step, 0, 0);
    YqlLight::manipMotionCB(lights(), dragger);
    if (redraw == 1) frame(mainViewer());
    if (redraw == 2) {
      SoDB::getSensorManager()->processDelayQueue(TRUE);
      glFinish();
    }
  }
  state.counters["redraws/step"] = benchmark::Counter(redraws, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_SpotIconDragStep)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(0.5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (!tvbench::requireDisplay()) return 1;
  tvtest::ScratchDir scratch;
  useTestInstallation(scratch);
  app = startTarvo();
  peer = openPeerRenderArea(app);
  tvbench::describePeer("a plain SoXtRenderArea of the same size drawing the same shape nodes under "
                        "eight plain point lights with its SoGLRenderAction, frames taking turns");
  compareRedraws();
  return tvbench::runBenchmarks(&argc, argv);
}
