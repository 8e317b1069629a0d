// The X display of benchmarks that draw: the one DISPLAY names. No benchmark
// starts an X server of its own; scripts/bench provides one when the caller
// has none.
#pragma once

namespace tvbench {

// True when DISPLAY names a display that opens; otherwise says so on
// standard error (the measurement fails: the caller ends with status 1).
bool requireDisplay();

}  // namespace tvbench
