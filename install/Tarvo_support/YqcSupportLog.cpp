/*
 * Writes the support log and the settings file, and builds the machine description and the print
 * command, without touching any widget. appendEntry puts an entry together in steps on one open
 * descriptor: an optional header, the start of the entry, the output of the date command, then the
 * description. The text pieces are cut so that they join up in that order. Settings are plain
 * lines with a fixed prefix, which readSettings and writeSettings must spell alike.
 */
#include "YqcSupportLog.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "YquScratch.h"
#include "YquSystem.h"

namespace supportlog {

const char* const TYPE_NAMES[4] = {"Comment", "Defect", "Request", "Question"};
const char* const PRIORITY_NAMES[4] = {"Low", "Medium", "High", "Very high"};

namespace {

const char* const RULE = "[________________________________________________________________]";

// An index outside 0 to 3 falls back to the first name, so type 7 is logged as "Comment".
const char* nameOf(const char* const names[4], int index) {
  return names[index >= 0 && index < 4 ? index : 0];
}

// write may accept only part of the text, so the loop continues from what is done; a result of 0
// or less counts as failure.
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

// Runs a fixed command line of the shell with its output appended to fd.
void runInto(int fd, const char* command) {
  const char* argv[] = {"/bin/sh", "-c", command, nullptr};
  YquSystem::run(argv, 1, -1, fd);
}

}  // namespace

std::string header(const std::string& customerID, const std::string& licenseeName,
                   const std::string& machineInfo, const std::string& version) {
  return "\n####\n[CUSTOMER ID  ] " + customerID + "\n[LICENSEE NAME] " + licenseeName +
         "\n[MACHINE INFO ] \n" + machineInfo + "\n[TARVO VERSION ] " + version + "\n" + RULE;
}

// The leading newline ends the rule line of the header or entry before it. The text stops right
// after the date label, so the date lands on the same line.
std::string entryStart(int type, int priority) {
  return std::string("\n####\n[TYPE         ] ") + nameOf(TYPE_NAMES, type) +
         "\n[PRIORITY     ] " + nameOf(PRIORITY_NAMES, priority) + "\n[DATE         ] ";
}

std::string entryEnd(const std::string& description) {
  return "[DESCRIPTION  ] \n\n" + description + "\n\n" + RULE;
}

bool appendEntry(const std::string& path, const std::string& customerID,
                 const std::string& licenseeName, const std::string& machineInfo,
                 const std::string& version, int type, int priority,
                 const std::string& description) {
  // O_APPEND sends every write to the end of the file, including those the date command makes
  // through the same descriptor.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info;
  // A log that exists but holds nothing yet (made by touch) is new as well.
  bool isNew = fstat(fd, &info) != 0 || info.st_size == 0;
  std::string start = (isNew ? header(customerID, licenseeName, machineInfo, version) : "") +
                      entryStart(type, priority);
  bool written = writeAll(fd, start);
  if (written) {
    const char* date[] = {"date", nullptr};
    // date ends its output with a newline; when the command fails one is written here, so that the
    // description label still starts a line.
    if (YquSystem::run(date, 1, -1, fd) != 0) written = writeAll(fd, "\n");
  }
  written = written && writeAll(fd, entryEnd(description));
  // close comes first in the expression so that it runs even after a failed write, and its own
  // failure counts too.
  return close(fd) == 0 && written;
}

bool canWrite(const std::string& path) {
  if (path.empty()) return false;
  if (access(path.c_str(), F_OK) == 0) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
  // O_EXCL makes the call fail if the file has appeared meanwhile, so the unlink below removes
  // only a file this probe created.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  unlink(path.c_str());
  return true;
}

Settings readSettings(const std::string& path) {
  Settings settings;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("logFile: ", 0) == 0) {
      // The prefix "logFile: " is 9 characters long and "E-mail: " is 8, so in "E-mail: 1" the
      // flag is at index 8.
      settings.logFile = line.substr(9);
    } else if (line.rfind("E-mail: ", 0) == 0) {
      char flag = line.size() > 8 ? line[8] : 0;
      settings.email = flag == '1' || flag == 'T' || flag == 't';
    }
  }
  return settings;
}

bool writeSettings(const std::string& path, const std::string& logFile, int email) {
  FILE* file = fopen(path.c_str(), "w");
  if (!file) return false;
  if (!logFile.empty()) fprintf(file, "logFile: %s\n", logFile.c_str());
  fprintf(file, "E-mail: %d\n", email ? 1 : 0);
  return fclose(file) == 0;
}

std::string machineInformation() {
  char path[1024];
  // mkstemp replaces the six X's in place, so `path` afterwards names the real file for the
  // unlink.
  YquScratch::path(".Tarvo_support.infoXXXXXX", path);
  int fd = mkstemp(path);
  if (fd < 0) return "";
  runInto(fd, "echo USER:$USER; echo HOST:`hostname`; echo OS : `uname -r`");
  runInto(fd, "hinv | grep -E \"CPU|memory|Graphics\"");
  std::string text;
  char buffer[800];
  ssize_t got;
  // The commands wrote through this descriptor and left its position at the end, so it is rewound
  // before reading.
  lseek(fd, 0, SEEK_SET);
  while (text.size() < 799 && (got = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, size_t(got));
  close(fd);
  unlink(path);
  // A read can bring up to 800 bytes, so the loop may overshoot the limit and the text is cut
  // here.
  if (text.size() > 799) text.resize(799);
  return text;
}

std::string printCommand(const std::string& templateText, const std::string& path) {
  std::string quoted = "'";
  // A quote inside the path closes the quoting, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  std::string command;
  for (size_t i = 0; i < templateText.size(); i++) {
    if (templateText.compare(i, 2, "%s") == 0) {
      command += quoted;
      // Steps over the 's' as well; a '%' followed by anything else is copied as it stands.
      i++;
    } else {
      command += templateText[i];
    }
  }
  return command;
}

}  // namespace supportlog
