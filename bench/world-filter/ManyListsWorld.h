// A world shaped like a converted scene: `lists` triangle lists of four
// separate tori each (500 triangles a torus, a point, a normal and a texture
// coordinate at every corner, the normals those of the flat faces), each
// list placed by a node of its own with a translating frame and one of eight
// materials. The same triangles, placed, as Wavefront OBJ for the peer: one
// group per node with its material, shared vertices and texture coordinates,
// no normals (the peer makes them).
#pragma once

#include <string>

namespace worldbench {

// 2,000 triangles a list.
const int TRIANGLES_PER_LIST = 2000;

// Writes the world text and the OBJ; exits the program when a file cannot
// be written.
void writeManyListsWorld(const std::string& worldPath, const std::string& objPath, int lists);

}  // namespace worldbench
