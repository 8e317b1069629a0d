/*
 * Keeps a list of background renders in step with two sources: the process table under /proc,
 * which tells what runs, and a locked status file, which tells what each process renders. A render
 * is started from the argument vector built here, then registered with add, which polls update
 * until the new pid shows up and only then writes its line to the status file. Later calls of
 * update drop ended renders together with their lines and, after strict tests, their work folders.
 * Pids link the list, the file and the table, while the current render is held as an index that
 * must be corrected whenever the list shrinks.
 */
#include "YqlRenderProcess.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "YqlRender.h"
#include "YquScratch.h"
#include "YquString.h"
#include "YquSystem.h"
#include "tv_process.h"

namespace {

// The target must have room for 1024 bytes, as the record's text fields do. Longer text is cut to
// 1023 characters and null becomes empty text.
void copyText(char* target, const char* text) { snprintf(target, 1024, "%s", text ? text : ""); }

const char* userName() {
  const char* name = getenv("LOGNAME");
  return name && *name ? name : "root";
}

// The status file opened and locked, or -1: it must be a plain file of
// ours, reached without a link.
int openStatus(bool create, int lock) {
  std::string file = YqlRenderStatus::path();
  // O_NOFOLLOW makes the open fail when the file name itself is a link. Without create, a missing
  // file leaves ENOENT in errno, which remove relies on.
  int fd = open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
  if (fd < 0) return -1;
  struct stat st;
  // Tested on the open descriptor rather than the path, so the answer holds for the very file that
  // is then read or written.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  if ((st.st_mode & 0777) != 0600) fchmod(fd, 0600);
  // Waits while another modeller holds a conflicting lock. The lock goes with the descriptor, so
  // callers release it by closing.
  if (flock(fd, lock) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[8192];
  lseek(fd, 0, SEEK_SET);
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  return text;
}

// One write may take only part of the text, so the loop goes on from what is done. Empty text
// succeeds at once, as when remove has dropped the last line.
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// A final newline makes no empty last entry: "a\nb\n" gives "a" and "b".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

// The command line of a process as one text, arguments joined by blanks.
bool commandLine(pid_t pid, std::string& text, uid_t* owner) {
  std::string folder = "/proc/" + std::to_string(pid);
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return false;
  *owner = st.st_uid;
  FILE* file = fopen((folder + "/cmdline").c_str(), "re");
  if (!file) return false;
  text.clear();
  // The kernel ends each argument with a zero byte; as blanks they let the callers search the
  // whole command line as one text.
  int c;
  while ((c = fgetc(file)) != EOF) text.push_back(c ? (char)c : ' ');
  fclose(file);
  return true;
}

}  // namespace

std::string YqlRenderProcess::line() const {
  // Large enough for full fields: six texts of up to 1023 characters make 6138, and three numbers
  // with the separators add fewer than 50.
  char text[7000];
  // The start time holds blanks, so it is quoted to count as one of the nine words parse expects.
  snprintf(text, sizeof text, "%d  %s %s %s %d %s \"%s\" %d %s\n", pid, user, workFolder,
           programName, toFile, imagePath, startTime, remoteKind, host);
  return text;
}

bool YqlRenderProcess::parse(const char* text) {
  char* words[520];
  if (YquString::parseLine(text, words, '#') != 9) return false;
  pid = (int)strtol(words[0], nullptr, 10);
  copyText(user, words[1]);
  copyText(workFolder, words[2]);
  copyText(programName, words[3]);
  toFile = (int)strtol(words[4], nullptr, 10);
  copyText(imagePath, words[5]);
  copyText(startTime, words[6]);
  remoteKind = (int)strtol(words[7], nullptr, 10);
  copyText(host, words[8]);
  return true;
}

std::string YqlRenderStatus::path() {
  char file[1024];
  std::string name = std::string(".tarvoRenderProcessStatus_") + YquString::makeNiceFilename(userName());
  return YquScratch::path(name.c_str(), file);
}

bool YqlRenderStatus::add(const YqlRenderProcess& record) {
  int fd = openStatus(true, LOCK_EX);
  if (fd < 0) return false;
  // The end is sought after the lock is held; a line another modeller appended during the wait
  // would otherwise be overwritten.
  lseek(fd, 0, SEEK_END);
  bool ok = writeAll(fd, record.line());
  return close(fd) == 0 && ok;
}

bool YqlRenderStatus::remove(int pid) {
  int fd = openStatus(false, LOCK_EX);
  // With no status file there is no line to drop, which counts as success.
  if (fd < 0) return errno == ENOENT;
  std::string kept;
  for (const std::string& text : lines(readAll(fd))) {
    YqlRenderProcess record;
    if (record.parse(text.c_str()) && record.pid != pid) kept += record.line();
  }
  // Reading left the position at the end of the old text, so without the seek the new text would
  // start behind a gap of zero bytes. The lock is held from the read to the rewrite, so no line
  // added by another modeller in between is lost.
  bool ok = ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, kept);
  return close(fd) == 0 && ok;
}

bool YqlRenderStatus::read(YqlRenderProcess& record) {
  int fd = openStatus(false, LOCK_SH);
  if (fd < 0) return false;
  std::string text = readAll(fd);
  close(fd);
  for (const std::string& line : lines(text)) {
    YqlRenderProcess found;
    if (found.parse(line.c_str()) && found.pid == record.pid) {
      // Replaces the whole record, alive included, which the file does not store and which is
      // therefore 0 here.
      record = found;
      return true;
    }
  }
  return false;
}

void YqlRenderStatus::erase() {
  std::string file = path();
  struct stat st;
  if (lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
    unlink(file.c_str());
}

std::vector<pid_t> YqlRenderProcessTable::find(const char* marker) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = readdir(proc)) {
    char* end;
    long pid = strtol(entry->d_name, &end, 10);
    // Skips entries that are not plain numbers, such as "self", and the modeller's own process.
    if (*end || pid <= 0 || pid == getpid()) continue;
    if (isOurRender((pid_t)pid, marker)) found.push_back((pid_t)pid);
  }
  closedir(proc);
  // Sorted, so update appends new renders by rising pid and the index it returns is that of the
  // highest new one.
  std::sort(found.begin(), found.end());
  return found;
}

int YqlRenderProcessTable::isOurRender(pid_t pid, const char* marker) {
  std::string text;
  uid_t owner;
  if (!commandLine(pid, text, &owner)) return 0;
  return owner == getuid() && text.find("rayshade.yq") != std::string::npos &&
         (!marker || text.find(marker) != std::string::npos);
}

int YqlRenderProcessTable::stop(pid_t pid) {
  std::string text;
  uid_t owner;
  // Zero and negative pids must not reach kill, where they stand for groups of processes. Reading
  // the command line first tells a process that is gone from one that is not ours.
  if (pid <= 0 || !commandLine(pid, text, &owner)) return ESRCH;
  if (!isOurRender(pid)) return EPERM;
  return kill(pid, SIGHUP) == 0 ? 0 : errno;
}

std::string YqlRenderWork::makeWorkFolder(const char* scratch, const char* program) {
  if (!YquSystem::isADirectory(scratch) && !YquSystem::mkdir(scratch)) return "";
  for (int n = 1; n < 100000; n++) {
    std::string folder = std::string(scratch) + "/" + program + std::to_string(n);
    // Making the folder is also the test for a free number, so two modellers cannot get the same
    // one. With rayshade1 and rayshade2 present the result ends in rayshade3; an error other than
    // "exists" gives up at once.
    if (mkdir(folder.c_str(), 0700) == 0) return folder;
    if (errno != EEXIST) return "";
  }
  return "";
}

std::vector<std::string> YqlRenderWork::command(const Request& r) {
  std::vector<std::string> words;
  // nice has to come first, being the program that is started. Priority 15 gives "nice -5", which
  // lowers the priority by 5 steps; values above 20 give "-0". Test renders ignore the priority.
  if (!r.test && r.priority != 20)
    words = {"nice", "-" + std::to_string(r.priority < 20 ? 20 - r.priority : 0)};
  words.push_back(r.programFolder + "/" + r.programName + ".yq");
  // A test render runs locally even when a remote host is set, and goes to a window whatever
  // toFile says.
  bool remote = r.remote && !r.test;
  if (r.test) words.push_back("-t");
  if (remote) {
    words.insert(words.end(), {"-remote", r.remoteCommand,
                               r.remoteNFS ? r.workFolder : r.remoteScratchDir, r.remoteHost});
  }
  words.insert(words.end(), {"-nocopyright", "-confirm", "-e", r.editor, "-r"});
  if (r.shadows) words.push_back("-shadows");
  words.insert(words.end(), {"-status", std::to_string(r.status)});
  if (r.test)
    words.push_back("-towindow");
  else if (!remote)
    words.push_back(r.toFile ? "-tofile" : "-towindow");
  if (r.noOutput) words.push_back("-nooutput");
  words.insert(words.end(), {"-d", r.workFolder, "-s", r.sceneFolder, "-image", r.imageDir,
                             r.imageFile, r.imageFormat, "-f", r.imageName, r.sceneFile});
  return words;
}

std::vector<std::string> YqlRenderWork::workFolders(const char* temporary) {
  std::vector<std::string> found;
  int entries = YquSystem::numFiles(temporary);
  for (int i = 1; i <= entries; i++) {
    std::string folder = std::string(temporary) + "/rayshade" + std::to_string(i);
    struct stat st;
    // lstat sees a link as a link, so one named like a work folder is left out.
    if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) found.push_back(folder);
  }
  return found;
}

std::vector<std::string> YqlRenderWork::saveUnfinished(const char* temporary,
                                                       const char* imageFolder,
                                                       const char* imageFile,
                                                       const std::vector<std::string>& known,
                                                       int* counter) {
  std::vector<std::string> saved;
  const char* root = getenv("VADADEVIZ");
  std::string fromutah = std::string(root && *root ? root : ".") +
                         "/subsystems/render/rayshade/fromutah";
  for (const std::string& folder : workFolders(temporary)) {
    // Must come before the rest, since each folder that gets past this line is deleted at the end
    // of the loop.
    if (std::find(known.begin(), known.end(), folder) != known.end()) continue;
    std::string image = folder + "/tarvoRender";
    if (access(image.c_str(), F_OK) == 0) {
      std::string target;
      // The counter moves past each name tried. From 1, with ".sav.1" taken, the image becomes
      // ".sav.2" and the counter is left at 3 for the next one.
      do {
        target = std::string(imageFile) + ".sav." + std::to_string((*counter)++);
      } while (access((std::string(imageFolder) + "/" + target).c_str(), F_OK) == 0);
      std::string output = std::string(imageFolder) + "/" + target;
      const char* argv[] = {fromutah.c_str(), "-o", output.c_str(), image.c_str(), nullptr};
      if (tvproc::run(argv).succeeded()) saved.push_back(target);
    }
    YqlRender::removeWorkFolder(folder.c_str());
  }
  return saved;
}

namespace {

// "Dec 17 21:50:02": month, day and time of the current date.
void startTimeNow(char* text) {
  time_t now = time(nullptr);
  char date[64];
  ctime_r(&now, date);
  // Weekday and year are dropped. Reading by words also removes the padding of a one-digit day, so
  // it comes out as "Dec 7".
  char week[8], month[8], day[8], clock[16];
  if (sscanf(date, "%7s %7s %7s %15s", week, month, day, clock) == 4)
    snprintf(text, 1024, "%s %s %s", month, day, clock);
  else
    snprintf(text, 1024, "unknown");
}

// A work folder of ours: a real folder of this user named after the render
// program and a number, on this host, lying right inside the folder where
// the modeller makes its work folders (real paths compared).
bool isOwnWorkFolder(const char* folder, const std::string& program, const std::string& parent) {
  // A colon marks the "host:folder" form that add stores for a work folder copied to another host;
  // there is nothing to delete here.
  if (!folder || strchr(folder, ':')) return false;
  char name[1024];
  YquString::basename(folder, name);
  size_t n = program.size();
  // At least one digit must follow the program name: "rayshade" alone and "rayshade1a" both fail.
  if (strncmp(name, program.c_str(), n) != 0 || !name[n]) return false;
  for (const char* c = name + n; *c; c++)
    if (*c < '0' || *c > '9') return false;
  struct stat st;
  if (lstat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  char resolved[PATH_MAX], home[PATH_MAX];
  // Resolving both sides lets a parent reached through a link still match. Cutting the last part
  // of "/scratch/rayshade3" leaves "/scratch", which must equal the resolved parent; a folder
  // directly under the root is refused.
  if (!realpath(folder, resolved) || !realpath(parent.c_str(), home)) return false;
  char* slash = strrchr(resolved, '/');
  if (!slash || slash == resolved) return false;
  *slash = 0;
  return strcmp(resolved, home) == 0;
}

}  // namespace

int YqlRenderProcessList::update(const char* workFolder, int toFile, const char* imagePath) {
  // Each record counts as ended until its pid turns up in the table below; those still at 0
  // afterwards are removed.
  for (YqlRenderProcess& p : processes) p.alive = 0;
  int added = -1;
  for (pid_t pid : YqlRenderProcessTable::find(marker.empty() ? nullptr : marker.c_str())) {
    auto known = std::find_if(processes.begin(), processes.end(),
                              [&](const YqlRenderProcess& p) { return p.pid == pid; });
    if (known != processes.end()) {
      known->alive = 1;
      continue;
    }
    YqlRenderProcess record;
    record.pid = pid;
    startTimeNow(record.startTime);
    copyText(record.programName, programName.c_str());
    if (workFolder) {
      const char* user = getenv("LOGNAME");
      copyText(record.user, user && *user ? user : "unknown");
      copyText(record.workFolder, workFolder);
      record.toFile = toFile;
      copyText(record.imagePath, imagePath);
    } else if (!YqlRenderStatus::read(record)) {
      copyText(record.user, "unknown");
      copyText(record.workFolder, "unknown");
    }
    // Set after the lookup, because read overwrites the record with alive at 0.
    record.alive = 1;
    processes.push_back(record);
    added = (int)processes.size() - 1;
    if (workFolder) current = added;
  }
  // Remembered by pid, since the erasing below shifts the indexes.
  int currentPid = current >= 0 && current < (int)processes.size() ? processes[current].pid : 0;
  // An ended render's folder number is free again once the render program
  // has removed its folder, so a render started since may work in a folder
  // of the same name: that one is never deleted.
  auto inUse = [&](const char* folder) {
    if (workFolder && strcmp(workFolder, folder) == 0) return true;
    for (const YqlRenderProcess& p : processes)
      if (p.alive && strcmp(p.workFolder, folder) == 0) return true;
    return false;
  };
  for (size_t i = 0; i < processes.size();) {
    if (processes[i].alive) {
      i++;
      continue;
    }
    // The name is tested for use before anything is deleted, and the status line goes even when
    // the folder stays.
    if (!inUse(processes[i].workFolder) &&
        isOwnWorkFolder(processes[i].workFolder, programName,
                        workParent.empty() ? YquScratch::folder() : workParent))
      YqlRender::removeWorkFolder(processes[i].workFolder);
    YqlRenderStatus::remove(processes[i].pid);
    // Removing an earlier entry moves the new one down: with added at 2, erasing entry 0 makes it
    // 1. The index stays in place after an erase because the next record has moved into it.
    if (added >= (int)i) added--;
    processes.erase(processes.begin() + i);
  }
  current = -1;
  for (size_t i = 0; i < processes.size(); i++)
    if (processes[i].pid == currentPid) current = (int)i;
  // When the current render has ended, the first remaining one takes its place.
  if (current < 0 && !processes.empty()) current = 0;
  if (processes.empty()) YqlRenderStatus::erase();
  return added;
}

bool YqlRenderProcessList::add(const char* workFolder, int test, int toFile,
                               const char* imagePath, int remoteKind, const char* host,
                               const char* remoteScratchDir, int timeoutMs) {
  // The started program shows in the process table within moments; poll
  // for it rather than retrying at once.
  int index = -1;
  for (int waited = 0; index < 0; waited += 50) {
    index = update(workFolder, test ? 0 : toFile, imagePath);
    // Tested before sleeping, so a timeout of 0 still looks once and 100 looks three times, at 0,
    // 50 and 100 ms. Only the sleeps are counted.
    if (index >= 0 || waited >= timeoutMs) break;
    usleep(50 * 1000);
  }
  if (index < 0) return false;
  // This reference points into the list, so update must not run again while it is in use.
  YqlRenderProcess& record = processes[index];
  record.remoteKind = remoteKind;
  if (remoteKind != 0) {
    copyText(record.host, host);
    if (remoteKind == 1) {
      char name[1024];
      YquString::basename(workFolder, name);
      // For a copied folder the record names the place on the host, such as "host:/tmp/rayshade3".
      // The colon keeps update from deleting it later.
      snprintf(record.workFolder, sizeof record.workFolder, "%s:%s/%s", host, remoteScratchDir,
               name);
    }
  }
  // Written last so that the line already holds the remote kind and host.
  return YqlRenderStatus::add(record);
}

int YqlRenderProcessList::stop(int pid) {
  int result = YqlRenderProcessTable::stop(pid);
  // A process that is not ours keeps its record and status line. Both go when it was signalled or
  // had already ended; the work folder is not touched here.
  if (result == EPERM) return result;
  YqlRenderStatus::remove(pid);
  for (size_t i = 0; i < processes.size(); i++)
    if (processes[i].pid == pid) {
      processes.erase(processes.begin() + i);
      break;
    }
  current = processes.empty() ? -1 : 0;
  return result;
}

std::string YqlRenderProcessList::sheetLine(const YqlRenderProcess& record) {
  std::string line;
  auto field = [&](size_t column, const std::string& text) {
    // Pads up to the column or, when the earlier text ran over, cuts it there. A user name of 13
    // characters from column 10 reaches 23, so the program name at 22 replaces its last character.
    if (line.size() < column) line.append(column - line.size(), ' ');
    line.replace(column, std::string::npos, text);
  };
  field(0, record.remoteKind ? std::string(record.host) : std::to_string(record.pid));
  field(10, record.user);
  field(22, record.programName);
  field(38, record.startTime);
  return line;
}
