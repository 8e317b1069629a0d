// The graphics layer without an X server: window records, the queue,
// matrices and fonts still work, and nothing is drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "irisgl/fonts.h"
#include "irisgl/gl.h"
#include "irisgl/irix.h"
#include "tvtest/ProgramRun.h"

namespace {

// Runs the layer in no-display mode, set once for the whole suite, and checks what can be seen
// without a screen: window records, queued events, matrices and text widths. Windows, queued
// devices and events live in state shared by the whole process, so each test cleans up after
// itself. The comparison with a real display is left to a separate probe program, since the mode
// holds for this whole process.
class NoDisplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { noDisplayMode(); }
  void TearDown() override {
    while (int gid = winget()) winclose(gid);
    for (int dev = 1; dev < 1024; ++dev) unqdevice(Device(dev));
    qreset();
  }
};

// Both corners count, so 10 to 409 is 400 wide. The subwindow is placed relative to its parent but
// reports screen positions: 10 + 5 = 15 and 20 + 6 = 26.
TEST_F(NoDisplay, WindowsKeepTheirRecords) {
  ASSERT_TRUE(inNoDisplayMode());
  prefposition(10, 409, 20, 319);
  int main = winopen("main");
  ASSERT_GT(main, 0);
  int32_t x, y, w, h;
  getorigin(&x, &y);
  getsize(&w, &h);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  int sub = swinopen(main);
  winposition(5, 104, 6, 55);
  getorigin(&x, &y);
  getsize(&w, &h);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 26);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  short value;
  // Each opening queues one redraw carrying the window's gid, the subwindow's included.
  EXPECT_EQ(qread(&value), REDRAW);
  EXPECT_EQ(value, main);
  EXPECT_EQ(qread(&value), REDRAW);
  EXPECT_EQ(value, sub);
  viewport(0, 99, 0, 49);
  Screencoord l, r, b, t;
  // Setting the viewport is expected to set the screen mask to the same area.
  getscrmask(&l, &r, &b, &t);
  EXPECT_EQ(r, 99);
  EXPECT_EQ(t, 49);
  winclose(main);
  EXPECT_EQ(winget(), 0);
  EXPECT_EQ(winset(sub), 0) << "the subwindow went with its parent";
  EXPECT_EQ(winget(), 0);
}

TEST_F(NoDisplay, PostedEventsComeBackInOrder) {
  winopen("queue");
  short redraw;
  EXPECT_EQ(qread(&redraw), REDRAW) << "queued without asking";
  // The opening switched redraw events on, so the test switches them off again to start from an
  // empty queue.
  unqdevice(REDRAW);
  EXPECT_EQ(qtest(), 0);
  short value = 99;
  EXPECT_EQ(qread(&value), 0) << "an empty queue does not wait without a display";
  qenter(KEYBD, 'x');
  qenter(LEFTMOUSE, 1);
  qenter(MOUSEX, 40);
  qenter(MOUSEY, 50);
  qenter(16384, 0);
  EXPECT_EQ(qtest(), KEYBD);
  // Posted events change the button and valuator state at once, before anyone reads them. The
  // qtest above only looks, so KEYBD is still first in the loop below.
  EXPECT_TRUE(getbutton(LEFTMOUSE));
  EXPECT_EQ(getvaluator(MOUSEX), 40);
  int devices[] = {KEYBD, LEFTMOUSE, MOUSEX, MOUSEY, 16384};
  short values[] = {'x', 1, 40, 50, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(qread(&value), devices[i]);
    EXPECT_EQ(value, values[i]);
  }
  qenter(LEFTMOUSE, 0);
  EXPECT_FALSE(getbutton(LEFTMOUSE));
  setvaluator(MOUSEY, 77, 0, 1023);
  EXPECT_EQ(getvaluator(MOUSEY), 77);
  qreset();
  EXPECT_EQ(qtest(), 0);
}

TEST_F(NoDisplay, MatricesFollowTheRowVectorConvention) {
  winopen("matrices");
  mmode(MVIEWING);
  translate(1, 2, 3);  // acts after the rotation below
  rot(90, 'z');
  Matrix m;
  getmatrix(m);
  // The point (1, 0, 0) turns to (0, 1, 0), then moves by (1, 2, 3).
  float p[4] = {1, 0, 0, 1}, q[4] = {0, 0, 0, 0};
  // Multiplies the point as a row from the left, so the translation sits in the fourth row of the
  // matrix. The sum is (0, 1, 0) + (1, 2, 3) = (1, 3, 3).
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k) q[j] += p[k] * m[k][j];
  EXPECT_NEAR(q[0], 1, 1e-6);
  EXPECT_NEAR(q[1], 3, 1e-6);
  EXPECT_NEAR(q[2], 3, 1e-6);
  EXPECT_FLOAT_EQ(m[3][0], 1);
  EXPECT_FLOAT_EQ(m[3][2], 3);
  pushmatrix();
  scale(2, 2, 2);
  popmatrix();
  Matrix again;
  getmatrix(again);
  EXPECT_EQ(0, memcmp(m, again, sizeof m));
  mmode(MPROJECTION);
  // The angle is in tenths of a degree, so 900 is a right angle and the scale is 1 / tan 45° = 1.
  // With near 1 and far 3, the depth terms are -(3 + 1) / (3 - 1) = -2 and -2 * 3 * 1 / (3 - 1) =
  // -3.
  perspective(900, 1, 1, 3);
  getmatrix(m);
  EXPECT_NEAR(m[0][0], 1, 1e-6);
  EXPECT_NEAR(m[2][2], -2, 1e-6);
  EXPECT_FLOAT_EQ(m[2][3], -1);
  EXPECT_NEAR(m[3][2], -3, 1e-6);
  mmode(MVIEWING);
  getmatrix(again);
  EXPECT_FLOAT_EQ(again[3][1], 2) << "the viewing matrix is apart from the projection";
}

TEST_F(NoDisplay, MatricesMatchThoseWithADisplay) {
  // This run comes before the skip, so the probe is tested without a display even where no
  // comparison can be made.
  auto bare = tvtest::run({TV_MATRIX_PROBE, {"--no-display"}, {{"DISPLAY", std::nullopt}}});
  ASSERT_EQ(bare.status, 0) << bare.err;
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for the comparison";
  auto shown = tvtest::run({TV_MATRIX_PROBE, {}});
  ASSERT_EQ(shown.status, 0) << shown.err;
  // The probe prints nine significant digits, enough to tell any two floats apart, so equal text
  // means equal matrices.
  EXPECT_EQ(bare.out, shown.out);
  EXPECT_NE(bare.out.find("composed:"), std::string::npos);
}

TEST_F(NoDisplay, FontsMeasureWithoutADisplay) {
  winopen("fonts");
  const RasterFont& f = normalRasterFont();
  defrasterfont(1, f.height, f.count, f.chars, f.rasterWords, f.raster);
  font(1);
  // The widths of the five characters, the space included, add up to 48.
  EXPECT_EQ(strwidth("10 Wi"), 10 + 10 + 4 + 19 + 5);
  cmov2i(5, 5);
  charstr("A");  // nothing to draw on, nothing breaks
  EXPECT_EQ(getheight(), 22);
  Fontchar broken[2] = {{0, 8, 8, 0, 0, 9}, {60000, 16, 16, 0, 0, 7}};
  unsigned short raster[8] = {0};
  // Offset 60000 is far beyond the 8 words of the raster, yet the glyph must keep its advance of 7
  // when measured.
  defrasterfont(4, 10, 2, broken, 8, raster);  // glyph 1 lies outside the raster
  font(4);
  EXPECT_EQ(strwidth("\x01"), 7);
}

TEST(Irix, SysidIsStableAndSginapSleeps) {
  unsigned char text[64];
  uint32_t id = sysid(text);
  // A null buffer is allowed and gives the same number; the text form is that number in decimal.
  EXPECT_EQ(id, sysid(nullptr));
  EXPECT_EQ(std::to_string(id), reinterpret_cast<char*>(text));
  EXPECT_EQ(sginap(0), 0);
  EXPECT_EQ(sginap(1), 0);
}

}  // namespace
