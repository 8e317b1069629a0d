// The closing table of a reader's benchmark: each program's input, time,
// input per second of its processor time and peak memory, and our program
// against each other one as ratios.
#pragma once

#include <string>
#include <vector>

#include "tvbench/Command.h"

namespace tvbench {

// One program's line: what ran, the file it read, and its runs.
struct SummaryRow {
  std::string label;
  std::string inputPath;
  RunSummary runs;
};

// Prints the rows; the first is ours, and every other row gets a line of
// ours divided by it (wall-clock, processor time, peak memory).
void printSummary(const std::vector<SummaryRow>& rows);

}  // namespace tvbench
