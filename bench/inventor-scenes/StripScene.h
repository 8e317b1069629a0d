// An Inventor scene of triangles and triangle strips as a modeller exports
// them: parts (Separators with a Transform, a Material, ShapeHints and a
// Coordinate3 of a torus grid) whose shape is in turn an IndexedFaceSet of
// triangles or an IndexedTriangleStripSet, a strip a ring; half of the
// parts carry a Normal a point (PER_VERTEX_INDEXED), the other half none, so
// that Inventor makes them by the crease angle; every fifth part has a
// colour a face (PER_FACE), cycling through a palette.
#pragma once

#include <string>

namespace ivbench {

// The triangles of a scene of `parts` parts.
int stripSceneTriangles(int parts);

// Writes the ASCII scene with `parts` parts; exits the program when the file
// cannot be written.
void writeStripScene(const std::string& path, int parts);

}  // namespace ivbench
