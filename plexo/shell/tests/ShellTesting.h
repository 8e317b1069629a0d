// Helpers of the shell's tests on the test display: a window to put gadgets
// in, the pointer at a window position, and bounded event passes.
#pragma once

#include <chrono>
#include <cstdlib>

#include "irisgl/gl.h"
#include "shell/Toolkit.h"
#include "shell/WindowManager.h"

namespace shelltest {

inline Window *OpenTestWindow(int width, int height, int flags = 0) {
  prefsize(width, height);
  Window *w = OpenWindow("test", flags, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  int device;
  short value;
  while (KeepQueueHappy(&device, &value) > 0) {
  }
  // The pointer may be anywhere (other tests move it): the new window is
  // the current one all the same.
  SetWindow(w);
  return w;
}

// Puts the pointer over (x, y) of the current window, where the gadgets'
// tracking loops read it too.
inline void PointAt(int x, int y) {
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  setvaluator(MOUSEX, short(ox + x), 0, short(hres));
  setvaluator(MOUSEY, short(oy + y), 0, short(vres));
  MouseX = x;
  MouseY = y;
}

// Queues a release of the left button at (x, y) of the screen: a button
// event carries the pointer in the two events after it. Other tests move the
// pointer on the shared display, and each qenter first takes in what the
// server has sent: their crossings, exposures and motion are kept out of
// the three.
inline void QueueLeftRelease(int x, int y) {
  const Device stray[] = {INPUTCHANGE, REDRAW, MOUSEX, MOUSEY};
  bool queued[4];
  for (int i = 0; i < 4; i++) {
    queued[i] = isqueued(stray[i]);
    unqdevice(stray[i]);
  }
  qenter(LEFTMOUSE, 0);
  qenter(MOUSEX, short(x));
  qenter(MOUSEY, short(y));
  for (int i = 0; i < 4; i++)
    if (queued[i]) qdevice(stray[i]);
}

// Runs event passes until done() holds or the program would end, at most
// five seconds.
template <class Condition>
int SettleUntil(Condition done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int result = 0;
  while (!done() && result != -1 && std::chrono::steady_clock::now() < end) result = CheckEvents();
  return result;
}

inline void Settle() {
  for (int i = 0; i < 5; ++i)
    if (CheckEvents() == -1) break;
}

}  // namespace shelltest
