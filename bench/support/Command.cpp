#include "tvbench/Command.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

extern char** environ;

namespace tvbench {

std::string stagePath(const std::string& relative) {
  const char* stage = std::getenv("VADADEVIZ");
  return std::string(stage && *stage ? stage : TV_STAGE_DIR) + "/" + relative;
}

bool run(const std::vector<std::string>& words, const std::string& outputPath) {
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
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runEach(benchmark::State& state, const std::vector<std::string>& words,
             const std::string& outputPath) {
  // One untimed run first, so that both sides start with the program and its
  // input in the page cache.
  if (!run(words, outputPath)) {
    state.SkipWithError(("could not run " + words[0]).c_str());
    return;
  }
  for (auto _ : state)
    if (!run(words, outputPath)) {
      state.SkipWithError(("could not run " + words[0]).c_str());
      break;
    }
}

void reportInputRate(benchmark::State& state, const std::string& inputPath) {
  struct stat st;
  if (stat(inputPath.c_str(), &st) == 0) state.SetBytesProcessed(int64_t(state.iterations()) * st.st_size);
}

}  // namespace tvbench
