#include "wdb_scratch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

const char* wdb_scratch_dir() {
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] != '\0') return tmpdir;
  struct stat st;
  if (stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode)) return "/usr/tmp";
  return "/tmp";
}

FILE* wdb_create_temp(const char* prefix, char* path, size_t size) {
  int n = snprintf(path, size, "%s/%sXXXXXX", wdb_scratch_dir(), prefix);
  if (n < 0 || static_cast<size_t>(n) >= size) return nullptr;
  int fd = mkstemp(path);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    close(fd);
    unlink(path);
  }
  return file;
}
