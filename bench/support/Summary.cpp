/*
 * Prints a table of speed and memory from finished runs, then sets the first row against each
 * later one. Input sizes are read from disk while printing, so the input files must still exist
 * then. A rate or ratio whose divisor is zero prints as 0.
 */
#include "tvbench/Summary.h"

#include <sys/stat.h>

#include <cstdio>

namespace tvbench {

namespace {

// A file that stat cannot find counts as 0 MB, which makes its rates 0 too.
double megabytes(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? double(st.st_size) / 1e6 : 0;
}

double ratio(double ours, double peer) { return peer > 0 ? ours / peer : 0; }

}  // namespace

void printSummary(const std::vector<SummaryRow>& rows) {
  std::printf("\nmedians of the timed runs; MB = 10^6 bytes of each program's own input\n");
  std::printf("%-26s %9s %9s %9s %11s %11s %9s\n", "", "input MB", "wall ms", "cpu ms", "MB/s wall", "MB/cpu-s",
              "peak MiB");
  for (const SummaryRow& row : rows) {
    double mb = megabytes(row.inputPath);
    const RunSummary& r = row.runs;
    // Times are in milliseconds: 250 MB in 500 ms gives 250 / 0.5 = 500 MB/s.
    std::printf("%-26s %9.1f %9.1f %9.1f %11.1f %11.1f %9.1f\n", row.label.c_str(), mb, r.wallMs, r.cpuMs,
                r.wallMs > 0 ? mb / (r.wallMs / 1000) : 0, r.cpuMs > 0 ? mb / (r.cpuMs / 1000) : 0, r.peakMiB);
  }
  if (rows.empty()) return;
  const RunSummary& ours = rows[0].runs;
  for (size_t i = 1; i < rows.size(); ++i) {
    const RunSummary& peer = rows[i].runs;
    std::printf("%s / %s: wall %.2fx, cpu %.2fx, peak %.2fx\n", rows[0].label.c_str(), rows[i].label.c_str(),
                ratio(ours.wallMs, peer.wallMs), ratio(ours.cpuMs, peer.cpuMs), ratio(ours.peakMiB, peer.peakMiB));
  }
  std::fflush(stdout);
}

}  // namespace tvbench
