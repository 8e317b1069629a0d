// A 2 x 2 RGB texture file (red, green / blue, white) that the scene
// library's own reader takes safely: uncompressed, since it misreads the
// run-length tables of compressed files.
#pragma once

#include <string>

// Writes the file; false when it could not be written.
bool writeTextureFile(const std::string& path);
