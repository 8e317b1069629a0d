// Selecting one object in a running Tarvo of 2,500, 5,000 and 10,000 objects
// (Faces and primitive objects taking turns, so every selection changes the
// kind and runs the menus' sensitivity table), with the Object List,
// Transform and Display Style windows open: deselect all, then select one
// object. The information line shows each selection at once, which lets the
// view redraw (software GL here) inside the step. The peer is Inventor's own SoSelection choosing one path in a plain
// scene of as many separators with a cube each, the floor. The goal is under
// 16 ms (one frame) at 10,000 objects. Also counted: how often Select All
// runs the sensitivity table (once for its first object, not per object), at
// 100, 200 and 400 objects.
// Each figure is the median of 15 selections after a warm-up, wall-clock.
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcProjectWindows.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqnTarvoKit.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"
#include "tvbench/Display.h"

namespace {

const int kRuns = 15;
XtAppContext app;

double medianMs(const std::function<void(int)>& step) {
  std::vector<double> times;
  for (int run = 0; run <= kRuns; run++) {
    auto start = std::chrono::steady_clock::now();
    step(run);
    double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (run > 0) times.push_back(t);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

YqnTarvoKit* object(int i) {
  if (i % 2) {
    YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
    cube->setPart("shape", new SoCube);
    return cube;
  }
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  SoIndexedTriangleStripSet* strip = new SoIndexedTriangleStripSet;
  for (int p = 0; p < 4; p++) {
    points.set1Value(p, float(i + p / 2), float(p % 2), 0);
    strip->coordIndex.set1Value(p, p);
  }
  strip->coordIndex.set1Value(4, -1);
  kit->setPart("shape", strip);
  return kit;
}

void measure(int count) {
  YQM_MAIN.projectMgr->newProject(nullptr, 0);
  YqmProjectMgr* m = YQM_MAIN.projectMgr;
  std::vector<YqnTarvoKit*> kits;
  for (int i = 0; i < count; i++) {
    kits.push_back(object(i));
    m->addObj(kits.back(), ("object" + std::to_string(i)).c_str(), nullptr);
  }
  m->deselectAll();
  tvtest::processEvents(app, 50);
  int runsBefore = YqcSelectObjSensitiveRuns();
  double ours = medianMs([&](int run) {
    m->deselectAll();
    m->selectObj(kits[(run * 997) % count]);
  });
  int tableRuns = YqcSelectObjSensitiveRuns() - runsBefore;
  bool selected = m->getNumSelected() == 1;
  // The table alone, for a Faces object and a primitive in turn.
  double table = medianMs([&](int run) { YqcSelectObjSensitive(kits[run % 2]); });

  SoSelection* plain = new SoSelection;
  plain->ref();
  plain->policy = SoSelection::SHIFT;
  for (int i = 0; i < count; i++) {
    SoSeparator* s = new SoSeparator;
    s->addChild(new SoCube);
    plain->addChild(s);
  }
  double peer = medianMs([&](int run) {
    plain->deselectAll();
    SoPath* path = new SoPath(plain);
    path->ref();
    path->append((run * 997) % count);
    plain->select(path);
    path->unref();
  });
  bool peerSelected = plain->getNumSelected() == 1;
  plain->unref();
  printf("  %6d objects: ours %8.3f ms (the table %6.3f ms, set %d times in %d selections; one selected: %s)   "
         "peer %7.3f ms (one selected: %s)\n",
         count, ours, table, tableRuns, kRuns + 1, selected ? "yes" : "NO", peer, peerSelected ? "yes" : "NO");
}

// Select All once on as many objects: its time, and how often the table ran.
void selectAll(int count) {
  YQM_MAIN.projectMgr->newProject(nullptr, 0);
  YqmProjectMgr* m = YQM_MAIN.projectMgr;
  for (int i = 0; i < count; i++) m->addObj(object(i), ("object" + std::to_string(i)).c_str(), nullptr);
  m->deselectAll();
  tvtest::processEvents(app, 50);
  int before = YqcSelectObjSensitiveRuns();
  auto start = std::chrono::steady_clock::now();
  m->selectAll();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  printf("  %6d objects: Select All %10.2f ms, %d selected, the table set %d times\n", count, ms,
         m->getNumSelected(), YqcSelectObjSensitiveRuns() - before);
  m->deselectAll();
}

}  // namespace

// With counts as arguments, only those sizes are measured.
int main(int argc, char** argv) {
  if (!tvbench::requireDisplay()) return 1;
  tvtest::ScratchDir scratch;
  useTestInstallation(scratch);
  app = startTarvo();
  startAnsweringBoxes(app);
  YqcChiselerObjectList(nullptr, nullptr, nullptr);
  YqcTransform(nullptr, nullptr, nullptr);
  YqcWardrobeDisplayStyle(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  printf("peer: Inventor's own SoSelection choosing one path among as many plain shapes (the floor); "
         "wall-clock, median of %d selections after a warm-up, with the redraw the information line lets "
         "run; goal under 16 ms\n",
         kRuns);
  std::vector<int> counts = {2500, 5000, 10000};
  if (argc > 1) counts.clear();
  for (int i = 1; i < argc; i++) counts.push_back(atoi(argv[i]));
  printf("selecting one object:\n");
  for (int n : counts)
    if (n > 0) measure(n);
  printf("Select All (no peer):\n");
  for (int n : {100, 200, 400}) selectAll(n);
  return 0;
}
