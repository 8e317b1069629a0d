// A generated Wavefront OBJ shaped like a converted scene: many groups, each
// a torus of its own placed on a grid, with a point, a texture coordinate
// and a normal at every corner, and eight materials used in turn from a
// material library beside the file.
#pragma once

#include <string>

namespace tvbench {

// Writes `groups` tori of rings x segments cells (two triangles a cell) to
// `path`, and the material library "tori.mtl" into the same folder; exits
// the program when a file cannot be written. Returns the triangles written.
// Without `corners`, only points and faces are written (no texture
// coordinates, normals, materials or material library).
long writeTorusGroupsObj(const std::string& path, int groups, int rings, int segments, bool corners = true);

// Where torus `group` of `groups` lies: its offset in x and y.
void torusGroupOffset(int group, int groups, double offset[2]);

}  // namespace tvbench
