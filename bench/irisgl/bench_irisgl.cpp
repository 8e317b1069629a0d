// Draws 100,000 lit, textured triangles per frame through the layer
// (bgnpolygon, n3f, t2f, v3f, endpolygon; swapbuffers) and, as the peer, the
// same triangles with plain OpenGL as one array draw (glDrawArrays of
// vertex, normal and texture coordinate arrays made once; glXSwapBuffers)
// into a plain GLX window with the same lighting and texture. The two take
// turns, a few frames each, five turns after a warm-up; each frame ends with
// glFinish, so the drawing itself is measured. It draws on the display
// DISPLAY names.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glx.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "tvbench/Turns.h"
#include "irisgl/gl.h"

namespace {

// Times two renderers on one generated scene and prints milliseconds per frame for both. Scene
// supplies the triangles: the layer walks them one by one, while the peer draws from flat arrays
// copied out of them. Each side has its own window, kept in globals that its set-up fills and its
// draw function selects again every frame, so both set-ups must run before the first turn. The
// draw functions also record how many triangles they drew, which main compares after the last
// turn.
const int Triangles = 100000;
const int Size = 512;

struct Triangle {
  float n[3];
  float t[3][2];
  float v[3][3];
};

// The static is filled on the first call only; main makes that call before the turns, so building
// the scene is not timed.
std::vector<Triangle> &Scene() {
  static std::vector<Triangle> triangles = [] {
    std::vector<Triangle> all(Triangles);
    // Two triangles share a cell, so 50,000 cells are needed: the root is 223.6, cut to 223, plus
    // 1 gives 224, and 224 x 224 = 50,176 cells suffice. The last row is only partly filled.
    int side = int(std::sqrt(double(Triangles) / 2)) + 1;
    for (int i = 0; i < Triangles; ++i) {
      int cell = i / 2, x = cell % side, y = cell / side;
      float x0 = -1 + 2.0f * x / side, y0 = -1 + 2.0f * y / side, d = 2.0f / side;
      Triangle &t = all[i];
      // One height serves the whole cell, so its triangles are flat and neighbouring cells may
      // meet in a small step.
      float z = 0.1f * std::sin(x * 0.3f) * std::cos(y * 0.2f);
      t.n[0] = 0.2f * std::cos(x * 0.3f);
      t.n[1] = 0.2f * std::sin(y * 0.2f);
      t.n[2] = 1;
      float corners[2][3][2] = {{{x0, y0}, {x0 + d, y0}, {x0 + d, y0 + d}},
                                {{x0, y0}, {x0 + d, y0 + d}, {x0, y0 + d}}};
      for (int k = 0; k < 3; ++k) {
        const float *c = corners[i % 2][k];
        t.v[k][0] = c[0];
        t.v[k][1] = c[1];
        t.v[k][2] = z;
        // Positions from -1 to 1 become texture coordinates from 0 to 8, so the checker repeats
        // eight times across the grid.
        t.t[k][0] = (c[0] + 1) * 4;
        t.t[k][1] = (c[1] + 1) * 4;
      }
    }
    return all;
  }();
  return triangles;
}

std::vector<unsigned char> Checker() {  // 64 x 64, blue, green, red bytes
  std::vector<unsigned char> texels(64 * 64 * 3);
  for (int i = 0; i < 64 * 64; ++i) {
    // Squares are 8 texels wide: texel 8 is in column 1, row 0, sum 1, so on; texel 520 is in
    // column 1, row 1, sum 2, so off.
    bool on = ((i % 64) / 8 + (i / 64) / 8) % 2;
    texels[i * 3] = on ? 40 : 220;
    texels[i * 3 + 1] = on ? 200 : 220;
    texels[i * 3 + 2] = on ? 90 : 220;
  }
  return texels;
}

// ---- The layer --------------------------------------------------------------
int layerWindow = 0;

void SetUpLayer() {
  // The preference applies to the next window opened, so it precedes winopen. Both limits are
  // inclusive: 0 to 511 is 512 pixels.
  prefposition(0, Size - 1, 0, Size - 1);
  layerWindow = winopen("irisgl");
  doublebuffer();
  RGBmode();
  // The double buffer and RGB requests take effect only here.
  gconfig();
  mmode(MVIEWING);
  // The angle is in tenths of a degree: 400 is 40 degrees, whose half is the 20 in SetUpPeer.
  perspective(400, 1.0f, 0.5f, 10.0f);
  translate(0, 0, -3);
  zbuffer(TRUE);
  float material[] = {AMBIENT, 0.2f, 0.2f, 0.2f, DIFFUSE, 0.8f, 0.8f, 0.8f,
                      SPECULAR, 0.3f, 0.3f, 0.3f, SHININESS, 20, LMNULL};
  float light[] = {LCOLOR, 1, 1, 1, POSITION, 0.3f, 0.4f, 1, 0, LMNULL};
  float model[] = {AMBIENT, 0.2f, 0.2f, 0.2f, LMNULL};
  lmdef(DEFMATERIAL, 1, 0, material);
  lmdef(DEFLIGHT, 1, 0, light);
  lmdef(DEFLMODEL, 1, 0, model);
  // lmdef only stores definitions; binding puts them to use.
  lmbind(MATERIAL, 1);
  lmbind(LMODEL, 1);
  lmbind(LIGHT0, 1);
  std::vector<unsigned char> texels = Checker();
  float props[] = {TX_MINFILTER, TX_BILINEAR, TX_MAGFILTER, TX_BILINEAR, TX_NULL};
  texdef2d(1, 3, 64, 64, texels.data(), 0, props);
  tevdef(1, 0, nullptr);
  texbind(TX_TEXTURE_0, 1);
  tevbind(TV_ENV0, 1);
}

// Triangles each side drew in its last frame.
long layerTriangles = 0, peerTriangles = 0;

void DrawLayerFrame(const std::vector<Triangle> &scene) {
  winset(layerWindow);
  // The packed colour has red in its low byte: red 16, green 32, blue 64, which DrawPeerFrame's
  // clear colour matches in 256ths.
  czclear(0x402010, getgdesc(GD_ZMAX));
  layerTriangles = 0;
  for (const Triangle &t : scene) {
    bgnpolygon();
    // The normal stays current for all three corners.
    n3f(t.n);
    for (int k = 0; k < 3; ++k) {
      t2f(t.t[k]);
      v3f(t.v[k]);
    }
    endpolygon();
    ++layerTriangles;
  }
  swapbuffers();
  glFinish();
}

const int FramesATurn = 6;

double LayerFrames() {
  const std::vector<Triangle> &scene = Scene();
  return tvbench::millisecondsOf([&scene] {
           for (int i = 0; i < FramesATurn; ++i) DrawLayerFrame(scene);
         }) /
         FramesATurn;
}

// ---- Plain OpenGL ---------------------------------------------------------------
Display *peerDisplay = nullptr;
::Window peerWindow = 0;
GLXContext peerContext = nullptr;

void SetUpPeer() {
  peerDisplay = XOpenDisplay(nullptr);
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                      GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, 24, None};
  XVisualInfo *visual = glXChooseVisual(peerDisplay, DefaultScreen(peerDisplay), attributes);
  XSetWindowAttributes wa{};
  // A window whose visual may differ from its parent's needs a colormap made for that visual, or
  // creating it can fail.
  wa.colormap = XCreateColormap(peerDisplay, DefaultRootWindow(peerDisplay), visual->visual,
                                AllocNone);
  peerWindow = XCreateWindow(peerDisplay, DefaultRootWindow(peerDisplay), 600, 0, Size, Size, 0,
                             visual->depth, InputOutput, visual->visual, CWColormap, &wa);
  XMapWindow(peerDisplay, peerWindow);
  XSync(peerDisplay, False);
  peerContext = glXCreateContext(peerDisplay, visual, nullptr, True);
  glXMakeCurrent(peerDisplay, peerWindow, peerContext);
  glViewport(0, 0, Size, Size);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  float f = float(1 / std::tan(20 * M_PI / 180));
  // Column by column, the perspective matrix for near 0.5 and far 10: -(10 + 0.5) / 9.5 and -2 x
  // 10 x 0.5 / 9.5. The -1 puts the eye distance into w.
  float projection[16] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, -10.5f / 9.5f, -1, 0, 0, -10.0f / 9.5f, 0};
  glLoadMatrixf(projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -3);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  float ambient[] = {0.2f, 0.2f, 0.2f, 1}, diffuse[] = {0.8f, 0.8f, 0.8f, 1},
        specular[] = {0.3f, 0.3f, 0.3f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20);
  float white[] = {1, 1, 1, 1}, position[] = {0.3f, 0.4f, 1, 0};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  // The last value, 0, makes the light directional, so the translation already on the matrix does
  // not shift it.
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  std::vector<unsigned char> bgr = Checker(), rgba(64 * 64 * 4);
  for (int i = 0; i < 64 * 64; ++i) {
    // Swaps blue and red: an on texel stored as 40, 200, 90 becomes 90, 200, 40, 255.
    rgba[i * 4] = bgr[i * 3 + 2];
    rgba[i * 4 + 1] = bgr[i * 3 + 1];
    rgba[i * 4 + 2] = bgr[i * 3];
    rgba[i * 4 + 3] = 255;
  }
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter wants mipmaps; with only level 0 loaded, the texture would be
  // incomplete and not applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
}

// The scene's corners as arrays, each with its triangle's normal.
struct Arrays {
  std::vector<float> vertices, normals, texCoords;
  GLsizei count = 0;
};

Arrays MakeArrays(const std::vector<Triangle> &scene) {
  Arrays a;
  for (const Triangle &t : scene)
    for (int k = 0; k < 3; ++k) {
      a.vertices.insert(a.vertices.end(), t.v[k], t.v[k] + 3);
      // glDrawArrays reads every array at the same index, so the normal is repeated for each
      // corner.
      a.normals.insert(a.normals.end(), t.n, t.n + 3);
      a.texCoords.insert(a.texCoords.end(), t.t[k], t.t[k] + 2);
      ++a.count;
    }
  return a;
}

void DrawPeerFrame(const Arrays &a) {
  // The layer's frames make another context current, so the peer takes its own back first.
  glXMakeCurrent(peerDisplay, peerWindow, peerContext);
  glClearColor(0.0625f, 0.125f, 0.25f, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // These point into the vectors' own memory, so the Arrays object must stay alive and unchanged
  // while drawing.
  glVertexPointer(3, GL_FLOAT, 0, a.vertices.data());
  glNormalPointer(GL_FLOAT, 0, a.normals.data());
  glTexCoordPointer(2, GL_FLOAT, 0, a.texCoords.data());
  glDrawArrays(GL_TRIANGLES, 0, a.count);
  peerTriangles = a.count / 3;
  glXSwapBuffers(peerDisplay, peerWindow);
  glFinish();
}

double PeerFrames(const Arrays &a) {
  return tvbench::millisecondsOf([&a] {
           for (int i = 0; i < FramesATurn; ++i) DrawPeerFrame(a);
         }) /
         FramesATurn;
}

}  // namespace

int main() {
  if (!tvbench::requireDisplay()) return 1;
  tvbench::describePeer("plain OpenGL drawing the same lit, textured triangles into a GLX window of the same size "
                        "as one glDrawArrays of vertex, normal and texture coordinate arrays made once; frames "
                        "taking turns, medians of five turns");
  SetUpLayer();
  SetUpPeer();
  Arrays arrays = MakeArrays(Scene());
  // The arrays are captured by reference and outlive the turns, as both are local to main.
  tvbench::TurnsResult r = tvbench::takeTurns(LayerFrames, [&arrays] { return PeerFrames(arrays); });
  tvbench::printTurnsLine("100000 triangles a frame", r, nullptr, "ms");
  tvbench::checkCounts("triangles per frame", layerTriangles, peerTriangles);
  return tvbench::comparisonStatus();
}
