// The torus mesh of TorusObj.h as world text: one triangle list named
// "torus", each triangle with its points and normals as objtokaz writes them.
#pragma once

#include <string>

namespace tvbench {

// Writes the mesh to `path`, followed, when `placed`, by a node that puts
// the list into the world (without one, a loaded world holds no shape).
// Exits the program when the file cannot be written.
void writeTorusWorld(const std::string& path, int rings, int segments, bool placed);

}  // namespace tvbench
