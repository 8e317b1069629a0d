// A generated Wavefront OBJ mesh: a grid of rings by segments closed into a
// torus, two triangles a cell, in group "torus" with material "surface".
#pragma once

#include <string>

namespace tvbench {

// Writes the mesh to `path`, with a normal per vertex when asked; exits the
// program when the file cannot be written.
void writeTorusObj(const std::string& path, int rings, int segments, bool normals);

// The torus's point at ring i and segment j, shared by the generated meshes.
void torusPoint(int i, int j, int rings, int segments, double point[3]);
// The unit normal there.
void torusNormal(int i, int j, int rings, int segments, double normal[3]);

}  // namespace tvbench
