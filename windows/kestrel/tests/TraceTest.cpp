// The register-write trace of a fixed execute stream: each triangle set-up
// case, smooth and textured triangles (affine and perspective), a textured
// rectangle and triangles cut by the clipper, one of them textured. The float build's trace is
// kept as a golden file; the fixed build must match it within one unit in
// the last place of every 16.16 value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Harness.h"

namespace kestreltest {
namespace {

using rlhost::RegisterWrite;

struct Scene {
  std::vector<DdiTLVertex> vertices;
  std::vector<DdiTriangle> triangles;
};

// Corners given as x, y, z and optionally u, v, w.
void addTriangles(const Session& s, Scene& scene, const std::vector<std::vector<double>>& corners,
                  const std::vector<uint32_t>& colours = {}) {
  for (size_t i = 0; i < corners.size(); ++i) {
    const std::vector<double>& c = corners[i];
    scene.vertices.push_back(s.vertex(c[0], c[1], c[2], colours.empty() ? 0 : colours[i], c.size() > 3 ? c[3] : 0,
                                      c.size() > 4 ? c[4] : 0, c.size() > 5 ? c[5] : 1));
  }
}

void linkTriangles(Scene& scene, uint32_t colour) {
  scene.triangles.clear();
  for (size_t i = 0; i + 2 < scene.vertices.size(); i += 3)
    scene.triangles.push_back(
        DdiTriangle{{&scene.vertices[i], &scene.vertices[i + 1], &scene.vertices[i + 2]}, colour, 0});
}

std::vector<RegisterWrite> goldenTrace(bool fixed) {

  Session s(fixed, Screen{640, 480, 16});
  EXPECT_TRUE(s.ok());
  if (!s.ok()) return {};
  std::vector<RegisterWrite> all;
  auto keep = [&](const std::vector<RegisterWrite>& part) { all.insert(all.end(), part.begin(), part.end()); };
  s.setViewport(0, 0, 640, 480);

  // Flat triangles: flat top AB, flat bottom, flat top AC (stored with the
  // tie V0 = V1 on the top row), B in the middle, C in the middle, and one
  // counter-clockwise triangle that is skipped.
  Scene flat;
  addTriangles(s, flat, {{100, 100, 0.25}, {200, 100, 0.5}, {150, 200, 0.75},
                         {300, 100, 0.1}, {350, 200, 0.2}, {250, 200, 0.3},
                         {400, 100, 0.5}, {500, 100, 0.5}, {450, 200, 0.9},
                         {100, 250, 0.2}, {200, 300, 0.4}, {120, 400, 0.6},
                         {300, 250, 0.3}, {320, 400, 0.3}, {250, 300, 0.8},
                         {100, 100, 0.5}, {150, 200, 0.5}, {200, 100, 0.5}});
  linkTriangles(flat, 0x00336699);
  rlhost::ExecuteBuffer first;
  first.state(DdiRenderState{});
  first.triangles(DDI_OP_TRIANGLES_FLAT, flat.triangles.data(), uint32_t(flat.triangles.size()));

  // Smooth colours over a B-in-the-middle triangle.
  Scene smooth;
  addTriangles(s, smooth, {{400, 250, 0.5}, {520, 330, 0.5}, {430, 420, 0.5}},
               {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  linkTriangles(smooth, 0);
  first.triangles(DDI_OP_TRIANGLES_SMOOTH, smooth.triangles.data(), 1);

  // A textured triangle with wrapping u (1/8, 7/8, 1/4) on a 64 x 32 texture.
  void* texture = s.texture(64, 32);
  DdiRenderState textured{};
  textured.texture = texture;
  textured.wrapU = 1;
  Scene mapped;
  addTriangles(s, mapped, {{50, 420, 0.5, 0.125, 0.0}, {150, 440, 0.5, 0.875, 0.5}, {60, 470, 0.5, 0.25, 1.0}});
  linkTriangles(mapped, 0x00FFFFFF);
  first.state(textured);
  first.triangles(DDI_OP_TRIANGLES_TEXTURED, mapped.triangles.data(), 1);

  // A textured rectangle starting left of a smaller viewport.
  DdiTextureRef ref{nullptr, texture};
  // Its depth word carries the build's depth fraction (none in the float build).
  s.setViewport(16, 0, 600, 480);
  first.rect(&ref, 0, 10, 128, 74, 1, fixed ? 3 << 24 : 3);
  first.end();
  s.record([&] {});
  keep(s.execute(first));

  // Perspective texturing.
  int32_t quality[3] = {0, 0, 1};
  keep(s.record([&] { s.send(DDI_SET_QUALITY, 0, quality); }));
  Scene perspective;
  addTriangles(s, perspective, {{200, 420, 0.5, 0.0, 0.0, 1.0}, {300, 430, 0.5, 1.0, 0.0, 2.0},
                                {220, 470, 0.5, 0.0, 1.0, 1.5}});
  linkTriangles(perspective, 0x00FFFFFF);
  rlhost::ExecuteBuffer second;
  second.state(textured);
  second.triangles(DDI_OP_TRIANGLES_TEXTURED, perspective.triangles.data(), 1);
  second.end();
  keep(s.execute(second));

  // A triangle through the transform with identity matrices, one corner
  // beyond the right edge: the clipper cuts it and draws two pieces.
  int32_t noPerspective[3] = {0, 0, 0};
  s.send(DDI_SET_QUALITY, 0, noPerspective);
  DdiViewport v = s.viewport(0, 0, 640, 480);
  s.send(DDI_SET_VIEWPORT, 1, &v);
  RLDDIValue identity[16] = {};
  for (int i = 0; i < 4; ++i) s.put(identity[i * 5], 1.0);
  s.send(DDI_SET_MATRIX, 0, identity);
  s.send(DDI_SET_MATRIX, 1, identity);
  RLDDIValue model[3][3];
  const double points[3][3] = {{-0.5, -0.5, 0.5}, {1.5, 0.0, 0.5}, {-0.5, 0.5, 0.5}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) s.put(model[i][k], points[i][k]);
  DdiTLVertex out[3] = {};
  DdiTransformRequest request{model, int32_t(sizeof model[0]), out, int32_t(sizeof out[0]), 1, 0, 0, 0, 0};
  EXPECT_EQ(s.send(DDI_TRANSFORM, 3, &request), 0);
  EXPECT_EQ(out[1].clipFlags, DDI_CLIP_RIGHT);
  for (DdiTLVertex& o : out) o.colour = 0xFF808080;
  DdiTriangle cut{{&out[0], &out[2], &out[1]}, 0x00FF8000, 0};
  rlhost::ExecuteBuffer third;
  third.state(DdiRenderState{});
  third.triangles(DDI_OP_TRIANGLES_SMOOTH, &cut, 1);
  third.end();
  keep(s.execute(third, true));

  // The same cut on a wrapping texture: the new vertices' u goes the short
  // way from 7/8 to 1/8, through the repeat.
  for (int i = 0; i < 3; ++i) s.put(out[i].u, i == 1 ? 0.125 : 0.875), s.put(out[i].v, 0.5 * i);
  rlhost::ExecuteBuffer fourth;
  fourth.state(textured);
  fourth.triangles(DDI_OP_TRIANGLES_SMOOTH, &cut, 1);
  fourth.end();
  keep(s.execute(fourth, true));
  return all;
}

// One unit of a 16.16 register, except the texture registers: the fixed
// build carries texture values with 24 fraction bits and scales them by the
// texture's width x 16 (64 texels: 1024), so its unit there is 1024 / 256.
int64_t unitsOf(uint32_t tag) { return tag >= 0x071 && tag <= 0x076 ? 4 : 1; }

std::string goldenPath() { return std::string(KESTREL_GOLDEN_DIR) + "/scene.trace"; }

TEST(Trace, FloatBuildWritesTheGoldenRegisterTrace) {
  std::string trace = rlhost::formatRegisterLog(goldenTrace(false));
  ASSERT_FALSE(trace.empty());
  if (std::getenv("KESTREL_UPDATE_GOLDEN")) std::ofstream(goldenPath()) << trace;
  std::ifstream in(goldenPath());
  ASSERT_TRUE(in) << goldenPath();
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(trace, golden.str());
}

TEST(Trace, FixedBuildMatchesTheFloatBuildWithinOneUnit) {
  std::vector<RegisterWrite> f = goldenTrace(false), i = goldenTrace(true);
  ASSERT_EQ(f.size(), i.size());
  for (size_t k = 0; k < f.size(); ++k) {
    ASSERT_EQ(f[k].tag, i[k].tag) << "write " << k;
    int64_t difference = std::abs(int64_t(int32_t(f[k].value)) - int32_t(i[k].value));
    if (isFixed16Register(f[k].tag)) {
      EXPECT_LE(difference, unitsOf(f[k].tag)) << "write " << k << " tag " << std::hex << f[k].tag;
    } else if (f[k].tag >= 0x077 && f[k].tag <= 0x079) {
      EXPECT_LE(difference, 64) << "write " << k << ": q has 24 fraction bits in the fixed build";
    } else if (f[k].tag < 0x136 || f[k].tag > 0x13B) {  // depth has 24 fraction bits
      EXPECT_EQ(f[k].value, i[k].value) << "write " << k << " tag " << std::hex << f[k].tag;
    }
  }
}

}  // namespace
}  // namespace kestreltest
