// A model of 100,000 lit triangles redrawn through plexo's model drawing
// (DrawWorkWindow: materials bound on change, each polygon emitted through
// the graphics library layer) beside plain OpenGL immediate mode drawing the
// same triangles with the same normals into the same window; and a click
// pick on the model (a select pass of the drawing, projecting and testing
// every polygon), for which there is no peer: its goal is under 50 ms.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "WavedGrid.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "irisgl/gl.h"
#include "shell/Defaults.h"
#include "shell/WindowManager.h"
#include "store/Accessors.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tools/CleanUp.h"
#include "tools/Picking.h"
#include "views/Board.h"
#include "views/DisplaySettings.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"

namespace {

const int Triangles = 100000;
const int Size = 512;

Window *window = nullptr;
View *view = nullptr;

void DrawModel() { DrawWorkWindow(view); }

// A gently waved grid of triangles in the z = 0 plane, seen from the top.
void SetUp() {
  if (window) return;
  WindowInit = InitGraphics;
  prefsize(Size, Size);
  window = OpenWindow("plexo draw", WindowDoubleBuffer, 0, nullptr, DrawModel, nullptr, nullptr, 0,
                      nullptr);
  SussGraphicsStuff();
  InitialiseStorage();
  ObjectIsolated = 1;
  SolidView = 1;
  Backface = 0;
  GridVisible = 0;  // the model alone, as the peer draws it
  WindowLabels = 0;
  FirstLod();
  CurrentLighting = Lit;
  benchmodel::AddWavedGrid(Triangles);
  *ConnectionsOK() = 0;
  *NormalsOK() = 0;
  MaterialsNeedDefining = 1;
  CleanUpObject();
  view = ObjectView(0);
  SetDefaultObjectView(view, 0);
  view->newProjection = 1;
  SetWindow(window);
  DrawWorkWindow(view);
}

int CountPolygons() {
  int n = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) ++n;
  return n;
}

// Polygons each side drew in its last frame.
long ourPolygons = 0, peerPolygons = 0;

void BM_PlexoRedraw(benchmark::State &state) {
  SetUp();
  SetWindow(window);
  DrawWorkWindow(view);  // warm-up
  swapbuffers();
  glFinish();
  for (auto _ : state) {
    SetWindow(window);
    DrawWorkWindow(view);
    swapbuffers();
    glFinish();
  }
  ourPolygons = CountPolygons();
  state.SetItemsProcessed(state.iterations() * CountPolygons());
}

// The same triangles, normals and material in plain OpenGL, after the same
// view set-up.
void DrawPlainFrame(const std::vector<Polygon *> &polygons) {
  SetWindow(window);
  SetUpView(view, 0);
  SetLighting();
  cls(DefaultWindowBackground);
  glEnable(GL_DEPTH_TEST);
  BindMaterial((*FirstPolygon())->NormalMaterial);
  peerPolygons = 0;
  for (Polygon *p : polygons) {
    glBegin(GL_POLYGON);
    glNormal3fv(p->Normal);
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) glVertex3dv(b->Vertex->Coordinate);
    glEnd();
    ++peerPolygons;
  }
  glDisable(GL_DEPTH_TEST);
  swapbuffers();
  glFinish();
}

void BM_PlainOpenGL(benchmark::State &state) {
  SetUp();
  std::vector<Polygon *> polygons;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) polygons.push_back(p);
  DrawPlainFrame(polygons);  // warm-up
  for (auto _ : state) DrawPlainFrame(polygons);
  state.SetItemsProcessed(state.iterations() * int64_t(polygons.size()));
}

void BM_PlexoClickPick(benchmark::State &state) {
  SetUp();
  SetWindow(window);
  // Off the diagonals of the grid's cells: a pointer on an edge hits nothing.
  MouseX = Size / 2 + 3;
  MouseY = Size / 2 + 5;
  Polygon *hit = nullptr;
  for (auto _ : state) {
    SetWindow(window);
    hit = SelectSinglePolygon(view);
    benchmark::DoNotOptimize(hit);
  }
  if (!hit) state.SkipWithError("the pick found no polygon");
  state.SetItemsProcessed(state.iterations() * CountPolygons());
}

}  // namespace

// The same number of frames on each side, after one untimed frame.
BENCHMARK(BM_PlexoRedraw)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_PlainOpenGL)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_PlexoClickPick)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv) {
  tvbench::ensureDisplay();
  tvbench::describePeer("plain OpenGL immediate mode drawing the same triangles with the same normals, material "
                        "and view into the same window; the click pick has no peer");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tvbench::checkCounts("polygons per frame", ourPolygons, peerPolygons);
  benchmark::Shutdown();
  tvbench::stopDisplay();
  return tvbench::comparisonStatus();
}
