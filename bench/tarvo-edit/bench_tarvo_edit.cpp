// Editing benchmarks of the modeller.
// - Crease angle: 125, 250 and 500 Faces objects of 10,000 triangles each
//   get a crease angle of 45 degrees and their normals are generated for it,
//   read from an Inventor text file (the form Tarvo saves) and written as
//   binary Inventor by a process of ours; the peer, assimp, reads the same
//   triangles from an OBJ text file (it reads no Inventor), generates smooth
//   normals (-gsn) and writes its binary form. Both whole processes, taking
//   turns after a warm-up of each, medians of five, with the growth.
// - Rectangle selection: one button-2 rectangle over 500,000 points of the
//   box manipulator (no peer; the goal is under 50 ms).
// - Grid: rebuilding the shared grid geometry at 202 divisions of 50
//   subdivisions (no peer; the goal is under 16 ms, one frame).
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "YqlShading.h"
#include "YqnTarvoKit.h"
#include "YqtBoxManip.h"
#include "YqtUndo.h"
#include "YqtUtil.h"
#include "YqxGrid.h"
#include "tvbench/Benchmarks.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"

namespace {

const int kObjects = 125, kRings = 100, kSegments = 50;  // 10,000 triangles each, at 1x

SbVec3f torusPoint(int object, int ring, int segment) {
  double u = 2 * M_PI * ring / kRings, v = 2 * M_PI * segment / kSegments;
  double r = 1.0 + 0.3 * cos(v);
  return SbVec3f(float(r * cos(u) + 3 * (object % 25)), float(r * sin(u) + 3 * (object / 25)),
                 float(0.3 * sin(v)));
}

// The two inputs: an OBJ file for the peer, an Inventor text file of object
// kits (unpacked: one three-index strip per triangle) for us.
void writeInputs(int objects, const std::string& obj, const std::string& iv) {
  FILE* out = fopen(obj.c_str(), "w");
  if (!out) exit(1);
  SoSeparator* root = new SoSeparator;
  root->ref();
  int base = 1;
  for (int o = 0; o < objects; o++) {
    fprintf(out, "o torus%d\n", o);
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    SoCoordinate3* coords = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
    coords->point.setNum(kRings * kSegments);
    SbVec3f* p = coords->point.startEditing();
    for (int i = 0; i < kRings; i++)
      for (int j = 0; j < kSegments; j++) {
        SbVec3f v = torusPoint(o, i, j);
        p[i * kSegments + j] = v;
        fprintf(out, "v %g %g %g\n", v[0], v[1], v[2]);
      }
    coords->point.finishEditing();
    std::vector<int32_t> index;
    for (int i = 0; i < kRings; i++)
      for (int j = 0; j < kSegments; j++) {
        int a = i * kSegments + j, b = ((i + 1) % kRings) * kSegments + j;
        int c = ((i + 1) % kRings) * kSegments + (j + 1) % kSegments, d = i * kSegments + (j + 1) % kSegments;
        index.insert(index.end(), {a, b, c, -1, a, c, d, -1});
        fprintf(out, "f %d %d %d\nf %d %d %d\n", base + a, base + b, base + c, base + a, base + c,
                base + d);
      }
    base += kRings * kSegments;
    SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
    shape->coordIndex.setValues(0, (int)index.size(), index.data());
    root->addChild(kit);
  }
  fclose(out);
  SoOutput output;
  if (!output.openFile(iv.c_str())) exit(1);
  SoWriteAction writer(&output);
  writer.apply(root);
  output.closeFile();
  root->unref();
}

void countTriangle(void* data, SoCallbackAction*, const SoPrimitiveVertex*,
                   const SoPrimitiveVertex* v, const SoPrimitiveVertex*) {
  long* count = (long*)data;
  (*count)++;
  if (v->getNormal()[0] > 2) (*count)++;  // keeps the normal read
}

// The worker process: reads the objects, sets the crease angle of each,
// generates their normals (the scene library does it for a shape without
// normals, by the shape hints' crease angle), writes the scene, prints the
// triangle count.
int creaseWorker(const char* in, const char* out) {
  SoInput input;
  if (!input.openFile(in)) return 1;
  SoSeparator* root = SoDB::readAll(&input);
  if (!root) return 1;
  root->ref();
  SoSearchAction search;
  search.setType(YqnTarvoKit::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(root);
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    YqnTarvoKit* kit = (YqnTarvoKit*)search.getPaths()[i]->getTail();
    YqlShading::setAngle(kit, 45.0f);
    YqnTarvoKit::computeNorm(kit);
  }
  long triangles = 0;
  SoCallbackAction callbacks;
  callbacks.addTriangleCallback(SoShape::getClassTypeId(), countTriangle, &triangles);
  callbacks.apply(root);
  SoOutput output;
  if (!output.openFile(out)) return 1;
  output.setBinary(TRUE);
  SoWriteAction writer(&output);
  writer.apply(root);
  output.closeFile();
  root->unref();
  printf("%ld\n", triangles);  // read by the benchmark after the turns
  return 0;
}

// The crease-angle work at 1x, 2x and 4x the objects, taking turns with
// assimp; the triangle counts of both outputs are checked equal.
void measureCreaseAngle(const std::string& self) {
  const std::string& folder = tvbench::scratchFolder("tarvoedit");
  tvbench::ScaledTurns table("objects");
  for (int scale : {1, 2, 4}) {
    int objects = kObjects * scale;
    std::string obj = folder + "/tori.obj", iv = folder + "/tori.iv", ours = folder + "/ours.iv",
                peer = folder + "/peer.assbin";
    writeInputs(objects, obj, iv);
    std::vector<tvbench::TurnJob> jobs = {
        {"ours: crease angle, normals (Inventor)", {self, "--crease", iv, ours}},
        {"assimp export -gsn (OBJ)", {"assimp", "export", obj, peer, "-gsn"}},
    };
    if (!table.measure(std::to_string(objects), jobs, {1, -1})) return;
    tvbench::checkCounts("triangles", tvbench::reportedValue({self, "--crease", iv, ours}, ""),
                         tvbench::assimpFaces(peer));
    for (const std::string& path : {obj, iv, ours, peer}) std::remove(path.c_str());
  }
}

void BM_RectangleSelection(benchmark::State& state) {
  const int columns = 1000, rows = 500;
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  camera->position.setValue(0, 0, 10);
  camera->height = 4;
  root->addChild(camera);
  SoSeparator* branch = new SoSeparator;
  root->addChild(branch);
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setNum(columns * rows);
  SbVec3f* p = coords->point.startEditing();
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < columns; c++) p[r * columns + c].setValue(-1.5f + 3.0f * c / columns, -1.5f + 3.0f * r / rows, 0);
  coords->point.finishEditing();
  YqtBoxManip* manip = new YqtBoxManip(root, coords, nullptr, 0, 0, 1);
  branch->addChild(manip);
  SoHandleEventAction action(SbViewportRegion(400, 400));
  auto send = [&](SoEvent* e, int x, int y) {
    e->setPosition(SbVec2s(x, y));
    action.setEvent(e);
    action.apply(root);
    delete e;
  };
  auto button = [](SoButtonEvent::State s) {
    SoMouseButtonEvent* e = new SoMouseButtonEvent;
    e->setButton(SoMouseButtonEvent::BUTTON2);
    e->setState(s);
    return e;
  };
  int selected = 0;
  for (auto _ : state) {
    state.PauseTiming();
    send(button(SoButtonEvent::DOWN), 10, 10);
    send(new SoLocation2Event, 390, 390);
    state.ResumeTiming();
    send(button(SoButtonEvent::UP), 390, 390);
    selected = manip->getSelection().getNum();
  }
  state.counters["points"] = selected;
  root->unref();
}

void BM_GridRebuild(benchmark::State& state) {
  static YqxGrid* grid = new YqxGrid;  // makes the shared geometry
  (void)grid;
  for (auto _ : state) {
    YqxGrid::setNumDivs(202);
    YqxGrid::setNumSubDivs(50);
    YqxGrid::rebuildNow();
  }
  state.counters["divisions"] = YqxGrid::_sNumDivs;
}

}  // namespace

int main(int argc, char** argv) {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqtUtil::init();
  if (argc == 4 && !strcmp(argv[1], "--crease")) return creaseWorker(argv[2], argv[3]);
  YqtUndo::init(nullptr);
  tvbench::describePeer("assimp export IN.obj OUT.assbin -gsn: reads the same triangles from OBJ text (ours reads "
                        "Inventor text; assimp reads no Inventor), generates smooth normals and writes its binary "
                        "form; the selection and the grid have no peer");
  measureCreaseAngle(argv[0]);
  benchmark::RegisterBenchmark("RectangleSelection/500000points", BM_RectangleSelection)
      ->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("GridRebuild/202x50", BM_GridRebuild)
      ->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
  tvbench::runBenchmarks(&argc, argv);
  rmdir(tvbench::scratchFolder("tarvoedit").c_str());
  return tvbench::comparisonStatus();
}
