// For targets of Tarvo's scene reading: Inventor with its node kits and
// interaction and Tarvo's kit utilities started, Inventor's read errors kept
// quiet (the reader under test reports its own).
#pragma once

namespace fuzzing {

// Starts them on the first call; later calls do nothing.
void startSceneReading();

}  // namespace fuzzing
