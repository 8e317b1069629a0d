/*
 * Gives the installer its shared steps: showing boxes, running programs and changing files. Boxes
 * go through error, note and ask, which log their text before showing it. Programs start from
 * argument vectors, either awaited by run or left behind by startInBackground, whose process ids
 * stay in one list until reapBackground or stopBackground collects them. File steps return a bool
 * and, on failure, copy the system's reason to the caller's string.
 */
#include "InstallSteps.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "YqiMessageBoxes.h"
#include "YquSystem.h"
#include "tv_process.h"

namespace fs = std::filesystem;

namespace yqinstall {

std::vector<std::string>& shownBoxes() {
  // Built on first use, so the log is ready whichever box comes first.
  static std::vector<std::string> boxes;
  return boxes;
}

int error(const std::string& text) {
  shownBoxes().push_back("error: " + text);
  YqcUserError(text.c_str(), nullptr, nullptr, nullptr, 1);
  return 0;
}

void note(const std::string& text) {
  shownBoxes().push_back("info: " + text);
  YqcUserInfo(text.c_str(), nullptr, nullptr, nullptr, 1);
}

int ask(const std::string& text, const char* first, const char* second) {
  shownBoxes().push_back("ask: " + text);
  const char* labels[] = {first, second};
  return YqcUserConfirm(2, labels, text.c_str(), nullptr, nullptr, nullptr, nullptr);
}

namespace {

// Programs started in the background; reaped whenever another one runs.
std::vector<pid_t> background;

// The index moves on only when nothing is erased, because erasing shifts the next entry into the
// same place. With ids 10, 11, 12 and 11 finished, i stays 1 and 12 is polled next.
void reapBackground() {
  for (size_t i = 0; i < background.size();) {
    tvproc::Outcome outcome;
    if (tvproc::poll(background[i], &outcome))
      background.erase(background.begin() + i);
    else
      i++;
  }
}

// The pointers borrow the strings of argv, so argv must outlive the result and stay unchanged. The
// closing null ends the vector as exec expects.
std::vector<const char*> vectorOf(const std::vector<std::string>& argv) {
  std::vector<const char*> args;
  for (const std::string& a : argv) args.push_back(a.c_str());
  args.push_back(nullptr);
  return args;
}

}  // namespace

int run(const std::vector<std::string>& argv, const std::string& folder) {
  std::vector<const char*> args = vectorOf(argv);
  tvproc::Spawn how;
  if (!folder.empty()) how.folder = folder.c_str();
  reapBackground();
  // Buffered output is written first, so that it appears ahead of whatever the program prints.
  fflush(stdout);
  tvproc::Outcome outcome = tvproc::run(args.data(), how);
  if (!outcome.started())
    fprintf(stderr, "Could not start %s: %s\n", argv[0].c_str(), strerror(outcome.startError));
  return outcome.shellStatus();
}

bool startInBackground(const std::vector<std::string>& argv, const std::string& folder) {
  std::vector<const char*> args = vectorOf(argv);
  tvproc::Spawn how;
  if (!folder.empty()) how.folder = folder.c_str();
  int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  how.stdinFd = null;
  // The new session makes the process the leader of its own group, which stopBackground needs to
  // signal the group through the negative id.
  how.newSession = true;
  pid_t pid = 0;
  int failure = tvproc::start(args.data(), how, &pid);
  if (null >= 0) ::close(null);
  if (failure == 0) background.push_back(pid);
  return failure == 0;
}

void stopBackground() {
  // Finished programs leave the list first, so that no signal goes to an id already collected.
  reapBackground();
  // Each was started in a session of its own: its group goes with it (the
  // terminal and the pager inside it).
  for (pid_t pid : background) kill(-pid, SIGTERM);
  // Waiting starts only after all were signalled, so they shut down side by side.
  for (pid_t pid : background) tvproc::wait(pid);
  background.clear();
}

static bool isExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

static std::string& standIn() {
  static std::string program;
  return program;
}

void standInFor(const std::string& program) { standIn() = program; }

std::string ownProgram(const char* argv0) {
  if (!standIn().empty()) return standIn();
  // A start name without a slash was found through PATH; realpath would look for it in the current
  // folder instead, so it is skipped.
  for (const char* path : {"/proc/self/exe", argv0 && strchr(argv0, '/') ? argv0 : nullptr}) {
    char* real = path ? realpath(path, nullptr) : nullptr;
    if (!real) continue;
    std::string own = real;
    free(real);
    return own;
  }
  return argv0 ? argv0 : "";
}

std::string terminalProgram() {
  const char* path = getenv("PATH");
  std::string folders = path ? path : "";
  size_t at = 0;
  // With "/bin:/usr/bin" (13 characters) the passes start at 0 and 5, and 14 ends the loop. An
  // empty PATH gives one pass with an empty folder, which is skipped.
  while (at <= folders.size()) {
    size_t end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(at, end - at);
    if (!folder.empty() && isExecutable(folder + "/xwsh")) return folder + "/xwsh";
    at = end + 1;
  }
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (const fs::path& candidate : {self / "xwsh", self / "Tarvo_system/bin/xwsh"})
    if (!ec && isExecutable(candidate)) return candidate;
  return "xwsh";
}

bool removeTree(const std::string& path, std::string* why) {
  std::error_code ec;
  // A path that does not exist is no error here, so removing it twice succeeds both times.
  fs::remove_all(path, ec);
  if (ec && why) *why = ec.message();
  return !ec;
}

bool copyFile(const std::string& from, const std::string& to, std::string* why) {
  std::error_code ec;
  // A file copied onto itself counts as done; copy_file would report an error for it.
  if (fs::equivalent(from, to, ec)) return true;
  ec.clear();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec && why) *why = ec.message();
  return !ec;
}

bool move(const std::string& from, const std::string& to, std::string* why) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec && why) *why = ec.message();
  return !ec;
}

bool isUsableLocation(const std::string& location) {
  if (location.empty() || location[0] != '/' || location.size() >= 1000) return false;
  // Unsigned bytes keep UTF-8 names acceptable: as signed values, bytes from 0x80 up would be
  // negative and fail the test below.
  for (unsigned char c : location)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool holds(const std::string& folder, const char* name) {
  return YquSystem::fileExists(folder.c_str(), name, 0) == 1;
}

}  // namespace yqinstall
