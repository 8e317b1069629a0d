// Installs Tarvo from the distribution's tar form (Tarvo2.0.tar.gz) through
// the install manager, as the Install button does, and extracts the same
// archive with tar in the same run. The peer, `tar xf ARCHIVE`, only
// unpacks; the install also moves the subsystems into place, writes the
// install-info file and runs the install script.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "YqmInstallMgr.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"

namespace fs = std::filesystem;

namespace {

const std::string kArchive = "Tarvo2.0.tar.gz";

std::string scratch() { return tvbench::scratchFolder("install"); }

// Files below the folder, folders not counted.
long countFiles(const std::string& folder) {
  long count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) count++;
  return count;
}

// A start folder with the installer and the archive, and an empty location.
void prepare(const std::string& start, const std::string& location) {
  fs::remove_all(start);
  fs::remove_all(location);
  fs::create_directories(start);
  fs::create_directories(location);
  fs::copy_file(std::string(TV_DISTRIBUTION_DIR) + "/" + kArchive, start + "/" + kArchive);
  fs::copy_file(std::string(TV_DISTRIBUTION_DIR) + "/Tarvo_install", start + "/Tarvo_install");
}

// One installation as the window would run it, with the standard output
// (tar's file list, status lines) and the error stream thrown away. The
// questions have no window here and count as "Yes" (the archive is removed
// afterwards, as the user may choose).
bool installOnce(const std::string& start, const std::string& location) {
  fflush(stdout);
  fflush(stderr);
  int savedOut = dup(1), savedErr = dup(2);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  close(null);
  if (chdir(start.c_str()) != 0) return false;
  memset(&YqmInstallMgr::_info, 0, sizeof YqmInstallMgr::_info);
  for (YqmSubsystem& row : YqmInstallMgr::_subsystems) row.installed = row.selected = 1;
  setenv("HOME", (scratch() + "/home").c_str(), 1);
  fs::remove(scratch() + "/home/.Tarvo_inst");
  char name[] = "Tarvo_install";
  char* argv[] = {name, nullptr};
  YqmInstallMgr::start(1, argv);
  YqmInstallMgr::_isRoot = 0;  // the super-user's icon dialog needs the window
  YqmInstallMgr::setReadFrom(YqmInstallMgr::TarFile);
  YqmInstallMgr::setLocation(location.c_str());
  int done = YqmInstallMgr::install();
  fflush(stdout);
  fflush(stderr);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(savedOut);
  close(savedErr);
  return done == 1;
}

void BM_Tarvo_install(benchmark::State& state) {
  const std::string start = scratch() + "/start", location = scratch() + "/location";
  fs::create_directories(scratch() + "/home");
  for (auto _ : state) {
    state.PauseTiming();
    prepare(start, location);
    state.ResumeTiming();
    if (!installOnce(start, location)) {
      state.SkipWithError("the install failed");
      return;
    }
  }
  state.counters["files"] = countFiles(location);
}

void BM_tar_xf(benchmark::State& state) {
  const std::string start = scratch() + "/start", location = scratch() + "/tar";
  for (auto _ : state) {
    state.PauseTiming();
    prepare(start, location);
    state.ResumeTiming();
    if (!tvbench::run({"tar", "xf", start + "/" + kArchive, "-C", location})) {
      state.SkipWithError("tar failed");
      return;
    }
  }
  state.counters["files"] = countFiles(location);
}

}  // namespace

BENCHMARK(BM_Tarvo_install)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_tar_xf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv) {
  // No progress terminal on the user's screen.
  unsetenv("DISPLAY");
  // A warm-up of each side (file cache), then the measured runs.
  const std::string start = scratch() + "/start";
  fs::create_directories(scratch() + "/home");
  prepare(start, scratch() + "/location");
  bool installed = installOnce(start, scratch() + "/location");
  prepare(start, scratch() + "/tar");
  bool extracted = tvbench::run({"tar", "xf", start + "/" + kArchive, "-C", scratch() + "/tar"});
  if (!installed || !extracted) {
    fprintf(stderr, "warm-up failed: install %d, tar %d\n", installed, extracted);
    return 1;
  }
  // The install holds the archive's files and three of its own: the
  // edition's program file, the record of the edition and the copy of the
  // install-info file.
  long ours = countFiles(scratch() + "/location"), peer = countFiles(scratch() + "/tar");
  printf("peer: tar xf ARCHIVE -C FOLDER, GNU tar unpacking the same gzip archive, nothing more\n");
  printf("files: install %ld, tar %ld (+3 expected)\n", ours, peer);
  if (ours != peer + 3) return 1;
  tvbench::describePeer("tar xf of the same archive, a whole process that only unpacks; ours is the install "
                        "manager inside this process, which unpacks with tar and moves, records and runs scripts");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  fs::remove_all(scratch());
  return 0;
}
