/*
 * Extracts counts from the output of tools and from files, and checks ours against the peer's.
 * checkCounts and measurementFailed set one flag that nothing here clears, so a single mismatch or
 * failure makes comparisonStatus return 1 for the rest of the process.
 */
#include "tvbench/Compare.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <fstream>

#include "tv_process.h"
#include "tvbench/Benchmarks.h"

namespace tvbench {
namespace {

bool mismatched = false;

}  // namespace

void describePeer(const std::string& peer) {
  std::printf("peer: %s\n", peer.c_str());
  std::printf("Our code is built %s.\n", ourBuild());
  std::printf("Time is wall-clock (real time), after one untimed warm-up run on each side. In the tables of turns, "
              "cpu ms is a started program's processor time (user and system) and peak MiB its peak resident "
              "memory; in a google-benchmark table the CPU column is this benchmark program's own, cpu_ms and "
              "peak_MiB a started program's.\n");
  std::fflush(stdout);
}

long reportedValue(const std::vector<std::string>& words, const std::string& key) {
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  char* text = nullptr;
  size_t length = 0;
  tvproc::Outcome outcome = tvproc::capture(argv.data(), &text, &length);
  // Stays -1 if the command fails or no line starts with the key; checkCounts refuses a negative
  // count.
  long value = -1;
  for (const char* line = text; outcome.succeeded() && line && *line;) {
    if (std::strncmp(line, key.c_str(), key.size()) == 0) {
      // strtol skips the blanks after the key, so "Faces:   1200" gives 1200.
      value = std::strtol(line + key.size(), nullptr, 10);
      break;
    }
    line = std::strchr(line, '\n');
    if (line) line++;
  }
  std::free(text);
  return value;
}

long assimpFaces(const std::string& path, bool triangulated) {
  if (triangulated) return reportedValue({"assimp", "info", path, "-tri"}, "Faces:");
  return reportedValue({"assimp", "info", path, "-r", "-s"}, "Faces:");
}

// Counts the lines whose first non-blank text starts with the prefix, in upper or lower case.
// Blank lines do not count, and a file that cannot be opened gives 0.
long countLines(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  std::string line;
  long count = 0;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && strncasecmp(line.c_str() + start, prefix.c_str(), prefix.size()) == 0) count++;
  }
  return count;
}

bool checkCounts(const std::string& what, long ours, long peer) {
  // Two failed counts of -1 are equal but must not pass, hence the second test.
  bool same = ours == peer && ours >= 0;
  std::printf("%s: ours %ld, peer %ld%s\n", what.c_str(), ours, peer, same ? " (equal)" : "  MISMATCH");
  std::fflush(stdout);
  if (!same) mismatched = true;
  return same;
}

void measurementFailed(const std::string& what, const std::string& why) {
  std::printf("%s: the measurement failed%s%s\n", what.c_str(), why.empty() ? "" : ": ", why.c_str());
  std::fflush(stdout);
  mismatched = true;
}

int comparisonStatus() { return mismatched ? 1 : 0; }

}  // namespace tvbench
