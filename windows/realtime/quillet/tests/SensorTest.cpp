// Sensors: smoothing, driving channels and geometries, the mouse rates.
#include <gmock/gmock.h>
#include <math.h>

#include "KernelFixture.h"

using testing::ElementsAre;
using testing::FloatNear;

namespace {

// Exercises sensors from sample to motion. Angle and position samples are smoothed, and drive()
// passes the result to the attached channels and geometries. The mouse sensor instead turns button
// and move messages into the rates turn and move, which each frame step applies while they last.
// Its fixture uses a window of 200 by 100, so the centre, where the rates are zero, is (100, 50).
std::vector<float> of(const vectorClass& v) { return {v.x, v.y, v.z}; }

// Port 0 opens nothing, so the samples come from the test alone; the two modes choose whether
// orientation and position are driven.
struct PlainSensor : sensorClass {
  PlainSensor(int orientationMode, int positionMode) : sensorClass(0, 0, orientationMode, positionMode, 0) {}
  void mouseEvent(int, POINT*, HWND) override {}
};

TEST_F(QuilletKernel, AnglesAreAveragedAcrossTheHalfTurn) {
  PlainSensor sensor(1, 1);
  sensor.window = 3;
  float first[3] = {0, 3.0f, 0}, second[3] = {0, -3.0f, 0};
  sensor.addAngleSample(first);
  // From 3.0 to -3.0 is more than half a turn, so the older sample is shifted by a full turn to
  // about -3.283. Without that shift the two would cancel to 0, the opposite direction.
  sensor.addAngleSample(second);
  // Cells: 3.0 - 2 pi, -3.0 and an empty cell, over 3 + 1 - 1.
  EXPECT_NEAR(sensor.smoothedAngles.y, (3.0f - 6.28318530718f - 3.0f) / 3, 1e-5);
  sensor.positionScale.set(2, 2, 2);
  float p[3] = {1, 1, 1};
  sensor.addPositionSample(p);
  EXPECT_EQ(p[0], 2);  // scaled in place
  // One sample of 2 in three cells: the empty cells count as zero.
  EXPECT_NEAR(sensor.smoothedPosition.x, 2.0f / 3, 1e-6);
}

TEST_F(QuilletKernel, LockedPositionAxesStayAtZero) {
  channelClass* channel = makeChannel();
  auto* box = new geometryClass(1, 1, 1, 1, 0);
  PlainSensor sensor(0, 1);
  sensor.attachChannel(channel);
  sensor.attachGeometry(box);
  sensor.lockPositionAxis(1);
  // There is no axis 5; the call changes nothing, as x and z still pass through below.
  sensor.lockPositionAxis(5);
  float sample[3] = {1, 2, 3};
  sensor.addPositionSample(sample);
  sensor.drive();
  float p[3];
  channel->getPosition(p);
  EXPECT_EQ(floats3(p), (std::vector<float>{1, 0, 3}));
  box->getPosition(p);
  EXPECT_EQ(floats3(p), (std::vector<float>{1, 0, 3}));
}

TEST_F(QuilletKernel, AbsoluteOrientationTurnsChannelsTheOtherWay) {
  channelClass* channel = makeChannel();
  auto* box = new geometryClass(1, 1, 1, 1, 0);
  PlainSensor sensor(1, 0);
  sensor.attachChannel(channel);
  sensor.attachGeometry(box);
  float sample[3] = {0, float(M_PI / 2), 0};
  sensor.addAngleSample(sample);
  sensor.drive();
  // The quarter turn about y takes the box's x axis to -z, while the channel gets the inverse turn
  // and its x axis goes to +z.
  EXPECT_THAT(of(box->getAxis(0)), ElementsAre(FloatNear(0, 1e-6), 0, FloatNear(-1, 1e-6)));
  float x[3];
  channel->getAxis(0, x);
  EXPECT_THAT(floats3(x), ElementsAre(FloatNear(0, 1e-6), 0, FloatNear(1, 1e-6)));
}

class QuilletMouseSensor : public QuilletKernel {
 protected:
  void SetUp() override {
    QuilletKernel::SetUp();
    // The channel comes first because makeChannel() sets the window that the sensor is built on.
    channel = makeChannel(200, 100);
    sensor = new mouseSensorClass(window, 2, 2);
    sensor->attachChannel(channel);
  }
  void TearDown() override {
    // The sensor goes while the kernel still exists; the base TearDown deletes the kernel.
    delete sensor;
    QuilletKernel::TearDown();
  }
  void press(UINT message, int x, int y) { tvwin::sendMouseMessage(message, window, {x, y}); }
  channelClass* channel;
  mouseSensorClass* sensor;
};

TEST_F(QuilletMouseSensor, TheLeftButtonTurnsAndMovesByItsOffset) {
  press(WM_LBUTTONDOWN, 100, 50);  // the centre: nothing moves
  EXPECT_EQ(of(sensor->turn), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(sensor->move.z, 0);
  press(WM_LBUTTONUP, 100, 50);
  press(WM_LBUTTONDOWN, 200, 50);  // the right edge, vertical centre
  // The offset is a share of the window's width: (200 - 100) / 200 = 0.5, times -0.2 gives -0.1.
  EXPECT_FLOAT_EQ(sensor->turn.y, -0.1f);
  float before[3], after[3];
  channel->getAxis(2, before);
  quilletInstance->frameStep();
  channel->getAxis(2, after);
  // A tenth of a radian to the right, every frame while the button is held.
  EXPECT_NEAR(before[0], 0, 1e-6);
  EXPECT_NEAR(after[0], sinf(0.1f), 1e-5);
  quilletInstance->frameStep();
  channel->getAxis(2, after);
  EXPECT_NEAR(after[0], sinf(0.2f), 1e-5);
  press(WM_MOUSEMOVE, 100, 0);  // dragging up moves forward
  // Half the height above the centre, times 10, gives 5. The pointer is back at the middle column,
  // so the turn drops to 0.
  EXPECT_FLOAT_EQ(sensor->move.z, 5.0f);
  EXPECT_FLOAT_EQ(sensor->turn.y, 0);
}

TEST_F(QuilletMouseSensor, BothButtonsPitchAndRoll) {
  press(WM_LBUTTONDOWN, 150, 50);
  press(WM_RBUTTONDOWN, 150, 75);
  // The vertical offset of 0.25 gives a pitch of 0.05, the horizontal one a roll of 0.05. The
  // -0.05 about y is left from the left button's press and is cleared by the next move.
  EXPECT_EQ(of(sensor->turn), (std::vector<float>{0.05f, -0.05f, 0.05f}));
  EXPECT_EQ(sensor->move.x, 0);
  press(WM_MOUSEMOVE, 50, 25);
  EXPECT_EQ(of(sensor->turn), (std::vector<float>{-0.05f, 0, -0.05f}));
  press(WM_LBUTTONUP, 50, 25);
  press(WM_MOUSEMOVE, 0, 0);  // right button alone moves sideways and up
  EXPECT_EQ(of(sensor->move), (std::vector<float>{5, 5, 0}));
  press(WM_RBUTTONUP, 0, 0);
  // Releasing the last button stops the motion; otherwise the rates would go on acting every
  // frame.
  EXPECT_EQ(of(sensor->move), (std::vector<float>{0, 0, 0}));
}

TEST_F(QuilletMouseSensor, OtherWindowsAreIgnored) {
  HWND other = tvwin::headlessWindow(200, 100);
  // In the sensor's own window this point would give a turn of -0.1.
  tvwin::sendMouseMessage(WM_LBUTTONDOWN, other, {200, 50});
  EXPECT_EQ(sensor->leftButton, 0);
  EXPECT_EQ(of(sensor->turn), (std::vector<float>{0, 0, 0}));
}

TEST_F(QuilletKernel, APortThatCannotBeOpenedIsReportedOnce) {
  // With the variable unset, port 2 cannot be opened.
  unsetenv("TV_COM2");
  PlainSensor none(0, 0);  // no port: nothing opened, nothing said
  EXPECT_TRUE(boxes.empty());
  struct PortSensor : sensorClass {
    PortSensor() : sensorClass(2, 9600, 2, 2, 0) {}
    void mouseEvent(int, POINT*, HWND) override {}
  };
  // Both sensors ask for the same port, but only the first failure brings up a box.
  PortSensor first, second;
  EXPECT_THAT(texts(), ElementsAre(testing::HasSubstr("[sensorClass::openPort]")));
  // The sensor survives the failure and carries the invalid handle as its mark.
  EXPECT_EQ(first.port, INVALID_HANDLE_VALUE);
}

}  // namespace
