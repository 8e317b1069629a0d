// Programs and calls measured taking turns with their peers: one untimed
// warm-up run of each, then rounds in which each runs once, so that the
// machine's changing speed falls on every side alike; medians reported.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "tvbench/Command.h"

namespace tvbench {

struct TurnJob {
  std::string label;
  std::vector<std::string> words;
  std::vector<double> wallMs, cpuMs;
  double peakMiB = 0;
  std::string outputPath = "/dev/null";  // where the program's standard output goes
};

// Calls taking turns (Turns.cpp).
struct TurnsResult {
  double ours = 0, peer = 0;  // medians, in the unit the runs report
  double ratio() const { return peer > 0 ? ours / peer : 0; }
};

// Each run returns its own measure (for example milliseconds a frame).
TurnsResult takeTurns(const std::function<double()>& ours, const std::function<double()>& peer,
                      int turns = 5);

double median(std::vector<double> values);

// Wall-clock milliseconds of `work`.
double millisecondsOf(const std::function<void()>& work);

// Prints one line: the size, ours, the peer, the ratio, and the growth of
// ours and the peer's against the line of `previous` (none for the first).
void printTurnsLine(const std::string& label, const TurnsResult& now, const TurnsResult* previous,
                    const std::string& unit);

inline double medianOf(std::vector<double> v) { return median(std::move(v)); }

// The one-minute load average, or -1.
inline double loadAverageNow() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Runs one job; a timed run records its wall-clock and processor time and
// peak memory. False (after saying so) when the program fails.
inline bool runTurn(TurnJob& job, bool timed) {
  Usage usage;
  auto start = std::chrono::steady_clock::now();
  if (!run(job.words, job.outputPath, &usage)) {
    std::printf("could not run %s\n", job.label.c_str());
    return false;
  }
  if (!timed) return true;
  job.wallMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  job.cpuMs.push_back(1000 * usage.cpuSeconds);
  job.peakMiB = std::max(job.peakMiB, usage.peakMiB);
  return true;
}

// The warm-up of every job, then `rounds` rounds of turns.
inline bool runTurns(std::vector<TurnJob>& jobs, int rounds) {
  for (TurnJob& job : jobs)
    if (!runTurn(job, false)) return false;
  for (int round = 0; round < rounds; ++round)
    for (TurnJob& job : jobs)
      if (!runTurn(job, true)) return false;
  return true;
}

}  // namespace tvbench
