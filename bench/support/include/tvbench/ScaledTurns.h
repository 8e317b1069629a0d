// Whole programs taking turns at several sizes of their input (one, two and
// four times): for each size the jobs run as runTurns does (a warm-up of
// each, then rounds), and a line per job gives its medians, its ratio to the
// job it is set beside and its growth from the size before.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tvbench/Turns.h"

namespace tvbench {

class ScaledTurns {
 public:
  explicit ScaledTurns(std::string sizeHeading, int rounds = 5);

  // Runs and prints one size; job i is set beside job peerOf[i] (-1: none).
  // False, after saying so, when a program failed.
  bool measure(const std::string& size, std::vector<TurnJob>& jobs, const std::vector<int>& peerOf);

 private:
  std::string sizeHeading_;
  int rounds_;
  bool headed_ = false;
  std::map<std::string, double> before_;  // wall median by job label
};

}  // namespace tvbench
