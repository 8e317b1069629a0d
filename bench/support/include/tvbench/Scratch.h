// A private folder for one benchmark program's generated files.
#pragma once

#include <string>

namespace tvbench {

// Made on first use in $TMPDIR (or /tmp) under the given prefix; the same
// folder for the life of the program.
const std::string& scratchFolder(const char* prefix = "bench");

}  // namespace tvbench
