// Tori as a 3D Studio ASCII export: one named tri-mesh a torus, placed as
// writeTorusGroupsObj places them, each with its vertex list and its face
// list with a smoothing group each.
#pragma once

#include <string>

namespace tvbench {

// Writes `objects` tori of rings x segments cells to `path`; exits the
// program when it cannot be written.
void writeTorusAsc(const std::string& path, int objects, int rings, int segments);

}  // namespace tvbench
