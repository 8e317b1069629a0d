// The library's read and write error state.
#pragma once

#include "PlexoFileIO.h"

// Records an error (a PlexoReadError, or -1 for a failed write).
void SetError(int code);

// Version of the file being read, times 100.
extern int Compatibility;
