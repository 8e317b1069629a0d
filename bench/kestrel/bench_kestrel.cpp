// The accelerator driver's per-vertex and per-triangle work in both builds:
// transform of 100,000, 200,000 and 400,000 vertices on the general and the
// fast path, RGB lighting of as many vertices under 8 lights, and triangle
// set-up of 20,000 to 80,000 triangles into the register window (not
// logged). The peer is a plain float loop doing the same transform (and
// lighting) of the same vertices. The two sides take turns after a warm-up
// of each; medians, the ratio and the growth from each size to the next are
// printed, and the vertex counts of the outputs are checked equal.
#include <cmath>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rlhost/host.h"
#include "rlhost/loader.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"

namespace {

const int kVertices = 100000;  // at 1x; 2x and 4x follow
const int kTriangles = 20000;
// The text passed to describePeer in main spells out 11 turns and 5 calls, so a change to either
// constant must be made there too.
const int kTurns = 11;
const int kCallsATurn = 5;

struct Input {
  double position[3], normal[3];
};

// The vertices of a wavy sheet in front of the eye, with their normals.
std::vector<Input> scene(int vertices) {
  // The result depends only on the count, so Driver and PlainLoop each call this and get identical
  // vertices. Depth is -2 minus a sine, which keeps z between -3 and -1.
  std::vector<Input> v(size_t(vertices), Input{});
  {
    for (int i = 0; i < vertices; ++i) {
      double a = i * 0.001, b = i * 0.0037;
      v[i].position[0] = std::sin(a) * 0.8, v[i].position[1] = std::cos(b) * 0.6, v[i].position[2] = -2 - std::sin(a + b);
      // The z component is 1 before scaling, so the length is at least 1 and the division below
      // can't be by zero.
      double n[3] = {std::sin(b) * 0.5, std::cos(a) * 0.5, 1};
      double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      for (int k = 0; k < 3; ++k) v[i].normal[k] = n[k] / l;
    }
  }
  return v;
}

// 8 lights: 4 directional, 2 point, 2 spot.
struct LightSpec {
  // 1 is a point light, 2 a spot light and 3 a directional one. For type 3, position holds the
  // unit direction towards the light, which PlainLoop uses without normalizing.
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
  // Picks the library to open and the number format of the values handed to it. The two must
  // agree, so conversions go through value() and put(), or pass this flag on themselves.
  bool fixed;
  int vertices, triangleCount;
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
  // The entries of triangles point into this vector, so it must not be resized once they are
  // built.
  std::vector<DdiTLVertex> screen;
  std::vector<DdiTriangle> triangles;

  Driver(bool fixed, int vertices, int triangleCount)
      : fixed(fixed), vertices(vertices), triangleCount(triangleCount) {
    // Host state is shared by the whole process, so it is reset and configured before the library
    // is opened and a window made.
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
    // Leaving here on failure lets the rest of the class, the destructor included, use device
    // without a null test.
    if (!device) std::exit(1);
    chain.reset(new rlhost::ModuleChain(device, 1));
    DdiViewport v{};
    v.width = 1024, v.height = 768;
    // The scales are half the window, 1024 / 2 and 768 / 2, the same 512 and 384 that
    // PlainLoop::transform uses.
    put(v.scaleX, 512), put(v.scaleY, 384), put(v.guardX, 1), put(v.guardY, 1);
    chain->send(DDI_SET_VIEWPORT, 1, &v);
    for (const Input& in : scene(vertices)) {
      // points gets three values a vertex and litInput six, the normal first. The strides in
      // transform() and light() rely on this packing.
      for (double p : in.position) points.push_back(value(p));
      for (double n : in.normal) litInput.push_back(value(n));
      for (double p : in.position) litInput.push_back(value(p));
    }
    out.resize(size_t(vertices));
    colours.resize(2 * size_t(vertices));
    for (const LightSpec& s : Lights) {
      DdiLight l{};
      l.type = s.type;
      put(l.red, s.colour[0]), put(l.green, s.colour[1]), put(l.blue, s.colour[2]), put(l.intensity, 1);
      for (int k = 0; k < 3; ++k) put(l.position[k], s.position[k]), put(l.spotDirection[k], s.direction[k]);
      put(l.halfway[2], 1);
      // These factors and the cone limits below repeat the literals in PlainLoop::light, so change
      // both together. Directional lights get them too, though the plain loop applies them to
      // types 1 and 2 only.
      put(l.attenuation[0], 1), put(l.attenuation[1], 0.1), put(l.attenuation[2], 0.05);
      put(l.rangeSquared, 100), put(l.innerCos, 0.95), put(l.outerCos, 0.8), put(l.penumbra, 1);
      lights.push_back(l);
    }
    chain->send(DDI_SET_LIGHTS, 8, lights.data());
    chain->send(DDI_SET_AMBIENT, 0x202020, nullptr);
    material.diffuse = 0xFFC0A080, material.ambient = 0x808080, material.specular = 0x404040;
    // A squared ramp that just fits a byte: entry 128 is 16384 / 257 = 63 and entry 256 is 65536 /
    // 257 = 255.
    for (int i = 0; i < 257; ++i) material.specularTable[i] = uint8_t(i * i / 257);
    // Triangles for the set-up: a strip of small clockwise triangles.
    screen.resize(3 * size_t(triangleCount));
    for (int i = 0; i < triangleCount; ++i) {
      // Positions repeat after 90 x 60 = 5400 triangles, so a larger count covers the same area
      // again. The furthest corners are x = 999 + 10 and y = 728 + 11, inside the 1024 x 768
      // window.
      double x = 20 + (i % 90) * 11, y = 20 + (i / 90 % 60) * 12;
      double c[3][2] = {{x, y}, {x + 10, y + 3}, {x + 2, y + 11}};
      for (int k = 0; k < 3; ++k) {
        DdiTLVertex& t = screen[3 * i + k];
        t.colour = 0xFF000000u | (uint32_t(i * 7919 + k * 104729) & 0xFFFFFF);
        put(t.sx, c[k][0]), put(t.sy, c[k][1]), rlhost::putValue(t.sz, 0.25 + 0.25 * k, fixed, fixed ? 24 : 16);
        put(t.w, 1);
      }
      triangles.push_back(DdiTriangle{{&screen[3 * i], &screen[3 * i + 1], &screen[3 * i + 2]}, 0xFF8040, 0});
    }
  }
  // The chain was built on the device, and the device's code lives in the library. So the chain
  // goes first, then the device and the window, and the library member is destroyed after this
  // body.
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
  // Must run before transform(), as the constructor sends no matrices. Slot 0 takes the projection
  // and slot 1 the model matrix, and they stay in force for later calls, light() included.
  void matrices(bool fast) {
    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1, -0.1, 0, 1};
    double projection[16] = {1.5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.01, 1, 0, 0, -0.1, 0};
    // A single nonzero value off the diagonal is enough to choose the general path. PlainLoop does
    // the same multiplications in either case.
    if (!fast) projection[1] = 0.01;  // one element off the simple shape
    RLDDIValue m[16], p[16];
    for (int i = 0; i < 16; ++i) m[i] = value(model[i]), p[i] = value(projection[i]);
    chain->send(DDI_SET_MATRIX, 0, p);
    chain->send(DDI_SET_MATRIX, 1, m);
  }
  int transform() {
    DdiTransformRequest r{points.data(), 3 * sizeof(RLDDIValue), out.data(), sizeof(DdiTLVertex), 1, 0, 0, 0, 0};
    chain->send(DDI_TRANSFORM, vertices, &r);
    return vertices;
  }
  int light() {
    DdiLightRequest r{&material, litInput.data(), 6 * sizeof(RLDDIValue), colours.data(), 8};
    chain->send(DDI_LIGHT_VERTICES, vertices, &r);
    return vertices;
  }
  // The buffer is built anew on each call, so its cost is part of the measured time. The render
  // state goes in ahead of the triangles, and end() closes the buffer before it is sent.
  int setUp() {
    rlhost::ExecuteBuffer buffer;
    buffer.state(DdiRenderState{});
    buffer.triangles(DDI_OP_TRIANGLES_SMOOTH, triangles.data(), uint32_t(triangles.size()));
    buffer.end();
    chain->send(DDI_EXECUTE, 0, buffer.record());
    return triangleCount;
  }
};

// ---- the peer: a plain loop doing the same work in float ----
// The transform: each point times the model and projection matrices (made
// one), divided by w and scaled into the viewport. The lighting: the
// material's ambient, then per light the diffuse and specular terms (the
// halfway vector towards z), with attenuation and the spot cone for point
// and spot lights, clamped and packed into a colour. The loops are left to
// the compiler's vectorizer as written.
struct PlainLoop {
  std::vector<float> in;       // x, y, z
  std::vector<float> normals;  // x, y, z
  std::vector<float> out;      // sx, sy, sz, w
  std::vector<uint32_t> colours;
  float matrix[16];

  explicit PlainLoop(int vertices) : out(size_t(vertices) * 4), colours(size_t(vertices)) {
    for (const Input& v : scene(vertices))
      for (int k = 0; k < 3; ++k) in.push_back(float(v.position[k])), normals.push_back(float(v.normal[k]));
    const double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1, -0.1, 0, 1};
    const double projection[16] = {1.5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.01, 1, 0, 0, -0.1, 0};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        // Points are row vectors, so the model matrix comes first. The sum is kept in double and
        // narrowed once. The last row becomes 0.15, -0.2, -0.1, 0.
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += model[r * 4 + k] * projection[k * 4 + c];
        matrix[r * 4 + c] = float(sum);
      }
  }
  int vertices() const { return int(out.size() / 4); }
  int transform() {
    const float* m = matrix;
    const int n = vertices();
    for (int i = 0; i < n; ++i) {
      float x = in[3 * i], y = in[3 * i + 1], z = in[3 * i + 2];
      // With these matrices w equals the vertex's z, so it is never zero. The point (0, 0, -2)
      // gives w = -2 and inv = -0.5, hence sx = 512 - 38.4 = 473.6 and sy = 384 - 38.4 = 345.6.
      float w = x * m[3] + y * m[7] + z * m[11] + m[15];
      float inv = 1.0f / w;
      out[4 * i] = 512 + 512 * (x * m[0] + y * m[4] + z * m[8] + m[12]) * inv;
      out[4 * i + 1] = 384 - 384 * (x * m[1] + y * m[5] + z * m[9] + m[13]) * inv;
      out[4 * i + 2] = (x * m[2] + y * m[6] + z * m[10] + m[14]) * inv;
      // The fourth slot receives the reciprocal of w, not w itself.
      out[4 * i + 3] = inv;
    }
    return n;
  }
  int light() {
    // Rounded forms of the driver's colours: ambient 0x20 times 0x80, diffuse C0, A0, 80 and
    // specular 0x40, each over 255.
    const float ambient = 0.125f * 0.5f, diffuse[3] = {0.75f, 0.63f, 0.5f}, specular = 0.25f;
    const int n = vertices();
    for (int i = 0; i < n; ++i) {
      const float* p = &in[3 * size_t(i)];
      const float* nv = &normals[3 * size_t(i)];
      float rgb[3] = {ambient, ambient, ambient};
      for (const LightSpec& s : Lights) {
        float l[3], attenuation = 1, spot = 1;
        if (s.type == 3) {
          for (int k = 0; k < 3; ++k) l[k] = float(s.position[k]);
        } else {
          // The vector runs from the vertex to the light. Those lights sit at z = 0 or 1 and the
          // vertices at -1 or below, so d is at least 1.
          for (int k = 0; k < 3; ++k) l[k] = float(s.position[k]) - p[k];
          float d2 = l[0] * l[0] + l[1] * l[1] + l[2] * l[2], d = std::sqrt(d2);
          for (float& c : l) c /= d;
          attenuation = 1.0f / (1 + 0.1f * d + 0.05f * d2);
          if (s.type == 2) {
            // l points to the light and the spot's direction away from it, hence the minus sign.
            // Between the limits the cone fades linearly: c = 0.875 gives 0.075 / 0.15 = 0.5.
            float c = -(l[0] * float(s.direction[0]) + l[1] * float(s.direction[1]) + l[2] * float(s.direction[2]));
            spot = c >= 0.95f ? 1.0f : c <= 0.8f ? 0.0f : (c - 0.8f) / 0.15f;
          }
        }
        float nl = nv[0] * l[0] + nv[1] * l[1] + nv[2] * l[2];
        // A light behind the surface adds neither term. This also keeps hl from being zero, which
        // would need l = (0, 0, -1), and the normals all have a positive z.
        if (nl <= 0) continue;
        float h[3] = {l[0], l[1], l[2] + 1}, hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
        float nh = (nv[0] * h[0] + nv[1] * h[1] + nv[2] * h[2]) / hl, sp = nh > 0 ? nh * nh * nh * nh : 0;
        float scale = attenuation * spot;
        for (int k = 0; k < 3; ++k) rgb[k] += float(s.colour[k]) * scale * (diffuse[k] * nl + specular * sp);
      }
      uint32_t packed = 0xFF000000u;
      // Capping at 1 keeps each channel within 255, so it can't spill into its neighbour. Red
      // lands at bit 16, green at 8 and blue at 0.
      for (int k = 0; k < 3; ++k) packed |= uint32_t(std::fmin(rgb[k], 1.0f) * 255) << (16 - 8 * k);
      colours[size_t(i)] = packed;
    }
    return n;
  }
};

}  // namespace

int main() {
  tvbench::describePeer("a plain float loop over the same vertices, in this process: the same matrices and viewport "
                        "(transform), the same 8 lights and material (lighting); the triangle set-up has no peer. "
                        "Each turn times 5 calls of a side; 11 turns after a warm-up, medians, ms a call");
  int status = 0;
  for (bool fixed : {false, true}) {
    std::printf("\n%s build\n", fixed ? "fixed-point (kestreli)" : "float (kestrelf)");
    tvbench::TurnsResult general[3], fast[3], lit[3];
    double setUp[3] = {0, 0, 0};
    for (int step = 0; step < 3; ++step) {
      int scale = 1 << step, vertices = kVertices * scale;
      // Lives for one step only, so its destructor runs before the next Driver resets the shared
      // host state.
      std::unique_ptr<Driver> d(new Driver(fixed, vertices, kTriangles * scale));
      PlainLoop plain(vertices);
      long ours = 0, peer = 0, triangles = 0;
      // Gives the mean time of one call within a turn, and leaves the last call's return value in
      // count for the checks.
      auto timed = [](const std::function<int()>& call, long* count) {
        return tvbench::millisecondsOf([&] {
                 for (int i = 0; i < kCallsATurn; ++i) *count = call();
               }) / kCallsATurn;
      };
      auto driverTransform = [&] { return timed([&] { return d->transform(); }, &ours); };
      auto plainTransform = [&] { return timed([&] { return plain.transform(); }, &peer); };
      double startLoad = tvbench::loadAverageNow();
      d->matrices(false);
      general[step] = tvbench::takeTurns(driverTransform, plainTransform, kTurns);
      // The same lambda is timed again; only the matrices sent here move the driver to the fast
      // path.
      d->matrices(true);
      fast[step] = tvbench::takeTurns(driverTransform, plainTransform, kTurns);
      // A mismatch is remembered for the exit status, but the remaining sizes and builds still
      // run.
      if (!tvbench::checkCounts("vertices transformed", ours, peer)) status = 1;
      lit[step] = tvbench::takeTurns([&] { return timed([&] { return d->light(); }, &ours); },
                                     [&] { return timed([&] { return plain.light(); }, &peer); }, kTurns);
      if (!tvbench::checkCounts("vertices lit", ours, peer)) status = 1;
      std::vector<double> setUps;
      // With no peer to alternate with, this loop does its own warm-up: 12 runs, of which the
      // first is dropped, leaving kTurns for the median.
      for (int i = 0; i <= kTurns; ++i) setUps.push_back(timed([&] { return d->setUp(); }, &triangles));
      setUps.erase(setUps.begin());  // the warm-up
      setUp[step] = tvbench::median(setUps);
      std::string size = std::to_string(scale) + "x " + std::to_string(vertices) + " vertices";
      // The first size has no predecessor, so it passes null in place of an earlier result to
      // compare with.
      tvbench::printTurnsLine(size + ", transform", general[step], step ? &general[step - 1] : nullptr, "ms");
      tvbench::printTurnsLine(size + ", fast path", fast[step], step ? &fast[step - 1] : nullptr, "ms");
      tvbench::printTurnsLine(size + ", 8 lights", lit[step], step ? &lit[step - 1] : nullptr, "ms");
      std::printf("%s, set-up of %ld triangles: %.3f ms", size.c_str(), triangles, setUp[step]);
      if (step) std::printf("  growth %.2fx", setUp[step] / setUp[step - 1]);
      std::printf("\n  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
      std::fflush(stdout);
    }
  }
  return status;
}
