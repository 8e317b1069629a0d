/*
 * Probes the X display by opening and closing a connection; an unset, empty or unreachable DISPLAY
 * is recorded as a failed measurement, so comparisonStatus reports it too.
 */
#include "tvbench/Display.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "tvbench/Compare.h"

namespace tvbench {

bool requireDisplay() {
  const char* given = std::getenv("DISPLAY");
  if (!given || !*given) {
    measurementFailed("the display", "DISPLAY is not set (scripts/bench provides one)");
    return false;
  }
  Display* display = XOpenDisplay(given);
  if (!display) {
    measurementFailed("the display", std::string("cannot open DISPLAY ") + given);
    return false;
  }
  XCloseDisplay(display);
  return true;
}

}  // namespace tvbench
