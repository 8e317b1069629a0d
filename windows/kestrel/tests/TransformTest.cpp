// The transform module: screen values against the full matrix product on
// both paths, clip flags, the screen bounding box and its clamping.
#include <gtest/gtest.h>

#include "Harness.h"

namespace kestreltest {
namespace {

// Three packed values with no padding, because the module reads a vertex as in[0], in[1] and in[2]
// and steps by the stride, here sizeof(Point).
struct Point {
  RLDDIValue x, y, z;
};

// The parameter picks the arithmetic build: false is the float one and true the fixed-point one,
// as the suite names at the end show. A test body runs once for each, so its expectations must
// hold within tolerance() on both.
class Transform : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    session.reset(new Session(GetParam(), Screen{640, 480, 16}));
    ASSERT_TRUE(session->ok());
    session->setViewport(0, 0, 640, 480);
  }
  Session& s() { return *session; }
  void matrix(int which, const double (&m)[4][4]) {
    RLDDIValue values[16];
    // Flattens row by row, the layout setMatrix copies: i = 6 takes m[1][2].
    for (int i = 0; i < 16; ++i) s().put(values[i], m[i / 4][i % 4]);
    s().send(DDI_SET_MATRIX, which, values);
  }
  // The request stores bare pointers into input and out, so the points live in the fixture and
  // outlast the call. Clearing out first means a vertex the module skips reads back as zeros.
  int transform(const std::vector<std::vector<double>>& points, std::vector<DdiTLVertex>& out,
                DdiTransformRequest& request, bool clip) {
    input.clear();
    for (const auto& p : points) {
      Point q;
      s().put(q.x, p[0]), s().put(q.y, p[1]), s().put(q.z, p[2]);
      input.push_back(q);
    }
    out.assign(points.size(), DdiTLVertex{});
    request = DdiTransformRequest{input.data(), int32_t(sizeof(Point)), out.data(), int32_t(sizeof(DdiTLVertex)),
                                  clip ? 1 : 0, 0, 0, 0, 0};
    return s().send(DDI_TRANSFORM, int(points.size()), &request);
  }
  // Scaled by the screen size where it is used: the fixed-point build may miss x by 2e-3 * 640 =
  // 1.28 pixels, the float build by 0.064.
  double tolerance() const { return GetParam() ? 2e-3 : 1e-4; }
  std::unique_ptr<Session> session;
  std::vector<Point> input;
};

// v M P, then the viewport's screen mapping (viewport 0, 0, 640, 480).
void expected(const double (&m)[4][4], const double (&p)[4][4], const double* v, double* screen) {
  double a[4] = {}, b[4] = {};
  const double h[4] = {v[0], v[1], v[2], 1};
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k) a[j] += h[k] * m[k][j];
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k) b[j] += a[k] * p[k][j];
  // The viewport's half size is both scale and centre. Screen y grows downwards, hence the minus:
  // y/w of 1 lands on 0 and -1 on 480.
  screen[0] = 320 * b[0] / b[3] + 320;
  screen[1] = 240 - 240 * b[1] / b[3];
  screen[2] = b[2] / b[3];
}

TEST_P(Transform, ScreenValuesFollowTheFullProductOnEveryPath) {
  // With shift 0 the first point (0.5, 0.25, 1) becomes (0.5, 0, 3.0625) after the model, then x'
  // = 0.75 and w' = 3.0625, so sx is about 398.4 and sy is 240.
  const double model[4][4] = {{0.5, 0, 0, 0}, {0, 0.5, 0.25, 0}, {0, 0, 1, 0}, {0.25, -0.125, 2, 1}};
  // A perspective projection (w' = z): the fast paths apply, then not once
  // it translates x and y.
  for (double shift : {0.0, 0.25}) {
    const double projection[4][4] = {{1.5, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 1}, {shift, -shift, -0.5, 0}};
    matrix(0, projection);
    matrix(1, model);
    // Clipping matters to the choice of path as well: in the fixed-point build it alone turns the
    // fast path off.
    for (bool clip : {false, true}) {
      std::vector<DdiTLVertex> out;
      DdiTransformRequest request;
      const std::vector<std::vector<double>> points = {{0.5, 0.25, 1}, {-0.75, 0.5, 0.5}, {0.125, -1, 2}};
      transform(points, out, request, clip);
      for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "shift " << shift << " clip " << clip << " vertex " << i);
        double screen[3];
        expected(model, projection, points[i].data(), screen);
        EXPECT_NEAR(s().read(&out[i].sx), screen[0], tolerance() * 640);
        EXPECT_NEAR(s().read(&out[i].sy), screen[1], tolerance() * 480);
        // Fixed-point depth carries 24 fraction bits, unlike the 16 of sx and sy.
        EXPECT_NEAR(s().read(&out[i].sz, GetParam() ? 24 : 16), screen[2], tolerance());
      }
    }
  }
}

TEST_P(Transform, ReturnsThePlanesAllVerticesLieBeyond) {
  // Element [2][3] is 0 where a simple projection needs 1, so the full product runs and w stays 1.
  const double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  matrix(0, identity);
  matrix(1, identity);
  std::vector<DdiTLVertex> out;
  DdiTransformRequest request;
  // The result is the AND of the vertex flags. The third vertex is also beyond TOP, but RIGHT is
  // the one bit that all three share.
  EXPECT_EQ(transform({{2, 0, 0.5}, {3, 0.5, 0.5}, {1.5, -2, 0.5}}, out, request, true), DDI_CLIP_RIGHT);
  EXPECT_EQ(out[2].clipFlags, DDI_CLIP_RIGHT | DDI_CLIP_TOP);
  // One vertex inside has flags 0, which clears the whole result.
  EXPECT_EQ(transform({{2, 0, 0.5}, {0, 0, 0.5}}, out, request, true), 0);
  EXPECT_EQ(out[1].clipFlags, 0);
  EXPECT_EQ(transform({{0, 0, -1}}, out, request, true), DDI_CLIP_FRONT);
  // Without clipping nothing is flagged and the result is 0.
  EXPECT_EQ(transform({{2, 0, 0.5}}, out, request, false), 0);
}

TEST_P(Transform, AnEmptyBatchLeavesTheEmptyBox) {
  DdiViewport v = s().viewport(10, 20, 300, 200);
  s().send(DDI_SET_VIEWPORT, 1, &v);
  std::vector<DdiTLVertex> out;
  DdiTransformRequest request;
  transform({}, out, request, true);
  // The box starts inside out, minimum at the right and bottom edges (10 + 300, 20 + 200) and
  // maximum at the left and top, and no vertex comes to change it.
  EXPECT_EQ(request.minX, 310 << 16);
  EXPECT_EQ(request.minY, 220 << 16);
  EXPECT_EQ(request.maxX, 10 << 16);
  EXPECT_EQ(request.maxY, 20 << 16);
}

TEST_P(Transform, VerticesInTheGuardBandAreClampedToTheViewport) {
  DdiViewport v = s().viewport(0, 0, 640, 480);
  s().put(v.guardX, 2);
  s().put(v.guardY, 2);
  s().send(DDI_SET_VIEWPORT, 1, &v);
  const double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  matrix(0, identity);
  matrix(1, identity);
  std::vector<DdiTLVertex> out;
  DdiTransformRequest request;
  // A guard of 2 accepts x below 2w, so 1.5 raises no flag. It maps to 1.5 * 320 + 320 = 800,
  // which the clamp brings back to 640.
  EXPECT_EQ(transform({{1.5, 0, 0.5}, {0, 0, 0.5}}, out, request, true), 0);
  EXPECT_EQ(out[0].clipFlags, 0);
  EXPECT_NEAR(s().read(&out[0].sx), 640, 1e-3);
  EXPECT_NEAR(s().read(&out[1].sx), 320, 1e-3);
  EXPECT_EQ(request.maxX, 640 << 16);
  // Matrix 2 is no matrix: nothing changes.
  const double zero[4][4] = {};
  // Had the zeros been stored as a matrix, w would be 0 and sx would keep its cleared 0 instead of
  // reaching 320.
  matrix(2, zero);
  transform({{0, 0, 0.5}}, out, request, true);
  EXPECT_NEAR(s().read(&out[0].sx), 320, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Builds, Transform, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fixed" : "Float"; });

}  // namespace
}  // namespace kestreltest
