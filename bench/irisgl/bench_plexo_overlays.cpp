// plexo's model drawing of 100,000 lit triangles with its overlays, beside
// plain OpenGL doing the same work in the same window:
// - with a marker on each of the model's 50,625 vertices (each vertex taken
//   to eye space by one matrix product, then a black square and a white
//   outline drawn with the identity as model matrix);
// - through a work area cut out by six clip planes (the view scaled and
//   moved to the area, the planes defined and switched on round the model).
// The software path of the work area (every polygon clipped by the program,
// for boards without clip planes) has no peer: its goal is within 3 times
// the clip-plane figure. A drag step of the work-area window on 10,000
// triangles (the pan and one redraw of the main view) has no peer either:
// its goal is under 16 ms.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "WavedGrid.h"
#include "tvbench/Benchmarks.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "irisgl/gl.h"
#include "shell/Defaults.h"
#include "shell/StartUp.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"
#include "views/WorkArea.h"

namespace {

const int Size = 512;

Window *window = nullptr;
View *view = nullptr;
int modelTriangles = 0;
Window gizmoRecord{}, pictureRecord{};  // the work area's window, as far as drawing asks

void DrawModel() { DrawWorkWindow(view); }

// A gently waved grid of triangles in the z = 0 plane, seen from the top.
void MakeModel(int triangles) {
  if (modelTriangles == triangles) return;
  if (!window) {
    WindowInit = InitGraphics;
    prefsize(Size, Size);
    window = OpenWindow("plexo overlays", WindowDoubleBuffer, 0, nullptr, DrawModel, nullptr,
                        nullptr, 0, nullptr);
    SussGraphicsStuff();
  }
  InitialiseStorage();
  ObjectIsolated = 1;
  SolidView = 1;
  Backface = 0;
  GridVisible = 0;
  WindowLabels = 0;
  FirstLod();
  CurrentLighting = Lit;
  benchmodel::AddWavedGrid(triangles);
  *ConnectionsOK() = 0;
  *NormalsOK() = 0;
  MaterialsNeedDefining = 1;
  CleanUpObject();
  view = ObjectView(0);
  SetDefaultObjectView(view, 0);
  view->newProjection = 1;
  SetWindow(window);
  DrawWorkWindow(view);
  modelTriangles = triangles;
}

// A work area of a quarter of the model's width round (0.3, 0.2).
void OpenWorkArea(int clipPlanes) {
  WorkAreaApplies(&gizmoRecord, &pictureRecord);
  WorkAreaBlock *area = CurrentWorkArea();
  area->areaCentre[0] = 0.3, area->areaCentre[1] = 0.2, area->areaCentre[2] = 0;
  area->halfSize = 0.25;
  area->areaMagnification = *ObjectRadius() / 0.25;
  SetWorkAreaBounds(area);
  ClipPlanesAvailable = clipPlanes;
}

void CloseWorkArea() { WorkAreaApplies(nullptr, nullptr); }

std::vector<Polygon *> Polygons() {
  std::vector<Polygon *> list;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) list.push_back(p);
  return list;
}

void Frame() {
  SetWindow(window);
  DrawWorkWindow(view);
  swapbuffers();
  glFinish();
}

template <class Draw>
void Timed(benchmark::State &state, Draw draw) {
  draw();  // warm-up
  for (auto _ : state) draw();
  state.SetItemsProcessed(state.iterations() * modelTriangles);
}

// The peers' common start: the same view, lighting, clear and material.
void PlainStart() {
  SetWindow(window);
  SetUpView(view, 0);
  SetLighting();
  cls(DefaultWindowBackground);
  glEnable(GL_DEPTH_TEST);
  BindMaterial((*FirstPolygon())->NormalMaterial);
}

void PlainTriangles(const std::vector<Polygon *> &polygons) {
  for (Polygon *p : polygons) {
    glBegin(GL_POLYGON);
    glNormal3fv(p->Normal);
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) glVertex3dv(b->Vertex->Coordinate);
    glEnd();
  }
}

void PlainEnd() {
  glDisable(GL_DEPTH_TEST);
  swapbuffers();
  glFinish();
}

long ourMarkers = 0, peerMarkers = 0;

void BM_PlexoVertexMarkers(benchmark::State &state) {
  MakeModel(100000);
  ShowVertices = 1;
  Timed(state, Frame);
  ShowVertices = 0;
  ourMarkers = 0;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) ++ourMarkers;
}

// The peer's frame: the triangles, then a marker on every vertex.
void PlainMarkersFrame(const std::vector<Polygon *> &polygons) {
  PlainStart();
  PlainTriangles(polygons);
  glDisable(GL_LIGHTING);
  glPushMatrix();
  glLoadIdentity();
  float M[16];
  CopyMatrixf(M, CurrentViewTransform);
  float h = float(1.5 / (CurrentProjection[0] * (Size / 2)));
  peerMarkers = 0;
  for (Vertex *v = *FirstVertex(); v; v = v->Next, ++peerMarkers) {
    float p[3] = {float(v->Coordinate[0]), float(v->Coordinate[1]), float(v->Coordinate[2])}, q[3];
    Transform3df(p, M, q);
    q[2] += 0.01f * view->viewRadius;
    auto square = [&](GLenum kind) {
      glBegin(kind);
      glVertex3f(q[0] - h, q[1] + h, q[2]);
      glVertex3f(q[0] - h, q[1] - h, q[2]);
      glVertex3f(q[0] + h, q[1] - h, q[2]);
      glVertex3f(q[0] + h, q[1] + h, q[2]);
      glEnd();
    };
    glColor3ub(0, 0, 0);
    glDepthMask(GL_FALSE);
    square(GL_POLYGON);
    glDepthMask(GL_TRUE);
    glColor3ub(255, 255, 255);
    square(GL_LINE_LOOP);
  }
  glPopMatrix();
  PlainEnd();
}

void BM_PlainVertexMarkers(benchmark::State &state) {
  MakeModel(100000);
  std::vector<Polygon *> polygons = Polygons();
  Timed(state, [&] { PlainMarkersFrame(polygons); });
}

template <class Draw>
double Seconds(Draw draw) {
  auto start = std::chrono::steady_clock::now();
  draw();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The two marker frames taking turns, one of each per round, so that the
// shared machine's load falls on both alike: the medians and their ratio.
void BM_VertexMarkersTakingTurns(benchmark::State &state) {
  MakeModel(100000);
  std::vector<Polygon *> polygons = Polygons();
  auto ours = [] {
    ShowVertices = 1;
    Frame();
    ShowVertices = 0;
  };
  auto peer = [&] { PlainMarkersFrame(polygons); };
  ours();
  peer();
  std::vector<double> mine, theirs;
  for (auto _ : state) {
    mine.push_back(Seconds(ours));
    theirs.push_back(Seconds(peer));
  }
  state.counters["plexo_ms"] = Median(mine) * 1e3;
  state.counters["plain_ms"] = Median(theirs) * 1e3;
  state.counters["ratio"] = Median(mine) / Median(theirs);
}

void BM_PlexoWorkAreaClipPlanes(benchmark::State &state) {
  MakeModel(100000);
  OpenWorkArea(1);
  Timed(state, Frame);
  CloseWorkArea();
}

void BM_PlainWorkAreaClipPlanes(benchmark::State &state) {
  MakeModel(100000);
  std::vector<Polygon *> polygons = Polygons();
  OpenWorkArea(0);  // the area's transform only: the peer defines its own planes
  const WorkAreaBlock *area = CurrentWorkArea();
  double d = area->areaMagnification * area->halfSize, s = area->areaMagnification;
  const double planes[6][4] = {{1, 0, 0, d}, {-1, 0, 0, d}, {0, -1, 0, d},
                               {0, 1, 0, d}, {0, 0, -1, d}, {0, 0, 1, d}};
  auto frame = [&] {
    SetWindow(window);
    WorkAreaApplies(nullptr, nullptr);
    SetUpView(view, 0);  // the view without the area, where the planes are fixed
    SetLighting();
    cls(DefaultWindowBackground);
    for (int i = 0; i < 6; ++i) glClipPlane(GL_CLIP_PLANE0 + i, planes[i]);
    glScaled(s, s, s);
    glTranslated(-area->areaCentre[0], -area->areaCentre[1], -area->areaCentre[2]);
    for (int i = 0; i < 6; ++i) glEnable(GL_CLIP_PLANE0 + i);
    glEnable(GL_DEPTH_TEST);
    BindMaterial((*FirstPolygon())->NormalMaterial);
    PlainTriangles(polygons);
    for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
    PlainEnd();
    WorkAreaApplies(&gizmoRecord, &pictureRecord);
  };
  Timed(state, frame);
  CloseWorkArea();
}

void BM_PlexoWorkAreaSoftware(benchmark::State &state) {
  MakeModel(100000);
  OpenWorkArea(0);
  Timed(state, Frame);
  CloseWorkArea();
}

void BM_PlexoWorkAreaDragStep(benchmark::State &state) {
  MakeModel(10000);
  OpenWorkArea(1);
  SetWindow(window);
  WorkAreaViewChanged(0);
  MouseX = 100, MouseY = 100;
  WorkAreaDragStart();
  int step = 0;
  auto drag = [&] {
    MouseX = 100 + (++step % 40);  // a new pointer position every step
    WorkAreaDrag(nullptr);
    Frame();
  };
  Timed(state, drag);
  CloseWorkArea();
}

}  // namespace

// The same number of frames on each side, after one untimed frame.
BENCHMARK(BM_PlexoVertexMarkers)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_PlainVertexMarkers)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_VertexMarkersTakingTurns)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();
BENCHMARK(BM_PlexoWorkAreaClipPlanes)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_PlainWorkAreaClipPlanes)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_PlexoWorkAreaSoftware)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_PlexoWorkAreaDragStep)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

int main(int argc, char **argv) {
  ConnectSubsystems();
  if (!tvbench::requireDisplay()) return 1;
  tvbench::describePeer(
      "plain OpenGL immediate mode drawing the same triangles, normals, material and view into the "
      "same window, with the same vertex markers or the same six clip planes; the software work "
      "area and the drag step have no peer");
  tvbench::runBenchmarks(&argc, argv);
  tvbench::checkCounts("vertex markers per frame", ourMarkers, peerMarkers);
  return tvbench::comparisonStatus();
}
