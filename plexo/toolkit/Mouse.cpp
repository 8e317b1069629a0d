// The mouse: position, hit tests, placing a window around the pointer,
// hold-to-repeat and double clicks.
#include <sys/times.h>

#include <cmath>

#include "irisgl/gl.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

int MouseABSX = 0, MouseABSY = 0;

void ReadMousePos() {
  int32_t x = 0, y = 0;
  // Without a current window the origin stays 0, so MouseX and MouseY equal the screen position.
  if (CurrentWindow) getorigin(&x, &y);
  MouseABSX = getvaluator(MOUSEX);
  MouseABSY = getvaluator(MOUSEY);
  MouseX = MouseABSX - x;
  MouseY = MouseABSY - y;
}

int MouseInBox(int x, int y, int width, int height) {
  // The edges are outside: x 10 with width 20 hits 11 to 29.
  return x < MouseX && MouseX < x + width && y < MouseY && MouseY < y + height;
}

int MouseInCircle(int x, int y, int radius) {
  float dx = float(MouseX - x), dy = float(MouseY - y);
  return std::sqrt(dx * dx + dy * dy) < float(radius);
}

void WindowAroundMouse(int width, int height) {
  int px = getvaluator(MOUSEX), py = getvaluator(MOUSEY);
  // A reading of -1 is replaced by the middle of the screen.
  if (px == -1) px = hres / 2;
  if (py == -1) py = vres / 2;
  int x = px - width / 2, y = py - height / 2;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // The far edge is clamped last, so a window wider than the screen gets a negative x.
  if (x > hres - width) x = hres - width;
  if (y > vres - height) y = vres - height;
  prefposition(x, x + width, y, y + height);
}

// Calls the function once per pass while the left button is down, so not at all if it is already
// up. gsync paces the passes.
void ButtonRepeat(void (*function)(void *), void *argument) {
  while (getbutton(LEFTMOUSE)) {
    int device;
    short value;
    KeepQueueHappy(&device, &value);
    ReadMousePos();
    gsync();
    function(argument);
  }
}

namespace {

Window *clickWindow = nullptr;
int firstClickSeen = 0;
clock_t clickTime = 0;

clock_t Ticks() {
  struct tms buffer;
  return times(&buffer);
}

}  // namespace

int DoDoubleClick(int (*callback)(int phase)) {
  clock_t now = Ticks();
  // A nonzero answer to phase 0, or a click in another window, breaks the pair.
  if (callback(0) || CurrentWindow != clickWindow) firstClickSeen = 0;
  clickWindow = CurrentWindow;
  ButtonReleased(LEFTMOUSE);
  PushToWindow(clickWindow);
  callback(1);
  PopWindow();
  // Measured from the end of the first click to the start of this one, in ticks of times().
  // Clearing the flag makes a third click start a new pair.
  if (firstClickSeen && now - clickTime < 50) {
    firstClickSeen = 0;
    return 1;
  }
  clickTime = Ticks();
  firstClickSeen = 1;
  return 0;
}
