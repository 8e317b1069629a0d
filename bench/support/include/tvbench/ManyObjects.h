// A plain Inventor scene of many small objects, as a layout or an assembly
// of small parts is drawn: a camera, a light and `objects` Separators, each
// a Transform (translation, rotation, scale), a Material and one shape in
// turn: a Cube, a Sphere, a Cylinder or a Coordinate3 with a small FaceSet
// (a tetrahedron). Every eighth object's material is shared by DEF and USE.
#pragma once

#include <string>

namespace tvbench {

// Writes the ASCII scene; exits the program when the file cannot be written.
void writeManyObjectsScene(const std::string& path, int objects);

}  // namespace tvbench
