#include "tv_backup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tvout {

bool keepOld(const std::string& target, bool* kept, std::string* error) {
  *kept = false;
  struct stat st;
  if (lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  if (rename(target.c_str(), (target + ".bak").c_str()) != 0) {
    if (error) *error = strerror(errno);
    return false;
  }
  *kept = true;
  return true;
}

bool settleOld(const std::string& target, bool kept) {
  if (!kept) return false;
  struct stat st;
  if (lstat(target.c_str(), &st) == 0 || errno != ENOENT) return true;
  rename((target + ".bak").c_str(), target.c_str());
  return false;
}

}  // namespace tvout
