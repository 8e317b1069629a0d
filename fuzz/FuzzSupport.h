// Shared by the fuzz targets: the input as a file for readers that take a
// path, and a private scratch folder for what a reader writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The entry point of every target (libFuzzer's name).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzing {

// The process's private scratch folder, made on first use and removed at
// exit; TMPDIR points at it so that readers write their files there too.
const std::string& scratch();
// Writes the input into one file of the scratch folder (the same file for
// every input of a name) and returns its path.
std::string inputFile(const uint8_t* data, size_t size, const std::string& name = "input");
// Sends the standard output to /dev/null: readers that print their results
// would otherwise slow fuzzing down.
void quietOutput();

}  // namespace fuzzing
