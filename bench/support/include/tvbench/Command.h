// Running whole programs inside a benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tvbench {

// A path in the installation tree that VADADEVIZ names (the build's staged
// tree when it is unset), e.g. stagePath("bin/quarn").
std::string stagePath(const std::string& relative);

// Runs the program (looked up on PATH) without a shell, its standard output
// into `outputPath` and its error stream thrown away; true on status 0.
bool run(const std::vector<std::string>& words, const std::string& outputPath = "/dev/null");

// Runs the program once untimed (the warm-up), then once per benchmark
// iteration; a failure ends the benchmark with an error naming the program.
// Give the benchmark UseRealTime(): the CPU time is this process's own.
void runEach(benchmark::State& state, const std::vector<std::string>& words,
             const std::string& outputPath = "/dev/null");

// Reports the input's bytes per second of the runs so far (the file at
// `inputPath`), so that a reader's figure compares with memory speed.
void reportInputRate(benchmark::State& state, const std::string& inputPath);

}  // namespace tvbench
