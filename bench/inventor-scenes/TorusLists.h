// The point and normal lists of a torus grid, as the generated scenes of
// this folder write them: `rings` rings of `sides` points, ring after ring.
#pragma once

#include <cstdio>

namespace ivbench {

// The points of a Coordinate3's list (the tube of radius `small` around a
// circle of radius `big`), one a line.
void writeTorusPoints(FILE* f, int rings, int sides, double big, double small);
// Their outward normals, a Normal's list.
void writeTorusNormals(FILE* f, int rings, int sides);

}  // namespace ivbench
