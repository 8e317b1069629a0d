// A plain Inventor scene shaped like a modelled one: assemblies (Groups
// with a Transform) of parts (Separators with a Transform of translation,
// rotation and scale, a Material, some shared by DEF and USE, a Texture2 on
// every other part, ShapeHints, Coordinate3, Normal, a per-vertex-indexed
// NormalBinding, TextureCoordinate2 and an IndexedFaceSet of quads and
// triangles with its normal and texture coordinate indices), a camera and
// two lights. Each part is a torus of 24 x 48 points.
#pragma once

#include <string>

namespace ivbench {

// Faces of one part (half of the parts quads, half split into triangles).
const int QUADS_PER_PART = 24 * 48;

// Writes the ASCII scene with `parts` parts (and its texture image beside
// it); exits the program when a file cannot be written.
void writePlainScene(const std::string& path, int parts);

}  // namespace ivbench
