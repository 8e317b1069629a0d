// The torus mesh of TorusObj.h as a 3D Studio ASCII export: one named
// tri-mesh, its vertex list, and its face list with a smoothing group each.
#pragma once

#include <string>

namespace tvbench {

// Writes the mesh to `path`; exits the program when it cannot be written.
void writeTorusAsc(const std::string& path, int rings, int segments);

}  // namespace tvbench
