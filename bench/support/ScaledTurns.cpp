/*
 * Prints one table over successive sizes: each measure call runs its jobs in turns and adds a row
 * per job with medians, the ratio to a peer and the growth since the previous size. The last wall
 * median is kept per label between calls, so a job must keep its label from size to size and share
 * it with no other.
 */
#include "tvbench/ScaledTurns.h"

#include <cstdio>
#include <utility>

namespace tvbench {

ScaledTurns::ScaledTurns(std::string sizeHeading, int rounds) : sizeHeading_(std::move(sizeHeading)), rounds_(rounds) {}

bool ScaledTurns::measure(const std::string& size, std::vector<TurnJob>& jobs, const std::vector<int>& peerOf) {
  if (!headed_) {
    std::printf("\n%d rounds taking turns after one warm-up run of each; medians; ratio: the program / the one it is "
                "set beside; growth: against the size before\n",
                rounds_);
    std::printf("%-12s %-40s %10s %10s %9s %8s %8s\n", sizeHeading_.c_str(), "program", "wall ms", "cpu ms",
                "peak MiB", "ratio", "growth");
    headed_ = true;
  }
  double startLoad = loadAverageNow();
  if (!runTurns(jobs, rounds_)) return false;
  for (size_t j = 0; j < jobs.size(); ++j) {
    double wall = medianOf(jobs[j].wallMs), cpu = medianOf(jobs[j].cpuMs);
    char ratio[32] = "", growth[32] = "";
    // A missing, negative or out-of-range entry leaves the ratio blank.
    int peer = j < peerOf.size() ? peerOf[j] : -1;
    if (peer >= 0 && size_t(peer) < jobs.size())
      std::snprintf(ratio, sizeof ratio, "%.2fx", wall / medianOf(jobs[size_t(peer)].wallMs));
    auto seen = before_.find(jobs[j].label);
    // The first size has no earlier median, so its growth stays blank; 50 ms and then 120 ms gives
    // 2.40x.
    if (seen != before_.end() && seen->second > 0) std::snprintf(growth, sizeof growth, "%.2fx", wall / seen->second);
    before_[jobs[j].label] = wall;
    std::printf("%-12s %-40s %10.1f %10.1f %9.1f %8s %8s\n", size.c_str(), jobs[j].label.c_str(), wall, cpu,
                jobs[j].peakMiB, ratio, growth);
  }
  std::printf("%-12s (load average %.1f before, %.1f after)\n", "", startLoad, loadAverageNow());
  std::fflush(stdout);
  return true;
}

}  // namespace tvbench
