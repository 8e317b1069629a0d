// The animation controller: conversions, settings, the 16-bit end frame,
// positions and playing through the engines.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/engines/SoCounter.h>
#include <Inventor/engines/SoTimeCounter.h>

#include "CaughtMessages.h"
#include "KitInit.h"
#include "YqnControllerKit.h"
#include "YqnEngineUtil.h"

namespace {

class Controller : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  // Each test gets a fresh kit, referenced here and released in TearDown, so the defaults the
  // tests count on hold.
  void SetUp() override {
    kit = new YqnControllerKit;
    kit->ref();
  }
  void TearDown() override { kit->unref(); }
  YqnControllerKit* kit = nullptr;
};

TEST_F(Controller, FramesRampsAndTimes) {
  EXPECT_EQ(kit->getFrame(0.2504f), 250);
  EXPECT_FLOAT_EQ(kit->getRamp(250), 0.25f);
  // Index 1 sets the end and 0 the start. The end is raised first; halfway through 100 to 200 is
  // then frame 150.
  kit->setFrameRange(1, 200);
  kit->setFrameRange(0, 100);
  EXPECT_EQ(kit->getFrame(0.5f), 150);
  kit->setFrameRange(0, -5);
  EXPECT_EQ(kit->startFrame.getValue(), 0);
  kit->setFrameRange(1, 0);
  EXPECT_EQ(kit->endFrame.getValue(), 0);
  // Start and end are both 0 here, so the ramp of any frame must come out as 0 rather than divide
  // by an empty range.
  EXPECT_EQ(kit->getRamp(10), 0.0f);
  // Values above 1 are cut to 1, and a value within rounding distance of 0 becomes exactly 0.
  const float ramps[][2] = {{1.2f, 1.0f}, {0.0000005f, 0.0f}, {0.5f, 0.5f}};
  for (auto& c : ramps) {
    kit->setCurrRamp(c[0]);
    EXPECT_EQ(kit->ramp.getValue(), c[1]) << c[0];
  }
}

TEST_F(Controller, DurationRateAndEndFrame) {
  // A duration of zero is refused, and the default of 10 seconds stays.
  EXPECT_EQ(kit->setTime(1, 0.0f), 0);
  EXPECT_FLOAT_EQ(kit->duration.getValue(), 10.0f);
  EXPECT_EQ(kit->setTime(1, 20.0f), 1);
  EXPECT_FLOAT_EQ(kit->duration.getValue(), 20.0f);
  EXPECT_EQ(kit->endFrame.getValue(), 1000);
  kit->setFrameRate(25);
  // The duration is kept and the end frame follows the rate: 20 s at 25 frames is 500. Setting the
  // end frame to 250 works back to 10 s.
  EXPECT_EQ(kit->endFrame.getValue(), 500);
  kit->setFrame(1, 250);
  EXPECT_FLOAT_EQ(kit->duration.getValue(), 10.0f);
  // 60 frames a second for 600 s does not fit 16 bits: clamped, not wrapped,
  // and the user is told.
  CaughtMessages caught;
  kit->setTime(1, 600.0f);
  kit->setFrameRate(60);
  EXPECT_EQ(kit->endFrame.getValue(), YqnControllerKit::MAX_FRAME);
  std::vector<CaughtMessages::Message> said = caught.take();
  ASSERT_FALSE(said.empty());
  // Only the last message is checked, as the earlier call may report something too; it must name
  // the frame count asked for, 600 * 60 = 36000.
  EXPECT_EQ(said.back().kind, YqnMessage::LOWERED);
  EXPECT_NE(said.back().text.find("36000"), std::string::npos) << said.back().text;
}

TEST_F(Controller, GotoStaysInsideTheRange) {
  kit->gotoFrame(4);
  EXPECT_EQ(kit->ramp.getValue(), 0.0f);
  kit->gotoFrame(1);
  kit->gotoFrame(7);
  EXPECT_EQ(kit->ramp.getValue(), 1.0f);
  kit->setPlayRange(2, 0.25f);
  kit->gotoFrame(2);
  // With 1000 frames, a play range starting at 0.25 starts at frame 250.
  EXPECT_EQ(kit->getCurrFrame(), 250);
}

TEST_F(Controller, PlayingCountsThePlayRange) {
  kit->setPlayRange(2, 0.25f);
  kit->setPlayRange(3, 0.75f);
  kit->play(1);
  SoTimeCounter* clock = kit->getTimeCounter();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->min.getValue(), 250);
  EXPECT_EQ(clock->max.getValue(), 750);
  // The whole range takes 10 s, so the half between 0.25 and 0.75 takes 5 s, or 0.2 cycles a
  // second.
  EXPECT_FLOAT_EQ(clock->frequency.getValue(), 0.2f);
  EXPECT_EQ(kit->getPlayState(), 1);
  kit->stop();
  EXPECT_EQ(kit->getPlayState(), 0);
  // Stopping must free the ramp from the engines, so that it can be set by hand again.
  EXPECT_FALSE(kit->ramp.isConnected());
  // Frame by frame: each trigger moves the counter one step; the ramp
  // follows through the calculator.
  kit->setCurrRamp(0.25f);
  kit->setPlayEveryFrame(1);
  kit->play(1);
  SoCounter* counter = kit->getFrameCounter();
  EXPECT_EQ(counter->min.getValue(), 250);
  float first = kit->ramp.getValue();
  counter->trigger.touch();
  // One step is one frame of 1000, so the ramp moves by 0.001.
  EXPECT_NEAR(kit->ramp.getValue() - first, 0.001f, 1e-5);
  kit->play(0);
  // Playing backwards swaps the ends: the counter starts from 750 and steps by -1.
  EXPECT_EQ(counter->min.getValue(), 750);
  EXPECT_EQ(counter->step.getValue(), -1);
  kit->stop();
}

TEST_F(Controller, EngineListsEmptyOnlyWithoutAName) {
  SoMFEngine engines;
  // Setting slot 1 of an empty field makes it two entries long. A name that matches nothing leaves
  // both, while a null name empties the list.
  engines.set1Value(1, nullptr);
  YqnEngineUtil::destroyEngine(engines, "Curve");
  EXPECT_EQ(engines.getNum(), 2);
  YqnEngineUtil::destroyEngine(engines, nullptr);
  EXPECT_EQ(engines.getNum(), 0);
  EXPECT_EQ(kit->getGlobalKeys(), nullptr);
  EXPECT_EQ(kit->globalKeys.getNum(), 1);
}

}  // namespace
