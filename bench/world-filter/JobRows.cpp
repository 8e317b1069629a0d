/*
 * Turns finished benchmark jobs into table rows, using medians and a peer picked by index from the
 * same list, and carries wall times from one call to the next.
 */
#include "JobRows.h"

#include <cstdio>

namespace worldbench {

void printJobRows(int sizeWidth, int size, const std::vector<tvbench::TurnJob>& jobs,
                  const std::vector<size_t>& peerOf, double* before) {
  for (size_t j = 0; j < jobs.size(); ++j) {
    double wall = tvbench::medianOf(jobs[j].wallMs), cpu = tvbench::medianOf(jobs[j].cpuMs);
    char ratio[32] = "", growth[32] = "";
    size_t peer = peerOf[j];
    if (j != peer) std::snprintf(ratio, sizeof ratio, "%.2fx", wall / tvbench::medianOf(jobs[peer].wallMs));
    // A zero marks the first size and leaves growth blank; 500 ms after 250 prints 2.00x.
    if (before[j] > 0) std::snprintf(growth, sizeof growth, "%.2fx", wall / before[j]);
    before[j] = wall;
    std::printf("%-*d %-28s %10.1f %10.1f %9.1f %8s %8s\n", sizeWidth, size, jobs[j].label.c_str(), wall, cpu,
                jobs[j].peakMiB, ratio, growth);
  }
}

}  // namespace worldbench
