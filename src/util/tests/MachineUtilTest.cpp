// The capability query on the test display.
#include <gtest/gtest.h>
#include <stdlib.h>
// After gtest: Xlib defines None.
#include <X11/Xlib.h>

#include "YquMachineUtil.h"

namespace {

TEST(MachineUtil, ScreenSizeAndFixedAnswers) {
  EXPECT_EQ(YquMachineUtil::getgdesc(1), 1);
  EXPECT_EQ(YquMachineUtil::getgdesc(42), 1);
  // Without a current graphics context there are no colour bits or viewport.
  EXPECT_EQ(YquMachineUtil::getgdesc(2), 0);
  EXPECT_EQ(YquMachineUtil::getgdesc(3), 0);
  Display* display = getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
  if (!display) GTEST_SKIP() << "needs a display";
  EXPECT_EQ(YquMachineUtil::getgdesc(5), DisplayWidth(display, DefaultScreen(display)));
  EXPECT_EQ(YquMachineUtil::getgdesc(6), DisplayHeight(display, DefaultScreen(display)));
  XCloseDisplay(display);
}

}  // namespace
