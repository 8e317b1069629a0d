// Whole-process time of Tarvo from start to exit, its main window closed the
// way a window manager closes it as soon as the window is mapped, beside
// ivview opening and closing the same empty scene the same way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TestInstallation.h"
#include "WindowClose.h"

extern char** environ;

namespace {

std::string workDir, scene, tarvo;

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A home folder that has run Tarvo before, an installation root whose confirm
// stand-ins answer the super-user question at once, and the empty scene both
// programs open.
void prepare() {
  char pattern[] = "/tmp/tarvostart.XXXXXX";
  workDir = mkdtemp(pattern);
  mkdir((workDir + "/home").c_str(), 0755);
  mkdir((workDir + "/home/.Tarvo2.0").c_str(), 0755);
  scene = workDir + "/empty.iv";
  writeFile(scene, "#Inventor V2.1 ascii\nSeparator {}\n");
  std::string root = makeTestInstallation(workDir + "/root");
  tarvo = root + "/bin/Tarvo";
  setenv("VADADEVIZ", root.c_str(), 1);
  setenv("HOME", (workDir + "/home").c_str(), 1);
  setenv("TMPDIR", workDir.c_str(), 1);
  setenv("PATH", (root + "/bin:" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin")).c_str(), 1);
}

// Starts the program, closes its window titled `title...` once mapped, waits
// for its end; false when it failed.
bool startAndClose(const std::vector<std::string>& command, const std::string& title) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!getenv("BENCH_VERBOSE")) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  bool closed = closeWindowTitled(title, 30);
  int status = 0;
  if (!closed) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  if (!closed || !WIFEXITED(status))
    fprintf(stderr, "%s: %s\n", command[0].c_str(),
            !closed ? "no window to close" : "ended by a signal");
  return closed && WIFEXITED(status);
}

void measure(benchmark::State& state, const std::vector<std::string>& command,
             const std::string& title) {
  for (auto _ : state)
    if (!startAndClose(command, title)) {
      state.SkipWithError(("failed: " + command[0]).c_str());
      break;
    }
}

void BM_Tarvo(benchmark::State& state) { measure(state, {tarvo, scene}, "Tarvo  2.0:"); }
void BM_ivview(benchmark::State& state) { measure(state, {"ivview", scene}, "ivview"); }

BENCHMARK(BM_Tarvo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ivview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  PrivateDisplay display;
  if (!display.ok()) {
    fprintf(stderr, "Xvfb could not be started\n");
    return 1;
  }
  prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::string cleanup = "rm -rf '" + workDir + "'";
  return system(cleanup.c_str()) == 0 ? 0 : 1;
}
