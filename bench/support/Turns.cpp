/*
 * Times two calls in alternation and reports their medians, with growth against an earlier result
 * when one is given.
 */
#include "tvbench/Turns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace tvbench {

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  // An even count averages the middle pair: 1, 2, 3, 4 gives 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double millisecondsOf(const std::function<void()>& work) {
  // The steady clock never steps back, so a change of system time cannot distort the result.
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TurnsResult takeTurns(const std::function<double()>& ours, const std::function<double()>& peer, int turns) {
  // The warm-up results are dropped; with turns at 0 both medians are therefore 0.
  ours();
  peer();
  std::vector<double> a, b;
  for (int i = 0; i < turns; ++i) {
    a.push_back(ours());
    b.push_back(peer());
  }
  return {median(a), median(b)};
}

void printTurnsLine(const std::string& label, const TurnsResult& now, const TurnsResult* previous,
                    const std::string& unit) {
  std::printf("%-28s ours %9.2f %s  peer %9.2f %s  ratio %5.2f", label.c_str(), now.ours, unit.c_str(),
              now.peer, unit.c_str(), now.ratio());
  // Growth divides by the earlier medians, so it is left out unless both are positive.
  if (previous && previous->ours > 0 && previous->peer > 0)
    std::printf("  growth ours %.2fx, peer %.2fx", now.ours / previous->ours, now.peer / previous->peer);
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace tvbench
