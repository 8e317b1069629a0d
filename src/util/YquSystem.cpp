/*
 * Runs outside programs and works on files and folders. Commands go through run(), which holds
 * SIGCHLD back while it starts the program and waits for it; isLoggedIn reaches it through
 * captureOutput, which collects the output in a scratch file. A start that fails for want of
 * processes or memory sets swapWarningGiven, and unforced commands are skipped from then on. The
 * file operations build on one another: rm walks folders with ls, fileExists asks fileIsEmpty, and
 * isADirectoryRW asks fileIsWritable. The signal mask, the ls filter and the static result buffers
 * are shared without locks, so concurrent calls can disturb each other.
 */
#include "YquSystem.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "YquScratch.h"
#include "tv_process.h"
#include "YquString.h"
#include "YquUtil.h"

extern char** environ;

namespace {

// Set by warnSwapSpace and never cleared, so unforced commands stay off until the program ends.
int swapWarningGiven = 0;
const char* entrySuffix = nullptr;   // the filter of ls, set only during its scan

// The target must have room for 1024 characters; a longer text is cut to 1023 and the closing
// zero.
void copyText(char* target, const std::string& text) {
  snprintf(target, 1024, "%s", text.c_str());
}

// Forced commands still run after the first warning, so the text is written again each time one of
// them fails to start for the same reason.
void warnSwapSpace() {
  fprintf(stderr,
          "You are running out of swap space on your system. Some %s operations may fail. "
          "Please save your project and restart the program.\n\nRefer to the cuecard on "
          "\"SwapSpace\" for your operating system (using \"Cue Cards - On Topic\") to find out "
          "how to increase the size of swap space on your system drive.",
          YquUtil::_productName);
  fflush(stderr);
  swapWarningGiven = 1;
}

// The signal mask the program had before run() blocked SIGCHLD.
sigset_t programMask;

// The child's standard input and output (-1 keeps ours).
tvproc::Spawn redirected(int inputFd, int outputFd) {
  tvproc::Spawn how;
  how.stdinFd = inputFd;
  how.stdoutFd = outputFd;
  return how;
}

int waitFor(pid_t pid) { return tvproc::wait(pid).shellStatus(); }

// Runs a program with fixed words, its output captured in a private scratch
// file; returns the output, or false when it could not run.
bool captureOutput(const char* const argv[], std::string& output) {
  char path[1024];
  YquScratch::path(".yquCaptureXXXXXX", path);
  int fd = mkstemp(path);
  if (fd < 0) return false;
  // The open descriptor keeps the file alive without its name, so nothing is left in the scratch
  // folder however this ends.
  unlink(path);
  int status = YquSystem::run(argv, 1, -1, fd);
  output.clear();
  char chunk[4096];
  ssize_t got;
  // The child wrote through the same open file and left the offset at the end of its output;
  // without going back to the start, nothing would be read.
  lseek(fd, 0, SEEK_SET);
  while ((got = read(fd, chunk, sizeof chunk)) > 0) output.append(chunk, size_t(got));
  close(fd);
  // 127 means the program did not start and a negative status that it was skipped or lacked
  // resources. Any other status counts as a run, even a failed one, and its output is kept.
  return status != 127 && status >= 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lastComponent(const char* path) {
  char name[1024];
  YquString::basename(path, name);
  return name;
}

// Where mv and ln put the source: into the target when the source is no
// folder and the target is one.
std::string placeTarget(const char* source, const char* target) {
  std::string result = target;
  // Source "x/a.txt" and an existing folder "out" give "out/a.txt". A folder as source leaves the
  // target as written.
  if (!YquSystem::isADirectory(source) && YquSystem::isADirectory(target))
    result += "/" + lastComponent(source);
  return result;
}

// The lexical absolute form of a path whose end may not exist yet: the
// longest existing prefix resolved by the system, the rest with "." and
// ".." applied by name.
std::string absoluteForm(const std::string& path) {
  // Works on the text alone: "/a/./b//../c" gives "/a/c", and a ".." at the root is dropped. Empty
  // parts from doubled slashes vanish, and the result begins with "/" even for a relative path, so
  // callers put the current folder in front first.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

}  // namespace

// --- outside programs

int YquSystem::system(const char* command, int force) {
  const char* argv[] = {"/bin/sh", "-c", command ? command : "", nullptr};
  return run(argv, force);
}

int YquSystem::run(const char* const argv[], int force, int inputFd, int outputFd,
                   int background) {
  // Tested before anything is started, so a skipped command has no effect at all.
  if (swapWarningGiven && !force) return -1;
  if (!argv || !argv[0]) return 127;
  // Like system(3): a SIGCHLD handler of the program must not reap our child.
  sigset_t childSignal;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childSignal, &programMask);
  int error;
  pid_t pid = -1;
  // A background program is started detached: no zombie is left behind.
  if (background)
    error = tvproc::startDetached(argv, redirected(inputFd, outputFd));
  else
    error = tvproc::start(argv, redirected(inputFd, outputFd), &pid);
  // pid is filled in only by a successful start in the foreground, so it is waited for in that
  // case alone. A background start reports 0 at once, which says nothing about how the program
  // ends.
  int status = error == 0 ? (background ? 0 : waitFor(pid)) : 127;
  // The mask comes back only after the wait: a handler let in earlier could collect the child and
  // its status would be lost.
  sigprocmask(SIG_SETMASK, &programMask, nullptr);
  if (error == EAGAIN || error == ENOMEM) {
    warnSwapSpace();
    return -1;
  }
  return status;
}

const char* YquSystem::editor() {
  static char buffer[1024];
  copyText(buffer, "jot");
  return buffer;
}

namespace {

// True when the first word of a command names a program that can be run.
bool programExists(const std::string& command) {
  size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  // Without a blank after the word, npos - start still reaches past the end and substr clips it.
  // For "vi -R" the program is "vi"; quotes have no special meaning here.
  std::string program = command.substr(start, command.find_first_of(" \t", start) - start);
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    std::string dir = dirs.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // An empty PATH entry stands for the current folder, as it does in the shell.
    if (access(((dir.empty() ? "." : dir) + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

}  // namespace

int YquSystem::editFile(const char* file, const char* editorName) {
  if (!editorName) editorName = editor();
  // The background start below reports only that /bin/sh came up, so a missing editor has to be
  // noticed here.
  if (!editorName || !file || !programExists(editorName)) return 0;
  // The editor setting is a command of the user's (it may carry options);
  // the file goes in as one word.
  std::string command = std::string(editorName) + " \"$1\"";
  // "sh" fills $0 and the file becomes $1, so blanks or quotes in its name are not read as shell
  // text.
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), "sh", file, nullptr};
  return run(argv, 1, -1, -1, 1) == 0;
}

int YquSystem::mail(const char* subject, const char* address, const char* file) {
  if (!subject || !address || !file) return 1;
  // The file becomes the standard input of Mail and so the body of the message. A file that can't
  // be opened returns 1, which a caller cannot tell from Mail itself ending with 1.
  int input = open(file, O_RDONLY | O_CLOEXEC);
  if (input < 0) return 1;
  const char* argv[] = {"Mail", "-s", subject, address, nullptr};
  int status = run(argv, 1, input);
  close(input);
  return status;
}

int YquSystem::isLoggedIn(const char* user) {
  if (!user) return 0;
  const char* argv[] = {"who", nullptr};
  std::string output;
  if (!captureOutput(argv, output)) return 0;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    std::string line = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.find(user) != std::string::npos) {
      // A word needs a blank after it, so 1023 characters hold at most 512 words and 520 entries
      // leave room for the closing empty text.
      char* words[520];
      char text[1024];
      copyText(text, line);
      if (YquString::parseLine(text, words, '#') > 0) return 1;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}

int YquSystem::runningAsRoot() { return geteuid() == 0; }

int YquSystem::runningLocally() {
  const char* display = getenv("DISPLAY");
  char host[1024];
  if (!display || !gethostname(host)) return 0;
  std::string part = display;
  // "host:0.0" leaves "host" to compare. ":0" leaves an empty text, which counts as this machine,
  // and so does a value without a colon.
  size_t colon = part.rfind(':');
  part = colon == std::string::npos ? "" : part.substr(0, colon);
  return part.empty() || part == host || part == "localhost";
}

int YquSystem::gethostname(char* buffer) {
  if (!buffer || ::gethostname(buffer, 1024) != 0) return 0;
  // The system may leave out the closing zero when it has to cut a long name.
  buffer[1023] = 0;
  return 1;
}

void YquSystem::getDate(char* buffer) {
  if (!buffer) return;
  time_t now = time(nullptr);
  char text[64];
  char month[16], day[16], year[16];
  // ctime gives weekday, month, day, time and year; the starred fields skip the first and the
  // fourth, so three values are stored. If that fails, a fixed text still fills the buffer.
  if (ctime_r(&now, text) && sscanf(text, "%*15s %15s %15s %*15s %15s", month, day, year) == 3)
    snprintf(buffer, 1024, "%s-%s-%s", month, day, year);
  else
    snprintf(buffer, 1024, "11-1-95");
}

// --- files and folders

int YquSystem::rm(const char* path, int recursive) {
  if (!path) return 0;
  struct stat st;
  // A link is removed itself, never the folder it points to.
  if (lstat(path, &st) != 0) return 0;
  if (!S_ISDIR(st.st_mode)) return unlink(path) == 0;
  if (!recursive) return 0;
  struct dirent** list = nullptr;
  int count = ls(path, &list, nullptr);
  if (count < 0) return 0;
  int ok = 1;
  for (int i = 0; i < count; i++) {
    // After the first failure the loop goes on only to free the entries; the remaining files and
    // the folder itself stay.
    if (ok) ok = rm((std::string(path) + "/" + list[i]->d_name).c_str(), 1);
    free(list[i]);
  }
  free(list);
  return ok && ::rmdir(path) == 0;
}

int YquSystem::cp(const char* source, const char* target, int recursive) {
  if (!source || !target) return 0;
  const char* plain[] = {"cp", source, target, nullptr};
  const char* deep[] = {"cp", "-r", source, target, nullptr};
  // cp refuses a folder without -r, so a folder without the recursive flag gives 0.
  return run(recursive && isADirectory(source) ? deep : plain, 1) == 0;
}

int YquSystem::mv(const char* source, const char* target) {
  if (!source || !target) return 0;
  // rename cannot cross file systems; such a move gives 0 and leaves the source where it was.
  return rename(source, placeTarget(source, target).c_str()) == 0;
}

int YquSystem::ln(const char* source, const char* target) {
  if (!source || !target) return 0;
  // The link stores the source text as given, so a relative source is later looked up from the
  // folder that holds the link.
  return symlink(source, placeTarget(source, target).c_str()) == 0;
}

int YquSystem::ls(const char* folder, struct dirent*** list, const char* suffix) {
  if (!folder || !list) return -1;
  // The filter of scandir receives nothing but the entry, so the suffix travels through this
  // variable. It is cleared after the scan so that no pointer to the caller's text stays behind.
  entrySuffix = suffix;
  auto keep = [](const struct dirent* entry) -> int {
    std::string name = entry->d_name;
    if (name == "." || name == "..") return 0;
    if (!entrySuffix) return 1;
    // With the suffix ".c", "a.c" is kept and a file named just ".c" is not.
    return name.size() > strlen(entrySuffix) && endsWith(name, entrySuffix);
  };
  int count = ::scandir(folder, list, keep, alphasort);
  entrySuffix = nullptr;
  return count;
}

int YquSystem::scandir(const char* folder, struct dirent*** list,
                       int (*select)(const struct dirent*),
                       int (*compare)(const struct dirent**, const struct dirent**)) {
  return ::scandir(folder, list, select, compare);
}

int YquSystem::mkdir(const char* path) {
  if (!path || !*path) return 0;
  if (isADirectory(path)) return 1;
  std::string absolute = path[0] == '/' ? path : std::string(getwd()) + "/" + path;
  // ".." is applied before any folder is made: "/a/x/../b" creates "/a" and "/a/b" but not "/a/x".
  absolute = absoluteForm(absolute);
  size_t at = 0;
  while (at < absolute.size()) {
    size_t end = absolute.find('/', at + 1);
    std::string prefix = absolute.substr(0, end);
    struct stat st;
    // Goes through the prefixes from the top, for "/a/b" first "/a" and then "/a/b". Anything that
    // already exists is passed over, even a file; the next mkdir or the final check then gives 0.
    // The umask reduces the mode 0777.
    if (lstat(prefix.c_str(), &st) != 0 && ::mkdir(prefix.c_str(), 0777) != 0) return 0;
    if (end == std::string::npos) break;
    at = end;
  }
  return isADirectory(path);
}

const char* YquSystem::getwd() {
  static char buffer[1024];
  // An unreadable or overlong folder gives an empty text, not the result of an earlier call.
  if (!getcwd(buffer, sizeof buffer)) buffer[0] = 0;
  return buffer;
}

char* YquSystem::getwd(char* buffer) {
  if (!buffer) return nullptr;
  return getcwd(buffer, 1024);
}

const char* YquSystem::dirname(const char* path) {
  static char buffer[1024];
  std::string text = path ? path : "";
  // "/a/b/" gives "/a", and "/a" gives an empty text. uncompress adds "/" and the name itself, so
  // it still arrives in the root folder.
  if (!text.empty() && text.back() == '/') text.pop_back();
  size_t slash = text.rfind('/');
  copyText(buffer, slash == std::string::npos ? "." : text.substr(0, slash));
  return buffer;
}

int YquSystem::cat(const char* source, const char* target) {
  if (!source || !target) return 0;
  // The source is opened first, so a missing one does not leave a new empty target behind.
  FILE* in = fopen(source, "r");
  if (!in) return 0;
  FILE* out = fopen(target, "a");
  if (!out) {
    fclose(in);
    return 0;
  }
  char chunk[1024];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) fwrite(chunk, 1, got, out);
  fclose(in);
  return fclose(out) == 0;
}

int YquSystem::isADirectory(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int YquSystem::isADirectoryRW(const char* folder) {
  if (!isADirectory(folder)) return 0;
  // Tries a real write with a probe file, which also notices a file system mounted read-only. A
  // file already named "__TEST__" is kept.
  return fileIsWritable((std::string(folder) + "/__TEST__").c_str());
}

int YquSystem::numFiles(const char* folder) {
  DIR* dir = folder ? opendir(folder) : nullptr;
  if (!dir) return 0;
  int count = 0;
  while (readdir(dir)) count++;
  closedir(dir);
  return count >= 2 ? count - 2 : count;
}

// Uses parseLine, so words the caller still holds from an earlier parseLine are overwritten. The
// same goes for fileExists with notEmpty and for isLoggedIn.
int YquSystem::fileIsEmpty(const char* path) {
  FILE* file = path ? fopen(path, "r") : nullptr;
  if (!file) return -1;
  char line[1024];
  char* words[520];
  int empty = 1;
  while (empty && fgets(line, sizeof line, file)) {
    if (YquString::parseLine(line, words, '#') > 0) empty = 0;
  }
  fclose(file);
  return empty;
}

int YquSystem::fileExists(const char* folder, const char* name, int notEmpty) {
  if (!name) return 0;
  std::string dir, entryName;
  // With a folder given, the name must be a single entry; one containing "/" matches nothing.
  if (folder) {
    dir = folder;
    entryName = name;
  } else {
    std::string path = name;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      dir = getwd();
      entryName = path;
    } else {
      dir = slash == 0 ? "/" : path.substr(0, slash);
      entryName = path.substr(slash + 1);
    }
  }
  DIR* handle = opendir(dir.c_str());
  if (!handle) return 0;
  bool found = false;
  // Compares entry names without following them, so a link whose target is gone still counts as
  // present. The folder itself has to be readable.
  while (struct dirent* entry = readdir(handle)) {
    if (entryName == entry->d_name) {
      found = true;
      break;
    }
  }
  closedir(handle);
  if (!found) return 0;
  if (!notEmpty) return 1;
  // Only 0 means content, so a file that can't be read (-1) is reported like an empty one.
  return fileIsEmpty((dir + "/" + entryName).c_str()) == 0;
}

int YquSystem::fileIsReadable(const char* path) {
  FILE* file = path ? fopen(path, "r") : nullptr;
  if (!file) return 0;
  fclose(file);
  return 1;
}

int YquSystem::fileIsWritable(const char* path) {
  if (!path) return 0;
  struct stat st;
  // Has to come before fopen, which creates a missing file; otherwise the probe could not tell its
  // own file from one that was there. Mode "a" leaves existing content untouched.
  bool existed = lstat(path, &st) == 0;
  FILE* file = fopen(path, "a");
  if (!file) return 0;
  fclose(file);
  // The result is 1 only when the file can be read as well as written.
  int readable = fileIsReadable(path);
  if (!existed) unlink(path);
  return readable;
}

void YquSystem::getRelativePath(const char* from, const char* to, char* result) {
  if (!result) return;
  auto components = [](const char* path) {
    std::vector<std::string> parts;
    std::string text = path ? path : "";
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('/', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) parts.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return parts;
  };
  std::vector<std::string> fromParts = components(from), toParts = components(to);
  // From "/a/b" to "/a/c/d" one part is shared, one "../" leaves "b", and the result is "../c/d".
  // Equal paths give an empty text. The parts are compared as text, so "." and ".." are not
  // resolved.
  size_t shared = 0;
  while (shared < fromParts.size() && shared < toParts.size() &&
         fromParts[shared] == toParts[shared])
    shared++;
  std::string relative;
  for (size_t i = shared; i < fromParts.size(); i++) relative += "../";
  for (size_t i = shared; i < toParts.size(); i++)
    relative += toParts[i] + (i + 1 < toParts.size() ? "/" : "");
  copyText(result, relative);
}

int YquSystem::getAbsolutePath(const char* path, char* result, const char* base) {
  if (!result) return 0;
  std::string folder = base ? base : getwd();
  std::string full;
  if (!path)
    full = folder;
  else if (path[0] == '/')
    full = path;
  else
    full = folder + "/" + path;
  char resolved[PATH_MAX];
  // realpath needs the path to exist; when it fails, the result still receives the joined but
  // unresolved text.
  if (!realpath(full.c_str(), resolved)) {
    copyText(result, full);
    return 0;
  }
  copyText(result, resolved);
  return 1;
}

float YquSystem::getFreeSpace(const char* folder) {
  struct statvfs st;
  // A folder still to be made has the space of the nearest one that exists.
  std::string existing = folder ? folder : "";
  // Climbs only while the folder is missing; any other error ends the loop and is reported below.
  // The size test stops it at "/" or ".".
  while (folder && statvfs(existing.c_str(), &st) != 0 && errno == ENOENT && existing.size() > 1) {
    // The search starts before a trailing "/", so "/a/b/" climbs to "/a" and not merely to "/a/b".
    size_t slash = existing.find_last_of('/', existing.size() - 1 - (existing.back() == '/'));
    existing = slash == std::string::npos ? "." : slash == 0 ? "/" : existing.substr(0, slash);
  }
  if (!folder || statvfs(existing.c_str(), &st) != 0) {
    fprintf(stderr, "Internal error determining disk space in directory %s.\n",
            folder ? folder : "<null directory>");
    fflush(stderr);
    return 0;
  }
  // Counts the blocks open to ordinary users: 500000 blocks of 4096 bytes give 2048. Multiplying
  // as double keeps large disks from overflowing an integer.
  return float(double(st.f_bavail) * double(st.f_frsize) * 0.000001);
}

int YquSystem::isCompressed(const char* file) {
  const char* ext = file ? YquString::extension(file) : nullptr;
  return ext && (strcmp(ext, "gz") == 0 || strcmp(ext, "Z") == 0);
}

int YquSystem::uncompress(const char* file, const char* folder, char* result) {
  if (!result) return 0;
  // Cleared first, so a return of 1 with an empty result tells the caller that the file was not
  // compressed and can be used as it is.
  result[0] = 0;
  if (!file || !strchr(file, '.')) return 1;
  std::string target = std::string(folder ? folder : dirname(file)) + "/" + lastComponent(file);
  const char* ext = YquString::extension(file);
  const char* program = nullptr;
  if (ext && strcmp(ext, "gz") == 0) program = "gunzip";
  if (ext && strcmp(ext, "Z") == 0) program = "uncompress";
  if (!program) return 1;
  // "x/data.tar.gz" with the folder "out" becomes "out/data.tar".
  target = target.substr(0, target.rfind('.'));
  copyText(result, target);
  // An existing file of that name is emptied here, before the program runs. After a failed run the
  // file and its name in result remain, so callers must check the return value.
  int output = open(result, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (output < 0) return 0;
  // With -c the program writes to standard output, so the compressed source is kept.
  const char* argv[] = {program, "-c", file, nullptr};
  int status = run(argv, 1, -1, output);
  close(output);
  return status == 0;
}

int YquSystem::compress(const char* file, int useGzip) {
  if (!file) return 0;
  // Both programs replace the file with one whose name ends in ".gz" or ".Z", so the old path is
  // gone after success.
  const char* argv[] = {useGzip ? "gzip" : "compress", file, nullptr};
  return run(argv, 1) == 0;
}
