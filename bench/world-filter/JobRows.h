// The table rows of kaz_filter's runs and their peers' (bench_world_filter,
// bench_world_lists).
#pragma once

#include <cstddef>
#include <vector>

#include "tvbench/Turns.h"

namespace worldbench {

// Prints a row per job: the size (in a column sizeWidth wide), its label,
// its medians of wall-clock and processor time, its peak memory, its ratio
// to job peerOf[j] (none where that is the job itself) and its growth from
// before[j], which then holds its wall-clock median.
void printJobRows(int sizeWidth, int size, const std::vector<tvbench::TurnJob>& jobs,
                  const std::vector<size_t>& peerOf, double* before);

}  // namespace worldbench
