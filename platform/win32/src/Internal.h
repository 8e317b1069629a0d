// Shared inside the Windows layer.
#pragma once

#include <X11/Intrinsic.h>

#include "win32/windows.h"

struct tvWindow {
  Widget widget = nullptr;
  // Without a widget: the client size and screen position of a test window.
  int width = 0, height = 0, x = 0, y = 0;
};

struct tvDeviceContext {
  HWND hwnd = nullptr;
  Display* display = nullptr;
  Window drawable = 0;
};

namespace tvwin {
void startPendingTimers();
}
