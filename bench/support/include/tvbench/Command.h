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
// What a finished program used: its processor time (user and system) and
// its peak resident memory.
struct Usage {
  double cpuSeconds = 0;
  double peakMiB = 0;
};

// `usage`, when given, receives what the program used.
bool run(const std::vector<std::string>& words, const std::string& outputPath = "/dev/null",
         Usage* usage = nullptr);

// Runs the program once untimed (the warm-up), then once per benchmark
// iteration; a failure ends the benchmark with an error naming the program.
// Give the benchmark UseRealTime(): the CPU time is this process's own. The
// started program's processor time (user and system) per run is reported as
// the counter cpu_ms, its largest peak resident memory as peak_MiB.
void runEach(benchmark::State& state, const std::vector<std::string>& words,
             const std::string& outputPath = "/dev/null");

// The timed runs of the last runEach: the medians of wall-clock and
// processor time per run (ms) and the largest peak resident memory.
struct RunSummary {
  double wallMs = 0;
  double cpuMs = 0;
  double peakMiB = 0;
};
const RunSummary& lastRunSummary();

// Reports the input's bytes per second of the runs so far (the file at
// `inputPath`), so that a reader's figure compares with memory speed; after
// runEach also the input per second of the started program's processor
// time, as the counter MB_per_cpu_s (megabytes of 10^6 bytes).
void reportInputRate(benchmark::State& state, const std::string& inputPath);

}  // namespace tvbench
