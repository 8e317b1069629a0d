// Triangle set-up at its edges: triangles on one row or one row high, an
// empty call, and perspective texturing with equal w at every corner.
#include <gtest/gtest.h>

#include "Harness.h"

namespace kestreltest {
namespace {

using rlhost::RegisterWrite;

class Setup : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    session.reset(new Session(GetParam(), Screen{640, 480, 32}));
    ASSERT_TRUE(session->ok());
    session->setViewport(0, 0, 640, 480);
  }
  // The writes of one flat triangle after the call's own set-up writes.
  std::vector<RegisterWrite> draw(std::vector<DdiTLVertex> v, const DdiRenderState& state = DdiRenderState{}) {
    // The triangle points into v, the by-value copy, which lives until the buffer has been
    // executed. v must hold at least three vertices.
    DdiTriangle t{{&v[0], &v[1], &v[2]}, 0x00FFFFFF, 0};
    rlhost::ExecuteBuffer buffer;
    buffer.state(state);
    buffer.triangles(DDI_OP_TRIANGLES_FLAT, &t, 1);
    buffer.end();
    std::vector<RegisterWrite> log = session->execute(buffer);
    size_t first = 0;
    while (first < log.size() && log[first].tag != 0x005) ++first;  // the call's last set-up write
    // If 0x005 is the last write, or does not occur, the range is empty, which the tests read as a
    // skipped triangle.
    return std::vector<RegisterWrite>(log.begin() + long(first + 1 < log.size() ? first + 1 : log.size()), log.end());
  }
  // Takes the first write to the tag. A missing tag fails the test by itself, so the 0 returned
  // cannot pass for an expected 0.
  static uint32_t valueOf(const std::vector<RegisterWrite>& log, uint32_t tag) {
    for (const RegisterWrite& w : log)
      if (w.tag == tag) return w.value;
    ADD_FAILURE() << "no write to " << std::hex << tag;
    return 0;
  }
  std::unique_ptr<Session> session;
};

TEST_P(Setup, SkipsTrianglesOnOneRowAndFlatBottomsOneRowHigh) {
  Session& s = *session;
  // The rows 50, 50.25 and 50.375 differ only in their fractions, so no whole row lies between
  // them.
  EXPECT_TRUE(draw({s.vertex(10, 50.25, 0.5), s.vertex(90, 50.375, 0.5), s.vertex(40, 50, 0.5)}).empty());
  EXPECT_TRUE(draw({s.vertex(40, 49, 0.5), s.vertex(90, 50, 0.5), s.vertex(10, 50, 0.5)}).empty());
  // The same height of one row, but with the flat side on top, is drawn: one row, starting at y =
  // 50 in 16.16.
  std::vector<RegisterWrite> flatTop = draw({s.vertex(10, 50, 0.5), s.vertex(90, 50, 0.5), s.vertex(40, 51, 0.5)});
  EXPECT_EQ(valueOf(flatTop, 0x006), 1u);
  EXPECT_EQ(valueOf(flatTop, 0x004), 50u << 16);
}

TEST_P(Setup, AnEmptyCallStillSetsTheChipUp) {
  // The corner pointers are null, so with a count of 0 the driver must not look at the triangle.
  DdiTriangle none{};
  rlhost::ExecuteBuffer buffer;
  buffer.state(DdiRenderState{});
  buffer.triangles(DDI_OP_TRIANGLES_SMOOTH, &none, 0);
  buffer.end();
  std::vector<uint32_t> tags;
  for (const RegisterWrite& w : session->execute(buffer)) tags.push_back(w.tag);
  const std::vector<uint32_t> expected = {0x156, 0x117, 0x0FC, 0x110, 0x118, 0x134, 0x0D2, 0x005};
  // Order counts as well as content: draw() relies on 0x005 coming last to tell set-up writes from
  // a triangle's own.
  EXPECT_EQ(tags, expected);
}

TEST_P(Setup, PerspectiveWithEqualWeightsHasAFlatQ) {
  Session& s = *session;
  // The third value turns perspective on.
  int32_t quality[3] = {0, 0, 1};
  s.send(DDI_SET_QUALITY, 0, quality);
  DdiRenderState state{};
  state.texture = s.texture(32, 32);
  std::vector<RegisterWrite> log =
      draw({s.vertex(10, 10, 0.5, 0, 0, 0, 2), s.vertex(90, 20, 0.5, 0, 1, 0, 2), s.vertex(30, 80, 0.5, 0, 0, 1, 2)},
           state);
  // All corners have w = 2, yet q starts at 1 << 30, the same as for any other shared weight,
  // because only the ratio between corners matters. With no ratio to follow, both of its steps are
  // zero.
  EXPECT_EQ(valueOf(log, 0x077), 1u << 30);
  EXPECT_EQ(valueOf(log, 0x078), 0u);
  EXPECT_EQ(valueOf(log, 0x079), 0u);
}

INSTANTIATE_TEST_SUITE_P(Builds, Setup, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fixed" : "Float"; });

}  // namespace
}  // namespace kestreltest
