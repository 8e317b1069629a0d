// For targets of Tarvo's scene reading: Inventor with its node kits and
// interaction and Tarvo's kit utilities started, Inventor's read errors kept
// quiet (the reader under test reports its own).
#pragma once

#include <cstddef>
#include <cstdint>

class SoNode;

namespace fuzzing {

// Starts them on the first call; later calls do nothing.
void startSceneReading();

// The input read as a scene file, the way Tarvo and the render program open
// one (the guard, then Inventor's reader), referenced; null when refused.
SoNode* readScene(const uint8_t* data, size_t size);

}  // namespace fuzzing
