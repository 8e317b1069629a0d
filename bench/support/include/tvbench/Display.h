// An X display for benchmarks that draw through OpenGL: the one in DISPLAY,
// else a private Xvfb started for the life of the program.
#pragma once

namespace tvbench {

// Sets DISPLAY to a private Xvfb when none is given; false when none starts.
bool ensureDisplay();
// Stops the private Xvfb, if one was started.
void stopDisplay();

}  // namespace tvbench
