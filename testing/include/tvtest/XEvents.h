// Bounded event processing for tests of Motif and SoXt programs: SoXt keeps
// work procedures pending, so an event loop in a test runs for a set time.
#pragma once

#include <X11/Intrinsic.h>

#include <chrono>

namespace tvtest {

// Dispatches X events, timers, inputs and work procedures for `milliseconds`.
void processEvents(XtAppContext app, int milliseconds);

// Dispatches events until done() holds, for at most limitMs milliseconds (a
// bound for a loaded machine, not a wait); returns whether it held.
template <class Done>
bool processEventsUntil(XtAppContext app, Done done, int limitMs = 20000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    processEvents(app, 10);
  }
  return true;
}

}  // namespace tvtest
