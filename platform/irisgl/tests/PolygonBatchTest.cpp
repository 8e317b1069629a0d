// Polygons are kept as triangles and drawn together: the picture must be
// the one the polygons drew one by one, with each state change, read and
// following primitive seeing the polygons before it.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "PixelWindow.h"
#include "irisgl/gl.h"

namespace {

const int W = 256, H = 160;

class PolygonBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    openPixelWindow("batch", 50, 50, W, H);
    cpack(0);
    clear();
  }
  void TearDown() override {
    while (int gid = winget()) winclose(gid);
  }
};

std::vector<uint32_t> Read(int x, int y, int w, int h) {
  std::vector<uint32_t> pixels(size_t(w) * h);
  lrectread(Screencoord(x), Screencoord(y), Screencoord(x + w - 1), Screencoord(y + h - 1), pixels.data());
  for (uint32_t &p : pixels) p &= 0xffffff;
  return pixels;
}

int MaxChannelDifference(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
  return most;
}

// A pentagon whose corners each get their own colour; `lateColour` gives
// the first colour only after the first vertex (the polygon is then sent as
// it came).
const float Pentagon[5][2] = {{10, 10}, {90, 5}, {110, 60}, {60, 100}, {5, 70}};
const uint32_t Colours[5] = {0x0000ff, 0x00ff00, 0xff0000, 0x00ffff, 0xff00ff};

void LayerPentagon(float dx, bool lateColour) {
  bgnpolygon();
  for (int i = 0; i < 5; ++i) {
    float v[3] = {Pentagon[i][0] + dx, Pentagon[i][1], 0};
    if (!(lateColour && i == 0)) cpack(Colours[i]);
    v3f(v);
  }
  endpolygon();
}

void PlainPentagon(float dx, bool lateColour) {
  glBegin(GL_POLYGON);
  for (int i = 0; i < 5; ++i) {
    uint32_t c = Colours[i];
    if (!(lateColour && i == 0)) glColor3ub(GLubyte(c), GLubyte(c >> 8), GLubyte(c >> 16));
    glVertex2f(Pentagon[i][0] + dx, Pentagon[i][1]);
  }
  glEnd();
}

TEST_F(PolygonBatch, PolygonsLookAsPlainOpenGLPolygonsDo) {
  struct Case {
    const char *what;
    int shading;
    bool lateColour;
    int tolerance;  // smooth colours may round apart by one
  } cases[] = {
      {"flat: the first corner's colour fills it", FLAT, false, 0},
      {"smooth: the corners' colours blend", GOURAUD, false, 1},
      {"a colour first given after a vertex", GOURAUD, true, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cpack(0);
    clear();
    shademodel(c.shading);
    cpack(0x808080);  // the colour of a late-coloured first corner
    LayerPentagon(0, c.lateColour);
    cpack(0x808080);
    PlainPentagon(120, c.lateColour);
    std::vector<uint32_t> ours = Read(0, 0, 120, 110), plain = Read(120, 0, 120, 110);
    EXPECT_LE(MaxChannelDifference(ours, plain), c.tolerance);
    if (c.shading == FLAT) {
      EXPECT_EQ(Read(50, 50, 1, 1)[0], Colours[0] & 0xffffff);
    }
  }
  shademodel(GOURAUD);
}

TEST_F(PolygonBatch, StateReadsAndLaterPrimitivesFollowTheKeptPolygons) {
  auto square = [](float x, float y, uint32_t colour, bool inside) {
    if (!inside) cpack(colour);
    bgnpolygon();
    if (inside) cpack(colour);
    float v[4][3] = {{x, y, 0}, {x + 20, y, 0}, {x + 20, y + 20, 0}, {x, y + 20, 0}};
    for (auto &p : v) v3f(p);
    endpolygon();
  };
  square(10, 10, 0x0000ff, true);
  square(40, 10, 0x00ff00, false);  // the colour set between polygons
  // Two corners fill nothing, but their colour stays for what follows.
  bgnpolygon();
  cpack(0xff0000);
  float a[3] = {0, 0, 0}, b[3] = {5, 5, 0};
  v3f(a);
  v3f(b);
  endpolygon();
  rectfi(70, 10, 89, 29);
  // A line without a colour of its own takes the last polygon's.
  square(100, 10, 0x00ffff, true);
  bgnline();
  float l0[3] = {100, 50, 0}, l1[3] = {140, 50, 0};
  v3f(l0);
  v3f(l1);
  endline();
  EXPECT_EQ(Read(20, 20, 1, 1)[0], 0x0000ffu);
  EXPECT_EQ(Read(50, 20, 1, 1)[0], 0x00ff00u);
  EXPECT_EQ(Read(80, 20, 1, 1)[0], 0xff0000u);
  EXPECT_EQ(Read(110, 20, 1, 1)[0], 0x00ffffu);
  EXPECT_EQ(Read(120, 50, 1, 1)[0], 0x00ffffu);
  // A polygon drawn after a read is seen by the next read.
  square(130, 100, 0xffffff, true);
  EXPECT_EQ(Read(140, 110, 1, 1)[0], 0xffffffu);
}

TEST_F(PolygonBatch, MoreTrianglesThanOneDrawTakesKeepEachColour) {
  // One two-triangle cell per pixel, 81,920 triangles, a checker of colours.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int half = 0; half < 2; ++half) {
        bgnpolygon();
        cpack((x + y) % 2 ? 0x00ff00 : 0xff0000);
        float x0 = x - 0.5f, y0 = y - 0.5f;
        float c[4][3] = {{x0, y0, 0}, {x0 + 1, y0, 0}, {x0 + 1, y0 + 1, 0}, {x0, y0 + 1, 0}};
        v3f(c[0]);
        v3f(c[half ? 2 : 1]);
        v3f(c[half ? 3 : 2]);
        endpolygon();
      }
  std::vector<uint32_t> pixels = Read(0, 0, W, H);
  int wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) wrong += pixels[size_t(y) * W + x] != ((x + y) % 2 ? 0x00ff00u : 0xff0000u);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
