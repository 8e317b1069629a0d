// Private scratch files of the world database: made with mkstemp in the
// scratch folder ($TMPDIR when set and not empty, else /usr/tmp when it is a
// folder, else /tmp).
#pragma once

#include <cstddef>
#include <cstdio>

// The scratch folder.
const char* wdb_scratch_dir();

// Creates a fresh file "<scratch folder>/<prefix>XXXXXX" for writing and
// puts its path into `path` (of `size` bytes). Null when it cannot be made.
FILE* wdb_create_temp(const char* prefix, char* path, size_t size);
