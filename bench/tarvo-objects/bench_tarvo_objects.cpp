// Object list and level-of-detail benchmarks of the modeller, in one
// process on a private display:
// - Refill: the Object List window refilled for 2,000 and 4,000 objects,
//   a tenth of them in groups of ten, in registration (0) and alphabetical
//   (1) order; goals: under 150 ms at 20,000, twice the objects at most 2.2
//   times the time. No peer. The objects are made through the modeller,
//   whose transform tool measures the whole scene at each selection: making
//   20,000 takes over four minutes, so the sizes are a tenth of the goal's.
// - Select All with the list open, and a click on one line (the scene
//   selects it and the list follows); goal for the click: under 16 ms.
// - An LOD object of three levels drawn in Idle mode by the main view,
//   beside the peer, a plain render area of the same size drawing a plain
//   SoLOD of the same level nodes; goal: within 1.1 times.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <X11/Shell.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcLod.h"
#include "YqcObjectList.h"
#include "YqcProjectWindows.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsLod.h"
#include "YqxViewer.h"
#include "tvbench/Compare.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

XtAppContext app;
SoXtRenderArea* peer = nullptr;
int madeObjects = 0;

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }
SoXtViewer* mainViewer() { return YQM_MAIN.mainWindow->getViewer()->getToolkitViewer(); }

// A Faces object: a strip of `triangles` triangles from x on.
YqnTarvoKit* strip(float x, int triangles) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  points.setNum(triangles + 2);
  shape->coordIndex.setNum(triangles + 3);
  for (int i = 0; i < triangles + 2; i++) {
    points.set1Value(i, x + 0.01f * (i / 2), (float)(i % 2), 0);
    shape->coordIndex.set1Value(i, i);
  }
  shape->coordIndex.set1Value(triangles + 2, -1);
  kit->setPart("shape", shape);
  return kit;
}

// A project of `count` objects with names in no order, a tenth of them in
// groups of ten, and the list open.
void makeObjects(int count) {
  if (madeObjects == count) return;
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);
  manager()->newProject(nullptr, 0);
  char name[32];
  for (int i = 0; i < count; i++) {
    snprintf(name, sizeof name, "part%05d", (i * 7919) % count);
    manager()->addObj(strip(float(i % 100), 1), name, nullptr);
  }
  for (int g = 0; g < count / 100; g++) {
    manager()->deselectAll();
    for (int k = 0; k < 10; k++) {
      snprintf(name, sizeof name, "part%05d", ((g * 10 + k) * 7919) % count);
      manager()->selectObj(name);
    }
    manager()->group();
  }
  manager()->deselectAll();
  YqcChiselerObjectList(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  madeObjects = count;
}

void BM_ObjectListRefill(benchmark::State& state) {
  makeObjects((int)state.range(0));
  YqmObjectList::_arrangeType = (int)state.range(1);
  for (auto _ : state) yqcObjectListNames(0);
  state.counters["lines"] = (double)YqcObjectListLines().size();
  YqmObjectList::_arrangeType = 0;
}

void BM_SelectAllWithTheListOpen(benchmark::State& state) {
  makeObjects((int)state.range(0));
  for (auto _ : state) {
    YqcSelectAll(nullptr, nullptr, nullptr);
    state.PauseTiming();
    state.counters["selected"] = manager()->getNumSelected();
    manager()->deselectAll();
    state.ResumeTiming();
  }
}

// A click on a line of the list: the list selects it, then calls back.
void BM_ListClick(benchmark::State& state) {
  makeObjects((int)state.range(0));
  int line = (int)YqcObjectListLines().size() / 2;
  for (auto _ : state) {
    XmListDeselectAllItems(yqiObjectSelectionBox);
    XmListSelectPos(yqiObjectSelectionBox, line, False);
    XmString* items = nullptr;
    XtVaGetValues(yqiObjectSelectionBox, XmNitems, &items, nullptr);
    XmListCallbackStruct call = {};
    call.reason = XmCR_BROWSE_SELECT;
    call.item = items[line - 1];
    call.item_position = line;
    YqcObjectListSelect(yqiObjectSelectionBox, nullptr, &call);
    line = line % 2 ? line + 1 : line - 1;
  }
  state.counters["selected"] = manager()->getNumSelected();
}

// --- level of detail

SoSeparator* peerRoot = nullptr;
bool lodMade = false;

// An object of three levels (20,000, 5,000 and 1,250 triangles) made in
// the window as a user does (the slider past the end appends a level, Set
// Selected puts a coarser object in its place), then Idle mode; the peer's
// SoLOD holds the same level nodes.
void slideTo(int level) {
  XmScaleSetValue(yqiLodLevel, level);
  XmScaleCallbackStruct call = {};
  call.reason = XmCR_VALUE_CHANGED;
  call.value = level;
  XtCallCallbacks(yqiLodLevel, XmNvalueChangedCallback, &call);
}

void makeLod() {
  if (lodMade) return;
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);
  manager()->newProject(nullptr, 0);
  madeObjects = 0;
  manager()->addObj(strip(0, 20000), "Car", nullptr);
  manager()->addObj(strip(0, 5000), "Coarse", nullptr);
  manager()->addObj(strip(0, 1250), "Coarsest", nullptr);
  manager()->deselectAll();
  manager()->selectObj("Car");
  YqcLevelOfDetail(nullptr, nullptr, nullptr);
  const char* coarser[] = {"Coarse", "Coarsest"};
  for (int level = 2; level <= 3; level++) {
    slideTo(level);
    manager()->deselectAll();
    manager()->selectObj(coarser[level - 2]);
    YqcLodSet(nullptr, nullptr, nullptr);
  }
  XmToggleButtonSetState(yqiLodIdle, True, True);
  YqcLodCancel(nullptr, nullptr, nullptr);
  manager()->deselectAll();
  mainViewer()->viewAll();
  SoLOD* levels = (SoLOD*)YqnTarvoKit::getWrapNode(manager()->getObj("Car"));
  SoLOD* plain = new SoLOD;
  plain->range = levels->range;
  for (int i = 0; i < levels->getNumChildren(); i++) plain->addChild(levels->getChild(i));
  if (peerRoot) peerRoot->unref();
  peerRoot = new SoSeparator;
  peerRoot->ref();
  SoPerspectiveCamera* camera = new SoPerspectiveCamera;
  camera->copyFieldValues(mainViewer()->getCamera());
  peerRoot->addChild(camera);
  peerRoot->addChild(new SoPointLight);
  peerRoot->addChild(plain);
  peer->setSceneGraph(peerRoot);
  tvtest::processEvents(app, 200);
  lodMade = true;
}

void frame(SoXtRenderArea* area) {
  area->render();
  glFinish();
}

void BM_LodObjectIdleRedraw(benchmark::State& state) {
  makeLod();
  frame(mainViewer());
  for (auto _ : state) frame(mainViewer());
}

void BM_PlainLodRedraw(benchmark::State& state) {
  makeLod();
  frame(peer);
  for (auto _ : state) frame(peer);
}

BENCHMARK(BM_ObjectListRefill)->ArgsProduct({{2000, 4000}, {0, 1}})->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SelectAllWithTheListOpen)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ListClick)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LodObjectIdleRedraw)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainLodRedraw)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  static PrivateDisplay display;
  if (!display.ok()) return 1;
  tvtest::ScratchDir scratch;
  useTestInstallation(scratch);
  app = startTarvo();
  Widget shell = XtVaAppCreateShell("peer", "Peer", topLevelShellWidgetClass, XtDisplay(YQM_MAIN.shell),
                                    nullptr);
  peer = new SoXtRenderArea(shell);
  peer->setSize(mainViewer()->getSize());
  peer->show();
  XtRealizeWidget(shell);
  tvtest::processEvents(app, 300);
  tvbench::describePeer("for the level of detail, a plain SoXtRenderArea of the same size drawing "
                        "a plain SoLOD of the same level nodes under one point light");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
