// Universes, channels and lights, seen through the recorded 3D calls.
#include <gmock/gmock.h>

#include "KernelFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The fourth constructor argument decides whether a geometry joins the universe by itself: first
// does, while second is made outside it and has to be added.
TEST_F(QuilletKernel, TheUniverseBoxCoversItsTopLevelGeometries) {
  float e[3], lo[3], hi[3];
  universe->getExtent(e);
  EXPECT_EQ(floats3(e), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(universe->getRadius(), 0.5f);
  auto* first = new geometryClass(1, 1, 1, 1, 0);
  universe->getBounds(lo, hi);
  EXPECT_EQ(floats3(hi), (std::vector<float>{0.5f, 0.5f, 0.5f}));
  auto* second = new geometryClass(1, 1, 1, 0, 0);
  second->setPosition(10, 0, 0);
  universe->addGeometry(second);
  universe->getBounds(lo, hi);
  EXPECT_EQ(hi[0], 10.5f);
  EXPECT_EQ(lo[0], -0.5f);
  second->setPosition(20, 0, 0);  // moving changes nothing until the next change
  universe->getBounds(lo, hi);
  EXPECT_EQ(hi[0], 10.5f);
  // With both geometries gone the bounds fall back to the half-unit box that the empty universe
  // had at the start, not to the space last occupied.
  universe->removeGeometry(second);
  universe->removeGeometry(first);
  universe->getBounds(lo, hi);
  EXPECT_EQ(floats3(hi), (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

TEST_F(QuilletKernel, ANewChannelLooksAlongMinusZ) {
  channelClass* channel = makeChannel();
  float x[3], z[3], none[3];
  channel->getAxis(0, x);
  channel->getAxis(2, z);
  channel->getAxis(3, none);
  // A half turn about Y negates X and Z together, so both read -1 and the frame stays
  // right-handed.
  EXPECT_NEAR(x[0], -1, 1e-6);
  EXPECT_NEAR(z[2], -1, 1e-6);
  EXPECT_NEAR(z[0], 0, 1e-6);
  EXPECT_EQ(floats3(none), (std::vector<float>{0, 0, 0}));
  EXPECT_THAT(r3d::recordedCalls("R3dSetState"),
              ElementsAre("R3dSetState(rc1, 1, 1)", "R3dSetState(rc1, 1, 8)", "R3dSetState(rc1, 2, 512)",
                          "R3dSetState(rc3, 1, 1)", "R3dSetState(rc3, 1, 8)", "R3dSetState(rc3, 2, 512)"));
}

TEST_F(QuilletKernel, ContextsMadeAgainReplaceTheEarlierOnes) {
  channelClass* channel = makeChannel();  // made in the constructor and at the first frame
  channel->update();                      // and at the first update
  // The rc and gc handles share one running number, so three creations give rc1 with gc2, rc3 with
  // gc4 and rc5 with gc6. Only the last pair is left alive.
  EXPECT_THAT(r3d::recordedCalls("R3dDeleteRC"), ElementsAre("R3dDeleteRC(rc1)", "R3dDeleteRC(rc3)"));
  EXPECT_THAT(r3d::recordedCalls("G3dDeleteGC"), ElementsAre("G3dDeleteGC(gc2)", "G3dDeleteGC(gc4)"));
  EXPECT_EQ(quilletInstance->currentGC, channel->getGC());
}

TEST_F(QuilletKernel, TheViewFollowsTheClientArea) {
  channelClass* channel = makeChannel(400, 200);
  r3d::clearRecording();
  channel->update();
  channel->setBackgroundColor(1, 0.5f, 0, 1);
  // The half width equals the near distance, 0.1, which is a field of 90 degrees across. The half
  // height follows the client area: 0.1 * 200 / 400 = 0.05.
  EXPECT_THAT(r3d::recordedCalls("G3dSetCameraView"),
              ElementsAre("G3dSetCameraView(gc6, 0.1, -0.1, 0.05, -0.05, 0.1, 5000)"));
  EXPECT_THAT(r3d::recordedCalls("G3dSetWindowSize"), ElementsAre("G3dSetWindowSize(gc6, 400, 200)"));
  EXPECT_THAT(r3d::recordedCalls("G3dSetCameraPort"), ElementsAre("G3dSetCameraPort(gc6, 400, 0, 200, 0)"));
  // The colour is packed as alpha, blue, green, red: (1, 0.5, 0, 1) gives FF, 00, 7F, FF, where
  // 0.5 * 255 = 127.5 is cut to 127.
  EXPECT_THAT(r3d::recordedCalls("R3dSetState").back(), "R3dSetState(rc5, 51, 0xFF007FFF)");

  // A window without client height keeps the view it had.
  tvwin::resizeHeadless(window, 400, 0);
  r3d::clearRecording();
  channel->update();
  EXPECT_THAT(r3d::recordedCalls("G3dSetCameraView"), IsEmpty());
}

TEST_F(QuilletKernel, AFrameClearsPlacesTheCameraDrawsLightsAndSwaps) {
  channelClass* channel = makeChannel();
  channel->setPosition(0, 0, 20);
  universe->lights[1]->setEnabled(0);
  r3d::clearRecording();
  quilletInstance->frameStep();
  const auto& calls = r3d::recordedCalls();
  ASSERT_GE(calls.size(), 4u);
  // No update ran after makeChannel, so the frame still draws with the second pair, rc3 and gc4.
  // Clearing has to come first and the swap last, or the picture shown would be incomplete.
  EXPECT_EQ(calls[0], "R3dClearBuffers(rc3, 5)");
  EXPECT_THAT(calls[1], testing::StartsWith("G3dSetCameraPosition(gc4, 0 0 20 1, "));
  EXPECT_THAT(calls[1], testing::EndsWith(" 0 -1, 0 1 0)"));
  EXPECT_EQ(calls.back(), "R3dSwapBuffers(rc3, 0)");
  auto lights = r3d::recordedCalls("G3dSetLight");
  // Eight lights send eight calls apiece, 8 * 8 = 64, so lights[8] is the first call for light 1.
  ASSERT_EQ(lights.size(), 64u);
  EXPECT_THAT(std::vector<std::string>(lights.begin(), lights.begin() + 8),
              ElementsAre("G3dSetLight(gc4, 0, 0, 1)", "G3dSetLight(gc4, 0, 4, 0 0 1 0)",
                          "G3dSetLight(gc4, 0, 1, 0.1 0.1 0.1)", "G3dSetLight(gc4, 0, 2, 0.9 0.9 0.9)",
                          "G3dSetLight(gc4, 0, 3, 0 0 0)", "G3dSetLight(gc4, 0, 8, 1)",
                          "G3dSetLight(gc4, 0, 9, 0)", "G3dSetLight(gc4, 0, 10, 0)"));
  EXPECT_EQ(lights[8], "G3dSetLight(gc4, 1, 0, 0)");  // a disabled light still sends all
}

TEST_F(QuilletKernel, ChannelsTurnAndMoveInTheirOwnFrame) {
  channelClass* channel = makeChannel();
  // The last argument picks the frame: 0 moves along the channel's own axes, 1 along the world's,
  // so the two equal vectors cancel out.
  channel->translate(vectorClass(0, 0, 1), 0);  // forward is -Z after the half turn
  float p[3];
  channel->getPosition(p);
  EXPECT_NEAR(p[2], -1, 1e-6);
  channel->translate(vectorClass(0, 0, 1), 1);
  channel->getPosition(p);
  EXPECT_NEAR(p[2], 0, 1e-6);
  quatClass q;
  q.setAxisRotation(0, float(M_PI / 2));
  channel->setOrientation(q);
  float y[3];
  channel->getAxis(1, y);
  EXPECT_NEAR(y[2], 1, 1e-6);
}

}  // namespace
