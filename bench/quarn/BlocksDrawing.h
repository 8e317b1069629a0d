// A drawing shaped like a real one, for quarn's benchmark: a layer table,
// blocks of a polyface mesh and 3DFACEs each, and in the entities polygon
// meshes, closed 3D polylines, scaled and rotated INSERTs of the blocks and
// LINEs, spread over the layers. At scale 1 about 100 MB with 5,000 INSERTs
// and 50,000 LINEs; every count grows with the scale.
#pragma once

#include <string>

namespace quarnbench {

// Writes the drawing; exits the program when it cannot be written.
void writeBlocksDrawing(const std::string& path, int scale);

}  // namespace quarnbench
