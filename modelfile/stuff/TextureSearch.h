// Finding the image of a texture reference that may have moved.
#pragma once

#include <string>

#include "PlexoFileIO.h"

extern std::string DataFileName;                 // the path given to ReadPlexo
extern char OriginalTextureDir[PlexoPathSize];  // the texture folder the file names

// The first candidate path that holds an image file; false (with a warning on
// the error stream) when there is none.
bool FindImageFile(const char* storedName, std::string& found);
