// tutor3's scene on a window without display, seen through the recorded
// 3D calls: the unseeded random numbers decide every box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoTesting.h"
#include "Tutor3.h"
#include "r3d/Recorder.h"
#include "win32/crt.h"

using testing::ElementsAre;
using testing::FloatNear;

namespace {

std::vector<float> positionOf(geometryClass* g) {
  float p[3];
  g->getPosition(p);
  return {p[0], p[1], p[2]};
}

TEST(Tutor3Scene, TheFirstFrameMatchesTheUnseededSequence) {
  demotest::Headless kernel(400, 200);
  tvwin::srand(1);  // as at program start
  drawModeFlag = 0;
  Ctutor3View view;
  view.m_hWnd = kernel.window;
  view.OnInitialUpdate();
  EXPECT_EQ(spinningBoxes[0]->axis, 2);
  EXPECT_EQ(positionOf(spinningBoxes[0]->geometry), (std::vector<float>{2, -1, -5}));
  movingSpinningBox* mover = movingBoxes[0];
  EXPECT_EQ(std::vector<float>(mover->position, mover->position + 3), (std::vector<float>{-4, -1, -3}));
  EXPECT_THAT(std::vector<float>(mover->velocity, mover->velocity + 3),
              ElementsAre(FloatNear(-0.4f, 1e-6), FloatNear(-0.6f, 1e-6), FloatNear(-0.6f, 1e-6)));
  float channelPosition[3];
  view.m_channel->getPosition(channelPosition);
  EXPECT_EQ(channelPosition[2], 20);

  r3d::clearRecording();
  quilletInstance->frameStep();
  // The colour callback ran at frame 1 on the first spinning box only.
  const float* color = spinningBoxes[0]->geometry->getColor();
  EXPECT_THAT(std::vector<float>(color, color + 4),
              ElementsAre(FloatNear(0.7f, 1e-6), FloatNear(0.4f, 1e-6), FloatNear(0.2f, 1e-6), 1));
  EXPECT_EQ(spinningBoxes[1]->geometry->getColor()[0], 1);
  EXPECT_EQ(mover->spinningBox::geometry->getColor()[1], 1);
  auto vertices = r3d::recordedCalls("G3dAddPrimVtxF");
  EXPECT_EQ(std::count_if(vertices.begin(), vertices.end(),
                          [](const std::string& call) { return call.find(", 0.7 0.4 0.2 1)") != std::string::npos; }),
            24);  // six faces of four corners
  // The spring pulled the first moving box towards the origin.
  EXPECT_THAT(positionOf(mover->spinningBox::geometry),
              ElementsAre(FloatNear(-4 + 0.1f * (-0.4f + 0.1f), 1e-5), FloatNear(-1 + 0.1f * (-0.6f + 0.025f), 1e-5),
                          FloatNear(-3 + 0.1f * (-0.6f + 0.075f), 1e-5)));
  // The spinning box turned about its own Z axis by 0.17.
  EXPECT_NEAR(spinningBoxes[0]->geometry->getOrientation().w, cosf(0.085f), 1e-6);
  EXPECT_NEAR(spinningBoxes[0]->geometry->getOrientation().v.z, sinf(0.085f), 1e-6);
  EXPECT_TRUE(kernel.boxes.empty());
}

TEST(Tutor3Scene, TheDKeyOnlyFlipsAFlag) {
  demotest::Headless kernel(400, 200);
  tvwin::srand(1);  // as at program start
  drawModeFlag = 0;
  Ctutor3View view;
  view.m_hWnd = kernel.window;
  view.OnInitialUpdate();
  quilletInstance->frameStep();
  r3d::clearRecording();
  quilletInstance->frameStep();
  size_t before = r3d::recordedCalls("G3dBeginPrim").size();
  view.OnKeyDown('D', 1, 0);
  EXPECT_EQ(drawModeFlag, 1);
  EXPECT_EQ(spinningBoxes[0]->geometry->getDrawMode()->flags, 64);
  r3d::clearRecording();
  quilletInstance->frameStep();
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").size(), before);
  view.OnKeyDown('D', 1, 0);
  EXPECT_EQ(drawModeFlag, 0);
  // Clearing the bit 64 leaves it set: only the bits 1, 2, 8 and 32 are cleared.
  EXPECT_EQ(movingBoxes[4]->spinningBox::geometry->getDrawMode()->flags, 64);
}

}  // namespace
