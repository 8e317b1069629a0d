// Installs Tarvo from the distribution's tar form (Tarvo2.0.tar.gz) through
// the install manager, as the Install button does, taking turns with tar
// extracting the same archive. The peer, `tar xf ARCHIVE`, only unpacks; the
// install unpacks the system and the subsystems it lists with tar, moves
// them into place, writes the install-info file and runs the install script.
//
// The archives: the distribution as built, with its material palettes copied
// 100, 200 and 400 times more into the materials subsystem (1x, 2x and 4x: an
// installation of many small palette files, as real ones hold). After each
// size, the files the install wrote are checked one by one against what it
// should write: every file of the archive's Tarvo_system and of the archive's
// subsystems that the install manager lists (moved under
// Tarvo_system/subsystems), and the three files of its own.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "YqmInstallMgr.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

namespace fs = std::filesystem;

namespace {

const std::string kArchive = "Tarvo2.0.tar.gz";
const int kTurns = 5;

std::string scratch() { return tvbench::scratchFolder("install"); }

// The files (and links) below the folder, as paths relative to it.
std::set<std::string> filesBelow(const std::string& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.insert(entry.path().lexically_relative(folder).string());
  return files;
}

// The distribution with its palettes copied `copies` times into the
// materials subsystem, packed again as `archive`; false when tar fails.
bool writeArchive(const std::string& archive, int copies) {
  std::string tree = scratch() + "/tree";
  fs::remove_all(tree);
  fs::create_directories(tree);
  if (!tvbench::run({"tar", "xf", std::string(TV_DISTRIBUTION_DIR) + "/" + kArchive, "-C", tree})) return false;
  const std::string materials = tree + "/subsystems/materials";
  std::set<std::string> palettes;
  for (const auto& entry : fs::directory_iterator(materials)) palettes.insert(entry.path().filename().string());
  for (int copy = 1; copy <= copies; copy++)
    for (const std::string& palette : palettes)
      fs::copy(materials + "/" + palette, materials + "/" + palette + "_" + std::to_string(copy),
               fs::copy_options::recursive);
  bool packed = tvbench::run({"tar", "czf", archive, "-C", tree, "Tarvo_system", "subsystems"});
  fs::remove_all(tree);
  return packed;
}

// A start folder with the installer and the archive, and an empty location.
void prepare(const std::string& archive, const std::string& start, const std::string& location) {
  fs::remove_all(start);
  fs::remove_all(location);
  fs::create_directories(start);
  fs::create_directories(location);
  fs::copy_file(archive, start + "/" + kArchive);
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
  std::string program = start + "/Tarvo_install";
  char* argv[] = {program.data(), nullptr};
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

// What the install should write, from tar's extraction of the same archive:
// the system, the listed subsystems moved into it, the copy of the
// install-info file, and the install script's record of the edition and the
// edition's starter.
std::set<std::string> expectedFiles(const std::set<std::string>& extracted) {
  std::set<std::string> expected;
  for (const std::string& path : extracted) {
    if (path.rfind("Tarvo_system/", 0) == 0) expected.insert(path);
    for (const YqmSubsystem& row : YqmInstallMgr::_subsystems) {
      std::string folder = std::string("subsystems/") + row.folder + "/";
      if (path.rfind(folder, 0) == 0) expected.insert("Tarvo_system/" + path);
    }
  }
  expected.insert("Tarvo_system/resources/.Tarvo_inst");
  expected.insert("Tarvo_system/resources/edition");
  expected.insert(std::string("Tarvo_system/sbin/") + YqmInstallMgr::getProductName());
  return expected;
}

// Prints the counts and the first few paths that differ; true when the
// install wrote exactly what it should.
bool checkInstalled(const std::set<std::string>& written, const std::set<std::string>& expected) {
  bool same = tvbench::checkCounts("files written (install, expected from the archive)", long(written.size()),
                                   long(expected.size()));
  int shown = 0;
  for (const std::string& path : expected)
    if (!written.count(path) && shown++ < 5) std::printf("  not written: %s\n", path.c_str()), same = false;
  for (const std::string& path : written)
    if (!expected.count(path) && shown++ < 10) std::printf("  not expected: %s\n", path.c_str()), same = false;
  return same;
}

}  // namespace

int main() {
  // No progress terminal on the user's screen.
  unsetenv("DISPLAY");
  tvbench::describePeer("tar xf ARCHIVE -C FOLDER, GNU tar unpacking the same gzip archive, nothing more; ours is "
                        "the install manager inside this process, which unpacks with tar and moves, records and runs "
                        "scripts; each run into an empty folder, the copying of the archive into place untimed");
  fs::create_directories(scratch() + "/home");
  const std::string start = scratch() + "/start", location = scratch() + "/location", tarred = scratch() + "/tar";
  int status = 0;
  tvbench::TurnsResult previous;
  for (int scale : {1, 2, 4}) {
    const std::string archive = scratch() + "/archive" + std::to_string(scale) + ".tar.gz";
    if (!writeArchive(archive, 100 * scale)) {
      std::printf("could not make the archive of scale %d\n", scale);
      status = 1;
      break;
    }
    bool failed = false;
    auto install = [&] {
      prepare(archive, start, location);
      double ms = tvbench::millisecondsOf([&] { failed = !installOnce(start, location) || failed; });
      return ms;
    };
    auto extract = [&] {
      prepare(archive, start, tarred);
      return tvbench::millisecondsOf(
          [&] { failed = !tvbench::run({"tar", "xf", start + "/" + kArchive, "-C", tarred}) || failed; });
    };
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(install, extract, kTurns);
    if (failed) {
      std::printf("the install or tar failed at scale %d\n", scale);
      status = 1;
      break;
    }
    std::set<std::string> written = filesBelow(location), extracted = filesBelow(tarred);
    char label[96];
    std::snprintf(label, sizeof label, "%dx (%zu files in the archive)", scale, extracted.size());
    tvbench::printTurnsLine(label, now, scale == 1 ? nullptr : &previous, "ms");
    std::printf("  (install / tar xf; load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    if (!checkInstalled(written, expectedFiles(extracted))) status = 1;
    previous = now;
    fs::remove(archive);
  }
  fs::remove_all(scratch());
  return status;
}
