// Streams and requests the chip cannot take: instructions that do not
// advance or run past the buffer, viewports taller than the set-up's
// reciprocal table, and the texture size a rectangle programs.
#include <gtest/gtest.h>

#include "Harness.h"

namespace kestreltest {
namespace {

using rlhost::RegisterWrite;

// Keeps order and repeats but drops the values, so that a test can compare an exact sequence of
// writes.
std::vector<uint32_t> tags(const std::vector<RegisterWrite>& log) {
  std::vector<uint32_t> all;
  for (const RegisterWrite& w : log) all.push_back(w.tag);
  return all;
}

// Looks for the pair anywhere in the log, so a value that is overwritten later still counts. That
// suits registers such as 0x007, where each write is a separate draw.
bool wrote(const std::vector<RegisterWrite>& log, uint32_t tag, uint32_t value) {
  for (const RegisterWrite& w : log)
    if (w.tag == tag && w.value == value) return true;
  return false;
}

const std::vector<uint32_t> EnterOnly = {0x156, 0x117};  // the window bases, then nothing

// Gives each test a fresh session and one triangle. The triangle points into v, so a change made
// to v after SetUp also reaches the triangle and its copies.
class Stream : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    session.reset(new Session(GetParam(), Screen{640, 480, 32}));
    ASSERT_TRUE(session->ok());
    session->setViewport(0, 0, 640, 480);
    v[0] = session->vertex(100, 100, 0.5);
    v[1] = session->vertex(200, 100, 0.5);
    v[2] = session->vertex(150, 200, 0.5);
    triangle = DdiTriangle{{&v[0], &v[1], &v[2]}, 0xFF00FF, 0};
  }
  std::unique_ptr<Session> session;
  DdiTLVertex v[3];
  DdiTriangle triangle;
};

// A length of 0 would keep the reader on the same instruction for ever, so it must end the stream.
// The good triangle list behind it must not be drawn; only the entry writes remain.
TEST_P(Stream, StopsAtAZeroLengthInstruction) {
  rlhost::ExecuteBuffer buffer;
  buffer.state(DdiRenderState{});
  buffer.raw(DDI_OP_TRIANGLES_FLAT, 0);
  buffer.triangles(DDI_OP_TRIANGLES_FLAT, &triangle, 1);
  buffer.end();
  EXPECT_EQ(tags(session->execute(buffer)), EnterOnly);
  // The clipped route reads the same stream and must stop as well, answering 1.
  EXPECT_EQ(session->send(DDI_EXECUTE, 1, buffer.record()), 1);
}

TEST_P(Stream, StopsAtTheEndOfTheBufferAndAtTruncatedInstructions) {
  rlhost::ExecuteBuffer unended;
  unended.state(DdiRenderState{});
  unended.triangles(DDI_OP_TRIANGLES_FLAT, &triangle, 1);
  DdiExecute* e = unended.record();
  std::vector<RegisterWrite> whole = session->record([&] { session->send(DDI_EXECUTE, 0, e); });
  EXPECT_TRUE(wrote(whole, 0x007, 0x40));  // no exit instruction needed at the end
  e->bytes -= 8;  // the list's pointer lies past the end
  EXPECT_EQ(tags(session->record([&] { session->send(DDI_EXECUTE, 0, e); })), EnterOnly);

  // The stated length of 8 can't hold a triangle list. Reading stops there instead of skipping to
  // the valid list that follows.
  rlhost::ExecuteBuffer shortList;
  shortList.raw(DDI_OP_TRIANGLES_FLAT, 8);  // too short for a list
  shortList.triangles(DDI_OP_TRIANGLES_FLAT, &triangle, 1);
  shortList.end();
  EXPECT_EQ(tags(session->execute(shortList)), EnterOnly);

  rlhost::ExecuteBuffer empty;
  empty.end();
  EXPECT_EQ(tags(session->execute(empty)), EnterOnly);
}

TEST_P(Stream, RefusesViewportsTallerThan2048Lines) {
  EXPECT_EQ(session->setViewport(0, 0, 640, 2160), DDI_ERR_BAD_VIEWPORT);
  // Built without being sent, so the device can be tested directly as well as through send. Both
  // routes have to refuse it, while 2048 is the last height accepted.
  DdiViewport tall = session->viewport(0, 0, 640, 2160);
  EXPECT_EQ(session->device(DDI_SET_VIEWPORT, 1, &tall), DDI_ERR_BAD_VIEWPORT);
  EXPECT_EQ(session->setViewport(0, 0, 640, 2048), DDI_OK);
  // A triangle 2100 rows high sent unclipped is skipped, not read past the table.
  DdiTLVertex tallV[3] = {session->vertex(10, 0, 0.5), session->vertex(20, 2100, 0.5), session->vertex(0, 2100, 0.5)};
  DdiTriangle t{{&tallV[0], &tallV[1], &tallV[2]}, 0, 0};
  rlhost::ExecuteBuffer buffer;
  buffer.state(DdiRenderState{});
  buffer.triangles(DDI_OP_TRIANGLES_SMOOTH, &t, 1);
  buffer.end();
  // Sent unclipped, so nothing shortens the triangle before set-up: its rows run from 0 to 2100,
  // beyond the 2048 the table covers.
  std::vector<RegisterWrite> log = session->execute(buffer);
  EXPECT_FALSE(wrote(log, 0x007, 0x40));
}

TEST_P(Stream, RectanglesProgramTheirTexturesOwnSize) {
  void* texture = session->texture(16, 8);
  ASSERT_NE(texture, nullptr);
  DdiTextureRef ref{nullptr, texture};
  rlhost::ExecuteBuffer buffer;
  // The target is 132 - 100 = 32 pixels wide and 116 - 100 = 16 high, twice the texture's 16 by 8
  // in both directions.
  buffer.rect(&ref, 100, 100, 132, 116);
  buffer.rect(&ref, 700, 100, 800, 116);  // wholly outside: nothing drawn
  buffer.end();
  std::vector<RegisterWrite> log = session->execute(buffer);
  // Sizes are programmed as powers of two: 16 is 2 to the 4th, placed at bit 9, and 8 is 2 to the
  // 3rd, placed at bit 13.
  EXPECT_TRUE(wrote(log, 0x0CE, 4u << 9 | 3u << 13 | 0xB));
  EXPECT_TRUE(wrote(log, 0x072, 0x8000u << 4));  // 16 texels over 32 pixels
  int drawn = 0;
  for (const RegisterWrite& w : log) drawn += w.tag == 0x007;
  EXPECT_EQ(drawn, 1);
}

// An image of exactly the viewport's 8 by 4 is sent as 32 pixel words and drawn with 0x1040. A 16
// by 16 image has to be scaled, so it is drawn as a texture with 0x2040.
TEST_P(Stream, BackgroundImagesAreCopiedAtTheirSizeOrScaled) {
  session->setViewport(4, 4, 8, 4);
  void* exact = session->texture(8, 4);
  void* other = session->texture(16, 16);
  DdiBackground background{0, {}, exact};
  session->send(DDI_SET_BACKGROUND, 0, &background);
  std::vector<RegisterWrite> log = session->record([&] { session->send(DDI_CLEAR, 0, nullptr); });
  int pixels = 0;
  for (const RegisterWrite& w : log) pixels += w.tag == 0x0FE;
  EXPECT_EQ(pixels, 32);
  EXPECT_TRUE(wrote(log, 0x007, 0x1040));
  // DDI_SET_BACKGROUND is not sent again: the next clear sees the new image through this struct,
  // so the struct has to stay alive while clears are sent.
  background.image = other;
  log = session->record([&] { session->send(DDI_CLEAR, 0, nullptr); });
  EXPECT_TRUE(wrote(log, 0x007, 0x2040));
  EXPECT_FALSE(wrote(log, 0x007, 0x1040));
}

TEST_P(Stream, ClippedListsDrawTheirRunsAroundEachCutTriangle) {
  // Two unclipped triangles, one with a flagged vertex, one more unclipped.
  DdiTLVertex out = session->vertex(150, 150, 0.5);
  out.clipFlags = DDI_CLIP_FRONT;
  session->put(out.cz, -1);  // in front of the eye: the clipper cuts the triangle
  session->put(out.cx, 0);
  session->put(out.cy, 0);
  session->put(out.w, 1);
  DdiTriangle list[4] = {triangle, triangle, {{&v[0], &out, &v[2]}, 0, 0}, triangle};
  // The list above holds pointers to these corners, so giving them clip coordinates now still
  // takes effect. The flagged vertex is a separate object and keeps its depth of -1.
  for (DdiTLVertex& corner : v) {
    session->put(corner.cz, 0.5);
    session->put(corner.cx, 0);
    session->put(corner.cy, 0);
  }
  rlhost::ExecuteBuffer buffer;
  buffer.state(DdiRenderState{});
  buffer.triangles(DDI_OP_TRIANGLES_FLAT, list, 4);
  buffer.end();
  std::vector<RegisterWrite> log = session->execute(buffer, true);
  int calls = 0, drawn = 0;
  for (const RegisterWrite& w : log) calls += w.tag == 0x0FC, drawn += w.tag == 0x007;
  EXPECT_EQ(calls, 3);  // the run of two, the clipper's piece, the run of one
  // Two draws for the first run, one for the cut piece and one for the last triangle.
  EXPECT_EQ(drawn, 4);
}

TEST_P(Stream, AStateOverrideHoldsUntilItIsCleared) {
  void* texture = session->texture(16, 16);
  DdiTextureKey key{texture, 1, 0x123456, 0};
  ASSERT_EQ(session->device(DDI_SET_TEXTURE_KEY, 0, &key), DDI_OK);
  DdiRenderState textured{}, plain{};
  textured.texture = texture;
  rlhost::ExecuteBuffer buffer;
  buffer.state(textured);
  buffer.triangles(DDI_OP_TRIANGLES_TEXTURED, &triangle, 1);
  buffer.end();
  session->send(DDI_SET_STATE_OVERRIDE, 0, &plain);
  std::vector<RegisterWrite> log = session->execute(buffer);
  EXPECT_TRUE(wrote(log, 0x007, 0x40));
  EXPECT_FALSE(wrote(log, 0x007, 0x2040));
  // A null state lifts the override. The same buffer then draws textured, so the override replaced
  // the state only while reading and left the stream unchanged.
  session->send(DDI_SET_STATE_OVERRIDE, 0, nullptr);
  log = session->execute(buffer);
  EXPECT_TRUE(wrote(log, 0x007, 0x2040));
  EXPECT_TRUE(wrote(log, 0x0B3, 3));  // the texture's colour key
  EXPECT_TRUE(wrote(log, 0x0B4, 0x123456));
}

// Runs each Stream test against both builds and ends its name in Float or Fixed, so a failure
// tells which library was loaded.
INSTANTIATE_TEST_SUITE_P(Builds, Stream, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fixed" : "Float"; });

}  // namespace
}  // namespace kestreltest
