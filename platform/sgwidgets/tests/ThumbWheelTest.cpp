// The thumb wheel on the test display: a drag with button 1 turns it (start,
// value changes with the accumulated turn, finish), the test hook turns it by
// a given angle, an insensitive frame stops it, and it goes with its parent.
#include <gtest/gtest.h>
#include <Xm/Frame.h>
#include <Xm/Xm.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sgwidgets/SgThumbWheel.h"
#include "tvtest/XEvents.h"

namespace {

struct Log {
  int starts = 0, finishes = 0;
  std::vector<float> values;
};
void startCB(void* d, float) { ((Log*)d)->starts++; }
void finishCB(void* d, float) { ((Log*)d)->finishes++; }
void valueCB(void* d, float v) { ((Log*)d)->values.push_back(v); }

XtAppContext app;
Widget top;

class ThumbWheel : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    if (!top) {
      int argc = 1;
      char name[] = "wheeltest";
      char* argv[] = {name, nullptr};
      top = XtVaOpenApplication(&app, "WheelTest", nullptr, 0, &argc, argv, nullptr,
                                applicationShellWidgetClass, XmNx, 0, XmNy, 0, nullptr);
    }
    frame = XmCreateFrame(top, (char*)"wheelFrame", nullptr, 0);
    XtManageChild(frame);
    wheel = new SgThumbWheel(frame, "transformWheelX");
    wheel->setSize(100, 20);
    wheel->addStartCallback(startCB, &log);
    wheel->addValueChangedCallback(valueCB, &log);
    wheel->addFinishCallback(finishCB, &log);
    wheel->show();
    XtRealizeWidget(top);
    // Until the wheel shows, bounded.
    for (int i = 0; i < 100; i++) {
      tvtest::processEvents(app, 30);
      XWindowAttributes a;
      if (XGetWindowAttributes(XtDisplay(top), XtWindow(wheel->getWidget()), &a) &&
          a.map_state == IsViewable)
        break;
    }
  }
  void TearDown() override {
    delete wheel;
    XtDestroyWidget(frame);
    tvtest::processEvents(app, 50);
  }
  // Drags from the middle of the wheel by dx in four steps, with events
  // sent to the wheel's window (the shared pointer stays where it is).
  void drag(int dx) {
    Display* d = XtDisplay(top);
    Window w = XtWindow(wheel->getWidget());
    auto sendEvent = [&](int type, int x, unsigned int state) {
      XEvent e = {};
      if (type == MotionNotify) {
        e.xmotion = {MotionNotify, 0, True, d, w, DefaultRootWindow(d), None, CurrentTime,
                     x, 10, x, 10, state, NotifyNormal, True};
      } else {
        e.xbutton = {type, 0, True, d, w, DefaultRootWindow(d), None, CurrentTime,
                     x, 10, x, 10, state, Button1, True};
      }
      XSendEvent(d, w, True, type == MotionNotify ? Button1MotionMask
                                                  : type == ButtonPress ? ButtonPressMask
                                                                        : ButtonReleaseMask, &e);
      XFlush(d);
      tvtest::processEvents(app, 30);
    };
    sendEvent(ButtonPress, 50, 0);
    for (int step = 1; step <= 4; step++) sendEvent(MotionNotify, 50 + dx * step / 4, Button1Mask);
    sendEvent(ButtonRelease, 50 + dx, Button1Mask);
  }
  Widget frame = nullptr;
  SgThumbWheel* wheel = nullptr;
  Log log;
};

TEST_F(ThumbWheel, ADragTurnsItByTheAccumulatedAngle) {
  drag(40);
  EXPECT_EQ(log.starts, 1);
  EXPECT_EQ(log.finishes, 1);
  ASSERT_FALSE(log.values.empty());
  // Values accumulate: the last one is the whole turn, 40 pixels of it.
  EXPECT_NEAR(log.values.back(), 40 * wheel->radiansPerPixel(), 1e-4);
  EXPECT_NEAR(wheel->getValue(), log.values.back(), 1e-6);
  for (size_t i = 1; i < log.values.size(); i++) EXPECT_GE(log.values[i], log.values[i - 1]);

  drag(-40);
  EXPECT_NEAR(wheel->getValue(), 0.0f, 1e-4) << "turning back returns to the start";
}

TEST_F(ThumbWheel, TheHookTurnsAndSetValueReportsNothing) {
  wheel->setValue(1.0f);
  EXPECT_TRUE(log.values.empty());
  wheel->turnBy(0.1f);
  EXPECT_EQ(log.starts, 1);
  EXPECT_EQ(log.finishes, 1);
  ASSERT_EQ(log.values.size(), 1u);
  EXPECT_FLOAT_EQ(log.values[0], 1.1f);
}

TEST_F(ThumbWheel, AnInsensitiveFrameStopsItAndItDiesWithItsParent) {
  XtSetSensitive(frame, False);
  drag(40);
  EXPECT_EQ(log.starts, 0);
  EXPECT_TRUE(log.values.empty());
  XtSetSensitive(frame, True);

  // A dialog destroyed with its wheel inside leaves the wheel object harmless.
  Widget other = XmCreateFrame(top, (char*)"other", nullptr, 0);
  SgThumbWheel* inner = new SgThumbWheel(other, "statisticsFrame");
  XtDestroyWidget(other);
  tvtest::processEvents(app, 50);
  EXPECT_EQ(inner->getWidget(), nullptr);
  inner->setValue(2.0f);
  delete inner;
}

}  // namespace
