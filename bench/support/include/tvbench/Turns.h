// Ours and the peer taking turns: one untimed warm-up run each, then turns
// of one timed run each (ours first, then the peer), and the medians.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tvbench {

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

}  // namespace tvbench
