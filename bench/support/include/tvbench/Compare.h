// What every benchmark program states beside its figures: what the peer does,
// how time is measured, and that both sides made outputs of the same size.
#pragma once

#include <string>
#include <vector>

namespace tvbench {

// Prints, before the table, the one line saying what the peer does and the
// note that times are wall-clock.
void describePeer(const std::string& peer);

// The number after `key` at the start of a line of what the program prints;
// -1 when it fails or prints no such line.
long reportedValue(const std::vector<std::string>& words, const std::string& key);

// The faces of a model file as `assimp info` counts them (each polygon cut
// into triangles when asked), -1 when it cannot read the file.
long assimpFaces(const std::string& path, bool triangulated = false);

// The lines of a text file that start with `prefix` (after leading blanks,
// in either case).
long countLines(const std::string& path, const std::string& prefix);

// Prints the two counts of one quantity; a difference is reported as a
// mismatch and makes the return false.
bool checkCounts(const std::string& what, long ours, long peer);

// Prints that the measurement of `what` failed, and why; the program then
// ends with status 1.
void measurementFailed(const std::string& what, const std::string& why);

// The status the program should end with: 1 after any mismatch or failed
// measurement.
int comparisonStatus();

}  // namespace tvbench
