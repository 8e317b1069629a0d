// Saves a world database as world text: for each node its texture, material
// and geometries first, then the node, every object once under a name unique
// in the file; texture images go into SGI image files "<name>.rgb" in the
// working directory.
#pragma once

class WDB_Database;

// True when the world file and every texture image were written. A texture
// image that cannot be written is reported and the world file is still
// finished; a world file that cannot be created is reported. Callers end
// with a non-zero status on false.
bool wdb_save(WDB_Database& world, const char* path);
