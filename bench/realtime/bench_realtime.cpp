// A frame of the real-time library drawn through the 3D-call layer into a
// GLX window, beside the peer: the same triangles with plain OpenGL as one
// glDrawArrays of positions, normals and colours made once (glXSwapBuffers),
// same light, same window size. The scene is strips of 250 triangles (half
// with their own corners, half paired into quads): 10, 20 and 40 of them,
// 2,500, 5,000 and 10,000 triangles, the last the library's table limit
// (25,000 vertices, 10,000 polygons); each size in a process of its own.
// Each frame ends with glFinish; both sides draw one frame to warm up and
// then take turns, one frame each a round. A second figure is the library's
// own work per frame at 10,000 triangles (frame hooks, draw walk, render
// lists, drawers) against the 20 ms of a 50 Hz frame, with nothing drawn.
// It draws on the display DISPLAY names.
#include <benchmark/benchmark.h>

#include "tvbench/Benchmarks.h"
#include "tvbench/Command.h"
#include "tvbench/Display.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <Xm/DrawingA.h>
#include <Xm/Xm.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "quillet/quillet.h"
#include "win32/tvwin.h"

namespace {

const int Size = 512;
const int Frames = 30;
int Geometries = 40;  // 10,000 triangles in all
const int TrianglesPerGeometry = 250;


// The scene: each geometry a strip of triangles in a band of the picture.
struct Corner {
  float position[3];
};
struct Triangle {
  Corner corners[3];
};
std::vector<std::vector<Triangle>> sceneTriangles() {
  std::vector<std::vector<Triangle>> all(Geometries);
  for (int g = 0; g < Geometries; ++g) {
    float y0 = -4 + 8.0f * g / Geometries, h = 8.0f / Geometries;
    for (int t = 0; t < TrianglesPerGeometry; ++t) {
      float x0 = -4 + 8.0f * (t / 2) / (TrianglesPerGeometry / 2), w = 8.0f / (TrianglesPerGeometry / 2);
      float z = 0.3f * std::sin(x0) * std::cos(y0);
      Triangle tri;
      if (t % 2 == 0) tri = {{{{x0, y0, z}}, {{x0 + w, y0, z}}, {{x0 + w, y0 + h, z}}}};
      else tri = {{{{x0, y0, z}}, {{x0 + w, y0 + h, z}}, {{x0, y0 + h, z}}}};
      all[g].push_back(tri);
    }
  }
  return all;
}

// ---- The library --------------------------------------------------------------
XtAppContext app = nullptr;
Widget area = nullptr;
channelClass* channel = nullptr;
int libraryTriangles = 0;

void BuildLibraryScene() {
  std::vector<std::vector<Triangle>> scene = sceneTriangles();
  for (int g = 0; g < Geometries; ++g) {
    auto* geometry = new geometryClass;
    bool quads = g % 2 == 1;  // half the geometries pair their triangles into quads
    vertexClass* shared[2] = {nullptr, nullptr};
    for (int t = 0; t < TrianglesPerGeometry; ++t) {
      const Triangle& tri = scene[g][t];
      auto* polygon = new polygonClass;
      for (int k = 0; k < 3; ++k) {
        const float* p = tri.corners[k].position;
        vertexClass* v = nullptr;
        if (quads && t % 2 == 1 && k < 2) v = shared[k];  // corners 0 and 2 of the pair's first
        if (!v) v = new vertexClass(p[0], p[1], p[2]);
        polygon->addVertex(v);
      }
      if (quads && t % 2 == 0) {
        shared[0] = polygon->vertices[0];
        shared[1] = polygon->vertices[2];
      }
      geometry->addPolygon(polygon, 1);
      ++libraryTriangles;
    }
    geometry->finish();
    geometry->setColor(0.8f, 0.6f, 0.3f, 1);
    geometry->addToUniverse(quilletInstance->getCurrentUniverse());
  }
}

void SetUpLibrary() {
  int argc = 1;
  char name[] = "bench_realtime";
  char* argv[] = {name, nullptr};
  Widget top = XtVaOpenApplication(&app, "Bench", nullptr, 0, &argc, argv, nullptr, applicationShellWidgetClass,
                                   nullptr);
  area = XtVaCreateManagedWidget("view", xmDrawingAreaWidgetClass, top, XmNwidth, Size, XmNheight, Size, nullptr);
  XtRealizeWidget(top);
  tvwin::setAppContext(app, top);
  quilletInstance = new quilletClass;
  new universeClass(1);
  channel = new channelClass(tvwin::windowOf(area), 1);
  BuildLibraryScene();
  channel->setPosition(0, 0, 6);
  quilletInstance->frameStep();
  channel->update();
}

double LibraryFrame() {
  return tvbench::millisecondsOf([] {
    quilletInstance->frameStep();
    glFinish();
  });
}

// The library's own work: the same frame step on a window without display.
void BM_LibraryPassAt50Hz(benchmark::State& state) {
  if (!channel) SetUpLibrary();
  // Draw through a rendering context without a window: only the library runs.
  R3dHandle rc = R3dCreateRC(nullptr, 1);
  G3dHandle gc = G3dCreateGC(rc);
  G3dHandle savedGC = quilletInstance->currentGC;
  R3dHandle savedRC = quilletInstance->currentRC;
  quilletInstance->currentGC = gc;
  quilletInstance->currentRC = rc;
  universeClass* universe = quilletInstance->getCurrentUniverse();
  for (auto _ : state) {
    for (auto* n = universe->getGeometries().head(); n; n = n->next)
      static_cast<geometryClass*>(n->item)->draw(gc, channel->getDrawMode());
  }
  quilletInstance->currentGC = savedGC;
  quilletInstance->currentRC = savedRC;
  G3dDeleteGC(gc);
  R3dDeleteRC(rc);
  // Time per frame over the 20 ms a frame has at 50 Hz.
  state.counters["share_of_20ms"] = benchmark::Counter(double(state.iterations()) * 0.020,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- Plain OpenGL --------------------------------------------------------------
Display* peerDisplay = nullptr;
::Window peerWindow = 0;
GLXContext peerContext = nullptr;
std::vector<std::vector<Triangle>> peerScene;
std::vector<std::vector<float>> peerNormals;
int peerTriangles = 0;

void SetUpPeer() {
  peerDisplay = XOpenDisplay(nullptr);
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1,
                      GLX_DEPTH_SIZE, 16, None};
  XVisualInfo* visual = glXChooseVisual(peerDisplay, DefaultScreen(peerDisplay), attributes);
  XSetWindowAttributes wa{};
  wa.colormap = XCreateColormap(peerDisplay, DefaultRootWindow(peerDisplay), visual->visual, AllocNone);
  peerWindow = XCreateWindow(peerDisplay, DefaultRootWindow(peerDisplay), 600, 0, Size, Size, 0, visual->depth,
                             InputOutput, visual->visual, CWColormap, &wa);
  XMapWindow(peerDisplay, peerWindow);
  XSync(peerDisplay, False);
  peerContext = glXCreateContext(peerDisplay, visual, nullptr, True);
  glXMakeCurrent(peerDisplay, peerWindow, peerContext);
  glViewport(0, 0, Size, Size);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 5000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -6);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  float ambient[] = {0.1f, 0.1f, 0.1f, 1}, diffuse[] = {0.9f, 0.9f, 0.9f, 1}, direction[] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  peerScene = sceneTriangles();
  for (const auto& geometry : peerScene) {
    peerTriangles += int(geometry.size());
    for (const Triangle& t : geometry) {
      const float* a = t.corners[0].position;
      const float* b = t.corners[1].position;
      const float* c = t.corners[2].position;
      float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      peerNormals.push_back({u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]});
    }
  }
}

// The peer's frame: the same triangles as one array draw of positions,
// normals and colours made once.
std::vector<float> peerPositions, peerNormalArray, peerColours;

double PlainFrame() {
  if (peerPositions.empty()) {
    size_t i = 0;
    for (const auto& geometry : peerScene)
      for (const Triangle& t : geometry) {
        for (const Corner& c : t.corners) {
          peerPositions.insert(peerPositions.end(), c.position, c.position + 3);
          peerNormalArray.insert(peerNormalArray.end(), peerNormals[i].begin(), peerNormals[i].end());
          peerColours.insert(peerColours.end(), {0.8f, 0.6f, 0.3f, 1});
        }
        ++i;
      }
  }
  return tvbench::millisecondsOf([] {
    glXMakeCurrent(peerDisplay, peerWindow, peerContext);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, peerPositions.data());
    glNormalPointer(GL_FLOAT, 0, peerNormalArray.data());
    glColorPointer(4, GL_FLOAT, 0, peerColours.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(peerPositions.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glXSwapBuffers(peerDisplay, peerWindow);
    glFinish();
  });
}

}  // namespace

BENCHMARK(BM_LibraryPassAt50Hz)->Unit(benchmark::kMillisecond)->Iterations(Frames)->UseRealTime();

// One size in this process: its frames taking turns, printed as
// "TRIANGLES OURS PEER PEER_TRIANGLES".
int MeasureSize(int triangles) {
  Geometries = triangles / TrianglesPerGeometry;
  SetUpLibrary();
  SetUpPeer();
  tvbench::TurnsResult frames = tvbench::takeTurns(LibraryFrame, PlainFrame, Frames);
  printf("%d %.4f %.4f %d\n", libraryTriangles, frames.ours, frames.peer, peerTriangles);
  return 0;
}

// Runs this program again for one size; false when it failed.
bool SizeInChild(int triangles, tvbench::TurnsResult* frames, int* ours, int* peer) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  self[n] = 0;
  std::string out = tvbench::scratchFolder("bench_realtime") + "/size.txt";
  if (!tvbench::run({self, "--triangles", std::to_string(triangles)}, out)) return false;
  // The library's own messages come first; the figures are the last line.
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return std::sscanf(last.c_str(), "%d %lf %lf %d", ours, &frames->ours, &frames->peer, peer) == 4;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--triangles") == 0) return MeasureSize(std::atoi(argv[2]));
  if (!tvbench::requireDisplay()) return 1;
  printf("peer: the same triangles with plain OpenGL into a GLX window of the same size, one glDrawArrays of "
         "positions, normals and colours made once; frames taking turns, a warm-up of each, %d rounds, medians; "
         "2,500, 5,000 and 10,000 triangles (the library's table limit), each in a process of its own\n",
         Frames);
  bool countsEqual = true;
  tvbench::TurnsResult previous;
  for (int triangles : {2500, 5000, 10000}) {
    tvbench::TurnsResult frames;
    int ours = 0, peer = 0;
    double startLoad = tvbench::loadAverageNow();
    if (!SizeInChild(triangles, &frames, &ours, &peer)) {
      printf("%d triangles: the measurement failed\n", triangles);
      countsEqual = false;
      continue;
    }
    tvbench::printTurnsLine(std::to_string(ours) + " triangles", frames, triangles == 2500 ? nullptr : &previous,
                            "ms");
    printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    if (ours != peer) {
      fprintf(stderr, "triangle counts differ: library %d, peer %d\n", ours, peer);
      countsEqual = false;
    }
    previous = frames;
  }
  SetUpLibrary();
  int status = tvbench::runBenchmarks(&argc, argv);
  return countsEqual ? status : 1;
}
