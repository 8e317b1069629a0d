// plexo's redraw of a model through its model drawing (DrawWorkWindow:
// materials bound on change, each polygon emitted through the graphics
// library layer's immediate-mode calls) beside plain OpenGL drawing the same
// triangles with the same normals, material and view into the same window as
// one array draw (glDrawArrays of vertex and normal arrays in a buffer object
// made once, with the same alpha blending as plexo's solid drawing). Both
// turn the view a degree a frame. plexo's frames are those of a view move,
// which draw the model's pass from the polygons the layer kept; the first
// frame of a move (which checks the kept pass against the records once) and
// a redraw outside a move (each checking it, keeping it after two frames of
// the same model) are measured too, against the same peer. The two take turns,
// frame by frame, at 100,000, 200,000, 400,000 and 1,000,000
// triangles, each size in a process of its own; then a click pick on the
// 100,000-triangle model (a select pass of the drawing, projecting and
// testing every polygon), for which there is no peer: its goal is under 50 ms.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "WavedGrid.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "tvbench/Turns.h"
#include "tv_process.h"
#include "irisgl/gl.h"
#include "shell/Defaults.h"
#include "shell/StartUp.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/MaterialServices.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "views/Picking.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/KeptDrawing.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"

namespace {

const int Size = 512;

Window *window = nullptr;
View *view = nullptr;

void DrawModel() { DrawWorkWindow(view); }

Texture *texture = nullptr;  // on every polygon of a textured model

// A checker of 64 x 64 texels on every polygon, mapped by its corners' x
// and y, as plexo's texture tools leave a model.
void TextureModel() {
  texture = NewTexture();
  texture->GLIndex = 7;
  texture->Width = texture->Height = 64;
  texture->Components = 4;
  std::vector<uint32_t> texels(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) texels[size_t(i)] = ((i / 8 + i / 512) % 2) ? 0xffffffff : 0xff3060c0;
  float props[] = {TX_MINFILTER, TX_POINT, TX_MAGFILTER, TX_POINT, TX_NULL};
  texdef2d(7, 4, 64, 64, texels.data(), 0, props);
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) {
    p->Texture = texture;
    p->TextureMaterial = p->NormalMaterial;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      b->TextureCoord[0] = float((b->Vertex->Coordinate[0] + 1) * 2);
      b->TextureCoord[1] = float((b->Vertex->Coordinate[1] + 1) * 2);
    }
  }
  TextureOn = 1;
}

// A gently waved grid of triangles in the z = 0 plane, seen from the top.
void SetUp(int triangles, bool textured) {
  ConnectSubsystems();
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
  if (textured) TextureModel();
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

// A view move turns the view a degree a frame.
void TurnView(double degrees = 1) {
  double turned[16];
  MultMatrix(view->viewMatrix, YawMatrix(degrees), turned);
  CopyMatrix(view->viewMatrix, turned);
}

// Frames of plexo's redraw, in a view move when one is open.
double OurFrames(int frames) {
  return tvbench::millisecondsOf([frames] {
           for (int i = 0; i < frames; ++i) {
             TurnView();
             SetWindow(window);
             DrawWorkWindow(view);
             swapbuffers();
             glFinish();
           }
         }) /
         frames;
}

// The first frame of a view move: after the redraws before it, the kept
// pass checked against the records and drawn.
double FirstFrameOfAMove() {
  ViewOnlyMove move;
  return OurFrames(1);
}

// The model's triangles as arrays: three corners and their polygon's normal,
// in a buffer object.
struct Arrays {
  std::vector<float> vertices, normals, coords;
  GLsizei count = 0;
  GLuint buffer = 0;
};

Arrays MakeArrays() {
  Arrays a;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      for (int i = 0; i < 3; ++i) {
        a.vertices.push_back(float(b->Vertex->Coordinate[i]));
        a.normals.push_back(p->Normal[i]);
      }
      if (texture) a.coords.insert(a.coords.end(), b->TextureCoord, b->TextureCoord + 2);
      ++a.count;
    }
  glGenBuffers(1, &a.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
  size_t bytes = a.vertices.size() * sizeof(float), coordBytes = a.coords.size() * sizeof(float);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(2 * bytes + coordBytes), nullptr, GL_STATIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), a.vertices.data());
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(bytes), GLsizeiptr(bytes), a.normals.data());
  if (coordBytes) glBufferSubData(GL_ARRAY_BUFFER, GLintptr(2 * bytes), GLsizeiptr(coordBytes), a.coords.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return a;
}

// The same view set-up, lighting and material, then one array draw.
double PeerFrames(const Arrays &a, int frames) {
  return tvbench::millisecondsOf([&a, frames] {
           for (int i = 0; i < frames; ++i) {
             TurnView();
             SetWindow(window);
             SetUpView(view, 0);
             SetLighting();
             cls(DefaultWindowBackground);
             glEnable(GL_DEPTH_TEST);
             BindMaterial((*FirstPolygon())->NormalMaterial);
             Blending(1);  // plexo's solid drawing blends by alpha
             if (texture) {
               TextureBlending(1);
               BindTexture(texture);
               glEnableClientState(GL_TEXTURE_COORD_ARRAY);
             }
             glEnableClientState(GL_VERTEX_ARRAY);
             glEnableClientState(GL_NORMAL_ARRAY);
             glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
             glVertexPointer(3, GL_FLOAT, 0, nullptr);
             glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void *>(a.vertices.size() * sizeof(float)));
             if (texture)
               glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void *>(2 * a.vertices.size() * sizeof(float)));
             glDrawArrays(GL_TRIANGLES, 0, a.count);
             glBindBuffer(GL_ARRAY_BUFFER, 0);
             glDisableClientState(GL_NORMAL_ARRAY);
             glDisableClientState(GL_VERTEX_ARRAY);
             if (texture) {
               glDisableClientState(GL_TEXTURE_COORD_ARRAY);
               BindTexture(nullptr);
               TextureBlending(0);
             }
             Blending(0);
             glDisable(GL_DEPTH_TEST);
             swapbuffers();
             glFinish();
           }
         }) /
         frames;
}

// The two drawings must leave the same picture: the front buffer after the
// frame's swap, read through the layer (whose frame buffer holds it).
std::vector<unsigned char> Picture() {
  std::vector<unsigned char> pixels(Size * Size * 4);
  SetWindow(window);
  readsource(SRC_FRONT);
  lrectread(0, 0, Size - 1, Size - 1, reinterpret_cast<uint32_t *>(pixels.data()));
  return pixels;
}

int MeasureSize(int triangles, bool textured) {
  SetUp(triangles, textured);
  Arrays arrays = MakeArrays();
  int frames = triangles >= 1000000 ? 3 : 10;
  auto peer = [&arrays, frames] { return PeerFrames(arrays, frames); };
  // Outside a move each frame checks the kept pass against the records.
  tvbench::TurnsResult outside = tvbench::takeTurns([frames] { return OurFrames(frames); }, peer);
  tvbench::TurnsResult first = tvbench::takeTurns(FirstFrameOfAMove, [&arrays] { return PeerFrames(arrays, 1); });
  tvbench::TurnsResult moving;
  std::vector<unsigned char> ours;
  double start[16];  // the view before the pictures' frame
  {
    ViewOnlyMove move;
    moving = tvbench::takeTurns([frames] { return OurFrames(frames); }, peer);
    CopyMatrix(start, view->viewMatrix);
    OurFrames(1);
    if (!KeptPasses()) std::printf("the view move kept no pass\n");
    ours = Picture();
  }
  // The same view drawn from the records, and by the peer.
  CopyMatrix(view->viewMatrix, start);
  OurFrames(1);
  std::vector<unsigned char> records = Picture();
  CopyMatrix(view->viewMatrix, start);
  PeerFrames(arrays, 1);
  std::vector<unsigned char> peerPicture = Picture();
  size_t differing = 0, unlikeRecords = 0;
  int most = 0;
  for (size_t i = 0; i < ours.size(); i += 4) {
    if (std::memcmp(&ours[i], &peerPicture[i], 3)) ++differing;
    if (std::memcmp(&ours[i], &records[i], 3)) ++unlikeRecords;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(ours[i + c]) - int(peerPicture[i + c])));
  }
  std::printf("%d %.3f %.3f %.3f %.3f %.3f %.3f %d %d %zu %d %zu\n", triangles, moving.ours, moving.peer, first.ours,
              first.peer, outside.ours, outside.peer, CountPolygons(), int(arrays.count / 3), differing, most,
              unlikeRecords);
  std::fflush(stdout);
  return 0;
}

int MeasurePick() {
  SetUp(100000, false);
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

// Runs this program again for one measurement; what it printed.
std::string Child(const char *what, const std::string &size = "") {
  const char *argv[] = {"/proc/self/exe", what, size.empty() ? nullptr : size.c_str(), nullptr};
  char *text = nullptr;
  size_t length = 0;
  tvproc::capture(argv, &text, &length);
  std::string printed = text ? std::string(text, length) : "";
  std::free(text);
  return printed;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--triangles") == 0) return MeasureSize(std::atoi(argv[2]), false);
  if (argc == 3 && std::strcmp(argv[1], "--textured") == 0) return MeasureSize(std::atoi(argv[2]), true);
  if (argc == 2 && std::strcmp(argv[1], "--pick") == 0) return MeasurePick();
  if (!tvbench::requireDisplay()) return 1;
  tvbench::describePeer("plain OpenGL drawing the same triangles with the same normals, material and view into the "
                        "same window as one glDrawArrays of vertex and normal arrays in a buffer object made once, "
                        "the view turning a degree a frame on both sides; frames taking turns, medians of five "
                        "turns; the click pick has no peer");
  for (const char *kind : {"--triangles", "--textured"}) {
  bool textured = std::strcmp(kind, "--textured") == 0;
  tvbench::TurnsResult previous;
  bool havePrevious = false;
  for (int triangles : {100000, 200000, 400000, 1000000}) {
    std::string line = Child(kind, std::to_string(triangles));
    int size = 0, ours = 0, peer = 0;
    double ms[6] = {};
    size_t differing = 0, unlikeRecords = 0;
    int most = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf %lf %d %d %zu %d %zu", &size, &ms[0], &ms[1], &ms[2],
                    &ms[3], &ms[4], &ms[5], &ours, &peer, &differing, &most, &unlikeRecords) != 12) {
      tvbench::measurementFailed(std::to_string(triangles) + " triangles", line.empty() ? "no figures" : line);
      continue;
    }
    tvbench::TurnsResult now{ms[0], ms[1]}, first{ms[2], ms[3]}, outside{ms[4], ms[5]};
    tvbench::printTurnsLine(std::to_string(triangles) + (textured ? " textured" : "") + " triangles a frame of a view move", now,
                            havePrevious ? &previous : nullptr, "ms");
    tvbench::printTurnsLine("  its first frame", first, nullptr, "ms");
    tvbench::printTurnsLine("  a redraw outside a move", outside, nullptr, "ms");
    tvbench::checkCounts("triangles per frame", ours, peer);
    if (differing)
      std::printf("  pixels differing between the two pictures: %zu (by at most %d in a channel)\n", differing,
                  most);
    if (unlikeRecords) std::printf("  the kept frame differs from the records' in %zu pixels\n", unlikeRecords);
    previous = now;
    havePrevious = true;
  }
  }
  std::string pick = Child("--pick");
  if (pick.find("click pick on") == std::string::npos)
    tvbench::measurementFailed("click pick", pick.empty() ? "no figures" : pick);
  else
    std::fputs(pick.c_str(), stdout);
  return tvbench::comparisonStatus();
}
