// The scene tree at 10,000, 20,000 and 40,000 placements of one box (six
// quads) in 100 groups. Timed in-process, five runs after a warm-up, the
// median printed: deleting the object (every placement pruned in one walk),
// the scene radius after every placement moved, and the scene builder's
// layout, each with its growth from one size to the next (no peer: the goal
// is linear, at most 2.2x for twice the placements); the scene builder's
// redraw (goal under 16 ms); and a scene-mode redraw of the views at the
// three sizes taking turns with plain OpenGL drawing the same quads with the
// same normals and placements into the same window, an array draw of the
// box (made once) for each placement's matrix (goal within 1.3x). Both
// sides' frames are counted by OpenGL itself (the primitives it drew, less
// those of a frame of an empty scene), so a view that leaves placements out
// shows as a mismatch. It draws on the display DISPLAY names.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "irisgl/gl.h"
#include "objects/ObjectOperations.h"
#include "objects/SceneBuilder.h"
#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/MaterialServices.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "tvbench/Turns.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"

namespace {

const int Groups = 100;
const int Runs = 5;
const int Sizes[3] = {10000, 20000, 40000};

Window *sceneWindow = nullptr;
Object *box = nullptr;

double Milliseconds(const std::function<void()> &setUp, const std::function<void()> &work) {
  std::vector<double> times;
  for (int run = 0; run <= Runs; ++run) {
    setUp();
    auto start = std::chrono::steady_clock::now();
    work();
    auto end = std::chrono::steady_clock::now();
    if (run > 0) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void BuildBox() {
  box = AddObject("Box", 1, 0);
  FirstLod();
  CurrentLighting = Lit;
  double c[8][3];
  for (int i = 0; i < 8; ++i)
    for (int a = 0; a < 3; ++a) c[i][a] = (i >> a) & 1 ? 0.4 : -0.4;
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  Vertex *v[8];
  for (int i = 0; i < 8; ++i) v[i] = AddVertex(c[i][0], c[i][1], c[i][2]);
  for (const auto &f : faces) {
    PolygonBead *beads = nullptr;
    for (int k : f) AddPolygonBead(&beads, v[k]);
    AddPolygon(beads, nullptr);
  }
  *ConnectionsOK() = 0;
  *NormalsOK() = 0;
  CleanUpObject();
}

// The placements on a square grid, in groups of equal size under the root,
// made group by group as a model file's reader makes them.
void BuildScene(int placements) {
  ResetStorage();
  BuildBox();
  int side = 1;
  while (side * side < placements) ++side;
  std::vector<Branch *> groups;
  for (int g = 0; g < Groups; ++g) {
    Branch *group = AddBranch(*Scene(), 0);
    group->Name = CopyOfString("Group");
    groups.push_back(group);
  }
  for (int i = 0; i < placements; ++i) {
    Branch *b = AddBranch(groups[i * Groups / placements], 0);
    b->Name = CopyOfString("Object");
    b->Obj = box;
    CopyMatrix(b->Trans, TranslationMatrix(i % side - side / 2, i / side - side / 2, 0));
  }
  SceneChangedSize = 1;
}

void MoveAll(Branch *branch) {
  if (branch->Obj) branch->Trans[14] += 1;
}

void PrintGrowth(const char *what, const std::function<double(int)> &time) {
  double previous = 0;
  for (int n : Sizes) {
    double ms = time(n);
    if (previous > 0) {
      printf("%-34s %6d placements %9.3f ms  (%.2fx the half size)\n", what, n, ms, ms / previous);
    } else {
      printf("%-34s %6d placements %9.3f ms\n", what, n, ms);
    }
    previous = ms;
  }
}

void OpenViews() {
  WindowInit = InitGraphics;
  prefsize(512, 512);
  sceneWindow = OpenWindow("plexo scene", WindowDoubleBuffer, 0, nullptr, nullptr, nullptr, nullptr, 0,
                      nullptr);
  SussGraphicsStuff();
}

// The primitives (triangles, lines and points) that OpenGL drew during
// `frame`, as its pipeline counts them: what a view left out is not counted.
long PrimitivesDrawn(const std::function<void()> &frame) {
  GLuint query = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_PRIMITIVES_GENERATED, query);
  frame();
  glEndQuery(GL_PRIMITIVES_GENERATED);
  GLuint count = 0;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
  glDeleteQueries(1, &query);
  return long(count);
}

void SceneRedraw(View *view) {
  SetWindow(sceneWindow);
  DrawWorkWindow(view);
  swapbuffers();
  glFinish();
}

// The box's quads as triangles with a normal at every corner, made once:
// the peer's vertex and normal arrays.
struct BoxArrays {
  std::vector<GLfloat> points, normals;
  int quads = 0;
};

BoxArrays MakeBoxArrays() {
  BoxArrays arrays;
  for (Polygon *p = box->FirstPolygon; p; p = p->Next) {
    std::vector<const double *> corners;
    for (PolygonBead *bead = p->FirstBead; bead; bead = bead->Next) corners.push_back(bead->Vertex->Coordinate);
    for (size_t k = 1; k + 1 < corners.size(); ++k)
      for (const double *c : {corners[0], corners[k], corners[k + 1]})
        for (int i = 0; i < 3; ++i) arrays.points.push_back(GLfloat(c[i])), arrays.normals.push_back(p->Normal[i]);
    ++arrays.quads;
  }
  return arrays;
}

// The peer: each placement's matrix, then one array draw of the box.
void PlainRedraw(View *view, const std::vector<Branch *> &placed, const BoxArrays &arrays) {
  SetWindow(sceneWindow);
  SetUpView(view, 0);
  SetLighting();
  cls(DefaultWindowBackground);
  glEnable(GL_DEPTH_TEST);
  BindMaterial(box->FirstPolygon->NormalMaterial);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, arrays.points.data());
  glNormalPointer(GL_FLOAT, 0, arrays.normals.data());
  const GLsizei corners = GLsizei(arrays.points.size() / 3);
  for (Branch *b : placed) {
    glPushMatrix();
    glMultMatrixd(b->Trans);
    glDrawArrays(GL_TRIANGLES, 0, corners);
    glPopMatrix();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_DEPTH_TEST);
  swapbuffers();
  glFinish();
}

}  // namespace

int main() {
  if (!tvbench::requireDisplay()) return 1;
  InitialiseStorage();
  tvbench::describePeer(
      "the scene-mode redraw: plain OpenGL drawing the same quads and normals as one array draw of the box made once "
      "for each placement's matrix, into the same sceneWindow, frames taking turns; the other figures have no peer "
      "(their goal is linear growth)");
  OpenViews();
  PrintGrowth("delete the placed object", [](int n) {
    return Milliseconds([n] { BuildScene(n); }, [] { DeleteCurrentObject(); });
  });
  PrintGrowth("scene radius after a move", [](int n) {
    BuildScene(n);
    SceneRadius();
    return Milliseconds([] { ScanScene(*Scene(), MoveAll); SceneChangedSize = 1; },
                        [] { SceneRadius(); });
  });
  PrintGrowth("scene builder layout", [](int n) {
    BuildScene(n);
    SetWindow(sceneWindow);
    int w, h, widest;
    return Milliseconds([] {}, [&] { LayoutScene(&w, &h, &widest); });
  });

  BuildScene(Sizes[0]);
  ObjectIsolated = 0;
  OpenSceneBuilder();
  double builder = Milliseconds([] {}, [] {
    RedrawWindow(SceneBuilder);
    glFinish();
  });
  printf("%-34s %6d placements %9.3f ms  (goal under 16 ms)\n", "scene builder redraw", Sizes[0], builder);

  SolidView = 1;
  Backface = 0;
  MaterialsNeedDefining = 1;
  View *view = &SceneView[0];
  SetDefaultSceneView(view, 61);
  // What each side draws besides the placements (the grid, axes and labels;
  // the peer's clear): a frame of an empty scene.
  BuildScene(0);
  ObjectIsolated = 0;
  view->newProjection = 1;
  SceneRedraw(view);
  long ourEmpty = PrimitivesDrawn([view] { SceneRedraw(view); });
  long peerEmpty = PrimitivesDrawn([view] { PlainRedraw(view, {}, MakeBoxArrays()); });
  tvbench::TurnsResult before;
  for (int n : Sizes) {
    BuildScene(n);
    ObjectIsolated = 0;  // the storage's reset isolates the object again
    view->newProjection = 1;
    SceneRedraw(view);
    std::vector<Branch *> placed;
    std::vector<Branch *> stack = {*Scene()};
    while (!stack.empty()) {
      Branch *b = stack.back();
      stack.pop_back();
      if (b->Obj) placed.push_back(b);
      for (Branch *c = b->Across; c; c = c->Down) stack.push_back(c);
    }
    BoxArrays arrays = MakeBoxArrays();
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now =
        tvbench::takeTurns([view] { return tvbench::millisecondsOf([view] { SceneRedraw(view); }); },
                           [&] { return tvbench::millisecondsOf([&] { PlainRedraw(view, placed, arrays); }); }, Runs);
    tvbench::printTurnsLine("scene redraw, " + std::to_string(n) + " placements", now, n == Sizes[0] ? nullptr : &before,
                            "ms");
    printf("  (goal within 1.3x; load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    before = now;
    // What each side drew, as OpenGL counts it.
    long ours = PrimitivesDrawn([view] { SceneRedraw(view); });
    long peer = PrimitivesDrawn([&] { PlainRedraw(view, placed, arrays); });
    printf("  primitives drawn: ours %ld (%ld in an empty scene), peer %ld (%ld); the placements' triangles %ld\n",
           ours, ourEmpty, peer, peerEmpty, long(placed.size()) * 2 * arrays.quads);
    tvbench::checkCounts("primitives drawn for the placements", ours - ourEmpty, peer - peerEmpty);
  }
  return tvbench::comparisonStatus();
}
