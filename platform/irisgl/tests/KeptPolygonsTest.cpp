// Kept polygons drawn again must give the picture that sending the same
// polygons again gives, under the matrices and state of the moment; anything
// that cannot be drawn again alike must leave nothing kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "PixelWindow.h"
#include "irisgl/gl.h"

namespace {

const int W = 200, H = 120;

class KeptPolygons : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    openPixelWindow("kept", 60, 60, W, H);
    Clear();
  }
  void TearDown() override {
    delkept(1);
    while (int gid = winget()) winclose(gid);
  }
  static void Clear() {
    cpack(0);
    clear();
  }
};

std::vector<uint32_t> Picture() {
  std::vector<uint32_t> pixels(size_t(W) * H);
  lrectread(0, 0, W - 1, H - 1, pixels.data());
  for (uint32_t &p : pixels) p &= 0xffffff;
  return pixels;
}

uint32_t Pixel(int x, int y) {
  uint32_t p = 0;
  lrectread(Screencoord(x), Screencoord(y), Screencoord(x), Screencoord(y), &p);
  return p & 0xffffff;
}

void Square(float x, float y, uint32_t colour) {
  bgnpolygon();
  cpack(colour);
  float v[4][3] = {{x, y, 0}, {x + 20, y, 0}, {x + 20, y + 20, 0}, {x, y + 20, 0}};
  for (auto &p : v) v3f(p);
  endpolygon();
}

// Two groups of squares with a mask change between them: the caller makes
// the state changes again, the layer the polygons.
void FirstGroup() {
  Square(10, 10, 0x0000ff);
  Square(40, 10, 0x00ff00);
}
void SecondGroup() {
  Square(10, 50, 0xff0000);
  Square(40, 50, 0xffff00);
}

void LineAcross() {
  bgnline();
  float a[3] = {80, 90, 0}, b[3] = {120, 90, 0};
  v3f(a);
  v3f(b);
  endline();
}

TEST_F(KeptPolygons, DrawnAgainLookAsTheSamePolygonsSentAgain) {
  keepbgn(1);
  FirstGroup();
  int32_t mark = keepmark();
  wmpack(0x00ffff);  // the second group loses its blue
  SecondGroup();
  wmpack(0xffffffff);
  ASSERT_TRUE(keepend());
  EXPECT_EQ(mark, 12);  // two squares, two triangles each
  EXPECT_EQ(keepmark(), 0);

  // Under another view, as they and the state changes would be sent again.
  auto scene = [](const std::function<void()> &first, const std::function<void()> &second) {
    Clear();
    pushmatrix();
    translate(100, 5, 0);
    first();
    wmpack(0x00ffff);
    second();
    wmpack(0xffffffff);
    popmatrix();
    LineAcross();  // takes the colour the polygons left
  };
  scene(FirstGroup, SecondGroup);
  std::vector<uint32_t> sent = Picture();
  scene([mark] { drawkept(1, 0, mark); }, [mark] { drawkept(1, mark, 24 - mark); });
  std::vector<uint32_t> kept = Picture();
  EXPECT_EQ(Pixel(120, 25), 0x0000ffu);
  EXPECT_EQ(Pixel(120, 65), 0u);         // blue without its blue
  EXPECT_EQ(Pixel(150, 65), 0x00ff00u);  // cyan without its blue
  EXPECT_EQ(Pixel(100, 90), 0xffff00u);  // the line in the last polygon's colour
  size_t differing = 0;
  for (size_t i = 0; i < sent.size(); ++i) differing += sent[i] != kept[i];
  EXPECT_EQ(differing, 0u);

  // A part of them alone.
  Clear();
  drawkept(1, mark, 24 - mark);
  EXPECT_EQ(Pixel(20, 20), 0u);
  EXPECT_NE(Pixel(20, 60), 0u);
}

// A keeping after one was let go writes into the buffer that one left, which
// is larger and still holds its polygons.
TEST_F(KeptPolygons, AKeepingAfterAnotherDrawsOnlyItsOwnPolygons) {
  auto many = [] {
    for (int i = 0; i < 8; ++i) Square(float(10 + 22 * i), 90, 0xffffff);
    FirstGroup();
  };
  keepbgn(1);
  many();
  ASSERT_TRUE(keepend());
  delkept(1);
  keepbgn(1);
  SecondGroup();
  ASSERT_TRUE(keepend());
  Clear();
  SecondGroup();
  std::vector<uint32_t> sent = Picture();
  Clear();
  drawkept(1, 0, 12);
  std::vector<uint32_t> kept = Picture();
  EXPECT_EQ(Pixel(20, 60), 0xff0000u);
  EXPECT_EQ(Pixel(20, 95), 0u);
  size_t differing = 0;
  for (size_t i = 0; i < sent.size(); ++i) differing += sent[i] != kept[i];
  EXPECT_EQ(differing, 0u);
}

TEST_F(KeptPolygons, AnythingElseDrawnLeavesNothingKept) {
  struct Case {
    const char *what;
    std::function<void()> draw;
  } cases[] = {
      {"a line", LineAcross},
      {"a filled rectangle", [] { rectfi(150, 10, 160, 20); }},
      {"a clear", [] { clear(); }},
      {"a polygon whose colour comes after a vertex", [] {
         bgnpolygon();
         float v[3][3] = {{150, 10, 0}, {170, 10, 0}, {160, 30, 0}};
         v3f(v[0]);
         cpack(0xffffff);
         v3f(v[1]);
         v3f(v[2]);
         endpolygon();
       }},
      {"a batch whose first polygon has no colour", [] {
         keepmark();
         bgnpolygon();
         float v[3][3] = {{150, 10, 0}, {170, 10, 0}, {160, 30, 0}};
         for (auto &p : v) v3f(p);
         endpolygon();
         Square(150, 50, 0xffffff);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    keepbgn(1);
    FirstGroup();
    c.draw();
    EXPECT_FALSE(keepend());
    Clear();
    drawkept(1, 0, 12);
    EXPECT_EQ(Pixel(20, 20), 0u);
  }
}

}  // namespace
