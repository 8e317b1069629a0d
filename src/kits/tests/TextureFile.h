// A 2 x 2 RGB texture file (red, green / blue, white), uncompressed or
// run-length compressed as the system's own image writer saves it.
#pragma once

#include <string>

// The file's pixels as a texture node holds them: bottom row first, three
// bytes per pixel.
extern const std::string kTexturePixels;

// Writes the file; false when it could not be written.
bool writeTextureFile(const std::string& path, bool runLength = false);
