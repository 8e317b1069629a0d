// Layout and input logic of the toolkit without a display: placing a window
// around the pointer, double clicks and hold-to-repeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

namespace {

class Layout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    noDisplayMode();
    prefsize(300, 200);
    OpenWindow("base", 0, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  }
};

TEST_F(Layout, AWindowAroundThePointerStaysOnTheScreen) {
  struct Case {
    int pointerX, pointerY, x, y;
  } cases[] = {
      {10, 500, 0, 350},                       // pushed off the left edge
      {640, 512, 440, 362},                    // centred
      {1275, 1020, 1280 - 400, 1024 - 300},    // pushed back from the top right
  };
  for (const Case &c : cases) {
    setvaluator(MOUSEX, short(c.pointerX), 0, short(hres));
    setvaluator(MOUSEY, short(c.pointerY), 0, short(vres));
    WindowAroundMouse(400, 300);
    Window *w = OpenWindow("placed", 0, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(w->originX, c.x) << c.pointerX;
    EXPECT_EQ(w->originY, c.y) << c.pointerY;
    ShutWindow(w);
  }
}

std::vector<int> phases;
int selectionChanges = 0;

int Item(int phase) {
  phases.push_back(phase);
  return phase == 0 ? selectionChanges : 0;
}

TEST_F(Layout, TwoQuickClicksOnOneItemMakeADoubleClick) {
  SetWindow(WindowList);
  selectionChanges = 0;
  qenter(LEFTMOUSE, 0);  // the release the click waits for
  EXPECT_EQ(DoDoubleClick(Item), 0);
  qenter(LEFTMOUSE, 0);
  EXPECT_EQ(DoDoubleClick(Item), 1);
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 0, 1}));
  qenter(LEFTMOUSE, 0);
  EXPECT_EQ(DoDoubleClick(Item), 0) << "a third click starts over";
  selectionChanges = 1;  // the second click lands on another item
  qenter(LEFTMOUSE, 0);
  EXPECT_EQ(DoDoubleClick(Item), 0);
}

int repeats = 0;
void Repeat(void *) { ++repeats; }

TEST_F(Layout, HoldToRepeatDoesNothingOnceTheButtonIsUp) {
  qenter(LEFTMOUSE, 0);
  qreset();
  ButtonRepeat(Repeat, nullptr);
  EXPECT_EQ(repeats, 0);
}

}  // namespace
