// plexo's redraw of a model through its model drawing (DrawWorkWindow:
// materials bound on change, each polygon emitted through the graphics
// library layer's immediate-mode calls) beside plain OpenGL drawing the same
// triangles with the same normals, material and view into the same window as
// one array draw (glDrawArrays of vertex and normal arrays made once, with
// the same alpha blending as plexo's solid drawing). The
// two take turns, frame by frame, at 100,000, 200,000, 400,000 and 1,000,000
// triangles, each size in a process of its own; then a click pick on the
// 100,000-triangle model (a select pass of the drawing, projecting and
// testing every polygon), for which there is no peer: its goal is under 50 ms.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "WavedGrid.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "tvbench/Turns.h"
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

const int Size = 512;

Window *window = nullptr;
View *view = nullptr;

void DrawModel() { DrawWorkWindow(view); }

// A gently waved grid of triangles in the z = 0 plane, seen from the top.
void SetUp(int triangles) {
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
}

int CountPolygons() {
  int n = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) ++n;
  return n;
}

double OurFrames(int frames) {
  return tvbench::millisecondsOf([frames] {
           for (int i = 0; i < frames; ++i) {
             SetWindow(window);
             DrawWorkWindow(view);
             swapbuffers();
             glFinish();
           }
         }) /
         frames;
}

// The model's triangles as arrays: three corners and their polygon's normal.
struct Arrays {
  std::vector<float> vertices, normals;
  GLsizei count = 0;
};

Arrays MakeArrays() {
  Arrays a;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      for (int i = 0; i < 3; ++i) {
        a.vertices.push_back(float(b->Vertex->Coordinate[i]));
        a.normals.push_back(p->Normal[i]);
      }
      ++a.count;
    }
  return a;
}

// The same view set-up, lighting and material, then one array draw.
double PeerFrames(const Arrays &a, int frames) {
  return tvbench::millisecondsOf([&a, frames] {
           for (int i = 0; i < frames; ++i) {
             SetWindow(window);
             SetUpView(view, 0);
             SetLighting();
             cls(DefaultWindowBackground);
             glEnable(GL_DEPTH_TEST);
             BindMaterial((*FirstPolygon())->NormalMaterial);
             Blending(1);  // plexo's solid drawing blends by alpha
             glEnableClientState(GL_VERTEX_ARRAY);
             glEnableClientState(GL_NORMAL_ARRAY);
             glVertexPointer(3, GL_FLOAT, 0, a.vertices.data());
             glNormalPointer(GL_FLOAT, 0, a.normals.data());
             glDrawArrays(GL_TRIANGLES, 0, a.count);
             glDisableClientState(GL_NORMAL_ARRAY);
             glDisableClientState(GL_VERTEX_ARRAY);
             Blending(0);
             glDisable(GL_DEPTH_TEST);
             swapbuffers();
             glFinish();
           }
         }) /
         frames;
}

// The two drawings must leave the same picture.
std::vector<unsigned char> Picture() {
  std::vector<unsigned char> pixels(Size * Size * 4);
  glReadBuffer(GL_FRONT);
  glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

int MeasureSize(int triangles) {
  SetUp(triangles);
  Arrays arrays = MakeArrays();
  int frames = triangles >= 1000000 ? 3 : 10;
  tvbench::TurnsResult r =
      tvbench::takeTurns([frames] { return OurFrames(frames); }, [&] { return PeerFrames(arrays, frames); });
  OurFrames(1);
  std::vector<unsigned char> ours = Picture();
  PeerFrames(arrays, 1);
  std::vector<unsigned char> peer = Picture();
  size_t differing = 0;
  for (size_t i = 0; i < ours.size(); i += 4)
    if (std::memcmp(&ours[i], &peer[i], 3)) ++differing;
  std::printf("%d %.3f %.3f %d %d %zu\n", triangles, r.ours, r.peer, CountPolygons(), int(arrays.count / 3),
              differing);
  std::fflush(stdout);
  return 0;
}

int MeasurePick() {
  SetUp(100000);
  // Off the diagonals of the grid's cells: a pointer on an edge hits nothing.
  MouseX = Size / 2 + 3;
  MouseY = Size / 2 + 5;
  std::vector<double> times;
  Polygon *hit = nullptr;
  for (int i = 0; i < 11; ++i)
    times.push_back(tvbench::millisecondsOf([&hit] {
      SetWindow(window);
      hit = SelectSinglePolygon(view);
    }));
  if (!hit) {
    std::printf("the pick found no polygon\n");
    return 1;
  }
  std::printf("click pick on 100,000 triangles: %.2f ms (median of 11; goal under 50 ms, no peer)\n",
              tvbench::median(times));
  return 0;
}

// Runs this program again for one measurement; its printed line.
std::string Child(const std::string &what) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  std::string command = std::string(self) + " " + what;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  return text;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--triangles") == 0) return MeasureSize(std::atoi(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "--pick") == 0) return MeasurePick();
  tvbench::ensureDisplay();
  tvbench::describePeer("plain OpenGL drawing the same triangles with the same normals, material and view into the "
                        "same window as one glDrawArrays of vertex and normal arrays made once; frames taking "
                        "turns, medians of five turns; the click pick has no peer");
  tvbench::TurnsResult previous;
  bool havePrevious = false;
  for (int triangles : {100000, 200000, 400000, 1000000}) {
    std::string line = Child("--triangles " + std::to_string(triangles));
    int size = 0, ours = 0, peer = 0;
    double ourMs = 0, peerMs = 0;
    size_t differing = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %d %d %zu", &size, &ourMs, &peerMs, &ours, &peer, &differing) != 6) {
      std::printf("%d triangles: the measurement failed: %s\n", triangles, line.c_str());
      continue;
    }
    tvbench::TurnsResult now{ourMs, peerMs};
    tvbench::printTurnsLine(std::to_string(triangles) + " triangles a frame", now,
                            havePrevious ? &previous : nullptr,
                            "ms");
    tvbench::checkCounts("triangles per frame", ours, peer);
    if (differing) std::printf("  pixels differing between the two pictures: %zu\n", differing);
    previous = now;
    havePrevious = true;
  }
  std::fputs(Child("--pick").c_str(), stdout);
  tvbench::stopDisplay();
  return tvbench::comparisonStatus();
}
