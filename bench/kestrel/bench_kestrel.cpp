// The accelerator driver's per-vertex and per-triangle work in both builds:
// transform of 100,000 vertices on the general and the fast path, RGB
// lighting of 100,000 vertices under 8 lights, and triangle set-up into the
// register window (not logged). The peer is Mesa doing the same transform
// (and lighting) of the same vertices through plain OpenGL feedback mode
// (glRenderMode(GL_FEEDBACK), GL_3D or GL_3D_COLOR, one GL_POINTS batch) in
// a GLX context on Xvfb. Every side runs the same number of timed runs after
// one warm-up run, and the vertex counts of the outputs are checked equal.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rlhost/host.h"
#include "rlhost/loader.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"

namespace {

const int Vertices = 100000;
const int Triangles = 20000;
const int Runs = 20;

struct Input {
  double position[3], normal[3];
};

const std::vector<Input>& scene() {
  static std::vector<Input> all = [] {
    std::vector<Input> v(Vertices);
    for (int i = 0; i < Vertices; ++i) {
      double a = i * 0.001, b = i * 0.0037;
      v[i].position[0] = std::sin(a) * 0.8, v[i].position[1] = std::cos(b) * 0.6, v[i].position[2] = -2 - std::sin(a + b);
      double n[3] = {std::sin(b) * 0.5, std::cos(a) * 0.5, 1};
      double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      for (int k = 0; k < 3; ++k) v[i].normal[k] = n[k] / l;
    }
    return v;
  }();
  return all;
}

// 8 lights: 4 directional, 2 point, 2 spot.
struct LightSpec {
  int type;
  double colour[3], position[3], direction[3];
};
const LightSpec Lights[8] = {
    {3, {0.3, 0.3, 0.3}, {0, 0, 1}, {0, 0, 0}},        {3, {0.2, 0.1, 0.1}, {0.6, 0, 0.8}, {0, 0, 0}},
    {3, {0.1, 0.2, 0.1}, {0, 0.6, 0.8}, {0, 0, 0}},    {3, {0.1, 0.1, 0.2}, {-0.6, 0, 0.8}, {0, 0, 0}},
    {1, {0.5, 0.4, 0.3}, {1, 1, 0}, {0, 0, 0}},        {1, {0.3, 0.4, 0.5}, {-1, -1, 0}, {0, 0, 0}},
    {2, {0.6, 0.6, 0.6}, {0, 0, 1}, {0, 0, -1}},      {2, {0.4, 0.5, 0.6}, {0.5, 0.5, 1}, {0, 0, -1}}};

// ---- the driver, in one of its builds ----
struct Driver {
  bool fixed;
  rlhost::DriverLibrary library;
  HWND window = nullptr;
  DdiModule* device = nullptr;
  std::unique_ptr<rlhost::ModuleChain> chain;
  std::vector<RLDDIValue> points;   // x, y, z
  std::vector<RLDDIValue> litInput;  // normal, position
  std::vector<DdiTLVertex> out;
  std::vector<uint32_t> colours;
  std::vector<DdiLight> lights;
  DdiMaterial material{};
  std::vector<DdiTLVertex> screen;
  std::vector<DdiTriangle> triangles;

  explicit Driver(bool fixed) : fixed(fixed) {
    rlhost::reset();
    rlhost::setRegisterLogging(false);
    rlhost::configureDisplay(rlhost::Display{1024, 768, 32});
    std::string error;
    if (!library.open(std::string(TV_STAGE_DIR) + (fixed ? "/bin/kestreli.so" : "/bin/kestrelf.so"), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    window = rlhost::createWindow(1024, 768);
    int status = 0;
    device = library.createOnWindow(window, 0, &status, 1024, 768);
    if (!device) std::exit(1);
    chain.reset(new rlhost::ModuleChain(device, 1));
    DdiViewport v{};
    v.width = 1024, v.height = 768;
    put(v.scaleX, 512), put(v.scaleY, 384), put(v.guardX, 1), put(v.guardY, 1);
    chain->send(DDI_SET_VIEWPORT, 1, &v);
    for (const Input& in : scene()) {
      for (double p : in.position) points.push_back(value(p));
      for (double n : in.normal) litInput.push_back(value(n));
      for (double p : in.position) litInput.push_back(value(p));
    }
    out.resize(Vertices);
    colours.resize(2 * Vertices);
    for (const LightSpec& s : Lights) {
      DdiLight l{};
      l.type = s.type;
      put(l.red, s.colour[0]), put(l.green, s.colour[1]), put(l.blue, s.colour[2]), put(l.intensity, 1);
      for (int k = 0; k < 3; ++k) put(l.position[k], s.position[k]), put(l.spotDirection[k], s.direction[k]);
      put(l.halfway[2], 1);
      put(l.attenuation[0], 1), put(l.attenuation[1], 0.1), put(l.attenuation[2], 0.05);
      put(l.rangeSquared, 100), put(l.innerCos, 0.95), put(l.outerCos, 0.8), put(l.penumbra, 1);
      lights.push_back(l);
    }
    chain->send(DDI_SET_LIGHTS, 8, lights.data());
    chain->send(DDI_SET_AMBIENT, 0x202020, nullptr);
    material.diffuse = 0xFFC0A080, material.ambient = 0x808080, material.specular = 0x404040;
    for (int i = 0; i < 257; ++i) material.specularTable[i] = uint8_t(i * i / 257);
    // Triangles for the set-up: a strip of small clockwise triangles.
    screen.resize(3 * Triangles);
    for (int i = 0; i < Triangles; ++i) {
      double x = 20 + (i % 90) * 11, y = 20 + (i / 90 % 60) * 12;
      double c[3][2] = {{x, y}, {x + 10, y + 3}, {x + 2, y + 11}};
      for (int k = 0; k < 3; ++k) {
        DdiTLVertex& t = screen[3 * i + k];
        t.colour = 0xFF000000u | uint32_t(i * 7919 + k * 104729) & 0xFFFFFF;
        put(t.sx, c[k][0]), put(t.sy, c[k][1]), rlhost::putValue(t.sz, 0.25 + 0.25 * k, fixed, fixed ? 24 : 16);
        put(t.w, 1);
      }
      triangles.push_back(DdiTriangle{{&screen[3 * i], &screen[3 * i + 1], &screen[3 * i + 2]}, 0xFF8040, 0});
    }
  }
  ~Driver() {
    chain.reset();
    device->destroy(device);
    rlhost::destroyWindow(window);
  }
  RLDDIValue value(double v) const {
    RLDDIValue r;
    rlhost::putValue(r, v, fixed);
    return r;
  }
  template <typename Field>
  void put(Field& f, double v) const {
    rlhost::putValue(f, v, fixed);
  }
  void matrices(bool fast) {
    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1, -0.1, 0, 1};
    double projection[16] = {1.5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.01, 1, 0, 0, -0.1, 0};
    if (!fast) projection[1] = 0.01;  // one element off the simple shape
    RLDDIValue m[16], p[16];
    for (int i = 0; i < 16; ++i) m[i] = value(model[i]), p[i] = value(projection[i]);
    chain->send(DDI_SET_MATRIX, 0, p);
    chain->send(DDI_SET_MATRIX, 1, m);
  }
  int transform() {
    DdiTransformRequest r{points.data(), 3 * sizeof(RLDDIValue), out.data(), sizeof(DdiTLVertex), 1, 0, 0, 0, 0};
    chain->send(DDI_TRANSFORM, Vertices, &r);
    return Vertices;
  }
  int light() {
    DdiLightRequest r{&material, litInput.data(), 6 * sizeof(RLDDIValue), colours.data(), 8};
    chain->send(DDI_LIGHT_VERTICES, Vertices, &r);
    return Vertices;
  }
  int setUp() {
    rlhost::ExecuteBuffer buffer;
    buffer.state(DdiRenderState{});
    buffer.triangles(DDI_OP_TRIANGLES_SMOOTH, triangles.data(), uint32_t(triangles.size()));
    buffer.end();
    chain->send(DDI_EXECUTE, 0, buffer.record());
    return Triangles;
  }
};

std::unique_ptr<Driver> current;

Driver& driver(bool fixed) {
  if (!current || current->fixed != fixed) {
    current.reset();
    current.reset(new Driver(fixed));
  }
  return *current;
}

// The vertices each side put out last, unlit and lit.
long ourTransformed = -1, ourLit = -1, peerTransformed = -1, peerLit = -1;

void report(benchmark::State& state, int count) {
  state.counters["vertices"] = count;
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_Transform(benchmark::State& state) {
  Driver& d = driver(state.range(0) != 0);
  d.matrices(state.range(1) != 0);
  int count = d.transform();  // warm-up
  for (auto _ : state) count = d.transform();
  ourTransformed = count;
  report(state, count);
}

void BM_RgbLighting(benchmark::State& state) {
  Driver& d = driver(state.range(0) != 0);
  int count = d.light();
  for (auto _ : state) count = d.light();
  ourLit = count;
  report(state, count);
}

void BM_TriangleSetUp(benchmark::State& state) {
  Driver& d = driver(state.range(0) != 0);
  int count = d.setUp();
  for (auto _ : state) count = d.setUp();
  state.counters["triangles"] = count;
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

// ---- the peer: Mesa through OpenGL feedback mode ----
struct Mesa {
  Display* display = nullptr;
  GLXContext context = nullptr;
  Window window = 0;
  std::vector<GLfloat> feedback;

  Mesa() {
    display = XOpenDisplay(nullptr);
    if (!display) return;
    int attributes[] = {GLX_RGBA, GLX_DEPTH_SIZE, 16, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) return;
    XSetWindowAttributes swa{};
    swa.colormap = XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
    window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, 1024, 768, 0, visual->depth,
                           InputOutput, visual->visual, CWColormap, &swa);
    context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    glXMakeCurrent(display, window, context);
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.67, 0.67, -0.5, 0.5, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.1f, -0.1f, 0);
    glEnable(GL_DEPTH_TEST);
    GLfloat ambient[4] = {0.125f, 0.125f, 0.125f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    for (int i = 0; i < 8; ++i) {
      const LightSpec& s = Lights[i];
      GLenum light = GL_LIGHT0 + GLenum(i);
      GLfloat colour[4] = {GLfloat(s.colour[0]), GLfloat(s.colour[1]), GLfloat(s.colour[2]), 1};
      GLfloat position[4] = {GLfloat(s.position[0]), GLfloat(s.position[1]), GLfloat(s.position[2]),
                             s.type == 3 ? 0.0f : 1.0f};
      glLightfv(light, GL_DIFFUSE, colour);
      glLightfv(light, GL_SPECULAR, colour);
      glLightfv(light, GL_POSITION, position);
      if (s.type != 3) {
        glLightf(light, GL_CONSTANT_ATTENUATION, 1);
        glLightf(light, GL_LINEAR_ATTENUATION, 0.1f);
        glLightf(light, GL_QUADRATIC_ATTENUATION, 0.05f);
      }
      if (s.type == 2) {
        GLfloat direction[3] = {0, 0, -1};
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_CUTOFF, 37);
        glLightf(light, GL_SPOT_EXPONENT, 4);
      }
      glEnable(light);
    }
    GLfloat diffuse[4] = {0.75f, 0.63f, 0.5f, 1}, specular[4] = {0.25f, 0.25f, 0.25f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 16);
    feedback.resize(size_t(Vertices) * 8 + 16);
  }
  ~Mesa() {
    if (context) {
      glXMakeCurrent(display, None, nullptr);
      glXDestroyContext(display, context);
    }
    if (window) XDestroyWindow(display, window);
    if (display) XCloseDisplay(display);
  }
  bool ok() const { return context != nullptr; }
  // Feeds every vertex back transformed (and lit); returns the vertices.
  int run(bool lit) {
    if (lit) glEnable(GL_LIGHTING);
    else glDisable(GL_LIGHTING);
    glFeedbackBuffer(GLsizei(feedback.size()), lit ? GL_3D_COLOR : GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    for (const Input& in : scene()) {
      glNormal3dv(in.normal);
      glVertex3dv(in.position);
    }
    glEnd();
    int values = glRenderMode(GL_RENDER);
    return values / (lit ? 8 : 4);  // token, x, y, z (and r, g, b, a) per point
  }
};

std::unique_ptr<Mesa> peer;

Mesa& mesa() {
  if (!peer) peer.reset(new Mesa);
  return *peer;
}

void BM_MesaTransform(benchmark::State& state) {
  if (!mesa().ok()) {
    state.SkipWithError("no GLX context");
    return;
  }
  int count = mesa().run(state.range(0) != 0);
  for (auto _ : state) count = mesa().run(state.range(0) != 0);
  if (count != Vertices) state.SkipWithError("Mesa fed back another number of vertices");
  (state.range(0) != 0 ? peerLit : peerTransformed) = count;
  report(state, count);
}

}  // namespace

// Arguments: build (0 float, 1 fixed), path (0 general, 1 fast).
BENCHMARK(BM_Transform)->ArgNames({"fixed", "fast"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MesaTransform)->ArgNames({"lit"})->Arg(0)->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgbLighting)->ArgNames({"fixed"})->Arg(0)->Arg(1)->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MesaTransform)->ArgNames({"lit"})->Arg(1)->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleSetUp)->ArgNames({"fixed"})->Arg(0)->Arg(1)->Iterations(Runs)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tvbench::ensureDisplay();
  tvbench::describePeer("Mesa transforms (and lights, 8 lights) the same 100,000 vertices through OpenGL feedback "
                        "mode; the triangle set-up has no peer");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tvbench::checkCounts("vertices transformed", ourTransformed, peerTransformed);
  tvbench::checkCounts("vertices lit", ourLit, peerLit);
  peer.reset();
  current.reset();
  tvbench::stopDisplay();
  return tvbench::comparisonStatus();
}
