// The graphics board probe and the drawing switches on the test display.
#include <gtest/gtest.h>

// Must stand before gl.h, which declares the extension functions only when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "irisgl/gl.h"
#include "toolkit/WindowManager.h"
#include "store/Records.h"
#include "views/Board.h"

namespace {

// Opens a fresh 256 by 128 window for each test and closes it afterwards, so drawing state does
// not carry over between tests.
class Board : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr);
    // Set before OpenWindow, so that the new window gets the graphics set-up that the tests check.
    WindowInit = InitGraphics;
    prefsize(256, 128);
    window_ = OpenWindow("board", 0, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    SussGraphicsStuff();
  }
  void TearDown() override { CloseAllWindows(); }
  Window *window_ = nullptr;
};

TEST_F(Board, TheProbeAnswersTheFixedProfile) {
  EXPECT_EQ(LoadsOfColours, 1);
  EXPECT_EQ(FastTexture, 1);
  EXPECT_EQ(ItsAVGX, 0);
  EXPECT_EQ(TextureAvailable, 1);
  EXPECT_EQ(ClipPlanesAvailable, 1);
  EXPECT_EQ(TwoSideLightingAvailable, 1);
  EXPECT_EQ(ItsARealityEngine, 0);
  EXPECT_EQ(MultiSampling, 0);
}

TEST_F(Board, NewWindowsGetPatternsMaterialsAndPlainState) {
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(getmmode(), MVIEWING);
  // Pattern 5 + k lets (k + 1) eighths of the pixels through; 3 and 4 are
  // nearly empty.
  int expected[] = {0, 4, 32, 64, 96, 128, 160, 192, 224};
  // Fills a 16 by 16 square, 256 pixels, in white on black and counts what comes through. Pattern
  // 5 should give 32 and pattern 11 224.
  for (int n = 3; n <= 11; ++n) {
    cpack(0);
    clear();
    cpack(0xffffff);
    setpattern(short(n));
    rectfi(0, 0, 15, 15);
    // The pattern is switched off again before the next clear.
    setpattern(0);
    uint32_t pixels[256];
    lrectread(0, 0, 15, 15, pixels);
    int lit = 0;
    for (uint32_t p : pixels) lit += (p & 0xffffff) == 0xffffff;
    EXPECT_EQ(lit, expected[n - 3]) << "pattern " << n;
  }
  lmbind(MATERIAL, 1);  // mat_red_metal
  float diffuse[4];
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
  EXPECT_FLOAT_EQ(diffuse[1], 0.1f);
  float shine;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shine);
  EXPECT_FLOAT_EQ(shine, 50);
  lmbind(MATERIAL, 0);
}

TEST_F(Board, SwitchesRememberTheirState) {
  Blending(1);
  // Two calls to switch on need just one to switch off: the state is remembered, not counted.
  Blending(1);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint source;
  glGetIntegerv(GL_BLEND_SRC, &source);
  EXPECT_EQ(source, GL_SRC_ALPHA);
  Blending(0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  LineAntialiasing(0);  // never on: nothing happens
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
  LineAntialiasing(1);
  EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
  LineAntialiasing(0);
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
  TextureBlending(1);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  TextureBlending(0);
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  Blending(0);
}

// The middle values fit 5 + 8 * alpha rounded down: 0.5 gives 9, 0.1 gives 5.8 and so 5, 0.8 gives
// 11.4 and so 11. The ends are special: opaque is 0 and fully clear is 1.
TEST_F(Board, ScreenDoorsFollowTheMaterialsAlpha) {
  EXPECT_EQ(ScreenDoorPattern(1.0f), 0);
  EXPECT_EQ(ScreenDoorPattern(0.0f), 1);
  EXPECT_EQ(ScreenDoorPattern(0.5f), 9);
  EXPECT_EQ(ScreenDoorPattern(0.1f), 5);
  EXPECT_EQ(ScreenDoorPattern(0.8f), 11);
  EXPECT_EQ(ScreenDoorPattern(0.9f), 11) << "no pattern 12: the densest door";
}

TEST_F(Board, ScreenMasksNestAndAPushOutsideKeepsTheMask) {
  viewport(0, 255, 0, 127);
  // The arguments are an origin and a size, while getscrmask gives inclusive edges: 10 + 50 - 1 is
  // 59.
  EXPECT_EQ(PushScrmask(10, 10, 50, 40), 1);
  Screencoord l, r, b, t;
  getscrmask(&l, &r, &b, &t);
  EXPECT_EQ(l, 10);
  EXPECT_EQ(r, 59);
  EXPECT_EQ(t, 49);
  // A push that misses the present mask returns 0 and leaves the mask alone, but still takes a
  // place on the stack, so two pops follow.
  EXPECT_EQ(PushScrmask(100, 100, 5, 5), 0);
  getscrmask(&l, &r, &b, &t);
  EXPECT_EQ(r, 59) << "unchanged";
  PopScrmask();
  PopScrmask();
  getscrmask(&l, &r, &b, &t);
  EXPECT_EQ(r, 255);
  // Runs in a child process, so its pushes leave this process's stack empty for the underflow
  // check. An exit status keeps just the low 8 bits, hence the & 0xff.
  EXPECT_EXIT(
      {
        for (int i = 0; i < 17; ++i) PushScrmask(0, 0, 10, 10);
      },
      ::testing::ExitedWithCode(666 & 0xff), "Scrmask stack overflow!");
  EXPECT_EXIT(PopScrmask(), ::testing::ExitedWithCode(666 & 0xff), "Scrmask stack underflow!");
}

TEST_F(Board, ClsClearsColourAndDepth) {
  // Depth buffering is on so that the clear reaches the depth values too; 1.0 is the farthest.
  zbuffer(TRUE);
  cls(0x00ff00);
  uint32_t pixel;
  lrectread(5, 5, 5, 5, &pixel);
  EXPECT_EQ(pixel & 0xffffff, 0x00ff00u);
  float depth;
  glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_FLOAT_EQ(depth, 1.0f);
  zbuffer(FALSE);
}

}  // namespace
