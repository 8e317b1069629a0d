/*
 * Moves an existing file aside before a new one takes its name. keepOld has linkBackup give the
 * old file a free backup name and then removes the original name; after the write, settleOld
 * renames the backup back if no target appeared. backedUpName works in reverse, from a backup's
 * name to its file's.
 */
#include "tv_backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace tvout {

namespace {

const char kBak[] = ".bak";
const int kMostBackups = 100000;

std::string numberedBackup(const std::string& target, int n) {
  return n == 0 ? target + kBak : target + "." + std::to_string(n) + kBak;
}

// Errors other than ENOENT count as existing, so a name that cannot be checked is not renamed
// onto.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

bool linkBackup(const std::string& target, std::string* backup, std::string* error) {
  backup->clear();
  struct stat st;
  if (lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  for (int n = 0; n < kMostBackups; ++n) {
    std::string name = numberedBackup(target, n);
    // link fails with EEXIST on a taken name, so testing and claiming it are one step.
    if (link(target.c_str(), name.c_str()) == 0) {
      *backup = name;
      return true;
    }
    if (errno == EEXIST) continue;
    // No links here (some file systems): a rename onto a name still free.
    if (exists(name)) continue;
    if (rename(target.c_str(), name.c_str()) == 0) {
      *backup = name;
      return true;
    }
    break;
  }
  if (error) *error = errno == EEXIST ? "every backup name is taken" : strerror(errno);
  return false;
}

bool keepOld(const std::string& target, std::string* backup, std::string* error) {
  if (!linkBackup(target, backup, error)) return false;
  if (backup->empty()) return true;
  // After linkBackup's rename the name is already gone, so ENOENT is success.
  if (unlink(target.c_str()) != 0 && errno != ENOENT) {
    if (error) *error = strerror(errno);
    unlink(backup->c_str());
    backup->clear();
    return false;
  }
  return true;
}

bool settleOld(const std::string& target, const std::string& backup) {
  if (backup.empty()) return false;
  if (exists(target)) return true;
  rename(backup.c_str(), target.c_str());
  return false;
}

std::string backedUpName(const std::string& name) {
  const size_t bak = sizeof kBak - 1;
  if (name.size() <= bak || name.compare(name.size() - bak, bak, kBak) != 0) return "";
  std::string stem = name.substr(0, name.size() - bak);
  size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot + 1 < stem.size() && dot > 0) {
    bool digits = true;
    for (size_t i = dot + 1; i < stem.size() && digits; ++i) digits = isdigit(static_cast<unsigned char>(stem[i]));
    // numberedBackup writes no leading zero: "m.2.bak" gives "m", but "m.0.bak" gives "m.0".
    if (digits && stem[dot + 1] != '0') return stem.substr(0, dot);
  }
  return stem;
}

}  // namespace tvout
