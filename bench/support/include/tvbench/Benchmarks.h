// Runs a program's google-benchmark families: the command line's flags, the
// console's table, and the build of our own code stated beside the library's
// context (Debian's libbenchmark is built without NDEBUG and so warns "Library
// was built as DEBUG" of itself, whatever our build).
#pragma once

namespace tvbench {

// Runs the registered families; a family that ends with an error counts as
// a failed measurement (comparisonStatus() is then 1). Returns
// comparisonStatus().
int runBenchmarks(int* argc, char** argv);

// How this program's own code was built ("Release, -O3 -DNDEBUG").
const char* ourBuild();

}  // namespace tvbench
