// Bounded event processing for tests of Motif and SoXt programs: SoXt keeps
// work procedures pending, so an event loop in a test runs for a set time.
#pragma once

#include <X11/Intrinsic.h>

namespace tvtest {

// Dispatches X events, timers, inputs and work procedures for `milliseconds`.
void processEvents(XtAppContext app, int milliseconds);

}  // namespace tvtest
