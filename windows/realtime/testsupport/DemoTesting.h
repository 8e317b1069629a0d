// Support for the demonstration programs' tests: a program started in this
// process on the test display, pictures of its view, and a kernel without a
// display for scenes built on a window of a given size.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/DemoApp.h"

namespace demotest {

// Opens the display and runs InitInstance of the program's application
// object; the tests then drive its widgets.
bool start(CDemoApp& app, const std::vector<std::string>& args = {});
// Runs the event loop until the condition holds or the time is up.
bool pumpUntil(CDemoApp& app, const std::function<bool()>& condition, int milliseconds);
void pump(CDemoApp& app, int milliseconds);

// Chooses Help > About, and once dialog 100 is up reads its text and caption
// and presses its OK button. Returns {text, caption}, or nothing when no box
// came.
std::vector<std::string> showAbout(CDemoApp& app);

// The plain text of a label or button.
std::string labelOf(Widget widget);

// The view's pixels as 0xRRGGBB, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};
Picture picture(CView* view);

// The pixel where a world point appears in a channel of the given client
// size, as the channel's camera projects it.
bool project(channelClass* channel, int width, int height, const float world[3], int* x, int* y);

// A kernel, a current universe, every 3D call recorded and every message box
// kept, for views built on a window without display.
class Headless {
 public:
  Headless(int width, int height);
  ~Headless();
  HWND window;
  std::vector<std::string> boxes;
};

}  // namespace demotest

namespace demotest {

// Starts a staged program with the environment, waits for its top window
// with the given title, asks the window to close as a window manager would,
// and returns the program's exit status (-1 when the window never came or
// the program did not end).
int closeByWindowManager(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& title);

}  // namespace demotest
