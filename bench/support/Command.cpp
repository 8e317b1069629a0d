/*
 * Starts a command through a measuring helper, collects its processor time and peak memory over a
 * pipe, and feeds the figures to a google-benchmark state. runEach calls run once untimed, then
 * once per iteration, and leaves medians in one shared summary that lastRunSummary hands out by
 * reference, so the next runEach overwrites it. reportInputRate reads the cpu_ms counter and so
 * belongs after runEach.
 */
#include "tvbench/Command.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace tvbench {

namespace {

RunSummary last;

// Sorts its own copy, so the caller's order stays. The list must not be empty; an even count gives
// the mean of the middle two, so {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::string stagePath(const std::string& relative) {
  const char* stage = std::getenv("VADADEVIZ");
  // An empty variable counts as unset.
  return std::string(stage && *stage ? stage : TV_STAGE_DIR) + "/" + relative;
}

bool run(const std::vector<std::string>& words, const std::string& outputPath, Usage* usage) {
  // The program runs under measured_run, which reports its processor time and
  // peak memory through a pipe (see measured_run.cpp for why).
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  std::string reportFd = std::to_string(pipeEnds[1]);
  std::vector<char*> argv{const_cast<char*>(TV_MEASURED_RUN), const_cast<char*>(reportFd.c_str())};
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end must be closed before reading, or the read loop would never see end
  // of file.
  close(pipeEnds[1]);
  if (failed) {
    close(pipeEnds[0]);
    return false;
  }
  // At most 63 bytes are read into this, so a zero is left to end the string for sscanf.
  char text[64] = {0};
  size_t got = 0;
  ssize_t n;
  while (got < sizeof text - 1 && (n = read(pipeEnds[0], text + got, sizeof text - 1 - got)) > 0) got += size_t(n);
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  long long cpuMicroseconds = 0;
  long peakKiB = 0;
  // A missing or incomplete report counts as failure even if the exit status was 0.
  if (sscanf(text, "%lld %ld", &cpuMicroseconds, &peakKiB) != 2) return false;
  if (usage) {
    usage->cpuSeconds = double(cpuMicroseconds) / 1e6;
    usage->peakMiB = double(peakKiB) / 1024;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runEach(benchmark::State& state, const std::vector<std::string>& words,
             const std::string& outputPath) {
  // One untimed run first, so that both sides start with the program and its
  // input in the page cache.
  last = RunSummary();
  if (!run(words, outputPath)) {
    state.SkipWithError(("could not run " + words[0]).c_str());
    return;
  }
  double cpu = 0, peak = 0;
  std::vector<double> walls, cpus;
  for (auto _ : state) {
    Usage usage;
    auto start = std::chrono::steady_clock::now();
    if (!run(words, outputPath, &usage)) {
      state.SkipWithError(("could not run " + words[0]).c_str());
      break;
    }
    walls.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    cpus.push_back(1000 * usage.cpuSeconds);
    cpu += usage.cpuSeconds;
    if (usage.peakMiB > peak) peak = usage.peakMiB;
  }
  if (state.iterations() > 0) {
    // This counter is the mean over the iterations, while the summary below takes the median.
    state.counters["cpu_ms"] = 1000 * cpu / double(state.iterations());
    state.counters["peak_MiB"] = peak;
  }
  if (!walls.empty()) last = RunSummary{median(walls), median(cpus), peak};
}

const RunSummary& lastRunSummary() { return last; }

void reportInputRate(benchmark::State& state, const std::string& inputPath) {
  struct stat st;
  if (stat(inputPath.c_str(), &st) != 0) return;
  state.SetBytesProcessed(int64_t(state.iterations()) * st.st_size);
  auto cpu = state.counters.find("cpu_ms");
  // 50,000,000 bytes at a cpu_ms of 250 give 50 / 0.25 = 200.
  if (cpu != state.counters.end() && cpu->second.value > 0)
    state.counters["MB_per_cpu_s"] = double(st.st_size) / 1e6 / (cpu->second.value / 1000);
}

}  // namespace tvbench
