// What an application may hand the driver: execute buffers it frees after
// the call, palette textures drawn before they are lit, and numbers of any
// size in vertices, viewports and rectangles. Run under the sanitizers, the
// corner cases are also checked for overflow.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "Harness.h"

namespace kestreltest {
namespace {

using rlhost::RegisterWrite;

bool wrote(const std::vector<RegisterWrite>& log, uint32_t tag, uint32_t value) {
  for (const RegisterWrite& w : log)
    if (w.tag == tag && w.value == value) return true;
  return false;
}

std::vector<uint32_t> valuesOf(const std::vector<RegisterWrite>& log, uint32_t tag) {
  std::vector<uint32_t> values;
  for (const RegisterWrite& w : log)
    if (w.tag == tag) values.push_back(w.value);
  return values;
}

// Executes the buffer from a heap block of its own, as an application does,
// and frees the block when the call returns.
std::vector<RegisterWrite> executeFromHeap(Session& s, rlhost::ExecuteBuffer& buffer, bool clipped = false) {
  DdiExecute record = *buffer.record();
  void* block = std::malloc(record.bytes);
  std::memcpy(block, record.first, record.bytes);
  record.first = static_cast<DdiInstruction*>(block);
  std::vector<RegisterWrite> log = s.record([&] { s.send(DDI_EXECUTE, clipped ? 1 : 0, &record); });
  std::memset(block, 0xA5, record.bytes);
  std::free(block);
  return log;
}

class Hostile : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    session.reset(new Session(GetParam(), Screen{640, 480, 32}));
    ASSERT_TRUE(session->ok());
    ASSERT_EQ(session->setViewport(0, 0, 640, 480), DDI_OK);
  }
  // One flat triangle list of (x, y) corners with texture coordinates u.
  std::vector<RegisterWrite> draw(const double (&corners)[3][3], const DdiRenderState* state) {
    DdiTLVertex v[3];
    for (int i = 0; i < 3; ++i) v[i] = session->vertex(corners[i][0], corners[i][1], 0.5, 0, corners[i][2], 0.5);
    DdiTriangle t{{&v[0], &v[1], &v[2]}, 0x00FFFFFF, 0};
    rlhost::ExecuteBuffer buffer;
    if (state) buffer.state(*state);
    buffer.triangles(state && state->texture ? DDI_OP_TRIANGLES_TEXTURED : DDI_OP_TRIANGLES_FLAT, &t, 1);
    buffer.end();
    return executeFromHeap(*session, buffer);
  }
  std::unique_ptr<Session> session;
};

TEST_P(Hostile, EachExecuteStartsUntexturedWhateverAFreedBufferSaid) {
  DdiRenderState textured{};
  textured.texture = session->texture(16, 16);
  const double corners[3][3] = {{100, 100, 0}, {200, 100, 1}, {150, 200, 0}};
  EXPECT_TRUE(wrote(draw(corners, &textured), 0x007, 0x2040));
  // The next buffer has no state instruction: its list draws untextured.
  std::vector<RegisterWrite> log = draw(corners, nullptr);
  EXPECT_TRUE(wrote(log, 0x007, 0x40));
  EXPECT_FALSE(wrote(log, 0x007, 0x2040));
  // An override is the driver's own copy too.
  auto* override = new DdiRenderState(textured);
  session->send(DDI_SET_STATE_OVERRIDE, 0, override);
  delete override;
  EXPECT_TRUE(wrote(draw(corners, nullptr), 0x007, 0x2040));
  session->send(DDI_SET_STATE_OVERRIDE, 0, nullptr);
  EXPECT_TRUE(wrote(draw(corners, nullptr), 0x007, 0x40));
}

TEST_P(Hostile, ViewportsMustLieWithin16BitPixels) {
  struct Case {
    int x, y, width, height, result;
  } cases[] = {
      {0, 0, 640, 480, DDI_OK},
      {-32768, -32768, 2047, 2048, DDI_OK},
      {30720, 30719, 2047, 2048, DDI_OK},
      {30721, 0, 2047, 480, DDI_ERR_BAD_VIEWPORT},
      {0, 30720, 640, 2048, DDI_ERR_BAD_VIEWPORT},
      {-32769, 0, 640, 480, DDI_ERR_BAD_VIEWPORT},
      {INT_MAX, INT_MAX, 640, 480, DDI_ERR_BAD_VIEWPORT},
      {INT_MIN, 0, 640, 480, DDI_ERR_BAD_VIEWPORT},
  };
  for (const Case& c : cases) {
    DdiViewport v = session->viewport(c.x, c.y, c.width, c.height);
    EXPECT_EQ(session->send(DDI_SET_VIEWPORT, 1, &v), c.result) << c.x << ", " << c.y;
    EXPECT_EQ(session->device(DDI_SET_VIEWPORT, 1, &v), c.result) << c.x << ", " << c.y;
  }
}

TEST_P(Hostile, TrianglesBeyondTheSetUpsRangeAreSkipped) {
  // Rows 4 x 10^9 apart overflow 32-bit differences in the float build.
  const double far[3][3] = {{10, -2.0e9, 0}, {20, 2.0e9, 0}, {0, 2.0e9, 0}};
  EXPECT_FALSE(wrote(draw(far, nullptr), 0x007, 0x40));
  // Texture coordinates of 128 and more: the same registers as their
  // fraction, in both builds.
  DdiRenderState textured{};
  textured.texture = session->texture(16, 16);
  const double near[3][3] = {{100, 100, 0.25}, {200, 100, 0.5}, {150, 200, 0.75}};
  const double repeated[3][3] = {{100, 100, 300.25}, {200, 100, 300.5}, {150, 200, 300.75}};
  std::vector<RegisterWrite> a = draw(near, &textured), b = draw(repeated, &textured);
  for (uint32_t tag = 0x071; tag <= 0x076; ++tag) EXPECT_EQ(valuesOf(a, tag), valuesOf(b, tag)) << std::hex << tag;
  // Coordinates 20000 repeats apart do not fit the fixed build's texture
  // values: that triangle is skipped there.
  const double spread[3][3] = {{100, 100, 0}, {200, 100, 20000.0}, {150, 200, 0}};
  EXPECT_EQ(wrote(draw(spread, &textured), 0x007, 0x2040), !GetParam());
}

TEST_P(Hostile, RectanglesOfAnyCornersStayOnTheSurfaces) {
  Session& s = *session;
  void* texture = s.texture(16, 8);
  DdiTextureRef ref{nullptr, texture};
  rlhost::ExecuteBuffer buffer;
  buffer.rect(&ref, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  buffer.rect(&ref, INT_MAX - 1, 10, INT_MAX, 20);
  buffer.end();
  std::vector<RegisterWrite> log = executeFromHeap(s, buffer);
  EXPECT_EQ(valuesOf(log, 0x007), std::vector<uint32_t>{0x2040});  // the first, cut to the viewport
  RECT clears[2] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, INT_MAX, 10, INT_MIN}};
  log = s.record([&] { s.send(DDI_CLEAR, 2, clears); });
  EXPECT_EQ(valuesOf(log, 0x006).size(), 2u);
  // Updates of any rectangle copy what both surfaces hold, and return.
  ASSERT_EQ(s.setViewport(100, 100, 200, 200), DDI_OK);
  RECT updates[3] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5, -5, 5, 5}, {INT_MAX - 2, 0, INT_MAX, 2}};
  EXPECT_EQ(s.send(DDI_UPDATE, 3, updates), DDI_OK);
  EXPECT_EQ(rlhost::bltCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Builds, Hostile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fixed" : "Float"; });

TEST(HostilePalette, ATextureDrawnBeforeItIsLitUploadsItsIndices) {
  for (bool fixed : {false, true}) {
    Session s(fixed);  // an 8-bit ramp screen
    ASSERT_TRUE(s.ok());
    s.setViewport(0, 0, 640, 480);
    uint8_t colours[4 * 3] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    // The pixel block holds exactly its 3 x 2 indices, on the heap.
    auto* texels = static_cast<uint8_t*>(std::malloc(6));
    const uint8_t indices[6] = {0, 1, 2, 2, 1, 0};
    std::memcpy(texels, indices, 6);
    RLDDIPixmap pixmap{};
    pixmap.width = 3, pixmap.height = 2, pixmap.bitsPerPixel = 8, pixmap.bytesPerLine = 3;
    pixmap.pixels = texels, pixmap.paletteSize = 3, pixmap.palette = colours;
    DdiTextureRequest request{&pixmap, nullptr};
    ASSERT_EQ(s.send(DDI_CREATE_TEXTURE, 0, &request), DDI_OK);
    DdiTLVertex v[3] = {s.vertex(10, 10, 0.5), s.vertex(60, 10, 0.5), s.vertex(30, 50, 0.5)};
    DdiTriangle t{{&v[0], &v[1], &v[2]}, 0x0280, 0};
    DdiRenderState state{};
    state.texture = request.texture;
    rlhost::ExecuteBuffer buffer;
    buffer.state(state);
    buffer.triangles(DDI_OP_TRIANGLES_TEXTURED, &t, 1);
    buffer.end();
    std::vector<RegisterWrite> log = s.execute(buffer);
    EXPECT_EQ(valuesOf(log, 0x0FE), std::vector<uint32_t>(indices, indices + 6));
    s.send(DDI_DESTROY_TEXTURE, 0, request.texture);
    std::free(texels);
  }
}

TEST(HostilePalette, PixmapsTheUploadCannotReadAreRefused) {
  for (int model : {0, 1}) {
    Session s(false, Screen{640, 480, 8, model == 1});
    ASSERT_TRUE(s.ok());
    uint32_t texels[4] = {};
    RLDDIPixmap good{};
    good.width = 2, good.height = 2, good.bitsPerPixel = 32, good.trueColour = 1, good.bytesPerLine = 8;
    good.pixels = texels;
    RLDDIPixmap shortRows = good, noPixels = good, oddDepth = good, noPalette = good;
    shortRows.bytesPerLine = 4;
    noPixels.pixels = nullptr;
    oddDepth.bitsPerPixel = 24;
    noPalette.paletteSize = 16;
    DdiTextureRequest request{&good, nullptr};
    ASSERT_EQ(s.send(DDI_CREATE_TEXTURE, 0, &request), DDI_OK) << "model " << model;
    s.send(DDI_DESTROY_TEXTURE, 0, request.texture);
    for (RLDDIPixmap* bad : {&shortRows, &noPixels, &oddDepth, &noPalette}) {
      DdiTextureRequest refused{bad, nullptr};
      EXPECT_EQ(s.send(DDI_CREATE_TEXTURE, 0, &refused), RLDDI_ERR_TEXTURE_SURFACE) << "model " << model;
      EXPECT_EQ(refused.texture, nullptr);
    }
  }
}

}  // namespace
}  // namespace kestreltest
