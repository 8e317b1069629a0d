#include "tvbench/Command.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

extern char** environ;

namespace tvbench {

namespace {

RunSummary last;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::string stagePath(const std::string& relative) {
  const char* stage = std::getenv("VADADEVIZ");
  return std::string(stage && *stage ? stage : TV_STAGE_DIR) + "/" + relative;
}

bool run(const std::vector<std::string>& words, const std::string& outputPath, Usage* usage) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  struct rusage used;
  if (wait4(pid, &status, 0, &used) != pid) return false;
  if (usage) {
    usage->cpuSeconds = double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                        double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    usage->peakMiB = double(used.ru_maxrss) / 1024;  // ru_maxrss is in KiB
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
  if (cpu != state.counters.end() && cpu->second.value > 0)
    state.counters["MB_per_cpu_s"] = double(st.st_size) / 1e6 / (cpu->second.value / 1000);
}

}  // namespace tvbench
